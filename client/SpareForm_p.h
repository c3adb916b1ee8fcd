#pragma once
// The next call's screen, built ahead while the host is idle, so that the call starts without
// building its controls on the way to its first paint. A spare is never shown and never reset: it
// is exactly what a call would build itself, under the translations in use when it was built; a
// call that finds other translations in use builds its own.

#include <memory>

class TfrmProdCombinado;

// The spare, when one was built under the translations in use now; else null, and the caller
// builds the form itself.
std::unique_ptr<TfrmProdCombinado> TakeSpareForm();
// Builds a spare a moment later, once the host's event loop is idle: after a call, and when the
// module is loaded into a running application. Nothing off the application's thread, nor when a
// call is running by then. A spare that fails to build leaves none: the call builds its form and
// reports what failed.
void PrepareSpareFormWhenIdle();
// Drops the spare and the build waiting for idle (the module's clean-up). The spare goes by
// itself with the host's application and with this library.
void DropSpareForm();
