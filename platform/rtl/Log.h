#pragma once
// The support log: the full technical text of what an operator was shown in short (the file, the
// offset, the field, the driver's message). Standard error unless the host installed its own.
// No password reaches it: every text that may hold one is masked where it is made.

#include <exception>
#include <functional>
#include <string>

#pragma GCC visibility push(default)

using TLogHandler = std::function<void(const std::string& text)>;
// Empty restores standard error.
void SetLogHandler(TLogHandler handler);
// One line of the log; a handler that fails is not retried and the line goes to standard error.
void LogText(const std::string& text);

// What an operator is shown of an error: an Exception's Shown() (its summary in the operator's
// language followed by its cause), with its whole Message() sent to the log when the summary
// leaves detail out; any other error's text.
std::string ShownErrorText(const std::exception& error);

#pragma GCC visibility pop
