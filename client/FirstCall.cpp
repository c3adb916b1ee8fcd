// The first call's set-up, done ahead (Cli_tav52817.h): the fonts of the screen's layout.

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "client/Cli_tav52817.h"
#include "client/Layout_p.h"
#include "client/SpareForm_p.h"
#include "platform/ui/FontConfiguration.h"

namespace {

// A niceness, not an idle scheduling class: an idle thread may wait for as long as the machine
// stays busy, and a call that waited for it (or for a lock it held) would wait as long.
constexpr int kPreparationNiceness = 10;

std::mutex g_preparingMutex;
// A pointer, set from the loader's constructor: a std::thread of static storage could be
// initialised after that.
std::thread* g_preparing = nullptr;
std::atomic<bool> g_preparationRunning = false;

}  // namespace

void PrepareFirstCall() {
    std::set<std::string> families;
    for (const layout::ControlRow& row : layout::Rows()) families.insert(row.font.name);
    PrepareFonts({families.begin(), families.end()});
}

void StartFirstCallPreparation() {
    // Loaded into a running application, on its thread: the first call's screen is built too,
    // once the host idles (the application's events are not this thread's to wait for otherwise).
    PrepareSpareFormWhenIdle();
    const std::lock_guard lock(g_preparingMutex);
    if (g_preparing) return;
    try {
        g_preparationRunning = true;
        g_preparing = new std::thread([] {
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kPreparationNiceness);
            try {
                PrepareFirstCall();
            } catch (const std::exception&) {
                // Whatever was not prepared, the first call does itself.
            }
            g_preparationRunning = false;
        });
    } catch (const std::exception&) {
        // No thread to be had: the first call does the set-up itself.
        g_preparationRunning = false;
    }
}

bool FirstCallPreparationRunning() { return g_preparationRunning; }

void FinishFirstCallPreparation() {
    const std::lock_guard lock(g_preparingMutex);
    if (!g_preparing) return;
    g_preparing->join();
    delete g_preparing;
    g_preparing = nullptr;
}
