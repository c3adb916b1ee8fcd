#include "client/EntryChecks_p.h"

#include "client/CallError_p.h"

#include <exception>
#include <iostream>

#include "host/HostServices.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Log.h"
#include "platform/ui/Application.h"

namespace {
bool callRunning = false;
}  // namespace

TRunningCall::TRunningCall() { callRunning = true; }
TRunningCall::~TRunningCall() { callRunning = false; }
bool TRunningCall::Active() { return callRunning; }

void RequireDisplay() { Application().Initialize(); }

void ShowCallError(const TResourceText& text) {
    NoteCallError(text.English());
    try {
        Mensagem(text, "", "N", "N", 3, "", "002", 0, nullptr);
        return;
    } catch (const std::exception&) {
        // No message box can be had here: the log is the one place left.
    }
    std::cerr << "tav52817: " << text << '\n';
}

void ShowCallError(const std::exception& error) {
    ShowCallError(TResourceText(ShownErrorText(error)));
    NoteCallError(EnglishErrorText(error));
}
