/*
 * Converts between calendar dates, times of day and the day count of TDateTime, and supplies the
 * current time. Encoding checks its parts before computing; decoding first rounds the value to
 * whole milliseconds in SplitMilliseconds, so that DecodeDate and DecodeTime agree on the day
 * around midnight. Now asks the function set by SetClock, which a mutex guards, or the system
 * clock when none is set.
 */
#include "platform/rtl/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <string>
#include <utility>

#include "platform/rtl/Exception.h"
#include "platform/rtl/RtlStrings.h"

namespace {

constexpr double MSecsPerDay = 86400000.0;
// Days from 1970-01-01 back to 1899-12-30, the day TDateTime counts from.
constexpr long long DaysFrom18991230To19700101 = 25569;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, since it indexes the table; EncodeDate checks it before calling.
int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil calendar algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so that a leap day falls at the end: January and February
    // belong to the year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of that year, 0 for 1 March; for 1970-01-01 it is 306, and the result comes to 0.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    // Rounds down for negative day counts too, since plain division rounds toward zero.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days so that dividing by 365 gives the year within the 400-year era, 0 to
    // 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// The value as a whole number of milliseconds: the day (toward zero, as TDateTime counts days
// before 1899-12-30 negatively) and the time of day, which is always the fraction's magnitude.
void SplitMilliseconds(TDateTime value, long long& day, long long& msOfDay) {
    // Rounding before the split lets a time within half a millisecond of midnight carry into the
    // day count. For -1.25 the total is 108000000, which gives day -1 and 21600000 ms, or 06:00.
    const long long total = std::llround(std::fabs(value) * MSecsPerDay);
    day = total / static_cast<long long>(MSecsPerDay);
    msOfDay = total % static_cast<long long>(MSecsPerDay);
    if (value < 0) day = -day;
}

TDateTime SystemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // A leap second reported as 60 is held at 59, because EncodeTime refuses more.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                      static_cast<int>(ms < 0 ? ms + 1000 : ms));
}

std::mutex& ClockMutex() {
    static std::mutex mutex;
    return mutex;
}

TClockFunction& Clock() {
    static TClockFunction clock;
    return clock;
}

}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw EConvertError(
            FormatResourceString(SInvalidDate, {std::to_string(year), std::to_string(month), std::to_string(day)}));
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                               DaysFrom18991230To19700101);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw EConvertError(FormatResourceString(SInvalidTime, {std::to_string(hour), std::to_string(minute),
                                                                std::to_string(second), std::to_string(millisecond)}));
    // 06:00 is 21600000 ms and so 0.25 of a day.
    const long long ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    return static_cast<double>(ms) / MSecsPerDay;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    long long days = 0, ms = 0;
    SplitMilliseconds(value, days, ms);
    CivilFromDays(days - DaysFrom18991230To19700101, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
    long long days = 0, ms = 0;
    SplitMilliseconds(value, days, ms);
    millisecond = static_cast<int>(ms % 1000);
    ms /= 1000;
    second = static_cast<int>(ms % 60);
    ms /= 60;
    minute = static_cast<int>(ms % 60);
    hour = static_cast<int>(ms / 60);
}

TDateTime Now() {
    TClockFunction clock;
    {
        std::lock_guard lock(ClockMutex());
        // The function is copied under the lock and called after it is released, so a clock may
        // itself call SetClock without a deadlock.
        clock = Clock();
    }
    return clock ? clock() : SystemNow();
}

void SetClock(TClockFunction clock) {
    std::lock_guard lock(ClockMutex());
    Clock() = std::move(clock);
}
