// Shares and prices after every change of the combination: the split of the quantity 1, the
// remainder on the first line inserted, the highest-price rule, and what a refusal leaves.

#include "client/Cli_tav52817.h"
#include "host/TBlendedBitBtn.h"
#include "platform/rtl/Conversions.h"
#include "tests/client/ShareCases.h"
#include "tests/support/ScreenFixture.h"

namespace screentest {
namespace {

using Shares = ScreenFixture;

// Fills the combination with lines of the candidates chosen by CDPRODUTO, as the adding actions
// do, then recalculates once.
void AddLinesThenRecalculate(TfrmProdCombinado& screen, const std::vector<std::string>& products) {
    for (const std::string& product : products) {
        // AdicionaLinha takes the current candidate, so Locate has to move there first. A failed
        // ASSERT leaves only this helper; the calling test runs on and must notice the missing
        // lines itself.
        ASSERT_TRUE(screen.cdsItens.Locate("CDPRODUTO", Variant(product))) << product;
        screen.AdicionaLinha();
    }
    // Runs once after the last line, since the shares depend only on the final number of lines.
    screen.Calcula_Acrescimo();
}

class ShareTable : public ScreenFixture, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ShareTable, equalSharesWithTheRemainderOnTheFirstLineInserted) {
    const ShareCase& c = GetParam();
    m_parameters.chargeType = "M";
    // Two candidates are enough for any line count, because the same product may fill several
    // lines. Different codes keep the first line apart from the others.
    m_candidates = {{"1", "Primeira", "FIRST", "2"}, {"2", "Outra", "OTHER", "2"}};
    Start();
    // Needs at least one line, since products[0] is written right after the vector is built.
    std::vector<std::string> products(c.lines, "OTHER");
    products[0] = "FIRST";
    AddLinesThenRecalculate(*m_screen, products);

    const std::vector<Line> lines = LinesInInsertionOrder();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.lines));
    EXPECT_EQ(lines[0].quantity, c.first);
    double sum = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) ASSERT_EQ(lines[i].quantity, c.other) << i;
    m_screen->cdsListaDest.First();
    for (; !m_screen->cdsListaDest.Eof(); m_screen->cdsListaDest.Next())
        sum += m_screen->cdsListaDest.FieldByName("VRQUANT").AsFloat();
    // The sum of binary fractions may miss 1 by a tiny amount, so it is rounded to three decimals
    // before comparing. With three lines, 0.334 + 0.333 + 0.333 gives 1.000.
    EXPECT_EQ(FormatFloat("0.000", sum), "1.000");
    // A recalculation that succeeds puts the list back in order of share; one that fails leaves it
    // in insertion order.
    EXPECT_EQ(m_screen->cdsListaDest.IndexFieldNames(), "VRQUANT");
    EXPECT_TRUE(m_requests.empty()) << "the share-only rule asks for no price";
}

INSTANTIATE_TEST_SUITE_P(LineCounts, ShareTable, ShareCases(), ShareCaseName);

TEST_F(Shares, gridShowsTheLinesInAscendingShare) {
    m_parameters.chargeType = "M";
    Start();
    for (const char* code : {"P1", "P2", "P3"}) TypeAndEnter(code);
    // P1 was entered first and so carries the remainder, 0.334, which puts it last. P2 and P3 have
    // equal shares and stay in the order they were entered.
    EXPECT_EQ(Grid(), (std::vector<Line>{{"P2", "0.333", ""}, {"P3", "0.333", ""}, {"P1", "0.334", ""}}));
}

struct PriceCase {
    const char* name;
    std::vector<std::string> prices;  // unit prices of P1, P2, P3 in insertion order
    const char* kept;
};

class HighestPrice : public ScreenFixture, public ::testing::WithParamInterface<PriceCase> {};

// The line value, price times share, only picks the winner. What every line then receives is the
// winner's unit price, not its line value.
TEST_P(HighestPrice, everyLineTakesThePriceOfTheLineOfHighestValue) {
    const PriceCase& c = GetParam();
    const std::vector<std::string> products{"P1", "P2", "P3"};
    // Takes as many products as the case has prices, so a case may hold at most three.
    std::vector<std::string> used(products.begin(), products.begin() + c.prices.size());
    for (std::size_t i = 0; i < used.size(); ++i) m_prices[used[i]] = c.prices[i];
    m_menu[0].limit = 0;
    Start();
    for (const std::string& code : used) TypeAndEnter(code);
    for (const Line& line : Grid()) EXPECT_EQ(line.price, c.kept) << line;
    TClientDataSet& list = m_screen->cdsListaDest;
    for (list.First(); !list.Eof(); list.Next()) {
        // The null check tells a stored 0 apart from a field that was never written.
        EXPECT_FALSE(list.FieldByName("VRCOMISVENDE").IsNull());
        EXPECT_EQ(list.FieldByName("VRCOMISVENDE").AsFloat(), 0);
    }
}

// In RemainderCanDecide the first line is worth 10 × 0.334 = 3.34 and the second 10.02 × 0.333 =
// 3.33666. The extra thousandth on P1 makes up for its lower price, so 10.00 is kept.
INSTANTIATE_TEST_SUITE_P(Rules, HighestPrice,
                         ::testing::Values(PriceCase{"OneLineKeepsItsOwnPrice", {"27.9"}, "27.90"},
                                           PriceCase{"HighestLineValueWins", {"30", "45.5", "40"}, "45.50"},
                                           PriceCase{"FirstInsertedWinsATie", {"10", "10.01"}, "10.00"},
                                           PriceCase{"RemainderCanDecide", {"10", "10.02", "9"}, "10.00"},
                                           PriceCase{"AllPricesZero", {"0", "0", "0"}, "0.00"}),
                         [](const ::testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.name); });

class ChargeType : public ScreenFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ChargeType, onlyExactlyMSkipsThePricing) {
    m_parameters.chargeType = GetParam();
    m_prices["P1"] = "12.5";
    Start();
    TypeAndEnter("P1");
    const bool shareOnly = std::string(GetParam()) == "M";
    // A single line makes one request, and with "M" none at all.
    EXPECT_EQ(m_requests.size(), shareOnly ? 0u : 1u);
    EXPECT_EQ(Grid(), (std::vector<Line>{{"P1", "1.000", shareOnly ? "" : "12.50"}}));
}

// The near misses "m", " M" and "MM" must all price as usual: the setting is neither trimmed nor
// compared without regard to case.
INSTANTIATE_TEST_SUITE_P(Texts, ChargeType, ::testing::Values("M", "", "m", " M", "MM"));

TEST_F(Shares, oneRequestPerLinePerRunAllWithTheTimeTakenAtTheStart) {
    Start();
    TypeAndEnter("P1");
    TypeAndEnter("P2");
    // Drops the requests made while P1 and P2 were added, so only the run started by P3 is
    // counted.
    m_requests.clear();
    int calls = 0;
    // The first reading gives 9:05 and the next 9:06. If the run read the clock once per line, the
    // later requests would carry "0906" and "0907".
    testsupport::ScopedClock clock([&] { return EncodeTime(9, 5 + calls++, 30, 0); });  // a minute passes per reading
    TypeAndEnter("P3");
    ASSERT_EQ(m_requests.size(), 3u);
    for (const PriceRequest& r : m_requests) EXPECT_EQ(r.time, "0905");
    // Requests follow insertion order; in order of share P1 would come last.
    EXPECT_EQ(m_requests[0].product, "P1");
    EXPECT_EQ(m_requests[1].product, "P2");
    EXPECT_EQ(m_requests[2].product, "P3");
}

TEST_F(Shares, notFoundCodeStillPricesEveryLineAgain) {
    Start();
    TypeAndEnter("P1");
    TypeAndEnter("P2");
    m_requests.clear();
    TypeAndEnter("NOPE");
    // A code that is not found adds no line but still starts a recalculation, so the two existing
    // lines are asked for again.
    EXPECT_EQ(m_requests.size(), 2u);
}

TEST_F(Shares, refusalInTheRecalculationKeepsSharesAndOldPrices) {
    m_prices = {{"P1", "20"}, {"P2", "30"}, {"P3", "40"}};
    m_menu[0].limit = 0;
    Start();
    TypeAndEnter("P1");
    TypeAndEnter("P2");
    // The line values are 20 × 0.500 = 10 and 30 × 0.500 = 15, so P2 wins and both lines show
    // 30.00.
    EXPECT_EQ(Grid(), (std::vector<Line>{{"P1", "0.500", "30.00"}, {"P2", "0.500", "30.00"}}));
    m_refusals["P2"] = "BLOQUEADO";
    m_notices.clear();
    TypeAndEnter("P3");
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"Operação bloqueada. Produto indisponivel no momento."});
    EXPECT_EQ(m_screen->cdsListaDest.IndexFieldNames(), "") << "left in insertion order";
    // The shares were already rewritten for three lines before the refusal came. Prices are stored
    // only once every line has its answer: P1 was answered with 20 in this run but still shows
    // 30.00, and P3 has none yet.
    EXPECT_EQ(LinesInInsertionOrder(),
              (std::vector<Line>{{"P1", "0.334", "30.00"}, {"P2", "0.333", "30.00"}, {"P3", "0.333", ""}}));
}

TEST_F(Shares, replyWithoutAPriceShowsTheConversionError) {
    m_prices["P1"] = "";
    Start();
    TypeAndEnter("P1");
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"'' is not a valid floating point value"});
    // The share is written before the price is converted, so the line stays with 1.000 and no
    // price.
    EXPECT_EQ(Grid(), (std::vector<Line>{{"P1", "1.000", ""}}));
}

TEST_F(Shares, emptyListIsNotTouched) {
    Start();
    // Any recalculation that gets under way leaves the list ordered by VRQUANT or in insertion
    // order. A third order that survives proves that the method returned at once.
    m_screen->cdsListaDest.SetIndexFieldNames("NMPRODUTO");
    m_screen->Calcula_Acrescimo();
    EXPECT_EQ(m_screen->cdsListaDest.IndexFieldNames(), "NMPRODUTO");
    EXPECT_TRUE(m_requests.empty());
}

}  // namespace
}  // namespace screentest
