/*
 * Checks integers written and parsed as text, and the time of day written as text. The parser must
 * take the whole range of int and nothing beyond it, and its error must quote the refused text.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

namespace {

// The extremes of each width: a conversion that negated or accumulated them in a signed type too
// narrow would overflow, which the sanitizer build (UndefinedBehaviorSanitizer) fails.
TEST(IntegerText, intToStrAndStrToIntRoundTrip) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(9223372036854775807LL), "9223372036854775807");
    // The lowest int is written as a subtraction because C++ has no negative literals: 2147483648
    // would already be too large for an int before the minus applied.
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"42", 42}, {" 7 ", 7}, {"-2147483648", -2147483647 - 1}, {"+2147483647", 2147483647}, {"007", 7},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(StrToInt(text), expected) << text;
}

TEST(IntegerText, strToIntRefusesNonIntegersNamingTheText) {
    // 2147483648 and -2147483649 lie one past each end of int, and the twenty nines exceed 64 bits
    // as well. "1.5" must be refused, not cut to 1.
    const char* bad[] = {"abc", "", "1.5", "2147483648", "-2147483649", "99999999999999999999", "1 2", "+", "0x1F"};
    for (const char* text : bad) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(TimeText, timeToStrIsTwentyFourHourWithTwoDigitsEach) {
    const struct {
        int h, m, s, ms;
        const char* expected;
    } cases[] = {
        {0, 0, 0, 0, "00:00:00"},
        {9, 5, 3, 0, "09:05:03"},
        {13, 45, 59, 999, "13:45:59"},
        {23, 59, 59, 0, "23:59:59"},
    };
    // Milliseconds are dropped, not rounded: 13:45:59.999 stays "13:45:59" and does not become
    // 13:46:00.
    for (const auto& c : cases) EXPECT_EQ(TimeToStr(EncodeTime(c.h, c.m, c.s, c.ms)), c.expected);
    // A full serial, here day 45352 plus the fraction for 18:30, gives only its time.
    EXPECT_EQ(TimeToStr(EncodeDate(2024, 3, 1) + EncodeTime(18, 30, 0, 0)), "18:30:00");
}

}  // namespace
