#pragma once
// The error classes of the runtime. Errors are exceptions: every error the operator may see is an
// Exception carrying the text to show; EAbort is the silent abort that event dispatch discards.

#include <exception>
#include <string>

#include "platform/rtl/ResourceStrings.h"

#pragma GCC visibility push(default)

class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    // A message of the resource strings keeps its English too (EnglishMessage).
    explicit Exception(const TResourceText& message);
    // message: the full text, technical detail included (what support reads in the log);
    // summary: the short text an operator is shown (see ShownErrorText in Log.h).
    Exception(std::string message, std::string summary);
    Exception(const TResourceText& message, std::string summary);
    const std::string& Message() const noexcept { return m_message; }
    const std::string& Summary() const noexcept { return m_summary.empty() ? m_message : m_summary; }
    // The message in English, whatever the operator's language: what a host's developer reads.
    const std::string& EnglishMessage() const noexcept { return m_english; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
    std::string m_summary;  // empty: the message itself
    std::string m_english;
};

// The English of an error's message: an Exception's EnglishMessage(), else what().
std::string EnglishErrorText(const std::exception& error);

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

[[noreturn]] void Abort();

#pragma GCC visibility pop
