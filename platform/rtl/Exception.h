#pragma once
// The error classes of the runtime. Errors are exceptions: every error the operator may see is an
// Exception carrying the text to show; EAbort is the silent abort that event dispatch discards.

#include <exception>
#include <string>

#include "platform/rtl/ResourceStrings.h"

#pragma GCC visibility push(default)

class Exception : public std::exception {
public:
    // message: the whole text. Given as a resource string's text (TResourceText), the operator is
    // shown its translation and the English original stays the message; a plain text is both.
    explicit Exception(const TResourceText& message);
    // message: the whole English text, technical detail included (what support reads in the log,
    // what a host is given); summary: the short text in the operator's language that an operator
    // is shown instead; cause: the technical reason that the operator is shown after the summary
    // (a driver's own text, with any password already masked), or "" for none.
    Exception(const TResourceText& message, std::string summary, std::string cause = {});

    // The whole text in English (a message raised in the operator's language has no English).
    const std::string& Message() const noexcept { return m_message; }
    // The text an operator is shown: the summary, or the whole message in their language.
    const std::string& Summary() const noexcept { return m_summary.empty() ? m_shown : m_summary; }
    const std::string& Cause() const noexcept { return m_cause; }
    // The summary followed by the cause, as one text: what the operator reads of the error.
    std::string Shown() const;
    // True when the operator's text leaves out detail of the message (a summary was given).
    bool Summarised() const noexcept { return !m_summary.empty(); }
    const char* what() const noexcept override { return m_message.c_str(); }

    // What kind of failure this is, as a number a host can act on (the module's error codes,
    // tav52817.h); 0 until whoever knows sets it. Set on the error in flight by the handlers it
    // passes, the innermost first.
    int ErrorCode() const noexcept { return m_errorCode; }
    void SetErrorCode(int code) noexcept { m_errorCode = code; }

private:
    std::string m_message;
    std::string m_shown;    // the whole message as the operator reads it
    std::string m_summary;  // empty: the whole message is shown
    std::string m_cause;
    int m_errorCode = 0;
};

// Raised by Abort(): ends the running handler and every handler that called it within the same
// event, without showing anything.
class EAbort : public Exception {
public:
    EAbort();
};

// A text that does not convert to the number, time or format asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Lists and database connections: a missing field, a bad packet, a connection that fails.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// The database did not answer within the time limit: a server that does not answer a connection
// (frozen, or a network that drops every packet) or a command that ran past the limit.
class EDatabaseTimeout : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

[[noreturn]] void Abort();

#pragma GCC visibility pop
