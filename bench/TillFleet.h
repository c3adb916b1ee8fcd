#pragma once
// What the till benchmarks share: many till processes, each this program started again with
// "--till" and told in its environment what to do, whose lines of output are gathered at the end;
// the clock they agree on; percentiles; and the products a recalculation prices.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tills {

inline constexpr int kLinesPerRecalculation = 16;

// The environment a till reads (bench_tills --till).
inline constexpr const char* kConnectionVariable = "TAV_TILLS_CONNECTION";
inline constexpr const char* kStartVariable = "TAV_TILLS_START_MS";  // when every till begins, epoch ms
inline constexpr const char* kEndVariable = "TAV_TILLS_END_MS";
inline constexpr const char* kIntervalVariable = "TAV_TILLS_INTERVAL_MS";
inline constexpr const char* kOffsetVariable = "TAV_TILLS_OFFSET_MS";  // a paced till's first call after the start
inline constexpr const char* kLineVariable = "TAV_TILLS_LINE_MS";      // failover: between two lines of a call
inline constexpr const char* kMeasureVariable = "TAV_TILLS_MEASURE";

// One run's settings: the seeded database on the primary, the route the tills take to it (the
// same, or TAV_TILLS_ROUTE with that database), and the timing.
struct Run {
    std::string primary;
    std::string route;
    double seconds = 10;
    int intervalMs = 0;
    int lineMs = 250;
    std::string measure;
};

// The run with its route, once that serves the seeded catalogue (a standby may lag behind its
// primary). Raises EDatabaseError when it does not within 30 s.
Run PrepareRun(const std::string& primary, double seconds, int intervalMs, int lineMs, const std::string& measure);

// Something the runner does while the tills run: the environment's TAV_TILLS_EVENT_<NAME> (name
// in capitals, '-' as '_'), run through the shell at the given second of the run.
struct Event {
    std::string name;
    double second = 0;
    double ranAtMs = 0;  // when it began (EpochMs)
    bool ok = false;     // it ran and ended with 0
};
// "NAME@SECONDS,..." in the order of their seconds; empty for a malformed list.
std::vector<Event> ParseEvents(const std::string& text);

// Starts count tills on the run's route from a moment a little ahead, for the run's seconds,
// runs the events meanwhile, and gathers what each till printed. startMs: when the tills began.
bool RunFleet(const Run& run, int count, std::vector<std::string>& outputs, int& abnormal, std::vector<Event>& events,
              double& startMs);

// Milliseconds since the epoch, with a fraction: the clock every till and the runner share.
double EpochMs();
// The moment of EpochMs as a point to sleep until.
std::chrono::system_clock::time_point AtEpochMs(double ms);

// The value below which the fraction p of values lie (0 for none).
double Percentile(std::vector<double> values, double p);

struct Till {
    pid_t pid = 0;
    int output = -1;  // the read end of its standard output
};

// Starts count tills; prepare(i) runs before the i-th starts, to set its environment (setenv).
// Empty when one could not be started (those started are left to Gather).
std::vector<Till> StartTills(int count, const std::function<void(int index)>& prepare);

// What each till printed, in their order, once all have ended; abnormal counts those that did
// not end with 0.
std::vector<std::string> Gather(const std::vector<Till>& tills, int& abnormal);

// The lines of a text, without their ends.
std::vector<std::string> Lines(const std::string& text);

// The codes of the products a recalculation prices: the catalogue's first ones that have a price
// (repeated to fill the 16 lines).
std::vector<std::string> PricedProducts(const std::string& connection);

}  // namespace tills
