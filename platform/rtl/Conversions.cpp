// Text to number and back, and the time of day as text.

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/MessageText.h"
#include "platform/rtl/RtlStrings.h"
#include "platform/rtl/Trim.h"

namespace {

// Tests ASCII only, whatever the C locale, and accepts negative char values, which std::isdigit
// does not.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the form [sign] digits [separator digits] [(e|E) [sign] digits], with digits on at
// least one side of the separator, and rewrites it with '.' for from_chars.
bool NormaliseFloat(std::string_view text, char separator, std::string& out) {
    std::size_t i = 0;
    // Copies a run of digits to out, advances i and returns the run's length, so that an empty run
    // can be told apart.
    auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i])) out += text[i++];
        return i - start;
    };
    // A plus sign is dropped here because from_chars does not accept one before the number.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') out += '-';
        ++i;
    }
    std::size_t mantissaDigits = digits();
    if (i < text.size() && text[i] == separator) {
        out += '.';
        ++i;
        mantissaDigits += digits();
    }
    // Refuses a lone sign or separator, while "5," and ",5" pass when the separator is a comma.
    if (mantissaDigits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
        if (digits() == 0) return false;
    }
    // Anything left over, such as a thousands separator or a second sign, makes the text invalid.
    return i == text.size();
}

}  // namespace

bool TryStrToFloat(std::string_view text, double& value) {
    std::string normalised;
    if (!NormaliseFloat(Trim(text), FormatSettings().DecimalSeparator, normalised)) return false;
    double parsed = 0;
    const char* begin = normalised.data();
    if (*begin == '+') ++begin;
    const auto result = std::from_chars(begin, normalised.data() + normalised.size(), parsed);
    // A number out of range for a double, such as 1e999, is refused here; value keeps its old
    // content on every failure.
    if (result.ec != std::errc() || result.ptr != normalised.data() + normalised.size()) return false;
    if (!std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

double StrToFloat(std::string_view text) {
    double value = 0;
    if (!TryStrToFloat(text, value)) throw EConvertError(FormatResourceString(SInvalidFloat, {QuotedValue(text)}));
    return value;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

int StrToInt(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    std::string_view digits = trimmed;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    long long value = 0;
    // An empty text or a lone sign has no digits and is invalid.
    bool valid = !digits.empty();
    for (const char c : digits) {
        if (!IsDigit(c)) {
            valid = false;
            break;
        }
        value = value * 10 + (c - '0');
        // The limit is one past INT_MAX so that -2147483648 gets through; without its minus sign
        // the check below refuses it. Stopping here also keeps value from overflowing on long
        // digit strings.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            valid = false;
            break;
        }
    }
    if (negative) value = -value;
    if (!valid || value > INT_MAX || value < INT_MIN)
        throw EConvertError(FormatResourceString(SInvalidInteger, {QuotedValue(text)}));
    return static_cast<int>(value);
}

// Shows the time part only, and cuts milliseconds off: 23:59:59.999 gives 23:59:59.
std::string TimeToStr(TDateTime time) {
    int hour = 0, minute = 0, second = 0, ms = 0;
    DecodeTime(time, hour, minute, second, ms);
    const char sep = FormatSettings().TimeSeparator;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%c%02d%c%02d", hour, sep, minute, sep, second);
    return buf;
}
