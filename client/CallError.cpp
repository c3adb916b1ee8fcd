#include "client/CallError_p.h"

#include "client/ErrorCode_p.h"

namespace {

struct TCallError {
    tav52817_error code = TAV52817_ERR_NONE;
    std::string text;
};

// Each thread its own: a call refused on one thread must not overwrite, under the feet of the
// call running on another, the error that call reports.
TCallError& LastError() {
    thread_local TCallError error;
    return error;
}

}  // namespace

void NoteCallError(tav52817_error code, std::string text) { LastError() = TCallError{code, std::move(text)}; }

void NoteCallError(const std::exception& error) { NoteCallError(ErrorCodeOf(error), error.what()); }

void ClearCallError() { LastError() = TCallError{}; }

const std::string& LastCallError() { return LastError().text; }

tav52817_error LastCallErrorCode() { return LastError().code; }
