/*
 * Writes an amount of money by taking rounded digits from FormatFloat and placing the separators
 * and symbol of FormatSettings().Currency around them, with the sign in front.
 */
#include "platform/rtl/CurrencyText.h"

#include <cmath>
#include <string>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatSettings.h"

namespace {

constexpr const char* kNoBreakSpace = "\u00A0";

std::string Unbreakable(const std::string& separator) { return separator == " " ? kNoBreakSpace : separator; }

// "1234567" as "1.234.567" with the separator given.
std::string Grouped(const std::string& digits, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where a multiple of three digits remains.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string CurrencyText(double amount) {
    // NAN and INF contain no digits, and the split below needs at least two.
    if (!std::isfinite(amount)) return FormatFloat("0.00", amount);
    const TCurrencyFormat& currency = FormatSettings().Currency;
    // FormatFloat rounds on the decimal digits; only its digits are kept, whatever its separator.
    std::string digits;
    for (const char c : FormatFloat("0.00", std::fabs(amount)))
        if (c >= '0' && c <= '9') digits += c;
    // The sign is decided after rounding, so -0.004 shows as zero without a minus.
    const bool negative = amount < 0 && digits.find_first_not_of('0') != std::string::npos;
    // The last two digits are the decimals: "123450" splits into "1234" and "50".
    const std::string number = Grouped(digits.substr(0, digits.size() - 2), Unbreakable(currency.ThousandSeparator)) +
                               currency.DecimalSeparator + digits.substr(digits.size() - 2);
    if (currency.Symbol.empty()) return (negative ? "-" : "") + number;
    const std::string space = currency.SymbolSpaced ? kNoBreakSpace : "";
    const std::string placed =
        currency.SymbolFirst ? currency.Symbol + space + number : number + space + currency.Symbol;
    return (negative ? "-" : "") + placed;
}
