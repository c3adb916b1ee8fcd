#include "client/EntryChecks_p.h"

#include "client/CallError_p.h"

#include <exception>
#include <iostream>

#include "host/Mensagem.h"
#include "platform/rtl/Log.h"
#include "platform/ui/Application.h"

namespace {
bool callRunning = false;
}  // namespace

TRunningCall::TRunningCall() { callRunning = true; }
TRunningCall::~TRunningCall() { callRunning = false; }
bool TRunningCall::Active() { return callRunning; }

void RequireDisplay() { Application().Initialize(); }

const char* const kNestedCallRefused =
    "ProdCombinado was called while the combination screen is open: one call at a time, never from "
    "inside a running one. The running call goes on.";

void ShowCallError(const std::string& text) {
    NoteCallError(text);
    try {
        Mensagem(text, "", "N", "N", 3, "", "002", 0, nullptr);
        return;
    } catch (const std::exception&) {
        // No message box can be had here: the log is the one place left.
    }
    std::cerr << "tav52817: " << text << '\n';
}

void ShowCallError(const std::exception& error) {
    const std::string shown = ShownErrorText(error);
    ShowCallError(shown);
    if (shown != error.what()) NoteCallError(error.what());
}
