// CheckResultServ: turns the price function's result into success or an Exception.

#include "host/CheckResultServ.h"
#include "host/HostStrings.h"
#include "platform/rtl/Exception.h"

// Success is the truth value true. A text result is a refusal whose text is the host error code,
// raised unchanged so that the caller can map it. Anything else (no result, false, a number) is a
// refusal without a code.
void CheckResultServ(const Variant& result, bool raiseOnError, int) {
    if (result.kind() == Variant::Kind::Boolean && result.AsBoolean()) return;
    if (!raiseOnError) return;
    if (result.kind() == Variant::Kind::Text && !result.AsString().empty()) {
        throw Exception(result.AsString());
    }
    throw Exception(LoadResourceString(SPriceNoResult));
}
