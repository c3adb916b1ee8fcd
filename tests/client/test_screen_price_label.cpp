// The price the operator sees while building the combination: the kept unit price after every
// successful recalculation under the highest-price rule, as the monetary locale writes money, and
// nothing where no such price holds.

#include "client/Cli_tav52817.h"
#include "host/TBlendedBitBtn.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/ScreenFixture.h"

namespace screentest {
namespace {

// Format settings are shared by the whole program, so this fixture saves them before a test
// changes them and puts them back afterwards.
class PriceLabel : public ScreenFixture {
public:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The copy must be taken before the next line changes the currency, or TearDown would
        // restore the changed value.
        m_savedSettings = FormatSettings();
        FormatSettings().Currency = kReais;
        m_menu[0].limit = 0;
    }
    void TearDown() override {
        FormatSettings() = m_savedSettings;
        ScreenFixture::TearDown();
    }

    // Reads the label of the living screen, so Start must have run first.
    std::string Shown() const { return m_screen->lblPreco->Caption(); }

    static inline const TCurrencyFormat kReais{};  // "R$ 45,50"
    static inline const TCurrencyFormat kDollars{"$", true, false, ".", ","};

private:
    TFormatSettings m_savedSettings;
};

// One combination to build: the number of prices is also the number of lines entered, at most
// three because the test knows three products.
struct LabelCase {
    const char* name;
    char separator;                   // the decimal separator the prices are read with
    std::vector<std::string> prices;  // unit prices of P1, P2, P3 in insertion order, in the locale's form
    const char* shown;                // in reais, or in dollars where the separator is '.'
};

class PriceLabelCase : public PriceLabel, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(PriceLabelCase, showsTheKeptUnitPriceInTheLocalesMoneyFormat) {
    const LabelCase& c = GetParam();
    // The separator must be in place before the price texts are read: "45,5" is a number only
    // while the comma is the decimal separator.
    FormatSettings().DecimalSeparator = c.separator;
    FormatSettings().Currency = c.separator == '.' ? kDollars : kReais;
    const std::vector<std::string> products{"P1", "P2", "P3"};
    for (std::size_t i = 0; i < c.prices.size(); ++i) m_prices[products[i]] = c.prices[i];
    Start();
    // Each entry recalculates the whole combination, so the caption compared below is the one left
    // by the last product.
    for (std::size_t i = 0; i < c.prices.size(); ++i) TypeAndEnter(products[i]);
    EXPECT_EQ(Shown(), c.shown);
}

// With two lines each share is 0.500, so 10 gives 5.00 and 10,01 gives 5.005. These count as a tie
// only because line values are compared in whole cents, and the line inserted first then keeps its
// price. The expected texts have a no-break space after "R$"; an ordinary space would not match.
INSTANTIATE_TEST_SUITE_P(
    Rules, PriceLabelCase,
    ::testing::Values(LabelCase{"OneLine", ',', {"27,9"}, "R$\u00A027,90"},
                      LabelCase{"HighestLineValueWins", ',', {"30", "45,5", "40"}, "R$\u00A045,50"},
                      LabelCase{"HighestLineValueWinsWithADecimalPoint", '.', {"30", "45.5", "40"}, "$45.50"},
                      LabelCase{"FirstInsertedWinsATie", ',', {"10", "10,01"}, "R$\u00A010,00"},
                      LabelCase{"RemainderCanDecide", ',', {"10", "10,02", "9"}, "R$\u00A010,00"},
                      LabelCase{"ThousandsAreGrouped", ',', {"1234,5"}, "R$\u00A01.234,50"},
                      LabelCase{"AllPricesZero", ',', {"0", "0", "0"}, "R$\u00A00,00"}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

// Charge type "M" only splits the quantity and asks for no prices, so there is no kept price to
// show even though both products have one.
TEST_F(PriceLabel, emptyUnderTheShareOnlyRule) {
    m_parameters.chargeType = "M";
    m_prices = {{"P1", "30"}, {"P2", "45.5"}};
    Start();
    TypeAndEnter("P1");
    TypeAndEnter("P2");
    EXPECT_EQ(Shown(), "");
}

TEST_F(PriceLabel, aFailedRecalculationEmptiesItAndTheNextSuccessfulOneShowsThePriceAgain) {
    FormatSettings().DecimalSeparator = ',';
    m_prices = {{"P1", "30"}, {"P2", "45,5"}, {"P3", "40"}};
    Start();
    TypeAndEnter("P1");
    TypeAndEnter("P2");
    ASSERT_EQ(Shown(), "R$\u00A045,50");
    // Set only after two lines were priced. Entering P3 then makes the recalculation fail with a
    // price already on the label, which must be cleared rather than left standing.
    m_refusals["P3"] = "BLOQUEADO";
    TypeAndEnter("P3");
    ASSERT_EQ(NoticeTexts(), std::vector<std::string>{"Operação bloqueada. Produto indisponivel no momento."});
    EXPECT_EQ(Shown(), "") << "the lines' prices no longer stand for the combination";
    // The return button works on the current row, so P3 is made current first. Removing it leaves
    // P1 and P2, whose recalculation succeeds and brings back 45,50.
    ASSERT_TRUE(m_screen->cdsListaDest.Locate("CDPRODUTO", Variant("P3")));
    m_screen->sbtRetorna->Click();
    EXPECT_EQ(Shown(), "R$\u00A045,50");
}

TEST_F(PriceLabel, aReplyWithoutAPriceLeavesItEmpty) {
    m_prices["P1"] = "";
    Start();
    TypeAndEnter("P1");
    // Proves that pricing was tried and failed, so the empty label is not just the state from
    // before any pricing.
    ASSERT_FALSE(NoticeTexts().empty());
    EXPECT_EQ(Shown(), "");
}

TEST_F(PriceLabel, emptyAgainOnceTheLastLineIsRemoved) {
    m_prices["P1"] = "12.5";
    // "12.5" is read with a decimal point, so the separator is switched from the comma before the
    // product is entered.
    FormatSettings().DecimalSeparator = '.';
    FormatSettings().Currency = kDollars;
    Start();
    EXPECT_EQ(Shown(), "") << "nothing to price at start";
    TypeAndEnter("P1");
    ASSERT_EQ(Shown(), "$12.50");
    // Removing the only line leaves nothing to price. Calcula_Acrescimo does not touch an empty
    // list, yet the label must still lose the old "$12.50".
    m_screen->sbtRetorna->Click();
    EXPECT_TRUE(m_screen->cdsListaDest.IsEmpty());
    EXPECT_EQ(Shown(), "");
}

}  // namespace
}  // namespace screentest
