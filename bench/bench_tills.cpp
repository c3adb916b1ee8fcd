// Many tills on PostgreSQL: N processes, each calling as a till does for a fixed time, through the
// module's own connection code (TADOConnection, the host's session, the reference price
// function). A call opens a new connection (as every ProdCombinado call opens one) and closes it
// at the end. What a call does and what is measured depends on --measure:
//
//   calls        (default) one recalculation of 16 lines (16 price requests) per call; per N the
//                calls per second, the median and 99th percentile of opening the connection and of
//                the recalculation, and the errors. Calls follow one another at once, or start
//                every --interval-ms.
//   enter        per call the start (opening and session), then Enter on the 1st line (a
//                recalculation of 1 request) and on the 16th (16 requests), their p50 and p99.
//   failover     each call prices 16 lines one at a time, --line-ms apart, as an operator adds
//                them, while --events kill and start servers at given seconds of the run; per
//                event the longest request, the failed ones and when prices flowed again.
//   replication  (no tills) --changes price changes written on the primary and read back by a
//                till's price request on --route: the delay until each is seen.
//
//   bench_tills [--measure=calls|enter|failover|replication] [--tills=10,25,50] [--seconds=10]
//               [--interval-ms=0] [--line-ms=250] [--events=NAME@SECONDS,...] [--changes=50]
//               [--label=TEXT]
//
// The database is "tavbench" on the server of TAV_PG_CONNECTION, seeded there (bench/tills starts
// the servers). The tills read through TAV_TILLS_ROUTE when it is set (a standby, a list of
// servers, a slow link), with the same database; the command of event NAME is the environment's
// TAV_TILLS_EVENT_<NAME> (in capitals, '-' as '_'). Each till gets its connection string through
// its environment, never on its command line, where every user of the machine could read it.

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchDatabase.h"
#include "bench/TillFleet.h"
#include "bench/TillsChain.h"
#include "host/PriceFunction.h"
#include "host/Session.h"
#include "platform/data/TClientDataSet.h"
#include "platform/rtl/Exception.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::int64_t Variable(const char* name, std::int64_t fallback) {
    const char* text = std::getenv(name);
    return text ? std::atoll(text) : fallback;
}

// One price request of the till's recalculation; raises what the price function raises, or
// EDatabaseError for a refusal.
void Price(const std::string& code, TClientDataSet& reply) {
    Variant extra, result;
    referenceRetornaPreco({"0001", "", code, "01", "", "1200", "S"}, reply, extra, result);
    if (result.kind() != Variant::Kind::Boolean) throw EDatabaseError("refused: " + result.AsString());
}

// One till: calls from the run's start to its end, printing one line per call (or per request,
// for failover) for the runner to gather.
int RunTill() {
    const char* connection = std::getenv(tills::kConnectionVariable);
    if (!connection || !std::getenv(tills::kStartVariable) || !std::getenv(tills::kEndVariable)) return 2;
    const std::vector<std::string> codes = tills::PricedProducts(connection);
    const double startMs = static_cast<double>(Variable(tills::kStartVariable, 0));
    const double endMs = static_cast<double>(Variable(tills::kEndVariable, 0));
    const std::string measure = std::getenv(tills::kMeasureVariable) ? std::getenv(tills::kMeasureVariable) : "calls";
    const double intervalMs = static_cast<double>(Variable(tills::kIntervalVariable, 0));
    const double lineMs = static_cast<double>(Variable(tills::kLineVariable, 250));
    // Tills start at moments spread evenly (over the interval, when paced), as operators' calls fall.
    const double offsetMs = static_cast<double>(Variable(tills::kOffsetVariable, 0));
    double nextMs = startMs + (intervalMs > 0 ? std::fmod(offsetMs, intervalMs) : offsetMs);
    TClientDataSet reply;
    std::string out;
    char line[512];
    while (true) {
        // One sleep to the moment, not a poll: fifty tills waking every millisecond would load the
        // machine they measure.
        std::this_thread::sleep_until(tills::AtEpochMs(nextMs));
        if (tills::EpochMs() >= endMs) break;
        nextMs += intervalMs;
        if (measure == "failover") {
            // Every open and every request on its own line: "o|r START-MS MS OK SERVER [ERROR]",
            // the server being S (a standby), P (a primary) or - (none).
            const double openedAt = tills::EpochMs();
            const Clock::time_point begin = Clock::now();
            try {
                TADOConnection session(nullptr);
                session.SetConnectionString(connection);
                session.Open();
                SetADODBSession(&session);
                std::snprintf(line, sizeof line, "o %.3f %.3f 1 %c\n", openedAt, Ms(Clock::now() - begin),
                              session.OnStandby() ? 'S' : 'P');
                out += line;
                for (std::size_t i = 0; i < codes.size() && tills::EpochMs() < endMs; ++i) {
                    std::this_thread::sleep_until(tills::AtEpochMs(openedAt + lineMs * static_cast<double>(i + 1)));
                    const double askedAt = tills::EpochMs();
                    const Clock::time_point asked = Clock::now();
                    try {
                        Price(codes[i], reply);
                        std::snprintf(line, sizeof line, "r %.3f %.3f 1 %c\n", askedAt, Ms(Clock::now() - asked),
                                      session.OnStandby() ? 'S' : 'P');
                        out += line;
                    } catch (const Exception& error) {
                        std::snprintf(line, sizeof line, "r %.3f %.3f 0 - ", askedAt, Ms(Clock::now() - asked));
                        out += line + error.Message() + "\n";
                    }
                }
            } catch (const Exception& error) {
                std::snprintf(line, sizeof line, "o %.3f %.3f 0 - ", openedAt, Ms(Clock::now() - begin));
                out += line + error.Message() + "\n";
                std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(lineMs));
            }
            nextMs = std::max(nextMs, tills::EpochMs());
            continue;
        }
        try {
            const Clock::time_point begin = Clock::now();
            TADOConnection session(nullptr);
            session.SetConnectionString(connection);
            session.Open();
            SetADODBSession(&session);
            const Clock::time_point opened = Clock::now();
            if (measure == "enter") {
                Price(codes.front(), reply);  // Enter on the first line: one request
                const Clock::time_point first = Clock::now();
                for (const std::string& code : codes) Price(code, reply);  // on the 16th: sixteen
                const Clock::time_point sixteenth = Clock::now();
                std::snprintf(line, sizeof line, "%.6f %.6f %.6f\n", Seconds(opened - begin), Seconds(first - opened),
                              Seconds(sixteenth - first));
            } else {
                for (const std::string& code : codes) Price(code, reply);
                std::snprintf(line, sizeof line, "%.6f %.6f\n", Seconds(opened - begin),
                              Seconds(Clock::now() - opened));
            }
            out += line;
        } catch (const Exception& error) {
            out += "error " + error.Message() + "\n";
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

struct Options {
    std::string measure = "calls";
    std::vector<int> counts{10, 25, 50};
    double seconds = 10;
    int intervalMs = 0;
    int lineMs = 250;
    int changes = 50;
    std::string events;
    std::string label = "direct";
};

// Starts the tills, each with its output on a pipe, and prints the table row of the calls run.
bool RunCalls(const tills::Run& run, int count, const Options& options) {
    std::vector<std::string> outputs;
    std::vector<tills::Event> none;
    int abnormal = 0;
    double startMs = 0;
    if (!tills::RunFleet(run, count, outputs, abnormal, none, startMs)) return false;
    std::vector<double> opens, recalculations;
    std::vector<std::string> errors;
    for (const std::string& output : outputs) {
        for (const std::string& line : tills::Lines(output)) {
            double open = 0, recalculation = 0;
            if (line.rfind("error ", 0) == 0)
                errors.push_back(line.substr(6));
            else if (std::sscanf(line.c_str(), "%lf %lf", &open, &recalculation) == 2) {
                opens.push_back(open * 1000);
                recalculations.push_back(recalculation * 1000);
            }
        }
    }
    std::printf("%-10s %5d %10.1f %10.2f %10.2f %10.2f %10.2f %7zu\n", options.label.c_str(), count,
                static_cast<double>(opens.size()) / options.seconds, tills::Percentile(recalculations, 0.5),
                tills::Percentile(recalculations, 0.99), tills::Percentile(opens, 0.5), tills::Percentile(opens, 0.99),
                errors.size() + static_cast<std::size_t>(abnormal));
    if (!errors.empty()) std::printf("  first error: %s\n", errors.front().c_str());
    if (abnormal) std::printf("  %d tills ended abnormally\n", abnormal);
    std::fflush(stdout);
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](const char* name) {
            const std::string prefix = std::string("--") + name + "=";
            return arg.rfind(prefix, 0) == 0 ? arg.substr(prefix.size()) : std::string("\x01");
        };
        if (const std::string v = value("measure"); v != "\x01") {
            options.measure = v;
        } else if (const std::string v = value("tills"); v != "\x01") {
            options.counts.clear();
            for (std::size_t pos = 0; pos <= v.size();) {
                const std::size_t comma = std::min(v.find(',', pos), v.size());
                options.counts.push_back(std::atoi(v.substr(pos, comma - pos).c_str()));
                pos = comma + 1;
            }
        } else if (const std::string v = value("seconds"); v != "\x01") {
            options.seconds = std::atof(v.c_str());
        } else if (const std::string v = value("interval-ms"); v != "\x01") {
            options.intervalMs = std::atoi(v.c_str());
        } else if (const std::string v = value("line-ms"); v != "\x01") {
            options.lineMs = std::atoi(v.c_str());
        } else if (const std::string v = value("changes"); v != "\x01") {
            options.changes = std::atoi(v.c_str());
        } else if (const std::string v = value("events"); v != "\x01") {
            options.events = v;
        } else if (const std::string v = value("label"); v != "\x01") {
            options.label = v;
        } else {
            return false;
        }
    }
    const bool known = options.measure == "calls" || options.measure == "enter" || options.measure == "failover" ||
                       options.measure == "replication";
    return known;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--till") == 0) {
        try {
            return RunTill();
        } catch (const Exception& error) {
            std::printf("error %s\n", error.Message().c_str());
            return 1;
        }
    }
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--measure=calls|enter|failover|replication] [--tills=10,25,50] [--seconds=10]\n"
                     "       [--interval-ms=0] [--line-ms=250] [--events=NAME@SECONDS,...] [--changes=50] "
                     "[--label=TEXT]\n",
                     argv[0]);
        return 2;
    }
    if (options.seconds <= 0 || options.intervalMs < 0 || options.lineMs < 1 || options.changes < 1 ||
        std::any_of(options.counts.begin(), options.counts.end(), [](int n) { return n < 1 || n > 500; })) {
        std::fprintf(stderr, "the tills are 1 to 500, the times and the changes positive\n");
        return 2;
    }
    try {
        const std::string primary = bench::PostgresConnection();
        if (primary.empty()) {
            std::fprintf(stderr, "no PostgreSQL server: TAV_PG_CONNECTION is not set (bench/tills starts one)\n");
            return 2;
        }
        tills::Run run =
            tills::PrepareRun(primary, options.seconds, options.intervalMs, options.lineMs, options.measure);
        if (options.measure == "replication") return tills::MeasureReplication(run, options.changes, options.label);
        if (options.measure == "failover")
            return tills::MeasureFailover(run, options.counts.front(), options.events, options.label);
        if (options.measure == "enter") {
            tills::PrintEnterHeader();
            for (const int count : options.counts)
                if (!tills::MeasureEnter(run, count, options.label)) return 1;
            return 0;
        }
        std::printf("%-10s %5s %10s %10s %10s %10s %10s %7s\n", "route", "tills", "calls/s", "recalc p50", "recalc p99",
                    "open p50", "open p99", "errors");
        std::printf("%-10s %5s %10s %10s %10s %10s %10s %7s\n", "", "", "", "ms", "ms", "ms", "ms", "");
        for (const int count : options.counts)
            if (!RunCalls(run, count, options)) return 1;
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", error.Message().c_str());
        return 1;
    }
    return 0;
}
