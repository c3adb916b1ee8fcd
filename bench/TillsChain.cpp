/*
 * Turns the printed lines of a till fleet into report tables, and times how soon a written price
 * can be read elsewhere. The Enter and failover measurements hand a Run to RunFleet, parse each
 * till's output and print percentiles or one row per stretch between events. The replication
 * measurement starts no tills: it writes through one connection and polls through another in this
 * process. The scanf patterns must match what the tills print, and the header widths must match
 * the rows.
 */
#include "bench/TillsChain.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "host/PriceFunction.h"
#include "host/Session.h"
#include "platform/ado/ADODB.h"
#include "platform/data/TClientDataSet.h"
#include "platform/rtl/Exception.h"

namespace tills {

// Two lines, names and then units, with the same column widths as the row MeasureEnter prints;
// change them together.
void PrintEnterHeader() {
    std::printf("%-14s %5s %8s %9s %9s %9s %9s %9s %9s %7s\n", "route", "tills", "calls/s", "ready p50", "ready p99",
                "1st p50", "1st p99", "16th p50", "16th p99", "errors");
    std::printf("%-14s %5s %8s %9s %9s %9s %9s %9s %9s %7s\n", "", "", "", "ms", "ms", "ms", "ms", "ms", "ms", "");
}

// Returns false, with no row printed, when the fleet could not be started.
bool MeasureEnter(const Run& run, int count, const std::string& label) {
    std::vector<std::string> outputs;
    std::vector<Event> none;
    int abnormal = 0;
    double startMs = 0;
    if (!RunFleet(run, count, outputs, abnormal, none, startMs)) return false;
    std::vector<double> ready, first, sixteenth;
    std::vector<std::string> errors;
    for (const std::string& output : outputs) {
        for (const std::string& line : Lines(output)) {
            double a = 0, b = 0, c = 0;
            // Tested before the numbers, so that a message is kept as an error and counted. A line
            // that is neither an error nor three numbers is passed over.
            if (line.rfind("error ", 0) == 0) {
                errors.push_back(line.substr(6));
            } else if (std::sscanf(line.c_str(), "%lf %lf %lf", &a, &b, &c) == 3) {
                // Tills print seconds and the table shows milliseconds: 0.012 becomes 12.
                ready.push_back(a * 1000);
                first.push_back(b * 1000);
                sixteenth.push_back(c * 1000);
            }
        }
    }
    // Calls per second are the completed samples of all tills over the planned length: 500 samples
    // in 10 s give 50.0. The errors column adds the tills that ended abnormally to the error
    // lines.
    std::printf("%-14s %5d %8.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %7zu\n", label.c_str(), count,
                static_cast<double>(ready.size()) / run.seconds, Percentile(ready, 0.5), Percentile(ready, 0.99),
                Percentile(first, 0.5), Percentile(first, 0.99), Percentile(sixteenth, 0.5),
                Percentile(sixteenth, 0.99), errors.size() + static_cast<std::size_t>(abnormal));
    if (!errors.empty()) std::printf("  first error: %s\n", errors.front().c_str());
    std::fflush(stdout);
    return true;
}

namespace {

// One opening or price request of a failover run, as a till printed it.
struct Request {
    int till = 0;
    bool opening = false;
    // Epoch milliseconds, on the same clock as the events' ranAtMs, so the two can be compared
    // directly.
    double startMs = 0;
    double ms = 0;
    bool ok = false;
    char server = '-';  // S a standby, P a primary
    std::string error;
    double endMs() const { return startMs + ms; }
};

// A line holds kind, start, duration, outcome and server, then an optional message: "r 5000 12.5 1
// S" is a price request begun at 5000 that took 12.5 ms and was answered by a standby. The
// position in outputs becomes the till's number.
std::vector<Request> ParseRequests(const std::vector<std::string>& outputs) {
    std::vector<Request> requests;
    for (std::size_t till = 0; till < outputs.size(); ++till) {
        for (const std::string& line : Lines(outputs[till])) {
            Request request;
            char kind = 0;
            int ok = 0;
            int consumed = 0;
            // %n stores how far the scan got and is not counted in the result, so five is a full
            // match. The blank before it skips the space ahead of the message.
            if (std::sscanf(line.c_str(), "%c %lf %lf %d %c %n", &kind, &request.startMs, &request.ms, &ok,
                            &request.server, &consumed) < 5 ||
                (kind != 'o' && kind != 'r'))
                continue;
            request.till = static_cast<int>(till);
            request.opening = kind == 'o';
            request.ok = ok == 1;
            // Whatever follows the five fields is the message, spaces included; without a rest the
            // error stays empty.
            if (consumed > 0 && static_cast<std::size_t>(consumed) < line.size()) request.error = line.substr(consumed);
            requests.push_back(std::move(request));
        }
    }
    return requests;
}

// What the tills met from one moment to the next: the requests running or begun then, the longest,
// the failed, and how long after the moment every till had a price again (its first answered
// request begun since: up to one line's pause is waiting for the operator's next line).
void PrintWindow(const std::string& what, double fromMs, double toMs, double startMs,
                 const std::vector<Request>& requests, int tills, bool atStart = false) {
    double longest = 0, longestOpening = 0;
    int failed = 0, standby = 0, primary = 0, asked = 0;
    std::string firstError;
    std::map<int, double> flowingAgain;  // till: when its first answered request begun since the moment ended
    for (const Request& r : requests) {
        // Keeps each request that overlaps the window. For a window from 5000 to 8000, one begun
        // at 4900 that took 200 ms counts, and it counts in the window before as well, because it
        // was under way at the event.
        if (!(r.endMs() > fromMs && r.startMs < toMs)) continue;
        if (!r.ok) {
            ++failed;
            if (firstError.empty()) firstError = r.error;
        }
        // Openings enter the failed count and have their own longest time, but not the number of
        // requests, so failed can exceed requests.
        if (r.opening) {
            longestOpening = std::max(longestOpening, r.ms);
            continue;
        }
        ++asked;
        longest = std::max(longest, r.ms);
        // Only answered requests are split by server, and any mark other than S falls under
        // primary.
        if (r.ok) ++(r.server == 'S' ? standby : primary);
        // A request already running at the event may have been answered by the server that then
        // went away, so only one begun since shows that prices flow again.
        if (r.ok && r.startMs >= fromMs) {
            // Keeps the earliest end for each till.
            const auto kept = flowingAgain.find(r.till);
            if (kept == flowingAgain.end() || r.endMs() < kept->second) flowingAgain[r.till] = r.endMs();
        }
    }
    // The slowest till decides: if one has a price again after 300 ms and another after 1200 ms,
    // the row shows 1200.
    double again = 0;
    for (const auto& [till, endMs] : flowingAgain) again = std::max(again, endMs - fromMs);
    // A till without an answered request in the window has no entry in the map, and the row then
    // says "never".
    const bool everyTill = static_cast<int>(flowingAgain.size()) == tills;
    std::printf("%-16s %6.1f %8d %7d %11.1f %11.1f %11s %8d %8d\n", what.c_str(), (fromMs - startMs) / 1000, asked,
                failed, longest, longestOpening,
                atStart     ? "-"
                : everyTill ? std::to_string(static_cast<int>(std::lround(again))).c_str()
                            : "never",
                standby, primary);
    if (!firstError.empty()) std::printf("  first failure: %s\n", firstError.c_str());
}

}  // namespace

// Returns 2 for an unusable event list, 1 when the fleet could not be started and 0 once the table
// is printed, even if events or tills failed; those are shown in the output.
int MeasureFailover(const Run& run, int count, const std::string& eventText, const std::string& label) {
    std::vector<Event> events = ParseEvents(eventText);
    if (events.empty()) {
        std::fprintf(stderr, "--events=NAME@SECONDS,... names what happens when\n");
        return 2;
    }
    std::vector<std::string> outputs;
    int abnormal = 0;
    double startMs = 0;
    if (!RunFleet(run, count, outputs, abnormal, events, startMs)) return 1;
    const std::vector<Request> requests = ParseRequests(outputs);
    const double endMs = startMs + run.seconds * 1000;
    std::printf("%s: %d tills, a line every %d ms, %.0f s\n", label.c_str(), count, run.lineMs, run.seconds);
    std::printf("%-16s %6s %8s %7s %11s %11s %11s %8s %8s\n", "from", "at s", "requests", "failed", "longest ms",
                "opening ms", "flowing ms", "standby", "primary");
    // The first row runs from the start to the first event and shows "-" for the flowing time, as
    // nothing has been interrupted yet.
    PrintWindow("the start", startMs, events.front().ranAtMs, startMs, requests, count, true);
    for (std::size_t i = 0; i < events.size(); ++i) {
        // A window ends when the next event really began, the last one at the planned end. Events
        // begun at 5 s and 8 s of a 20 s run give rows for 0 to 5, 5 to 8 and 8 to 20.
        const double toMs = i + 1 < events.size() ? events[i + 1].ranAtMs : endMs;
        PrintWindow(events[i].name + (events[i].ok ? "" : " (failed)"), events[i].ranAtMs, toMs, startMs, requests,
                    count);
    }
    if (abnormal) std::printf("  %d tills ended abnormally\n", abnormal);
    std::fflush(stdout);
    return 0;
}

namespace {

// The price of product 1001 as a till reads it through its session.
double ReadPrice(TClientDataSet& reply) {
    // Asks the price function instead of reading the table, so the time includes its work. It uses
    // the session given to SetADODBSession, which must be set before the first call.
    Variant extra, result;
    referenceRetornaPreco({"0001", "", "1001", "01", "", "1200", "S"}, reply, extra, result);
    // A result that is not Boolean is taken as a refusal, and its text goes into the exception.
    if (result.kind() != Variant::Kind::Boolean) throw EDatabaseError("refused: " + result.AsString());
    reply.First();
    return reply.FieldByName("VRPRECO").AsFloat();
}

void WritePrice(TADOConnection& headOffice, double price) {
    QSqlQuery update(headOffice.database());
    // The condition on HRINIPREC limits the change to the product's row in which that field is
    // null.
    update.prepare(
        QStringLiteral("UPDATE ITEMTABELAPRECO SET VRPRECO = ? WHERE CDTABEPREC = 'PADRAO' AND "
                       "CDPRODUTO = '1001' AND HRINIPREC IS NULL"));
    update.addBindValue(price);
    if (!update.exec()) throw EDatabaseError("cannot write the price: " + headOffice.FailureReason(update.lastError()));
}

}  // namespace

// Writes go to run.primary and reads to run.route. When both are the same database, the figures
// show the cost of the reads without any replication.
int MeasureReplication(const Run& run, int changes, const std::string& label) {
    TADOConnection headOffice(nullptr);
    headOffice.SetConnectionString(run.primary);
    headOffice.Open();
    TADOConnection store(nullptr);
    store.SetConnectionString(run.route);
    store.Open();
    SetADODBSession(&store);
    TClientDataSet reply;
    const double original = ReadPrice(reply);
    std::vector<double> delays, reads;
    int unseen = 0;
    for (int i = 0; i < changes; ++i) {
        // Every change has a price of its own, so an earlier one still being served is not
        // mistaken for the new one. From 10.00 the first three are 10.01, 10.02 and 10.03;
        // rounding removes the binary remainder of the sum.
        const double price = std::round((original + 0.01 * (i + 1)) * 100) / 100;
        WritePrice(headOffice, price);
        const double writtenMs = EpochMs();  // committed: the statement has returned
        bool seen = false;
        // Polls without a pause, so a delay is exact to about the length of one read. After 10 s
        // the change counts as unseen and adds nothing to the delays.
        while (EpochMs() - writtenMs < 10000) {
            const double askedMs = EpochMs();
            const double read = ReadPrice(reply);
            reads.push_back(EpochMs() - askedMs);
            // Compares within a tenth of a cent, as the price may not come back as the identical
            // binary number; neighbouring prices are a whole cent apart.
            if (std::fabs(read - price) < 0.001) {
                delays.push_back(EpochMs() - writtenMs);
                seen = true;
                break;
            }
        }
        unseen += seen ? 0 : 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Puts the first price back, so that a later measurement on this database starts from the same
    // value.
    WritePrice(headOffice, original);
    std::printf("%-14s %8s %9s %9s %9s %10s %7s\n", "route", "changes", "seen p50", "seen p99", "seen max",
                "a read p50", "unseen");
    std::printf("%-14s %8s %9s %9s %9s %10s %7s\n", "", "", "ms", "ms", "ms", "ms", "");
    // If no change was seen the delays are empty: Percentile then gives 0, and the maximum needs
    // its own test because max_element would return the end, which must not be read.
    std::printf("%-14s %8d %9.1f %9.1f %9.1f %10.2f %7d\n", label.c_str(), changes, Percentile(delays, 0.5),
                Percentile(delays, 0.99), delays.empty() ? 0 : *std::max_element(delays.begin(), delays.end()),
                Percentile(reads, 0.5), unseen);
    std::fflush(stdout);
    return 0;
}

}  // namespace tills
