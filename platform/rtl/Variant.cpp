/*
 * Stores one value of six kinds in a std::variant and converts it on request to text, number,
 * truth value or packet. The constructors fix the kind, kind() reads it back from the variant's
 * index, and each conversion switches on it. A kind with no conversion ends in RaiseCannotConvert,
 * which throws EConvertError naming both types.
 */
#include "platform/rtl/Variant.h"

#include <utility>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MessageText.h"
#include "platform/rtl/RtlStrings.h"
#include "platform/rtl/TextCase.h"

namespace {

const char* KindName(Variant::Kind kind) {
    switch (kind) {
        case Variant::Kind::Unassigned:
            return "Empty";
        case Variant::Kind::Null:
            return "Null";
        case Variant::Kind::Text:
            return "String";
        case Variant::Kind::Number:
            return "Double";
        case Variant::Kind::Boolean:
            return "Boolean";
        case Variant::Kind::Packet:
            return "Packet";
    }
    return "Unknown";
}

// Being noreturn, it can end the conversions below without a return value after it.
[[noreturn]] void RaiseCannotConvert(Variant::Kind from, const char* to) {
    throw EConvertError(FormatResourceString(SVariantTypeCast, {std::string(KindName(from)), std::string(to)}));
}

}  // namespace

Variant Variant::Null() {
    Variant v;
    v.m_value = NullTag{};
    return v;
}

Variant::Variant(std::string text) : m_value(std::move(text)) {}
// A null pointer gives empty text, not the null value. Without this overload a string literal
// would convert to bool, which C++ prefers over building a std::string.
Variant::Variant(const char* text) : m_value(std::string(text ? text : "")) {}
Variant::Variant(double number) : m_value(number) {}
// Integers share the Number kind; a double holds every 32-bit int exactly.
Variant::Variant(int number) : m_value(static_cast<double>(number)) {}
Variant::Variant(bool value) : m_value(value) {}
Variant::Variant(TDataPacketPtr packet) {
    if (packet)
        m_value = std::move(packet);
    else
        m_value = NullTag{};
}

// The cast relies on Kind listing its members in the order of m_value's alternatives: Text and
// std::string are both at index 2. Change both lists together.
Variant::Kind Variant::kind() const noexcept { return static_cast<Kind>(m_value.index()); }

// Unassigned and null both read as empty text, as a field without a value does; neither is a
// number or a truth value.
std::string Variant::AsString() const {
    switch (kind()) {
        case Kind::Unassigned:
        case Kind::Null:
            return {};
        case Kind::Text:
            return std::get<std::string>(m_value);
        case Kind::Number:
            return FloatToStr(std::get<double>(m_value));
        case Kind::Boolean:
            return std::get<bool>(m_value) ? "True" : "False";
        case Kind::Packet:
            break;
    }
    RaiseCannotConvert(kind(), "String");
}

// Unassigned reads as 0 here, while null raises.
double Variant::AsFloat() const {
    switch (kind()) {
        case Kind::Unassigned:
            return 0.0;
        case Kind::Text:
            return StrToFloat(std::get<std::string>(m_value));
        case Kind::Number:
            return std::get<double>(m_value);
        case Kind::Boolean:
            return std::get<bool>(m_value) ? 1.0 : 0.0;
        case Kind::Null:
        case Kind::Packet:
            break;
    }
    RaiseCannotConvert(kind(), "Double");
}

// Text must spell True or False in any ASCII case: "TRUE" is accepted, "1" and "" raise. A number
// is true unless it is zero, so 0.5 gives true.
bool Variant::AsBoolean() const {
    switch (kind()) {
        case Kind::Unassigned:
            return false;
        case Kind::Text: {
            const auto& text = std::get<std::string>(m_value);
            if (SameText(text, "True")) return true;
            if (SameText(text, "False")) return false;
            throw EConvertError(FormatResourceString(SInvalidBoolean, {QuotedValue(text)}));
        }
        case Kind::Number:
            return std::get<double>(m_value) != 0.0;
        case Kind::Boolean:
            return std::get<bool>(m_value);
        case Kind::Null:
        case Kind::Packet:
            break;
    }
    RaiseCannotConvert(kind(), "Boolean");
}

// The reference points into this variant and holds only until the variant is assigned or
// destroyed.
const TDataPacketPtr& Variant::AsPacket() const {
    if (!IsPacket()) RaiseCannotConvert(kind(), "Packet");
    return std::get<TDataPacketPtr>(m_value);
}
