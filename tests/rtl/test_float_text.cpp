/*
 * Checks numbers written as text and read back: FormatFloat follows a pattern, FloatToStr picks
 * the general form, and StrToFloat parses. They take the decimal separator from the shared
 * FormatSettings, so a test sets it before it converts anything, and the fixture puts the earlier
 * settings back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/CurrencyText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

namespace {

// Each test states the decimal separator it needs and gets the settings back afterwards.
class FloatText : public ::testing::Test {
protected:
    // A copy is kept, because FormatSettings() hands out the shared object that UseSeparator
    // changes. TearDown runs even after a failed assertion, so a comma set here does not leak into
    // other tests.
    void SetUp() override { saved = FormatSettings(); }
    void TearDown() override { FormatSettings() = saved; }
    void UseSeparator(char c) { FormatSettings().DecimalSeparator = c; }
    TFormatSettings saved;
};

struct FormatCase {
    // In a pattern, 0 forces a digit and # shows one only if needed, so 7 under "00" gives "07"
    // and 0 under "#" gives nothing. Semicolons part the sections for positive, negative and zero
    // values; the negative section brings its own sign, as in "(1.50)". Quoted text is copied
    // without its quotes.
    const char* pattern;
    double value;
    const char* expected;
};

TEST_F(FloatText, formatFloatRoundsHalfAwayFromZeroOnTheDecimalDigits) {
    UseSeparator('.');
    // Rounding works on the decimal digits, not on the binary value. The double for 1.005 lies
    // slightly below it, so rounding the binary value to two places would give 1.00, while the
    // digits 1.005 give 1.01. Halves that are exact in binary, such as 0.125 and 2.5, also go away
    // from zero, not to the even digit. A carry can add a digit and a group: 999.5 becomes
    // "1,000".
    const FormatCase cases[] = {
        {"#0.000", 1.0 / 6, "0.167"},
        {"#0.000", 1.0 / 3, "0.333"},
        {"#0.000", 2.0005, "2.001"},  // 2.0005 is below the double nearest it in binary
        {"#0.000", -0.0015, "-0.002"},
        {"#0.000", 0.0005, "0.001"},
        {"#0.000", 0.0004999, "0.000"},
        {"#0.000", -0.0004, "0.000"},  // no sign on a value that rounds to zero
        {"#0.000", 0.0, "0.000"},
        {"#0.000", 1.0, "1.000"},
        {"#0.000", 9.9995, "10.000"},
        {"#0.000", 1234.5, "1234.500"},
        {"0.00", 1.005, "1.01"},
        {"0.00", 0.125, "0.13"},
        {"0.00", -2.5, "-2.50"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"00", 7, "07"},
        {"#", 0.0, ""},
        {"#.##", 0.5, ".5"},
        {"#.##", 3.0, "3"},
        {"0.##", 3.1, "3.1"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", 12.5, "12.50"},
        {"#,##0", 999.5, "1,000"},
        {"0.00;(0.00)", -1.5, "(1.50)"},
        {"0.00;(0.00);'zero'", 0.0, "zero"},
        {"'R$ '0.00", 3.5, "R$ 3.50"},
        {"0.0 kg", 2.25, "2.3 kg"},
        {"0.000", 1e20, "100000000000000000000.000"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
}

TEST_F(FloatText, formatFloatUsesTheSettingsSeparator) {
    UseSeparator(',');
    EXPECT_EQ(FormatFloat("#0.000", 0.5), "0,500");
    // The pattern keeps its own notation, with a point for decimals and a comma for grouping,
    // whatever the settings say. Only the decimal separator was set, yet the thousands separator
    // becomes a point, so the two never coincide here.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1.234,50");
}

TEST_F(FloatText, formatFloatOfNonFiniteValuesAndEmptyPattern) {
    UseSeparator('.');
    // Values that are not finite ignore the pattern, and an empty pattern falls back to the
    // general form.
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatFloat("0.00", -std::numeric_limits<double>::infinity()), "-INF");
    EXPECT_EQ(FormatFloat("", 45.5), "45.5");
}

TEST_F(FloatText, floatToStrWritesAtMostFifteenSignificantDigits) {
    UseSeparator('.');
    // Fifteen digits hide binary noise: 0.1 + 0.2 is 0.30000000000000004 with seventeen digits and
    // "0.3" with fifteen. Fifteen digits before the separator are still written plainly, but
    // sixteen need an exponent, and so does 0.00001, while 0.0001 does not.
    const std::pair<double, const char*> cases[] = {
        {3.0, "3"},
        {45.50, "45.5"},
        {0.001, "0.001"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-0.5, "-0.5"},
        {0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e20, "1E20"},
        {0.333, "0.333"},
        {0.334, "0.334"},
        {2.0 / 3, "0.666666666666667"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(FloatToStr(value), expected) << value;
}

TEST_F(FloatText, floatToStrUsesTheSettingsSeparator) {
    UseSeparator(',');
    EXPECT_EQ(FloatToStr(45.5), "45,5");
    EXPECT_EQ(FloatToStr(1.5e-7), "1,5E-7");
}

TEST_F(FloatText, strToFloatAcceptsTheLocaleForm) {
    UseSeparator('.');
    const std::pair<const char*, double> cases[] = {
        {"0", 0},    {"45.5", 45.5}, {" 3 ", 3},    {"-0.25", -0.25},  {"+7", 7},
        {".5", 0.5}, {"5.", 5},      {"1e3", 1000}, {"1.5E-2", 0.015}, {"2e+2", 200},
    };
    for (const auto& [text, expected] : cases) EXPECT_DOUBLE_EQ(StrToFloat(text), expected) << text;
}

TEST_F(FloatText, strToFloatRefusesAnythingElseNamingTheText) {
    UseSeparator('.');
    // The C library's strtod would take "0x10", "inf" and "nan", so these pin down a stricter
    // grammar. "1e999" is well formed but exceeds the range of a double, and "1,5" fails only
    // because the separator is a point.
    const char* bad[] = {"abc", "", " ", "1,5", "1.2.3", "e5", "1e", "--1", "0x10", "inf", "nan", "1e999", "12a"};
    for (const char* text : bad) {
        try {
            StrToFloat(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid floating point value");
        }
    }
    double untouched = 42;
    // The variant that does not throw reports failure by its result and must leave the caller's
    // variable as it was.
    EXPECT_FALSE(TryStrToFloat("x", untouched));
    EXPECT_EQ(untouched, 42);
}

TEST_F(FloatText, strToFloatFollowsACommaSeparator) {
    UseSeparator(',');
    EXPECT_DOUBLE_EQ(StrToFloat("1,5"), 1.5);
    // With a comma in use, a point is refused, not skipped as a thousands separator, which would
    // turn 1.5 into 15.
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
}

TEST_F(FloatText, floatToStrReadsBackThroughStrToFloat) {
    UseSeparator(',');
    // These values need at most fifteen digits, so nothing is lost on the way; 1e-7 also takes the
    // exponent form through the parser.
    for (const double value : {0.167, 45.5, -1234.125, 1e-7, 3.0})
        EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(value)), value);
}

}  // namespace
