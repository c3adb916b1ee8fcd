/*
 * Keeps one process-wide handler behind a mutex and gives it each logged line, falling back to
 * standard error when there is none or it throws. ShownErrorText logs a summarised error's full
 * message before returning its short text.
 */
#include "platform/rtl/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/rtl/Exception.h"

namespace {

struct TLogState {
    std::mutex lock;
    TLogHandler handler;
};

TLogState& State() {
    static auto* const state = new TLogState;  // never destroyed: unload sections may log
    return *state;
}

void WriteStandardError(const std::string& text) { std::fprintf(stderr, "tav52817: %s\n", text.c_str()); }

}  // namespace

void SetLogHandler(TLogHandler handler) {
    std::lock_guard guard(State().lock);
    State().handler = std::move(handler);
}

void LogText(const std::string& text) {
    TLogHandler handler;
    {
        std::lock_guard guard(State().lock);
        handler = State().handler;  // a copy: the handler may install another while it runs
    }
    if (!handler) {
        WriteStandardError(text);
        return;
    }
    try {
        // Runs with the lock released, so a handler may itself log or call SetLogHandler without
        // deadlocking.
        handler(text);
    } catch (...) {
        WriteStandardError(text);
    }
}

std::string ShownErrorText(const std::exception& error) {
    const auto* ours = dynamic_cast<const Exception*>(&error);
    if (!ours) return error.what();
    if (ours->Summarised()) LogText(ours->Message());
    return ours->Shown();
}
