// FormatFloat and FloatToStr. Both work on decimal digits, never on binary rounding: the value is
// first written in its shortest round-trip form (FormatFloat) or rounded to 15 significant digits
// (FloatToStr), and the digits are then placed by the pattern.

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatSettings.h"

namespace {

// A non-negative finite number as decimal digits: value = 0.digits * 10^pointPos, i.e. pointPos
// digits stand before the decimal point (negative: leading zeros after the point).
struct Decimal {
    std::string digits;  // no leading zero; empty for zero
    int pointPos = 0;
};

// precision < 0: the shortest form that reads back as the same double.
Decimal ToDecimal(double magnitude, int precision) {
    // 1234.5 is written as "1.2345e+03": the digits become "12345" and the exponent 3 a pointPos
    // of 4. Zero returns early with no digits, the form the other functions test for.
    Decimal d;
    if (magnitude == 0.0) return d;
    // Room for the longest text either call asks for: 17 digits, a point and an exponent such as
    // e-308.
    char buf[64];
    const auto result = precision < 0
                            ? std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific)
                            : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, precision);
    const std::string_view text(buf, static_cast<std::size_t>(result.ptr - buf));
    const std::size_t e = text.find('e');
    for (const char c : text.substr(0, e)) {
        if (c != '.') d.digits += c;
    }
    int exponent = 0;
    const std::string_view exp = text.substr(e + 1);
    // from_chars does not accept a plus sign, so it is stepped over.
    std::from_chars(exp.data() + (exp.front() == '+' ? 1 : 0), exp.data() + exp.size(), exponent);
    d.pointPos = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Keeps `decimals` digits after the point, rounding half away from zero on the digits.
void RoundToDecimals(Decimal& d, int decimals) {
    // Number of digits to keep: 1.005 at two decimals has digits "1005" and pointPos 1, so three
    // stay and the fourth, '5', rounds it to 1.01. Working on the binary value, slightly below
    // 1.005, would give 1.00.
    const long keep = static_cast<long>(d.pointPos) + decimals;
    if (static_cast<long>(d.digits.size()) <= keep) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool roundUp = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (roundUp) {
        // The carry runs left through nines. When it passes the first digit, a 1 goes in front and
        // the point moves: 9.995 at two decimals has "999" left, which becomes "1000" with
        // pointPos 2, or 10.
        std::size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        } else {
            ++d.digits[i - 1];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Zero has pointPos 0; with the old value FractionDigits would still write leading zeros.
    if (d.digits.empty()) d.pointPos = 0;
}

std::string IntegerDigits(const Decimal& d) {
    if (d.pointPos <= 0) return {};
    std::string out = d.digits.substr(0, std::min<std::size_t>(d.digits.size(), d.pointPos));
    // Zeros dropped from the end of the digits come back here: 1200 is held as "12" with pointPos
    // 4.
    out.append(static_cast<std::size_t>(d.pointPos) - out.size(), '0');
    return out;
}

std::string FractionDigits(const Decimal& d) {
    std::string out;
    // 0.05 is held as "5" with pointPos -1, which puts one zero before the digit.
    if (d.pointPos < 0) out.assign(static_cast<std::size_t>(-d.pointPos), '0');
    if (static_cast<long>(d.digits.size()) > d.pointPos)
        out += d.digits.substr(static_cast<std::size_t>(std::max(d.pointPos, 0)));
    return out;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// One section of a FormatFloat pattern.
struct Pattern {
    std::string prefix;   // literal text before the first digit placeholder
    std::string suffix;   // literal text after it
    int minInteger = 0;   // '0' placeholders before the point
    int minDecimals = 0;  // up to the last '0' after the point
    int maxDecimals = 0;  // placeholders after the point
    bool grouping = false;
};

// A semicolon inside quotes does not split. The quotes stay in the section, because ParsePattern
// needs them to tell literal text from placeholders. There is at least one section, so sections[0]
// exists for FormatFloat.
std::vector<std::string> SplitSections(std::string_view pattern) {
    std::vector<std::string> sections(1);
    char quote = 0;
    for (const char c : pattern) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

Pattern ParsePattern(std::string_view section) {
    Pattern p;
    bool seenPlaceholder = false, seenPoint = false;
    int decimalPlaces = 0;
    char quote = 0;
    for (const char c : section) {
        // Literal text after the first placeholder goes to the suffix, even when more placeholders
        // follow it.
        std::string& literal = seenPlaceholder ? p.suffix : p.prefix;
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                literal += c;
            continue;
        }
        switch (c) {
            case '\'':
            case '"':
                quote = c;
                break;
            case '0':
            case '#':
                seenPlaceholder = true;
                if (seenPoint) {
                    ++decimalPlaces;
                    // The last '0' sets the minimum, so "0.0#" gives a minDecimals of 1 and a
                    // maxDecimals of 2.
                    if (c == '0') p.minDecimals = decimalPlaces;
                } else if (c == '0') {
                    // A '#' before the point adds nothing to the minimum: with "#.00" and a point
                    // as separator, 0.5 shows as ".50".
                    ++p.minInteger;
                }
                break;
            case '.':
                if (seenPoint)
                    literal += c;
                else
                    seenPoint = true;
                break;
            case ',':
                // Grouping holds for the whole integer part wherever the comma stands; after the
                // point a comma is ignored.
                if (!seenPoint) p.grouping = true;
                break;
            default:
                literal += c;
        }
    }
    p.maxDecimals = decimalPlaces;
    return p;
}

std::string Group(const std::string& digits, char separator) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

std::string ApplyPattern(const Pattern& p, Decimal d, bool negative) {
    // Rounding comes first, since it can add an integer digit, as 9.99 becomes 10.0 at one
    // decimal, and decides whether the sign stays.
    RoundToDecimals(d, p.maxDecimals);
    std::string integer = IntegerDigits(d);
    if (static_cast<int>(integer.size()) < p.minInteger)
        integer.insert(0, static_cast<std::size_t>(p.minInteger) - integer.size(), '0');
    std::string fraction = FractionDigits(d);
    if (static_cast<int>(fraction.size()) < p.minDecimals)
        fraction.append(static_cast<std::size_t>(p.minDecimals) - fraction.size(), '0');

    const char decimalSeparator = FormatSettings().DecimalSeparator;
    // The grouping character is derived from the decimal separator so that the two differ.
    if (p.grouping) integer = Group(integer, decimalSeparator == ',' ? '.' : ',');
    // A value that rounds to zero loses its minus: -0.004 with "0.00" shows as zero.
    std::string out = negative && !d.digits.empty() ? "-" : "";
    out += p.prefix + integer;
    if (!fraction.empty()) out += decimalSeparator + fraction;
    return out + p.suffix;
}

}  // namespace

std::string FormatFloat(std::string_view pattern, double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (pattern.empty()) return FloatToStr(value);
    const std::vector<std::string> sections = SplitSections(pattern);
    const Decimal decimal = ToDecimal(std::fabs(value), -1);
    // Sections: positive;negative;zero. The negative section carries its own sign.
    if (value == 0.0 && sections.size() >= 3 && !sections[2].empty())
        return ApplyPattern(ParsePattern(sections[2]), decimal, false);
    // An empty negative section falls back to the first one, with a minus sign.
    if (value < 0 && sections.size() >= 2 && !sections[1].empty())
        return ApplyPattern(ParsePattern(sections[1]), decimal, false);
    return ApplyPattern(ParsePattern(sections[0]), decimal, value < 0);
}

std::string FloatToStr(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    // 14 decimals after the first digit make 15 significant digits, which turns 0.1 + 0.2 into
    // 0.3.
    const Decimal d = ToDecimal(std::fabs(value), 14);
    if (d.digits.empty()) return "0";
    const char separator = FormatSettings().DecimalSeparator;
    std::string out = value < 0 ? "-" : "";
    // 0.0001 has pointPos -3 and stays plain, 0.00001 becomes 1E-5; 1e15 has pointPos 16 and
    // becomes 1E15.
    if (d.pointPos > 15 || d.pointPos < -3) {
        out += d.digits.substr(0, 1);
        if (d.digits.size() > 1) out += separator + d.digits.substr(1);
        const int exponent = d.pointPos - 1;
        return out + "E" + (exponent < 0 ? "-" : "") + std::to_string(std::abs(exponent));
    }
    const std::string integer = IntegerDigits(d);
    out += integer.empty() ? "0" : integer;
    const std::string fraction = FractionDigits(d);
    if (!fraction.empty()) out += separator + fraction;
    return out;
}
