#include <langinfo.h>
#include <locale.h>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/RtlStrings.h"

namespace {

// The decimal separator of the user's numeric locale (LC_ALL, LC_NUMERIC, LANG), read without
// touching the process's global locale.
char LocaleDecimalSeparator() {
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    const char separator = radix && radix[0] && !radix[1] ? radix[0] : '.';
    freelocale(locale);
    return separator;
}

// The separator the user's language names (its catalogue's, the originals' for English), else the
// locale's: a till set to a language shows its numbers the way that language writes them, even
// where the system has no such locale installed.
char UserDecimalSeparator() {
    const std::string separator = LoadResourceString(SDecimalSeparator);
    if (separator.size() == 1) return separator[0];
    return LocaleDecimalSeparator();
}

}  // namespace

TFormatSettings UserFormatSettings() {
    TFormatSettings settings;
    settings.DecimalSeparator = UserDecimalSeparator();
    settings.Currency = CurrencyFormatOfLocale(UserMonetaryLocaleName());
    return settings;
}

TFormatSettings& FormatSettings() {
    static TFormatSettings settings = UserFormatSettings();
    return settings;
}
