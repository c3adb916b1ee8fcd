/*
 * Checks the serial number that stands for a date and time: whole days counted from 1899-12-30,
 * plus the time of day as a fraction. Encoding and decoding are compared in both directions,
 * values out of range must throw, and the clock behind Now can be replaced for the length of a
 * scope.
 */
#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "tests/support/RtlSeams.h"

namespace {

TEST(DateTime, countsDaysFromTheEndOf1899) {
    const struct {
        int y, m, d;
        double serial;
    } cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 31, 1},   {1900, 1, 1, 2},    {1900, 3, 1, 61},
        {2000, 2, 29, 36585}, {2024, 1, 1, 45292}, {1899, 12, 29, -1},
    };
    // For 1900-03-01 the serial is 2 for January 1 plus 31 and 28 days, 61, since 1900 was no leap
    // year.
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial);
        int y = 0, m = 0, d = 0;
        // Before 1899-12-30 the whole part still counts days and the fraction is the time.
        DecodeDate(c.serial < 0 ? c.serial - 0.75 : c.serial + 0.75, y, m, d);
        // For 1899-12-29 the value decoded is -1.75; rounding down to -2 would give the day
        // before, so the whole part must be cut toward zero.
        EXPECT_EQ(std::tie(y, m, d), std::tie(c.y, c.m, c.d));
    }
}

TEST(DateTime, refusesImpossibleDatesAndTimes) {
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2024, 13, 1), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

TEST(DateTime, timeOfDayDecodesToTheMillisecond) {
    int h = 0, m = 0, s = 0, ms = 0;
    // Adding a date of five digits costs the fraction some of its low bits, so a decoder that cut
    // instead of rounding could give 998 ms.
    DecodeTime(EncodeDate(2024, 5, 6) + EncodeTime(23, 59, 59, 999), h, m, s, ms);
    EXPECT_EQ(std::tie(h, m, s, ms), std::make_tuple(23, 59, 59, 999));
    DecodeTime(EncodeTime(10, 0, 0, 0), h, m, s, ms);
    EXPECT_EQ(std::tie(h, m, s, ms), std::make_tuple(10, 0, 0, 0));
}

TEST(DateTime, theClockCanBeReplacedAndRestored) {
    const TDateTime fixed = EncodeDate(2024, 1, 2) + EncodeTime(3, 4, 5, 0);
    {
        testsupport::ScopedClock clock{[fixed] { return fixed; }};
        EXPECT_EQ(Now(), fixed);
    }
    EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
}

}  // namespace
