#include "platform/rtl/Exception.h"

#include <utility>

#include "platform/rtl/RtlStrings.h"

Exception::Exception(std::string message) : m_message(std::move(message)) {}

Exception::Exception(std::string message, std::string summary)
    : m_message(std::move(message)), m_summary(std::move(summary)) {}

EAbort::EAbort() : Exception(LoadResourceString(SOperationAborted)) {}

void Abort() { throw EAbort(); }
