#include "platform/rtl/Exception.h"

#include <utility>

Exception::Exception(std::string message) : m_message(std::move(message)) {}

EAbort::EAbort() : Exception("Operation aborted") {}

void Abort() { throw EAbort(); }
