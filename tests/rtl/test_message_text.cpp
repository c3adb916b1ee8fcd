// Values quoted in messages and texts shown in dialogs never grow with what they quote.
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MessageText.h"

namespace {

TEST(QuotedValue, keepsShortValuesAndCutsLongOnesAtFortyBytesOfWholeCharacters) {
    EXPECT_EQ(QuotedValue(""), "''");
    EXPECT_EQ(QuotedValue(std::string(40, 'a')), "'" + std::string(40, 'a') + "'");
    EXPECT_EQ(QuotedValue(std::string(41, 'a')), "'" + std::string(40, 'a') + "...'");
    // 39 ASCII letters and a two-byte character across the cut: the character is left out whole.
    EXPECT_EQ(QuotedValue(std::string(39, 'a') + "\xC3\xA9" + "b"), "'" + std::string(39, 'a') + "...'");
}

TEST(DialogText, cutsAtTheLimitWithAnEllipsis) {
    EXPECT_EQ(DialogText("short"), "short");
    const std::string cut = DialogText(std::string(10'000'000, 'x'));
    EXPECT_EQ(cut, std::string(kDialogTextLimit, 'x') + "...");
}

// A conversion of a value of ten million characters says what failed in a line.
TEST(QuotedValue, isWhatConversionErrorsQuote) {
    try {
        StrToFloat(std::string(10'000'000, '9') + "x");
        FAIL() << "converted";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "'" + std::string(40, '9') + "...' is not a valid floating point value");
    }
}

}  // namespace
