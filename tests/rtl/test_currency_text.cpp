// Money as the monetary locale writes it: the locale POSIX names (LC_ALL, then LC_MONETARY, then
// LANG), its symbol, separators and the symbol's place, known here for the tills' usual locales
// and read from the system's locale data for any other; an amount never breaks across lines.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/CurrencyText.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/RtlSeams.h"

namespace {

constexpr const char* kNoBreak = "\u00A0";

std::string WithNoBreak(std::string text) {
    for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at))
        text.replace(at, 1, kNoBreak);
    return text;
}

class CurrencyTextIn : public ::testing::Test {
protected:
    void SetUp() override { m_saved = FormatSettings(); }
    void TearDown() override { FormatSettings() = m_saved; }

    static std::string In(const std::string& locale, double amount) {
        FormatSettings().Currency = CurrencyFormatOfLocale(locale);
        return CurrencyText(amount);
    }

private:
    TFormatSettings m_saved;
};

// The expected texts are written with a plain blank where the no-break space stands.
TEST_F(CurrencyTextIn, eachKnownLocaleWritesItsOwnMoney) {
    const struct {
        const char* locale;
        double amount;
        const char* shown;
    } cases[] = {
        {"pt_BR.UTF-8", 45.5, "R$ 45,50"},
        {"pt_BR.UTF-8", 1234567.891, "R$ 1.234.567,89"},
        {"pt_BR", 0, "R$ 0,00"},
        {"pt", 10.005, "R$ 10,01"},
        {"es_ES.UTF-8", 45.5, "45,50 €"},
        {"es_ES.UTF-8@euro", 1234.5, "1.234,50 €"},
        {"es", 45.5, "45,50 €"},
        {"es_AR.UTF-8", 45.5, "$ 45,50"},
        {"es_MX.UTF-8", 1234.5, "$1,234.50"},
        {"en_US.UTF-8", 45.5, "$45.50"},
        {"en_US", 1234567.891, "$1,234,567.89"},
        {"en", 45.5, "$45.50"},
        {"en_GB.UTF-8", 45.5, "£45.50"},
    };
    for (const auto& c : cases) EXPECT_EQ(In(c.locale, c.amount), WithNoBreak(c.shown)) << c.locale << " " << c.amount;
}

TEST_F(CurrencyTextIn, noLocaleOrOneNeitherKnownNorInstalledWritesTheScreensBrazilianMoney) {
    for (const char* locale : {"", "C", "C.UTF-8", "POSIX", "xx_YY.UTF-8"})
        EXPECT_EQ(In(locale, 45.5), WithNoBreak("R$ 45,50")) << "'" << locale << "'";
}

TEST_F(CurrencyTextIn, aMinusGoesFirstAndAnAmountRoundedToZeroHasNone) {
    EXPECT_EQ(In("pt_BR", -3.2), WithNoBreak("-R$ 3,20"));
    EXPECT_EQ(In("es_ES", -3.2), WithNoBreak("-3,20 €"));
    EXPECT_EQ(In("en_US", -1234.5), "-$1,234.50");
    EXPECT_EQ(In("en_US", -0.004), "$0.00");
}

TEST_F(CurrencyTextIn, isNotTheDecimalSeparatorOfTheLanguagesNumbers) {
    FormatSettings().DecimalSeparator = '.';
    EXPECT_EQ(In("pt_BR", 45.5), WithNoBreak("R$ 45,50"));
    FormatSettings().DecimalSeparator = ',';
    EXPECT_EQ(In("en_US", 45.5), "$45.50");
}

TEST_F(CurrencyTextIn, aBlankThatSeparatesThousandsDoesNotBreakEither) {
    FormatSettings().Currency = TCurrencyFormat{"kr", false, true, ",", " "};
    EXPECT_EQ(CurrencyText(1234.5), WithNoBreak("1 234,50 kr"));
}

TEST_F(CurrencyTextIn, aNumberThatIsNoAmountIsWrittenAsItIs) {
    FormatSettings().Currency = CurrencyFormatOfLocale("pt_BR");
    EXPECT_EQ(CurrencyText(std::numeric_limits<double>::quiet_NaN()), "NAN");
}

// A locale this runtime does not know is read from the system. The test compiles one into a
// folder of its own (LOCPATH), so that it runs where none is installed.
TEST_F(CurrencyTextIn, anotherLocaleIsReadFromTheSystemsLocaleData) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tav-currency-locales";
    std::filesystem::create_directories(folder);
    const std::string command = "localedef -i fr_FR -f UTF-8 " + (folder / "fr_FR.UTF-8").string() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot compile fr_FR here";
    const char* saved = std::getenv("LOCPATH");
    const std::string previous = saved ? saved : "";
    setenv("LOCPATH", folder.c_str(), 1);
    const std::string shown = In("fr_FR.UTF-8", 45.5);
    if (saved)
        setenv("LOCPATH", previous.c_str(), 1);
    else
        unsetenv("LOCPATH");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(shown, WithNoBreak("45,50 €"));
}

// POSIX's order: LC_ALL, then LC_MONETARY, then LANG; an empty variable counts as unset.
TEST(MonetaryLocale, isTheFirstOfLcAllLcMonetaryAndLangThatIsSet) {
    const struct {
        const char* lcAll;
        const char* lcMonetary;
        const char* lang;
        const char* chosen;
        const char* shown;
    } cases[] = {
        {"es_ES.UTF-8", "en_US.UTF-8", "pt_BR.UTF-8", "es_ES.UTF-8", "45,50 €"},
        {nullptr, "pt_BR.UTF-8", "en_US.UTF-8", "pt_BR.UTF-8", "R$ 45,50"},
        {"", "en_US.UTF-8", "pt_BR.UTF-8", "en_US.UTF-8", "$45.50"},
        {nullptr, nullptr, "es_ES.UTF-8", "es_ES.UTF-8", "45,50 €"},
        {nullptr, nullptr, nullptr, "", "R$ 45,50"},
    };
    for (const auto& c : cases) {
        const testsupport::ScopedLocaleEnvironment environment(c.lcAll, nullptr, c.lang, c.lcMonetary);
        EXPECT_EQ(UserMonetaryLocaleName(), c.chosen);
        EXPECT_EQ(CurrencyText(45.5), WithNoBreak(c.shown)) << c.chosen;
    }
}

}  // namespace
