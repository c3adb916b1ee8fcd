#pragma once
// Conversions between numbers, times and text with the component library's formats. Decimal
// separators come from FormatSettings().

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"

#pragma GCC visibility push(default)

// Patterns of '0' (digit, always shown) and '#' (digit, shown when significant) with an optional
// '.' for the decimal point: "#0.000", "0.00", "#,##0.00" (',' groups thousands). Rounds half
// away from zero on the decimal value as written by the shortest round-trip form.
std::string FormatFloat(std::string_view pattern, double value);
// General format: up to 15 significant digits, no trailing zeros, exponent form only where the
// plain form would need more than 15 digits: 3 for 3.0, 45.5 for 45.50, 0.001.
std::string FloatToStr(double value);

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

#pragma GCC visibility pop
