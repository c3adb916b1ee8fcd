#pragma once
// The combination screen module, loaded at run time from beside the program as a real host
// loads it, and its entry and screen variable resolved by their plain names.

#include <string>

#include "client/Cli_tav52817.h"

class CombinationModule {
public:
    // Raises std::runtime_error naming the library and the loader's reason.
    explicit CombinationModule(const std::string& folder);
    ~CombinationModule();
    CombinationModule(const CombinationModule&) = delete;
    CombinationModule& operator=(const CombinationModule&) = delete;

    TProdCombinadoFunction prodCombinado() const { return m_prodCombinado; }
    // The screen while a call runs, else null.
    TfrmProdCombinado* screen() const { return *m_screen; }

private:
    void* m_library = nullptr;
    TProdCombinadoFunction m_prodCombinado = nullptr;
    TfrmProdCombinado** m_screen = nullptr;
};
