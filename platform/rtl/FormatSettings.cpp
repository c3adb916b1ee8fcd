#include <langinfo.h>
#include <locale.h>

#include "platform/rtl/SysUtils.h"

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

}  // namespace

TFormatSettings& FormatSettings() {
    static TFormatSettings settings = [] {
        TFormatSettings s;
        s.DecimalSeparator = LocaleDecimalSeparator();
        return s;
    }();
    return settings;
}
