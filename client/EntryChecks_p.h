#pragma once
// What the module's entry makes sure of before a call builds anything, and how it reports what
// ends a call: one call at a time, and a message that reaches the operator or at least the log.

#include <exception>
#include <string>

#include "platform/rtl/ResourceStrings.h"

// Marks a call of ProdCombinado as running for its lifetime. A call is never made from inside a
// running one: its handlers would meet a screen and lists that the second call replaced.
class TRunningCall {
public:
    TRunningCall();
    ~TRunningCall();
    TRunningCall(const TRunningCall&) = delete;
    TRunningCall& operator=(const TRunningCall&) = delete;

    static bool Active();
};

// Raises Exception saying why when the screen cannot be shown: no display can be had, or the host
// runs a Qt application without windows. A host's own QApplication is used as it is.
void RequireDisplay();

// Shows the text of what ended a call through Mensagem with scheme "002"; where Mensagem cannot
// show (no display, a Qt application without windows), writes it to standard error instead. The
// text's English is kept for tav52817_last_error (client/CallError_p.h).
void ShowCallError(const TResourceText& text);
// An error's short text (ShownErrorText: the full one goes to the log) in the message box; the
// full text, in English, is kept for tav52817_last_error.
void ShowCallError(const std::exception& error);
