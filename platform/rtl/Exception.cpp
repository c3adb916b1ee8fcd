#include "platform/rtl/Exception.h"

#include <utility>

#include "platform/rtl/RtlStrings.h"

Exception::Exception(std::string message) : m_message(std::move(message)), m_english(m_message) {}

Exception::Exception(const TResourceText& message) : m_message(message), m_english(message.English()) {}

Exception::Exception(std::string message, std::string summary)
    : m_message(std::move(message)), m_summary(std::move(summary)), m_english(m_message) {}

Exception::Exception(const TResourceText& message, std::string summary)
    : m_message(message), m_summary(std::move(summary)), m_english(message.English()) {}

std::string EnglishErrorText(const std::exception& error) {
    const auto* ours = dynamic_cast<const Exception*>(&error);
    return ours ? ours->EnglishMessage() : std::string(error.what());
}

EAbort::EAbort() : Exception(LoadResourceString(SOperationAborted)) {}

void Abort() { throw EAbort(); }
