#include "package/Pkg_tav52817.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>

#include <array>
#include <string>
#include <thread>

#include "client/Cli_tav52817.h"
#include "platform/rtl/Log.h"
#include "platform/rtl/Modules.h"

namespace {

constexpr std::array<TPackageUnit, 3> kUnits{{
    {"Srv_tav52817", nullptr, nullptr},
    {"Cli_tav52817", nullptr, &ReleaseCallState},
    {"Pkg_tav52817", nullptr, nullptr},
}};

// What the dynamic loader must have loaded for the module to run, most basic last.
constexpr std::array<const char*, 9> kRequires{{
    "libtav52817-host.so.1",
    "libtav52817-ado.so.1",
    "libtav52817-ui.so.1",
    "libtav52817-data.so.1",
    "libtav52817-rtl.so.1",
    "libQt6Sql.so.6",
    "libQt6Widgets.so.6",
    "libQt6Gui.so.6",
    "libQt6Core.so.6",
}};

constexpr TPackageInfoTable kPackageInfo{
    kModuleName,     "1.0.0", static_cast<int>(kUnits.size()), kUnits.data(), static_cast<int>(kRequires.size()),
    kRequires.data()};

// Initialize and Finalize may be called more than once by a loader; each section runs once.
bool g_initialized = false;

// The first call's set-up, made aside from the moment the library is loaded, only while a core is
// idle (the host's own threads come first); when the library is unloaded it runs as any thread
// and is waited for, before its code goes. A pointer, set in the loader's constructor below: a
// std::thread of static storage could be initialised after it.
std::thread* g_preparing = nullptr;

void SetScheduling(pthread_t thread, int policy) {
    const sched_param none{};
    pthread_setschedparam(thread, policy, &none);
}

std::string LibraryFileName() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&GetPackageInfoTable), &info) == 0 || !info.dli_fname) return {};
    return info.dli_fname;
}

// Runs when the library is loaded: finds the language resource beside it and registers. A
// catalogue that cannot be read leaves the library's own texts in place.
__attribute__((constructor)) void RegisterWithRuntime() {
    const std::string library = LibraryFileName();
    std::shared_ptr<const TLanguageResource> resource;
    const std::string catalogue = FindLanguageResource(library, UserLanguageNames());
    if (!catalogue.empty()) {
        try {
            resource = TLanguageResource::LoadFromFile(catalogue);
        } catch (const std::exception& error) {
            LogText(error.what());
        }
    }
    RegisterModule(kModuleName, library, std::move(resource));
    try {
        g_preparing = new std::thread([] {
            SetScheduling(pthread_self(), SCHED_IDLE);
            try {
                PrepareFirstCall();
            } catch (const std::exception&) {
                // Whatever was not prepared, the first call does itself.
            }
        });
    } catch (const std::exception&) {
        // No thread to be had: the first call does the set-up itself.
    }
}

__attribute__((destructor)) void UnregisterFromRuntime() {
    if (g_preparing) {
        SetScheduling(g_preparing->native_handle(), SCHED_OTHER);
        g_preparing->join();
        delete g_preparing;
        g_preparing = nullptr;
    }
    UnregisterModule(kModuleName);
}

}  // namespace

extern "C" void Initialize() {
    if (g_initialized) return;
    g_initialized = true;
    for (const TPackageUnit& unit : kUnits)
        if (unit.initialization) unit.initialization();
}

extern "C" void Finalize() {
    if (!g_initialized) return;
    g_initialized = false;
    for (auto unit = kUnits.rbegin(); unit != kUnits.rend(); ++unit)
        if (unit->finalization) unit->finalization();
}

extern "C" const TPackageInfoTable* GetPackageInfoTable() { return &kPackageInfo; }
