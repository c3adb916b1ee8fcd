// Field values: reading them as text or variants, ordering them, and making the stored form of
// a value written to a field (checked against the field's type, width and code page).

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/data/DataStrings.h"
#include "platform/data/TClientDataSet_p.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/MessageText.h"
#include "platform/rtl/RtlStrings.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/Trim.h"

namespace dataset_detail {

namespace {

// Converts values between the stored form and text or variants, and orders stored values. A
// variant written to a field goes by its kind to the function for text, floats or truth values;
// numbers and truth values meant for a text field are first spelled out and then take the text
// path, so that width and code page are checked there too. Integers of every origin end in one
// range check. A combination of value and field type that has no conversion ends in the exception
// raised here, which names the field and its type.
[[noreturn]] void RaiseKind(const TFieldDef& def, const char* what) {
    throw EConvertError(FormatResourceString(SFieldCannotHold, {def.name, FieldTypeName(def.type), std::string(what)}));
}

std::string DateText(double value) {
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    // Ten characters and the terminator fit for a four-digit year; snprintf cuts anything longer
    // instead of overrunning.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS", as ValueText writes dates and times.
bool ParseDateTime(std::string_view text, TFieldType type, double& value) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // sscanf needs a terminated string, which a view does not promise.
    const std::string t(text);
    // Filled by %n, which sscanf does not count in its result, hence the tests for 3 and 6 fields.
    // It stays 0 unless the whole pattern matched.
    int consumed = 0;
    try {
        // A time field takes a time alone; a text that starts with a date fails at the first
        // colon.
        if (type == TFieldType::ftTime) {
            if (std::sscanf(t.c_str(), "%2d:%2d:%2d%n", &h, &mi, &s, &consumed) != 3) return false;
            value = EncodeTime(h, mi, s, 0);
        } else if (std::sscanf(t.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) == 6) {
            value = EncodeDate(y, mo, d) + EncodeTime(h, mi, s, 0);
        } else if (std::sscanf(t.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &consumed) == 3) {
            value = EncodeDate(y, mo, d);
        } else {
            return false;
        }
    } catch (const EConvertError&) {
        // A month 13 or an hour 25 that the encoders refuse counts as unreadable text, so the
        // caller can raise its own message with the field's name.
        return false;
    }
    // Rejects anything left over. "2024-01-05 10:20" fails the six-field pattern, matches the date
    // pattern with 10 characters consumed, and is refused because the text has 16.
    return consumed == static_cast<int>(t.size());
}

// Large integers take the whole 64 bits; the other integer types go through StrToInt.
std::int64_t ParseInteger(const std::string& text, std::string_view trimmed, TFieldType type) {
    if (type != TFieldType::ftLargeint) return StrToInt(text);
    std::string_view digits = trimmed;
    // from_chars does not accept a leading plus, so it is removed here. "+-5" would then pass as
    // -5, so the digits are emptied to make the test below fail.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') digits = {};
    }
    std::int64_t value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end pointer catches trailing characters, as in "12a", and the error code catches numbers
    // beyond 64 bits.
    if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        throw EConvertError(FormatResourceString(SInvalidInteger, {QuotedValue(text)}));
    return value;
}

// The default range is that of a 32-bit integer and also serves AutoInc. 40000 is refused for a
// SmallInt field, whose limit is 32767, and accepted for an Integer one.
TFieldValue CheckedInteger(std::int64_t value, const TFieldDef& def) {
    std::int64_t min = INT_MIN, max = INT_MAX;
    if (def.type == TFieldType::ftSmallint) min = SHRT_MIN, max = SHRT_MAX;
    if (def.type == TFieldType::ftLargeint) min = INT64_MIN, max = INT64_MAX;
    if (value < min || value > max)
        throw EConvertError(
            FormatResourceString(SFieldOutOfRange, {def.name, IntToStr(value), FieldTypeName(def.type)}));
    return value;
}

}  // namespace

// Returns exactly -1, 0 or 1. Nulls come before every value and equal each other.
int CompareValues(const TPacketValue& a, const TPacketValue& b) {
    const bool aNull = a.IsNull();
    const bool bNull = b.IsNull();
    if (aNull || bNull) return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (a.IsText() && b.IsText()) {
        // Compares byte by byte, so case counts and "Z" comes before "a".
        const int order = a.TextView().compare(b.TextView());
        return order < 0 ? -1 : (order == 0 ? 0 : 1);
    }
    const auto number = [](const TPacketValue& v, double& out) {
        if (v.kind() == TPacketValue::Integer) return out = static_cast<double>(v.IntegerValue()), true;
        if (v.kind() == TPacketValue::Number) return out = v.NumberValue(), true;
        return false;
    };
    // Two integers are compared as integers, since a double cannot tell 9007199254740993 from
    // 9007199254740992. Only a mixed pair goes through double below.
    if (a.kind() == TPacketValue::Integer && b.kind() == TPacketValue::Integer) {
        const std::int64_t x = a.IntegerValue(), y = b.IntegerValue();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    double x = 0, y = 0;
    if (number(a, x) && number(b, y)) return x < y ? -1 : (x > y ? 1 : 0);
    if (a.kind() == TPacketValue::Boolean && b.kind() == TPacketValue::Boolean) {
        const bool p = a.BooleanValue(), q = b.BooleanValue();
        return p == q ? 0 : (p ? 1 : -1);
    }
    // Kinds without a common measure, such as a text and a truth value, are ordered by their
    // variant index, whatever their contents.
    return a.index() < b.index() ? -1 : 1;
}

// The type matters only for numbers, because dates and times are stored as doubles and only the
// type tells them from plain ones. Null gives an empty text.
std::string ValueText(const TPacketValue& value, TFieldType type) {
    switch (value.kind()) {
        case TPacketValue::Text:
            return std::string(value.TextView());
        case TPacketValue::Integer:
            return IntToStr(value.IntegerValue());
        case TPacketValue::Boolean:
            return value.BooleanValue() ? "True" : "False";
        case TPacketValue::Detail:
            return "(DATASET)";
        case TPacketValue::Number: {
            const double number = value.NumberValue();
            switch (type) {
                case TFieldType::ftDate:
                    return DateText(number);
                case TFieldType::ftTime:
                    return TimeToStr(number);
                case TFieldType::ftDateTime: {
                    // A value at midnight is written as the date alone, which ParseDateTime reads
                    // back with its date pattern.
                    const double time = std::fabs(number - std::trunc(number));
                    std::string out = DateText(number);
                    if (time != 0.0) out += " " + TimeToStr(number);
                    return out;
                }
                default:
                    return FloatToStr(number);
            }
        }
        default:
            return {};
    }
}

// Dates and times come out as plain numbers, and integers as doubles, exact up to 2^53. Null and
// detail values both give Null.
Variant ValueVariant(const TPacketValue& value) {
    switch (value.kind()) {
        case TPacketValue::Text:
            return Variant(std::string(value.TextView()));
        case TPacketValue::Integer:
            return Variant(static_cast<double>(value.IntegerValue()));
        case TPacketValue::Number:
            return Variant(value.NumberValue());
        case TPacketValue::Boolean:
            return Variant(value.BooleanValue());
        default:
            return Variant::Null();
    }
}

void CheckText(const std::string& text, const TFieldDef& def, bool wide) {
    if (wide && !IsWellFormedUtf8(text)) throw EDatabaseError(FormatResourceString(SFieldTextNotUtf8, {def.name}));
    if (!wide && FirstNonWin1252(text)) {
        try {
            // Called only for its exception, whose message says what cannot be converted; the
            // result is dropped.
            Utf8ToWin1252(text);
        } catch (const EConvertError& e) {
            throw EDatabaseError(FormatResourceString(SFieldTextProblem, {def.name, e.Message()}));
        }
    }
    const int capacity = TextCapacity(def);
    // Counts characters, not bytes: "é" takes two bytes in UTF-8 but one place of the width. Memos
    // have capacity 0 and skip the test.
    const std::size_t length = Utf8Length(text);
    if (capacity > 0 && length > static_cast<std::size_t>(capacity))
        throw EDatabaseError(FormatResourceString(
            SFieldTextTooLong, {def.name, std::to_string(capacity), QuotedValue(text), std::to_string(length)}));
}

// Text and blob fields are handled before trimming, so they keep their spaces, and an empty text
// stays an empty text. For the other types a blank text means null.
TFieldValue ValueFromText(const std::string& text, const TFieldDef& def, bool wide) {
    if (def.type == TFieldType::ftDataSet) RaiseKind(def, "a text");
    if (IsTextType(def.type)) {
        CheckText(text, def, wide);
        return text;
    }
    if (def.type == TFieldType::ftBlob) return text;
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty()) return std::monostate{};
    if (IsIntegerType(def.type)) return CheckedInteger(ParseInteger(text, trimmed, def.type), def);
    if (def.type == TFieldType::ftBoolean) {
        if (SameText(trimmed, "True")) return true;
        if (SameText(trimmed, "False")) return false;
        throw EConvertError(FormatResourceString(SInvalidBoolean, {QuotedValue(text)}));
    }
    if (def.type == TFieldType::ftDate || def.type == TFieldType::ftTime || def.type == TFieldType::ftDateTime) {
        double value = 0;
        if (ParseDateTime(trimmed, def.type, value)) return value;
        throw EConvertError(FormatResourceString(SInvalidDateTimeForField, {QuotedValue(text), def.name}));
    }
    return StrToFloat(text);
}

TFieldValue ValueFromFloat(double value, const TFieldDef& def) {
    // Tested before anything else, so that neither infinity nor NaN reaches a text field as a
    // spelling.
    if (!std::isfinite(value)) RaiseKind(def, "a value that is not a finite number");
    if (IsTextType(def.type)) return ValueFromText(FloatToStr(value), def);
    if (IsFloatType(def.type)) return value;
    if (IsIntegerType(def.type)) {
        // The limit lies just under 2^63, about 9.223e18, so that llround always has a result that
        // fits.
        if (std::fabs(value) >= 9.2e18) RaiseKind(def, "a number this large");
        // Halves round away from zero: 2.5 is stored as 3 and -2.5 as -3. The range check sees the
        // rounded value.
        return CheckedInteger(std::llround(value), def);
    }
    RaiseKind(def, "a number");
}

// Works without a detour through double, so a LargeInt field keeps all 64 bits.
TFieldValue ValueFromInteger(std::int64_t value, const TFieldDef& def) {
    if (IsTextType(def.type)) return ValueFromText(IntToStr(value), def);
    if (IsIntegerType(def.type)) return CheckedInteger(value, def);
    if (IsFloatType(def.type)) return static_cast<double>(value);
    RaiseKind(def, "a number");
}

// Truth values are not turned into 1 or 0: a numeric field refuses them.
TFieldValue ValueFromBoolean(bool value, const TFieldDef& def) {
    if (def.type == TFieldType::ftBoolean) return value;
    if (IsTextType(def.type)) return ValueFromText(value ? "True" : "False", def);
    RaiseKind(def, "a truth value");
}

TFieldValue ValueFromVariant(const Variant& value, const TFieldDef& def) {
    switch (value.kind()) {
        case Variant::Kind::Unassigned:
        case Variant::Kind::Null:
            // Null is accepted for every field type, before the type is looked at.
            return std::monostate{};
        case Variant::Kind::Text:
            return ValueFromText(value.AsString(), def);
        case Variant::Kind::Number:
            return ValueFromFloat(value.AsFloat(), def);
        case Variant::Kind::Boolean:
            return ValueFromBoolean(value.AsBoolean(), def);
        case Variant::Kind::Packet:
            break;
    }
    RaiseKind(def, "a packet");
}

}  // namespace dataset_detail
