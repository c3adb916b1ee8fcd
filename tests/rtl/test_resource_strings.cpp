// Resource strings: the translation of the catalogue in use, or the English original; a
// translation whose format arguments differ from the original's is not used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ResourceStrings.h"

namespace {

// A constant pairs the key that a catalogue line starts with and the English text used when no
// translation fits.
constexpr TResourceString SGreeting{"SGreeting", "Hello, %s"};
constexpr TResourceString SCount{"SCount", "%s of %s"};
constexpr TResourceString SPlain{"SPlain", "Nothing to format"};

// The catalogue in use is shared by the whole program, so the user's own language is loaded again
// after each test.
class ResourceStrings : public testing::Test {
protected:
    void TearDown() override { ReloadUserLanguage(); }
};

TEST_F(ResourceStrings, comeFromTheCatalogueInUseElseTheOriginal) {
    // With no catalogue at all, the original is used.
    UseResourceCatalogue(nullptr);
    EXPECT_EQ(FormatResourceString(SGreeting, {std::string("Ana")}), "Hello, Ana");
    UseResourceCatalogue(TLanguageResource::FromText("SGreeting=Olá, %s\nSPlain=Nada a formatar\n"));
    EXPECT_EQ(FormatResourceString(SGreeting, {std::string("Ana")}), "Olá, Ana");
    EXPECT_EQ(LoadResourceString(SPlain), "Nada a formatar");
    // The fallback works string by string: this catalogue translates the other two but has no line
    // for SCount.
    EXPECT_EQ(FormatResourceString(SCount, {std::string("1"), std::string("2")}), "1 of 2") << "no translation";
}

TEST_F(ResourceStrings, aTranslationWhoseArgumentsDifferIsNotUsed) {
    // Against the original's two %s, these have one too few, one too many, another kind, and a
    // percent sign that begins no specifier.
    const struct { const char* translation; } cases[] = {{"%s de"}, {"%s de %s %s"}, {"%d de %s"}, {"%s de %"}};
    for (const auto& c : cases) {
        UseResourceCatalogue(TLanguageResource::FromText(std::string("SCount=") + c.translation + "\n"));
        EXPECT_EQ(FormatResourceString(SCount, {std::string("1"), std::string("2")}), "1 of 2") << c.translation;
    }
}

TEST_F(ResourceStrings, anArgumentHoldingPercentIsNeverReadAsFormat) {
    UseResourceCatalogue(TLanguageResource::FromText("SGreeting=Olá, %s\n"));
    // The text is scanned once and arguments go in as they are; a second pass would find a %s with
    // no argument left.
    EXPECT_EQ(FormatResourceString(SGreeting, {std::string("%s%d%%")}), "Olá, %s%d%%");
}

TEST(FormatSpecifiers, areTheSpecifiersAsWrittenInOrder) {
    const struct {
        const char* format;
        std::vector<std::string> specifiers;
    } cases[] = {
        {"no arguments", {}},        {"%sField '%s': %3d%%", {"%s", "%s", "%3d", "%%"}},
        {"[%-5s]", {"%-5s"}},        {"100%", {"%"}},
        {"%q and %s", {"%q", "%s"}},
    };
    // Escaped, unknown and unfinished specifiers are listed too, so "%s de %" yields "%s" and "%",
    // which differs from the original's list.
    for (const auto& c : cases) EXPECT_EQ(FormatSpecifiers(c.format), c.specifiers) << c.format;
}

}  // namespace
