/*
 * Runs a benchmark as many processes of one program and collects what they print. PrepareRun waits
 * until the chosen route answers, then RunFleet puts the settings into its own environment, which
 * StartTills' children inherit, and carries out the events while they work. Gather then reads each
 * child's pipe to its end and reaps the process. Start and end times pass between processes as
 * epoch milliseconds, so runner and tills must read the same wall clock.
 */
#include "bench/TillFleet.h"

#include <QSqlQuery>
#include <QVariant>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <thread>

#include "bench/BenchDatabase.h"
#include "platform/ado/ADODB.h"
#include "platform/rtl/Exception.h"

// POSIX leaves this declaration to the program; posix_spawn is handed it so that each till gets
// the variables set so far.
extern char** environ;

namespace tills {

// Uses the system clock because its epoch is common to all processes, so a time taken here can be
// compared with one a till prints.
double EpochMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

std::chrono::system_clock::time_point AtEpochMs(double ms) {
    using namespace std::chrono;
    // The cast is needed because fractional milliseconds do not convert implicitly to the clock's
    // own ticks; what is finer than a tick is cut off.
    return system_clock::time_point(duration_cast<system_clock::duration>(duration<double, std::milli>(ms)));
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // The index is p times the count, cut to a whole number: of 4 sorted values, p = 0.5 gives
    // index 2, the third. The cap keeps p = 1 on the last value instead of one past it.
    const std::size_t at =
        std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

std::vector<Till> StartTills(int count, const std::function<void(int index)>& prepare) {
    char self[4096];
    // readlink writes no terminator, so one byte of the buffer is kept back for the one added
    // below.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    self[length] = '\0';
    std::vector<Till> running;
    for (int i = 0; i < count; ++i) {
        // Must come before the spawn: a till receives a copy of the environment as it is at that
        // moment, and later setenv calls do not reach it.
        prepare(i);
        int fds[2];
        if (pipe(fds) != 0) return {};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        char argument[] = "--till";
        char* argv[] = {self, argument, nullptr};
        pid_t pid = 0;
        const int failed = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up its write end, or Gather's read would never meet the end of the
        // output, even after the till has exited.
        close(fds[1]);
        if (failed != 0) return {};
        // The read end now belongs to the Till, and Gather closes it.
        running.push_back({pid, fds[0]});
    }
    return running;
}

std::vector<std::string> Gather(const std::vector<Till>& tills, int& abnormal) {
    std::vector<std::string> outputs;
    abnormal = 0;
    for (const Till& till : tills) {
        std::string text;
        char buffer[65536];
        ssize_t got;
        while ((got = read(till.output, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
        close(till.output);
        int status = 0;
        // Waits only after the output has ended. Waiting first could hang, with the till blocked
        // on a full pipe that nobody empties.
        waitpid(till.pid, &status, 0);
        // Death by a signal counts as abnormal just as a nonzero exit status does.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++abnormal;
        outputs.push_back(std::move(text));
    }
    return outputs;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Without a further newline find returns npos, which min turns into the text's end, so an
        // unfinished last line is kept. "a\nb" and "a\nb\n" both give two lines; a blank line in
        // between gives an empty string.
        const std::size_t eol = std::min(text.find('\n', pos), text.size());
        lines.push_back(text.substr(pos, eol - pos));
        pos = eol + 1;
    }
    return lines;
}

std::vector<std::string> PricedProducts(const std::string& connection) {
    TADOConnection session(nullptr);
    session.SetConnectionString(connection);
    session.Open();
    QSqlQuery query(session.database());
    // The branch's row in FILIAL selects the price table. Blocked products, those whose
    // IDBLOQUEADO is null and those without a positive price drop out, and the ordering makes the
    // choice repeatable.
    if (!query.exec(
            QStringLiteral("SELECT I.CDPRODUTO FROM ITEMTABELAPRECO I JOIN FILIAL F ON F.CDTABEPREC = I.CDTABEPREC "
                           "JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO WHERE F.CDFILIAL = '0001' "
                           "AND P.IDBLOQUEADO <> 'S' AND I.VRPRECO > 0 ORDER BY I.CDPRODUTO")))
        throw EDatabaseError("cannot read the catalogue's prices");
    std::vector<std::string> codes;
    while (query.next() && codes.size() < kLinesPerRecalculation)
        codes.push_back(query.value(0).toString().trimmed().toStdString());
    // An empty result has to stop here, since the filling below repeats codes that are already in
    // the list.
    if (codes.empty()) throw EDatabaseError("the catalogue has no priced product");
    while (codes.size() < kLinesPerRecalculation) codes.push_back(codes[codes.size() % codes.size()]);
    return codes;
}

Run PrepareRun(const std::string& primary, double seconds, int intervalMs, int lineMs, const std::string& measure) {
    Run run{primary, primary, seconds, intervalMs, lineMs, measure};
    if (const char* route = std::getenv("TAV_TILLS_ROUTE"); route && *route)
        run.route = bench::WithCatalog(route, bench::kBenchDatabase);
    // The limit is checked only after a failed attempt, so the route is tried at least once, and
    // an attempt under way is not cut short.
    const double until = EpochMs() + 30000;
    for (;;) {
        try {
            // Serves purely as a probe; the codes are dropped. Only EDatabaseError leads to
            // another try, any other exception leaves at once.
            PricedProducts(run.route);
            return run;
        } catch (const EDatabaseError& error) {
            if (EpochMs() > until)
                throw EDatabaseError("the tills' route does not serve the catalogue: " + error.Message());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// "stop@8,start@5" becomes start at 5 and stop at 8. One bad item empties the whole list, so a run
// cannot go ahead with part of its events. A comma at the very end is accepted, an empty item
// between two commas is not.
std::vector<Event> ParseEvents(const std::string& text) {
    std::vector<Event> events;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t comma = std::min(text.find(',', pos), text.size());
        const std::string item = text.substr(pos, comma - pos);
        pos = comma + 1;
        const std::size_t at = item.find('@');
        if (at == std::string::npos || at == 0) return {};
        char* end = nullptr;
        const double second = std::strtod(item.c_str() + at + 1, &end);
        // Rejects a missing number, text after it such as "5s", and a negative time.
        if (end == item.c_str() + at + 1 || *end != '\0' || second < 0) return {};
        events.push_back({item.substr(0, at), second});
    }
    // Stable, so events given for the same second run in the order they were written.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.second < b.second; });
    return events;
}

namespace {

std::string EventCommand(const std::string& name) {
    std::string variable = "TAV_TILLS_EVENT_";
    // "stop-db" looks up TAV_TILLS_EVENT_STOP_DB. The cast to unsigned char is required because
    // toupper is undefined for negative values.
    for (const char c : name)
        variable += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char* command = std::getenv(variable.c_str());
    return command ? command : "";
}

}  // namespace

bool RunFleet(const Run& run, int count, std::vector<std::string>& outputs, int& abnormal, std::vector<Event>& events,
              double& startMs) {
    // For 100 tills the start lies 7 s ahead: 2 s plus 50 ms for each.
    startMs = EpochMs() + 2000 + 50 * count;  // time for every till to start
    const double endMs = startMs + run.seconds * 1000;
    setenv(kConnectionVariable, run.route.c_str(), 1);
    setenv(kStartVariable, std::to_string(static_cast<long long>(startMs)).c_str(), 1);
    setenv(kEndVariable, std::to_string(static_cast<long long>(endMs)).c_str(), 1);
    setenv(kIntervalVariable, std::to_string(run.intervalMs).c_str(), 1);
    setenv(kLineVariable, std::to_string(run.lineMs).c_str(), 1);
    setenv(kMeasureVariable, run.measure.c_str(), 1);
    // The tills were told whole milliseconds, so the fraction is dropped here too and both sides
    // count from the same start.
    startMs = static_cast<double>(static_cast<long long>(startMs));
    // Paced tills start at moments spread over the interval; failover's tills over one call, so
    // that an event finds them at every point of a call, as a store's operators are.
    const int spread = run.intervalMs > 0          ? run.intervalMs
                       : run.measure == "failover" ? kLinesPerRecalculation * run.lineMs
                                                   : 0;
    // With 8 failover tills and 250 ms a line, the spread is 16 * 250 = 4000 ms and the offsets
    // are 0, 500, up to 3500.
    const std::vector<Till> started =
        StartTills(count, [&](int i) { setenv(kOffsetVariable, std::to_string(i * spread / count).c_str(), 1); });
    if (static_cast<int>(started.size()) != count) return false;
    for (Event& event : events) {
        std::this_thread::sleep_until(AtEpochMs(startMs + event.second * 1000));
        // Events run one after another on this thread, so a slow command can delay the next. The
        // actual moment is kept for the report instead of the planned one.
        event.ranAtMs = EpochMs();
        const std::string command = EventCommand(event.name);
        // An event without a command in the environment counts as failed and nothing is run for
        // it.
        event.ok = !command.empty() && std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }
    outputs = Gather(started, abnormal);
    return true;
}

}  // namespace tills
