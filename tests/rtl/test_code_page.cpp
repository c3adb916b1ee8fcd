/*
 * Checks the conversion between UTF-8 and Windows-1252 in both directions, the character count and
 * the two checks on malformed input. Whole strings and single characters have to agree with each
 * other. A character without a byte in the code page shows up in three ways: as 0 from the
 * single-character call, as a position from the search, and as an EConvertError from the string
 * conversion.
 */
#include <gtest/gtest.h>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

namespace {

TEST(CodePage, countsCharactersNotBytes) {
    EXPECT_EQ(Utf8Length(""), 0u);
    EXPECT_EQ(Utf8Length("Código"), 6u);
    EXPECT_EQ(Utf8Length("€ 5"), 3u);
}

TEST(CodePage, everyByteSurvivesARoundTrip) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop. The range includes the bytes Windows-1252 leaves unassigned, such as 0x81, which must
    // survive too.
    for (int c = 0; c < 256; ++c) {
        const std::string byte(1, static_cast<char>(c));
        const std::string utf8 = Win1252ToUtf8(byte);
        EXPECT_EQ(Utf8ToWin1252(utf8), byte) << c;
        EXPECT_EQ(Win1252CharToUtf8(static_cast<unsigned char>(c)), utf8);
    }
}

TEST(CodePage, mapsTheHighCharactersOfTheCodePage) {
    EXPECT_EQ(Win1252ToUtf8("\x80"), "€");
    EXPECT_EQ(Win1252ToUtf8("\x93Ol\xE1\x94"), "“Olá”");
    EXPECT_EQ(Utf8ToWin1252("ção"), "\xE7\xE3o");
    EXPECT_EQ(Utf8CharToWin1252(U'Ÿ'), 0x9F);
    EXPECT_EQ(Utf8CharToWin1252(U'中'), 0);
    EXPECT_EQ(Utf8CharToWin1252(0x0080), 0);  // a C1 control the code page gives to €
}

TEST(CodePage, findsTheFirstCharacterOutsideTheCodePage) {
    const std::pair<const char*, std::optional<std::size_t>> cases[] = {
        {"plain", std::nullopt},
        {"Pão € ção", std::nullopt},
        {"ab中", 2},
        {"é😀", 2},
        {"a\xC3", 1},          // cut short
        {"\xC0\xAF", 0},       // overlong
        {"x\xED\xA0\x80", 1},  // surrogate
        {"\xFF", 0},
    };
    // The position counts bytes, not characters: in "é😀" the é takes two bytes, so the answer is 2
    // and not 1.
    for (const auto& [text, expected] : cases) EXPECT_EQ(FirstNonWin1252(text), expected) << text;
}

TEST(CodePage, tellsWellFormedUtf8FromMalformed) {
    for (const char* good : {"", "plain", "中文 😀", "ô¿¿"}) EXPECT_TRUE(IsWellFormedUtf8(good)) << good;
    // F4 90 80 80 would be U+110000, one past the last code point, and a lone 80 continues a
    // character that never began.
    for (const char* bad : {"a\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"})
        EXPECT_FALSE(IsWellFormedUtf8(bad)) << bad;
}

TEST(CodePage, refusesCharactersItCannotHoldNamingThem) {
    try {
        Utf8ToWin1252("Pizza 中");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_NE(e.Message().find("U+4E2D"), std::string::npos) << e.Message();
    }
    EXPECT_THROW(Utf8ToWin1252("bad \xC3"), EConvertError);
}

}  // namespace
