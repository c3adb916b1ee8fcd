// The user's money: the monetary locale POSIX names, written as that locale writes amounts.

#include <locale.h>

#include <cstdlib>
#include <string>

#include "platform/rtl/FormatSettings.h"

namespace {

struct KnownLocale {
    const char* name;
    TCurrencyFormat format;
};

// As each locale writes an amount in its own currency.
const KnownLocale kKnownLocales[] = {
    {"pt_BR", {"R$", true, true, ",", "."}}, {"es_ES", {"\u20AC", false, true, ",", "."}},
    {"es_AR", {"$", true, true, ",", "."}},  {"es_MX", {"$", true, false, ".", ","}},
    {"en_US", {"$", true, false, ".", ","}}, {"en_GB", {"\u00A3", true, false, ".", ","}},
};

// A language named alone means its first locale above.
const KnownLocale* FindKnown(const std::string& name) {
    for (const KnownLocale& known : kKnownLocales) {
        const std::string knownName = known.name;
        if (name == knownName || name == knownName.substr(0, knownName.find('_'))) return &known;
    }
    return nullptr;
}

// "es_ES.UTF-8@euro" is es_ES.
std::string LanguageAndTerritory(const std::string& localeName) {
    return localeName.substr(0, localeName.find_first_of(".@"));
}

// The system's data of an installed locale; false where it has none, or none with a currency.
bool ReadSystemLocale(const std::string& localeName, TCurrencyFormat& format) {
    locale_t locale = newlocale(LC_MONETARY_MASK, localeName.c_str(), static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return false;
    const locale_t previous = uselocale(locale);
    const lconv* conventions = localeconv();
    const bool found = conventions->currency_symbol != nullptr && *conventions->currency_symbol != '\0' &&
                       conventions->mon_decimal_point != nullptr && *conventions->mon_decimal_point != '\0';
    if (found) {
        format.Symbol = conventions->currency_symbol;
        format.SymbolFirst = conventions->p_cs_precedes == 1;
        format.SymbolSpaced = conventions->p_sep_by_space == 1;
        format.DecimalSeparator = conventions->mon_decimal_point;
        format.ThousandSeparator = conventions->mon_thousands_sep ? conventions->mon_thousands_sep : "";
    }
    uselocale(previous);
    freelocale(locale);
    return found;
}

}  // namespace

std::string UserMonetaryLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MONETARY", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

TCurrencyFormat CurrencyFormatOfLocale(const std::string& localeName) {
    const std::string name = LanguageAndTerritory(localeName);
    if (name.empty() || name == "C" || name == "POSIX") return {};
    if (const KnownLocale* known = FindKnown(name)) return known->format;
    TCurrencyFormat format;
    if (ReadSystemLocale(localeName, format)) return format;
    return {};
}
