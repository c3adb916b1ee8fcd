#include "client/EntryChecks_p.h"

#include "client/CallError_p.h"
#include "client/Cli_tav52817.h"

#include <exception>
#include <iostream>

#include "client/ClientStrings.h"
#include "client/ErrorCode_p.h"
#include "host/Mensagem.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Log.h"
#include "platform/ui/Application.h"

namespace {

// Set and cleared in one atomic step each: two threads released together cannot both get in.
std::atomic<bool> g_callRunning{false};

void Refuse(tav52817_error code, const TResourceText& text) {
    NoteCallError(code, text.Original());
    LogText(text.Original());
}

}  // namespace

TCallAdmission::TCallAdmission() {
    bool idle = false;
    if (!g_callRunning.compare_exchange_strong(idle, true)) {
        Refuse(TAV52817_ERR_BUSY, LoadResourceString(SCallWhileRunning));
        return;
    }
    if (!IsApplicationThread()) {
        g_callRunning.store(false);
        Refuse(TAV52817_ERR_WRONG_THREAD, LoadResourceString(SCallOnWrongThread));
        return;
    }
    m_admitted = true;
    FinishFirstCallPreparation();
    ClearCallError();
}

TCallAdmission::~TCallAdmission() {
    if (m_admitted) g_callRunning.store(false);
}

bool TCallAdmission::CallRunning() { return g_callRunning.load(); }

void RequireDisplay() {
    WithErrorCode(TAV52817_ERR_NO_DISPLAY, [] { Application().Initialize(); });
}

void ShowCallError(const std::exception& error) {
    NoteCallError(error);
    const std::string shown = ShownErrorText(error);  // the whole text goes to the log if shown leaves detail out
    try {
        Mensagem(shown, "", "N", "N", 3, "", "002", 0, nullptr);
        return;
    } catch (const std::exception&) {
        // No message box can be had here (no display): the log is the one place left.
    }
    const auto* ours = dynamic_cast<const Exception*>(&error);
    if (!ours || !ours->Summarised()) LogText(error.what());
}
