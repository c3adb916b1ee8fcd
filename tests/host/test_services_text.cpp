// The message table, the footer and the code widening.

#include <gtest/gtest.h>

#include "host/Ajusta.h"
#include "host/Footer.h"
#include "host/TMessages.h"

namespace {

TEST(MessagesMsg, givesTheTextAfterTheBarOfTheFirstLineWhoseKeyIsExactlyTheKey) {
    TMessages messages(nullptr);
    // The order is part of the test: the longer PROD_N and PROD_C stand before PROD, and "LIM" is
    // there twice, so a prefix match or a last-one-wins lookup would give a different text.
    messages.Lines() = {"PROD_N|Produto não encontrado.",
                        "PROD_C|Não existe produto para o grupo informado. ",
                        "PROD|shorter key",
                        "LIM|first",
                        "LIM|second",
                        "EMPTY|",
                        "no bar at all",
                        "A|b|c"};
    EXPECT_EQ(messages.Msg("PROD_N"), "Produto não encontrado.");
    EXPECT_EQ(messages.Msg("PROD_C"), "Não existe produto para o grupo informado. ") << "trailing blank kept";
    EXPECT_EQ(messages.Msg("PROD"), "shorter key") << "a key is not matched as a prefix of a longer one";
    EXPECT_EQ(messages.Msg("LIM"), "first");
    EXPECT_EQ(messages.Msg("EMPTY"), "");
    EXPECT_EQ(messages.Msg("A"), "b|c") << "only the first bar separates";
    EXPECT_EQ(messages.Msg("prod_n"), "") << "keys are case-sensitive";
    // A line without a bar has no key, so asking for its whole text gives the same empty result as
    // a missing key.
    EXPECT_EQ(messages.Msg("no bar at all"), "");
    EXPECT_EQ(messages.Msg("MISSING"), "");
}

TEST(MontaRodapeGeral, isTheScreenCodeAloneOrWithTheHostVersionAndDate) {
    // The version and date stay set until the next call, so each group of checks below depends on
    // the last one made.
    SetHostVersion("1.0.0", "2026-12-18");
    EXPECT_EQ(MontaRodapeGeral(false, "TAV52817", "S"), "TAV52817");
    EXPECT_EQ(MontaRodapeGeral(true, "TAV52817", "S"), "TAV52817 - v1.0.0 - 2026-12-18");
    EXPECT_EQ(MontaRodapeGeral(true, "TAV52817", "N"), "TAV52817 - v1.0.0 - 2026-12-18");
    SetHostVersion("2.1", "");
    EXPECT_EQ(MontaRodapeGeral(true, "TAV52817", "S"), "TAV52817 - v2.1") << "no date, no dangling separator";
    // With neither version nor date, the footer is the bare screen code even when the version is
    // asked for.
    SetHostVersion("", "");
    EXPECT_EQ(MontaRodapeGeral(true, "TAV52817", "S"), "TAV52817");
}

struct AjustaCase {
    std::string text;
    int width;
    std::string expected;
};

class AjustaTable : public testing::TestWithParam<AjustaCase> {};

// The width is a minimum: "7" at 5 gains four zeros, while "123" at 2 is not cut. A width of zero
// or less changes nothing. "é" at 2 gains one zero, so characters are counted, not UTF-8 bytes.
TEST_P(AjustaTable, widensWithLeadingZeros) {
    EXPECT_EQ(Ajusta(GetParam().text, GetParam().width), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AjustaTable,
                         testing::Values(AjustaCase{"1", 2, "01"}, AjustaCase{"9", 2, "09"}, AjustaCase{"12", 2, "12"},
                                         AjustaCase{"123", 2, "123"}, AjustaCase{"", 2, "00"},
                                         AjustaCase{"7", 5, "00007"}, AjustaCase{"1", 0, "1"}, AjustaCase{"1", -3, "1"},
                                         AjustaCase{"é", 2, "0é"}));

}  // namespace
