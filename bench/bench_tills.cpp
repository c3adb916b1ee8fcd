// Many tills on one PostgreSQL server: N processes, each calling as a till does for a fixed time: a
// new connection (as every ProdCombinado call opens one), then one recalculation of 16 lines (16
// requests to the reference price function), then the connection closed. The calls follow one
// another at once, or start every --interval-ms (a till's operator is far slower than the
// server). Per N it prints the calls per second, the median and 99th percentile of opening the
// connection and of the recalculation, and the errors.
//
//   bench_tills [--tills=10,25,50] [--seconds=10] [--interval-ms=0] [--label=TEXT]
//
// The server is the one in TAV_PG_CONNECTION (bench/tills starts the test command's server, and
// PgBouncer in front of it for a second run). Each till gets the connection string through its
// environment, never on its command line, where every user of the machine could read it.

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchDatabase.h"
#include "host/PriceFunction.h"
#include "host/Session.h"
#include "platform/data/TClientDataSet.h"
#include "platform/rtl/Exception.h"

extern char** environ;

namespace {

constexpr int kLinesPerRecalculation = 16;
constexpr const char* kConnectionVariable = "TAV_TILLS_CONNECTION";
constexpr const char* kStartVariable = "TAV_TILLS_START_MS";  // when every till begins, epoch ms
constexpr const char* kEndVariable = "TAV_TILLS_END_MS";
constexpr const char* kIntervalVariable = "TAV_TILLS_INTERVAL_MS";
constexpr const char* kOffsetVariable = "TAV_TILLS_OFFSET_MS";  // a paced till's first call after the start

std::int64_t EpochMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The products the recalculation prices: the catalogue's first ones that have a price.
std::vector<std::string> PricedProducts(const std::string& connection) {
    TADOConnection session(nullptr);
    session.SetConnectionString(connection);
    session.Open();
    QSqlQuery query(session.database());
    if (!query.exec(
            QStringLiteral("SELECT I.CDPRODUTO FROM ITEMTABELAPRECO I JOIN FILIAL F ON F.CDTABEPREC = I.CDTABEPREC "
                           "JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO WHERE F.CDFILIAL = '0001' "
                           "AND P.IDBLOQUEADO <> 'S' AND I.VRPRECO > 0 ORDER BY I.CDPRODUTO")))
        throw EDatabaseError("cannot read the catalogue's prices");
    std::vector<std::string> codes;
    while (query.next() && codes.size() < kLinesPerRecalculation)
        codes.push_back(query.value(0).toString().trimmed().toStdString());
    if (codes.empty()) throw EDatabaseError("the catalogue has no priced product");
    while (codes.size() < kLinesPerRecalculation) codes.push_back(codes[codes.size() % codes.size()]);
    return codes;
}

// One till: prints one line per call, "open-seconds recalculation-seconds", or "error TEXT".
int RunTill() {
    const char* connection = std::getenv(kConnectionVariable);
    const char* start = std::getenv(kStartVariable);
    const char* end = std::getenv(kEndVariable);
    if (!connection || !start || !end) return 2;
    const std::vector<std::string> codes = PricedProducts(connection);
    const std::int64_t startMs = std::atoll(start), endMs = std::atoll(end);
    const char* interval = std::getenv(kIntervalVariable);
    const std::int64_t intervalMs = interval ? std::atoll(interval) : 0;
    // Paced tills start at moments spread evenly over the interval, as operators' calls fall.
    const char* offset = std::getenv(kOffsetVariable);
    std::int64_t nextMs = startMs + (intervalMs > 0 && offset ? std::atoll(offset) % intervalMs : 0);
    TClientDataSet reply;
    std::string out;
    while (true) {
        // One sleep to the moment, not a poll: fifty tills waking every millisecond would load the
        // machine they measure.
        std::this_thread::sleep_until(std::chrono::system_clock::time_point(std::chrono::milliseconds(nextMs)));
        if (EpochMs() >= endMs) break;
        nextMs += intervalMs;
        using Clock = std::chrono::steady_clock;
        try {
            const Clock::time_point begin = Clock::now();
            TADOConnection session(nullptr);
            session.SetConnectionString(connection);
            session.Open();
            SetADODBSession(&session);
            const Clock::time_point opened = Clock::now();
            for (const std::string& code : codes) {
                Variant extra, result;
                referenceRetornaPreco({"0001", "", code, "01", "", "1200", "S"}, reply, extra, result);
                if (result.kind() != Variant::Kind::Boolean) throw EDatabaseError("refused: " + result.AsString());
            }
            const Clock::time_point done = Clock::now();
            char line[64];
            std::snprintf(line, sizeof line, "%.6f %.6f\n", Seconds(opened - begin), Seconds(done - opened));
            out += line;
        } catch (const Exception& error) {
            out += "error " + error.Message() + "\n";
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

struct Sample {
    double open;
    double recalculation;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at =
        std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

// Starts the tills, each with its output on a pipe, and gathers what they print.
bool RunTills(int tills, double seconds, int intervalMs, const std::string& label) {
    const std::int64_t startMs = EpochMs() + 2000 + 50 * tills;  // time for every till to start
    const std::int64_t endMs = startMs + static_cast<std::int64_t>(seconds * 1000);
    setenv(kStartVariable, std::to_string(startMs).c_str(), 1);
    setenv(kEndVariable, std::to_string(endMs).c_str(), 1);
    setenv(kIntervalVariable, std::to_string(intervalMs).c_str(), 1);
    struct Till {
        pid_t pid;
        int output;
    };
    std::vector<Till> running;
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return false;
    self[length] = '\0';
    for (int i = 0; i < tills; ++i) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        char argument[] = "--till";
        char* argv[] = {self, argument, nullptr};
        setenv(kOffsetVariable, std::to_string(intervalMs > 0 ? i * intervalMs / tills : 0).c_str(), 1);
        pid_t pid = 0;
        const int failed = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (failed != 0) return false;
        running.push_back({pid, fds[0]});
    }
    std::vector<Sample> samples;
    std::vector<std::string> errors;
    int failedTills = 0;
    for (const Till& till : running) {
        std::string text;
        char buffer[65536];
        ssize_t got;
        while ((got = read(till.output, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
        close(till.output);
        int status = 0;
        waitpid(till.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failedTills;
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t eol = std::min(text.find('\n', pos), text.size());
            const std::string line = text.substr(pos, eol - pos);
            pos = eol + 1;
            Sample sample{};
            if (line.rfind("error ", 0) == 0)
                errors.push_back(line.substr(6));
            else if (std::sscanf(line.c_str(), "%lf %lf", &sample.open, &sample.recalculation) == 2)
                samples.push_back(sample);
        }
    }
    std::vector<double> opens, recalculations;
    for (const Sample& s : samples) {
        opens.push_back(s.open * 1000);
        recalculations.push_back(s.recalculation * 1000);
    }
    std::printf("%-10s %5d %10.1f %10.2f %10.2f %10.2f %10.2f %7zu\n", label.c_str(), tills,
                static_cast<double>(samples.size()) / seconds, Percentile(recalculations, 0.5),
                Percentile(recalculations, 0.99), Percentile(opens, 0.5), Percentile(opens, 0.99),
                errors.size() + static_cast<std::size_t>(failedTills));
    if (!errors.empty()) std::printf("  first error: %s\n", errors.front().c_str());
    if (failedTills) std::printf("  %d tills ended abnormally\n", failedTills);
    std::fflush(stdout);
    return true;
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
    std::vector<int> counts{10, 25, 50};
    double seconds = 10;
    int intervalMs = 0;
    std::string label = "direct";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--tills=", 0) == 0) {
            counts.clear();
            std::string list = arg.substr(8);
            for (std::size_t pos = 0; pos <= list.size();) {
                const std::size_t comma = std::min(list.find(',', pos), list.size());
                counts.push_back(std::atoi(list.substr(pos, comma - pos).c_str()));
                pos = comma + 1;
            }
        } else if (arg.rfind("--seconds=", 0) == 0) {
            seconds = std::atof(arg.c_str() + 10);
        } else if (arg.rfind("--interval-ms=", 0) == 0) {
            intervalMs = std::atoi(arg.c_str() + 14);
        } else if (arg.rfind("--label=", 0) == 0) {
            label = arg.substr(8);
        } else {
            std::fprintf(stderr, "usage: %s [--tills=10,25,50] [--seconds=10] [--interval-ms=0] [--label=TEXT]\n",
                         argv[0]);
            return 2;
        }
    }
    if (seconds <= 0 || intervalMs < 0 ||
        std::any_of(counts.begin(), counts.end(), [](int n) { return n < 1 || n > 500; })) {
        std::fprintf(stderr, "the tills are 1 to 500 and the time is positive\n");
        return 2;
    }
    try {
        const std::string connection = bench::PostgresConnection();
        if (connection.empty()) {
            std::fprintf(stderr, "no PostgreSQL server: TAV_PG_CONNECTION is not set (bench/tills starts one)\n");
            return 2;
        }
        setenv(kConnectionVariable, connection.c_str(), 1);
        std::printf("%-10s %5s %10s %10s %10s %10s %10s %7s\n", "route", "tills", "calls/s", "recalc p50", "recalc p99",
                    "open p50", "open p99", "errors");
        std::printf("%-10s %5s %10s %10s %10s %10s %10s %7s\n", "", "", "", "ms", "ms", "ms", "ms", "");
        for (const int tills : counts)
            if (!RunTills(tills, seconds, intervalMs, label)) return 1;
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", error.Message().c_str());
        return 1;
    }
    return 0;
}
