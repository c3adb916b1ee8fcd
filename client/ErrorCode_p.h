#pragma once
// The one place that says which code (tav52817_error, client/tav52817.h) a failure carries: the
// code given where the failure is understood (a phase of the call, a host callback) travels on
// the error itself (Exception::ErrorCode), so that the C interface and the C++ entry report the
// same failure alike.

#include <exception>
#include <utility>

#include "client/tav52817.h"
#include "platform/rtl/Exception.h"

// The code of an error: the one it carries; a database that did not answer in time is
// TAV52817_ERR_DATABASE_TIMEOUT wherever it happened; memory that ran out
// TAV52817_ERR_OUT_OF_MEMORY; anything else, unforeseen, TAV52817_ERR_INTERNAL.
tav52817_error ErrorCodeOf(const std::exception& error);

// Gives code to an error in flight that carries none yet (the innermost step that knows decides).
void GiveErrorCode(Exception& error, tav52817_error code);

// Runs step; an Exception leaving it without a code leaves it with code.
template <class Step>
decltype(auto) WithErrorCode(tav52817_error code, Step&& step) {
    try {
        return std::forward<Step>(step)();
    } catch (Exception& error) {
        GiveErrorCode(error, code);
        throw;
    }
}

// An Exception of type Error raised with its code already given.
template <class Error = Exception, class... Arguments>
[[noreturn]] void RaiseWithCode(tav52817_error code, Arguments&&... arguments) {
    Error error(std::forward<Arguments>(arguments)...);
    error.SetErrorCode(code);
    throw error;
}
