/*
 * Loads the combination library and looks up its entry function and the address of its screen
 * variable. Construction succeeds only with both found, so the destructor can close the handle
 * without a check.
 */
#include "pos/CombinationModule.h"

#include <dlfcn.h>

#include <stdexcept>

#include "client/tav52817.h"

namespace {

std::string loaderError() {
    const char* reason = dlerror();
    return reason != nullptr ? reason : "unknown reason";
}

}  // namespace

CombinationModule::CombinationModule(const std::string& folder) {
    const std::string fileName = folder + "/" TAV52817_LIBRARY;
    // RTLD_NOW makes an unresolved function fail here instead of in the middle of a call.
    m_library = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_library == nullptr) throw std::runtime_error("cannot load " + fileName + ": " + loaderError());
    m_prodCombinado = reinterpret_cast<TProdCombinadoFunction>(dlsym(m_library, "ProdCombinado"));
    m_screen = static_cast<TfrmProdCombinado**>(dlsym(m_library, "frmProdCombinado"));
    if (m_prodCombinado == nullptr || m_screen == nullptr) {
        // Copied before dlclose, which may replace the loader's message. A constructor that throws
        // gets no destructor call, so the library is closed by hand.
        const std::string reason = loaderError();
        dlclose(m_library);
        throw std::runtime_error(fileName + " does not export ProdCombinado and frmProdCombinado: " + reason);
    }
}

CombinationModule::~CombinationModule() { dlclose(m_library); }
