#pragma once
// The settings of the conversions between numbers, times and text: the decimal and time
// separators, and how money is written.

#include <string>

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

#pragma GCC visibility pop
