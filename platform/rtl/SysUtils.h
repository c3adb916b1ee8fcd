#pragma once
// Conversions between numbers, times and text with the component library's formats, and the
// few operating-system facts the screen asks for. Decimal separators come from FormatSettings().

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/rtl/DateTime.h"

#pragma GCC visibility push(default)

// How a locale writes money: the currency's symbol, where it stands, and the separators of its
// amounts. The default is Brazilian Portuguese, the screen's own: "R$ 45,50".
struct TCurrencyFormat {
    std::string Symbol = "R$";
    bool SymbolFirst = true;   // "R$ 45,50", "$45.50"; false: "45,50 €"
    bool SymbolSpaced = true;  // a space between the symbol and the amount
    std::string DecimalSeparator = ",";
    std::string ThousandSeparator = ".";
};

struct TFormatSettings {
    char DecimalSeparator = '.';
    char TimeSeparator = ':';
    TCurrencyFormat Currency;
};

// The one settings object; defaults to UserFormatSettings() at first use. Tests may assign to it.
TFormatSettings& FormatSettings();
// The settings of the user: the decimal separator of the language (its catalogue, see
// ResourceStrings.h, else the user's numeric locale), and the money of the user's monetary locale.
TFormatSettings UserFormatSettings();

// The user's monetary locale name, as POSIX chooses it: the first of LC_ALL, LC_MONETARY and LANG
// that is set and not empty; "" when none is.
std::string UserMonetaryLocaleName();
// How a locale ("es_ES.UTF-8", "en_US", "pt_BR.UTF-8@x") writes money. The locales a till most
// likely runs under are known here, so that they work where the system has none installed
// (pt_BR, es_ES, es_AR, es_MX, en_US, en_GB; "pt", "es" and "en" alone name the first of their
// language); any other is read from the system's locale data. A locale neither knows, "C",
// "POSIX" and "" give the default, the screen's own Brazilian money.
TCurrencyFormat CurrencyFormatOfLocale(const std::string& localeName);

// Patterns of '0' (digit, always shown) and '#' (digit, shown when significant) with an optional
// '.' for the decimal point: "#0.000", "0.00", "#,##0.00" (',' groups thousands). Rounds half
// away from zero on the decimal value as written by the shortest round-trip form.
std::string FormatFloat(std::string_view pattern, double value);
// General format: up to 15 significant digits, no trailing zeros, exponent form only where the
// plain form would need more than 15 digits: 3 for 3.0, 45.5 for 45.50, 0.001.
std::string FloatToStr(double value);
// An amount of money as every price of the system is shown, in FormatSettings().Currency: two
// decimals rounded half away from zero, thousands grouped, the symbol in its place ("R$ 1.234,50",
// "45,50 €", "$45.50"; a minus sign goes first: "-R$ 3,20"). The symbol is joined to the amount by
// a no-break space (U+00A0), and so is any space that separates thousands, so that an amount
// never breaks across lines.
std::string CurrencyText(double amount);
// Accepts the locale's decimal separator, surrounding blanks and an optional exponent; raises
// EConvertError "'abc' is not a valid floating point value" otherwise.
double StrToFloat(std::string_view text);
bool TryStrToFloat(std::string_view text, double& value);
std::string IntToStr(std::int64_t value);
// Raises EConvertError "'abc' is not a valid integer value" for anything but an optional sign
// and decimal digits (surrounding blanks allowed) within 32 bits.
int StrToInt(std::string_view text);
// HH:MM:SS, 24 hours, two digits each.
std::string TimeToStr(TDateTime time);

// The arguments Format accepts; %s takes text (or a number written by FloatToStr), %d an integer.
using TVarRec = std::variant<std::string, std::int64_t, double>;
// %s, %d and %% only (with optional width such as %3d and "-" for left alignment). A specifier
// it does not know, a missing argument or an argument of the wrong kind raises EConvertError
// naming the format; it never reads past its arguments.
std::string Format(std::string_view format, std::initializer_list<TVarRec> args);
// The specifiers of a Format text in order, as written: "%s", "%-3d", "%%". A '%' that starts
// no specifier is one of them as far as it goes ("%" at the end, "%q").
std::vector<std::string> FormatSpecifiers(std::string_view format);

// A value quoted in a message: 'text', or its first 40 characters followed by "..." inside the
// quotes when it is longer (cut at a whole UTF-8 character), so that no message grows with the
// value it names.
std::string QuotedValue(std::string_view text);
// A message as a dialog shows it: at most kDialogTextLimit characters, cut at a whole character
// and ended with "...". Laying out a text of megabytes would freeze the screen for a minute.
inline constexpr std::size_t kDialogTextLimit = 1000;
std::string DialogText(std::string_view text);

// Text compared and folded by one rule everywhere, as the component library's SameText and
// LowerCase do: the ASCII letters A to Z fold to a to z and nothing else folds, under every locale
// (the bytes of UTF-8 and Windows-1252 letters above 127 compare as they are).
inline char LowerCaseChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char UpperCaseChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerCaseChar(a[i]) != LowerCaseChar(b[i])) return false;
    return true;
}
inline std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerCaseChar(c);
    return lower;
}
// text without the blanks at either end: spaces and tabs, or the characters given.
inline constexpr std::string_view kBlanks{" \t"};
inline std::string_view Trim(std::string_view text, std::string_view blanks = kBlanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The running program's own file (as the process reports it) and folder without trailing
// separator. Tests may replace the program file name.
std::string ProgramFileName();
void SetProgramFileNameForTesting(std::string path);  // empty restores the real one
std::string ExtractFileDir(std::string_view path);
bool FileExists(const std::string& path);

#pragma GCC visibility pop
