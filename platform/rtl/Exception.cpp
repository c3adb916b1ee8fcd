/*
 * Builds errors that carry two texts, the message's original and the one shown to an operator,
 * from a single TResourceText, and joins summary and cause for display.
 */
#include "platform/rtl/Exception.h"

#include <utility>

#include "platform/rtl/RtlStrings.h"

Exception::Exception(const TResourceText& message) : m_message(message.Original()), m_shown(message) {}

Exception::Exception(const TResourceText& message, std::string summary, std::string cause)
    : m_message(message.Original()), m_shown(message), m_summary(std::move(summary)), m_cause(std::move(cause)) {}

std::string Exception::Shown() const { return m_cause.empty() ? Summary() : Summary() + ": " + m_cause; }

EAbort::EAbort() : Exception(LoadResourceString(SOperationAborted)) {}

void Abort() { throw EAbort(); }
