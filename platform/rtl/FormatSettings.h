#pragma once
// The settings of the conversions between numbers, times and text: the decimal and time
// separators.

#include <string>

#pragma GCC visibility push(default)

struct TFormatSettings {
    char DecimalSeparator = '.';
    char TimeSeparator = ':';
};

// The one settings object; defaults to UserFormatSettings() at first use. Tests may assign to it.
TFormatSettings& FormatSettings();
// The settings of the user's language: the decimal separator of its catalogue (ResourceStrings.h),
// else of the user's numeric locale.
TFormatSettings UserFormatSettings();

#pragma GCC visibility pop
