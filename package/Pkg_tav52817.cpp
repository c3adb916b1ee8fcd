#include "package/Pkg_tav52817.h"

#include <dlfcn.h>

#include <array>
#include <string>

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
    StartFirstCallPreparation();
}

__attribute__((destructor)) void UnregisterFromRuntime() {
    FinishFirstCallPreparation();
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
