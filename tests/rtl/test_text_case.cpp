/*
 * Checks text comparison, case conversion, trimming and the search for a component by name. Case
 * is folded for the ASCII letters alone and other bytes pass unchanged, so the results depend
 * neither on the locale nor on whether the text is UTF-8 or Windows-1252.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Classes.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/Trim.h"

namespace {

TEST(TextCase, SameTextFoldsTheAsciiLettersAndNothingElse) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"", "", true},
        {"Initial Catalog", "INITIAL catalog", true},
        {"sqlite", "SQLite", true},
        {"abc", "abd", false},
        {"ab", "abc", false},
        {"[", "{", false},  // 0x5B and 0x7B differ in the case bit but are no letters
        {"@", "`", false},
        {"\xC3\x87", "\xC3\xA7", false},  // Ç and ç in UTF-8: bytes above 127 compare as they are
        {"\xC7", "\xE7", false},          // the same in Windows-1252, whatever the locale says
    };
    for (const Case& c : cases) {
        // Both orders are tried because a comparison that stopped at the end of its first text
        // would take "ab" for "abc" one way round only.
        EXPECT_EQ(SameText(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SameText(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
    // The explicit length keeps the bytes after the zero, which a string built from the bare
    // literal would lose. Comparing as C strings would stop there and find "a" equal.
    EXPECT_FALSE(SameText(std::string("a\0b", 3), "a"));
    EXPECT_FALSE(SameText(std::string("a\0b", 3), std::string("a\0c", 3)));
    EXPECT_TRUE(SameText(std::string("A\0b", 3), std::string("a\0B", 3)));
}

TEST(TextCase, LowerCaseAndUpperCaseCharChangeOnlyAsciiLetters) {
    // In "ÇÃO" only the O is an ASCII letter, so the result is the mixed "ÇÃo".
    EXPECT_EQ(LowerCase("Código ÇÃO Password=X1"), "código ÇÃo password=x1");
    EXPECT_EQ(LowerCase(""), "");
    EXPECT_EQ(UpperCaseChar('q'), 'Q');
    EXPECT_EQ(UpperCaseChar('{'), '{');
    // Where char is signed this byte is negative, and it must still come back unchanged.
    EXPECT_EQ(UpperCaseChar('\xE7'), '\xE7');
    EXPECT_EQ(LowerCaseChar('Z'), 'z');
    EXPECT_EQ(LowerCaseChar('['), '[');
}

TEST(TextCase, TrimRemovesBlanksAtBothEndsOnly) {
    struct Case {
        std::string_view text;
        std::string_view blanks;
        std::string_view trimmed;
    };
    // The set of blanks decides what goes: with spaces and tabs alone, a line break at the end
    // shields everything inside it. Blanks between other characters stay, as in "4 5".
    const Case cases[] = {
        {" \t 4 5 \t", kBlanks, "4 5"},  {"   ", kBlanks, ""}, {"", kBlanks, ""},
        {"\n1\r\n", kBlanks, "\n1\r\n"},  // spaces and tabs unless told
        {"\n 1\r\n", " \t\r\n", "1"},    {"x", kBlanks, "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(Trim(c.text, c.blanks), c.trimmed) << c.text;
}

TEST(TextCase, ComponentsAreFoundByNameIgnoringAsciiCaseOnly) {
    TComponent owner(nullptr);
    auto* price = new TComponent(&owner);
    price->SetName("lblPreco");
    auto* cedilla = new TComponent(&owner);
    cedilla->SetName("A\xC3\xA7\xC3\xA3o");  // Ação
    EXPECT_EQ(owner.FindComponent("LBLPRECO"), price);
    // Only the outer a and O differ in case from the stored name; the four bytes between them
    // match exactly.
    EXPECT_EQ(owner.FindComponent("a\xC3\xA7\xC3\xA3O"), cedilla);
    EXPECT_EQ(owner.FindComponent("A\xC3\x87\xC3\x83O"), nullptr);  // AÇÃO: Ç and Ã are not folded
    // An empty name finds nothing.
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

}  // namespace
