#pragma once
// What the module's entries make sure of before a call builds anything, and how they report what
// ends a call: one call at a time, on the thread that may make windows, with a display; and a
// message that reaches the operator or at least the log.

#include <atomic>
#include <exception>
#include <string>

#include "client/tav52817.h"

// Admits one call at a time, on the thread that may make windows, for its lifetime. A second call
// (from another thread, or from inside the running one, whose handlers would meet a screen and
// lists that the second replaced) and a call on a thread other than the Qt application's are
// refused at once: they build nothing and show nothing (a window made over the running call or on
// a wrong thread is what crashes a host); the refusal is noted for tav52817_last_error and its
// code, and written to the log.
class TCallAdmission {
public:
    TCallAdmission();
    ~TCallAdmission();
    TCallAdmission(const TCallAdmission&) = delete;
    TCallAdmission& operator=(const TCallAdmission&) = delete;

    bool Admitted() const { return m_admitted; }
    static bool CallRunning();  // one was admitted and has not ended

private:
    bool m_admitted = false;
};

// Raises Exception with TAV52817_ERR_NO_DISPLAY saying why when the screen cannot be shown: no
// display can be had, or the host runs a Qt application without windows. A host's own
// QApplication is used as it is.
void RequireDisplay();

// Shows what ended a call through Mensagem with scheme "002": the error's text in the operator's
// language (its summary and cause), with the whole text in the log where that leaves detail out;
// where Mensagem cannot show (no display, a Qt application without windows, a failing host box),
// the log alone. The code and the whole English text are noted first (client/CallError_p.h), so
// that a host's message box can ask for them.
void ShowCallError(const std::exception& error);
