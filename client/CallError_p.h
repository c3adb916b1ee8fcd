#pragma once
// The error of the last call into the module, kept per thread (as errno is) for hosts that ask
// for it afterwards, or from inside a callback while the module shows it (tav52817_last_error,
// tav52817_last_error_code): its code and its whole text in English.

#include <exception>
#include <string>

#include "client/tav52817.h"

void NoteCallError(tav52817_error code, std::string text);
// Notes error with the code it carries (ErrorCodeOf) and its whole English text.
void NoteCallError(const std::exception& error);
void ClearCallError();
const std::string& LastCallError();
tav52817_error LastCallErrorCode();
