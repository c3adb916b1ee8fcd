#pragma once
// TDateTime: days since 1899-12-30 as a double; the fraction is the time of day. The clock is a
// seam: tests replace it to fix the time of price requests.

#include <functional>

#pragma GCC visibility push(default)

using TDateTime = double;

TDateTime EncodeDate(int year, int month, int day);  // EConvertError on an impossible date
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);

// The current local date and time, from the replaceable clock.
TDateTime Now();
using TClockFunction = std::function<TDateTime()>;
// Replaces the clock; an empty function restores the system clock.
void SetClock(TClockFunction clock);

#pragma GCC visibility pop
