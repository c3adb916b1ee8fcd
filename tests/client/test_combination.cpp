// The combination on its own, without a window: the shares of the quantity 1, both charge rules,
// what a refused price request leaves, the group's limit and the count it checks, and removal.

#include "client/Combination.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "records/Records.h"
#include "tests/client/ShareCases.h"
#include "tests/support/RtlSeams.h"

namespace {

// One call of the price function, with the two arguments as the combination passed them. The
// fixture keeps these in call order, so the tests can check how many requests a run made and for
// which lines.
struct Request {
    std::string product;
    std::string time;
};

// A line as the operator reads it: product, share with three decimals, unit price with two
// ("" while the line has none).
struct Line {
    std::string product;
    std::string quantity;
    std::string price;
    // Equality compares the formatted texts, so two amounts count as equal once they agree to the
    // decimals shown: three for the share, two for the price.
    bool operator==(const Line&) const = default;
};

// GoogleTest uses this operator to print a line in a failed comparison. It has to stay in the
// namespace of Line to be found by argument-dependent lookup; without it the failure would show
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << "{" << line.product << ", " << line.quantity << ", " << line.price << "}";
}

// Drives a real Combination from a small candidate list, with the price function and the clock
// replaced. Tests set m_prices and m_refusals before a recalculation and read m_requests after it.
class CombinationFixture : public ::testing::Test {
protected:
    // Builds four candidates, P1 to P4, whose other texts derive from the code (P1 has CDARVPROD
    // "AP1" and name "Pizza P1"), then starts the combination from that list before any line is
    // added.
    CombinationFixture() {
        m_candidates.SetFieldDefs(CombinationItemFields());
        m_candidates.CreateDataSet();
        for (const char* product : {"P1", "P2", "P3", "P4"}) {
            m_candidates.Append();
            m_candidates.FieldByName("CDARVPROD").SetAsString(std::string("A") + product);
            m_candidates.FieldByName("NMPRODUTO").SetAsString(std::string("Pizza ") + product);
            m_candidates.FieldByName("CDPRODUTO").SetAsString(product);
            m_candidates.FieldByName("IDTIPOPROD").SetAsString("1");
            m_candidates.Post();
        }
        m_combination.StartLike(m_candidates);
    }

    // Adds a line for each product (by CDPRODUTO), within the group's limit; the outcome of each.
    std::vector<bool> Add(const std::vector<std::string>& products) {
        std::vector<bool> added;
        for (const std::string& product : products) {
            // AddWithinLimit works on the candidate list's current row, so the product has to be
            // located first. The check is EXPECT because ASSERT cannot be used in a function that
            // returns a value.
            EXPECT_TRUE(m_candidates.Locate("CDPRODUTO", Variant(product))) << product;
            added.push_back(m_combination.AddWithinLimit(m_candidates));
        }
        return added;
    }

    // Drops the outcomes of Add, so a product refused by the group's limit leaves no trace here.
    // An exception from Recalculate goes on to the test.
    void AddAndRecalculate(const std::vector<std::string>& products) {
        Add(products);
        m_combination.Recalculate();
    }

    // The lines in the combination's order (ascending share after a successful recalculation).
    std::vector<Line> Lines() {
        // Walks the combination's own dataset, not a copy, so the cursor ends past the last line.
        // A test that needs a current line afterwards has to locate it again, as RemoveLineOf
        // does.
        TClientDataSet& lines = m_combination.Lines();
        std::vector<Line> shown;
        for (lines.First(); !lines.Eof(); lines.Next()) {
            // A null price becomes "" and so stays distinct from a price of zero, which shows as
            // "0.00".
            const TField& price = lines.FieldByName("VRPRECO");
            shown.push_back({lines.FieldByName("CDPRODUTO").AsString(),
                             FormatFloat("0.000", lines.FieldByName("VRQUANT").AsFloat()),
                             price.IsNull() ? std::string() : FormatFloat("0.00", price.AsFloat())});
        }
        return shown;
    }

    std::vector<Line> LinesInInsertionOrder() {
        TClientDataSet& lines = m_combination.Lines();
        // An empty index shows the lines as inserted. The previous index is put back afterwards
        // because tests also check which order the combination left; the shares test reads
        // IndexFieldNames after calling this.
        const std::string order = lines.IndexFieldNames();
        lines.SetIndexFieldNames("");
        std::vector<Line> shown = Lines();
        lines.SetIndexFieldNames(order);
        return shown;
    }

    // Removes the first line (in the current order) that holds the product.
    void RemoveLineOf(const std::string& product) {
        // On a missing product the ASSERT leaves only this helper, so no other line is removed in
        // its place; the failed test itself runs on. Shares and prices of the remaining lines
        // change only when the test calls Recalculate.
        ASSERT_TRUE(m_combination.Lines().Locate("CDPRODUTO", Variant(product))) << product;
        m_combination.RemoveCurrentLine();
    }

    std::map<std::string, std::string> m_prices;    // CDPRODUTO -> VRPRECO text; 10 otherwise
    std::map<std::string, std::string> m_refusals;  // CDPRODUTO -> the host error code raised
    std::vector<Request> m_requests;
    TClientDataSet m_candidates;
    Combination m_combination{[this](const std::string& product, const std::string& time) {
        m_requests.push_back({product, time});
        if (const auto refusal = m_refusals.find(product); refusal != m_refusals.end())
            throw Exception(refusal->second);
        const auto price = m_prices.find(product);
        return price == m_prices.end() ? std::string("10") : price->second;
    }};
    // Holds the time at 14:05:09 so that no run depends on the machine's clock. A test may put its
    // own clock over it for a narrower scope.
    testsupport::ScopedClock m_clock{[] { return EncodeTime(14, 5, 9, 0); }};
};

using Recalculation = CombinationFixture;
using Refusal = CombinationFixture;
using LineCopy = CombinationFixture;
using Removal = CombinationFixture;

// --- The charge rule ------------------------------------------------------------------------------

struct RuleCase {
    const char* chargeType;
    TChargeRule rule;
};

class ChargeRuleText : public ::testing::TestWithParam<RuleCase> {};

// The text is neither trimmed nor case-folded: "m", " M" and "MM" all fall to the highest-price
// rule, as does an empty text.
TEST_P(ChargeRuleText, onlyExactlyMSelectsTheShareOnlyRule) {
    EXPECT_EQ(Combination::ChargeRuleOf(GetParam().chargeType), GetParam().rule);
}

INSTANTIATE_TEST_SUITE_P(Texts, ChargeRuleText,
                         ::testing::Values(RuleCase{"M", TChargeRule::ShareOnly},
                                           RuleCase{"", TChargeRule::HighestPrice},
                                           RuleCase{"m", TChargeRule::HighestPrice},
                                           RuleCase{" M", TChargeRule::HighestPrice},
                                           RuleCase{"MM", TChargeRule::HighestPrice}));

// --- Shares ---------------------------------------------------------------------------------------

class Shares : public CombinationFixture, public ::testing::WithParamInterface<ShareCase> {};

// The other lines get 1/n rounded to three decimals and the first gets what is left of 1. For 6
// lines, 0.1667 becomes 0.167, five of them make 0.835 and the first takes 0.165. For 1001 lines,
// a thousand shares of 0.001 use up the whole quantity and the first gets 0.000.
TEST_P(Shares, equalSharesOfThreeDecimalsWithTheRemainderOnTheFirstLineInserted) {
    const ShareCase& c = GetParam();
    m_combination.SetChargeRule(TChargeRule::ShareOnly);
    // Only the first line is P1, so the line that carries the remainder can be told from the
    // others whatever the sort order.
    std::vector<std::string> products(static_cast<std::size_t>(c.lines), "P2");
    products[0] = "P1";
    AddAndRecalculate(products);

    const std::vector<Line> lines = LinesInInsertionOrder();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.lines));
    EXPECT_EQ(lines[0], (Line{"P1", c.first, ""}));
    // ASSERT stops at the first wrong line, where EXPECT could report a thousand failures in the
    // largest cases.
    for (std::size_t i = 1; i < lines.size(); ++i) ASSERT_EQ(lines[i], (Line{"P2", c.other, ""})) << i;
    double sum = 0;
    TClientDataSet& list = m_combination.Lines();
    for (list.First(); !list.Eof(); list.Next()) sum += list.FieldByName("VRQUANT").AsFloat();
    // The sum is compared as text with three decimals because adding binary fractions such as
    // 0.333 need not give exactly 1.
    EXPECT_EQ(FormatFloat("0.000", sum), "1.000");
    EXPECT_EQ(list.IndexFieldNames(), "VRQUANT");
    EXPECT_TRUE(m_requests.empty()) << "the share-only rule asks for no price";
    EXPECT_FALSE(m_combination.KeptPrice());
    EXPECT_FALSE(m_combination.RecalculationFailed());
}

INSTANTIATE_TEST_SUITE_P(LineCounts, Shares, ShareCases(), ShareCaseName);

TEST_F(Recalculation, sharesAreReadBackInTheLocalesDecimalForm) {
    const TFormatSettings saved = FormatSettings();
    // With a comma as separator a share formats as "0,334", and the calculation must still arrive
    // at the right number.
    FormatSettings().DecimalSeparator = ',';
    m_combination.SetChargeRule(TChargeRule::ShareOnly);
    AddAndRecalculate({"P1", "P2", "P3"});
    // The settings go back before the lines are read: Lines formats with the same global separator
    // and would otherwise give "0,334" where the test expects "0.334".
    FormatSettings() = saved;
    EXPECT_EQ(LinesInInsertionOrder(),
              (std::vector<Line>{{"P1", "0.334", ""}, {"P2", "0.333", ""}, {"P3", "0.333", ""}}));
}

// P1 was inserted first but comes last, since it carries the remainder: 1 - 2 × 0.333 = 0.334. P2
// and P3 tie and stay in insertion order.
TEST_F(Recalculation, linesShowInAscendingShare) {
    m_combination.SetChargeRule(TChargeRule::ShareOnly);
    AddAndRecalculate({"P1", "P2", "P3"});
    EXPECT_EQ(Lines(), (std::vector<Line>{{"P2", "0.333", ""}, {"P3", "0.333", ""}, {"P1", "0.334", ""}}));
}

TEST_F(Recalculation, emptyCombinationIsNotTouched) {
    // The name index serves as a marker. A successful run leaves VRQUANT and a refused one leaves
    // no index, so finding NMPRODUTO still there shows that the empty list was left alone.
    m_combination.Lines().SetIndexFieldNames("NMPRODUTO");
    m_combination.Recalculate();
    EXPECT_EQ(m_combination.Lines().IndexFieldNames(), "NMPRODUTO");
    EXPECT_TRUE(m_requests.empty());
    EXPECT_FALSE(m_combination.RecalculationFailed());
}

// --- The highest-price rule -----------------------------------------------------------------------

struct PriceCase {
    const char* name;
    std::vector<std::string> prices;  // unit prices of P1, P2, P3 in insertion order
    double kept;
};

class HighestPrice : public CombinationFixture, public ::testing::WithParamInterface<PriceCase> {};

// Each unit price is multiplied by its line's share, and the unit price behind the largest product
// is written to all lines. With 30, 45.5 and 40 the second line wins at 45.5 × 0.333, and what is
// kept is 45.5, not the line value. No charge rule is set here, so this also shows that highest
// price is the default.
TEST_P(HighestPrice, everyLineTakesTheUnitPriceOfTheLineOfHighestValue) {
    const PriceCase& c = GetParam();
    std::vector<std::string> products;
    for (std::size_t i = 0; i < c.prices.size(); ++i) {
        products.push_back("P" + std::to_string(i + 1));
        m_prices[products.back()] = c.prices[i];
    }
    AddAndRecalculate(products);

    // Tests that a price is present, not that it is above zero: with all prices zero the
    // combination still keeps a price, 0.
    ASSERT_TRUE(m_combination.KeptPrice());
    EXPECT_DOUBLE_EQ(*m_combination.KeptPrice(), c.kept);
    TClientDataSet& lines = m_combination.Lines();
    for (lines.First(); !lines.Eof(); lines.Next()) {
        EXPECT_DOUBLE_EQ(lines.FieldByName("VRPRECO").AsFloat(), c.kept);
        // The null check tells a commission written as 0 from one that was never set.
        EXPECT_FALSE(lines.FieldByName("VRCOMISVENDE").IsNull());
        EXPECT_EQ(lines.FieldByName("VRCOMISVENDE").AsFloat(), 0);
    }
    ASSERT_EQ(m_requests.size(), products.size()) << "one request per line";
    // Requests follow insertion order, although the finished list is sorted by share.
    for (std::size_t i = 0; i < products.size(); ++i) EXPECT_EQ(m_requests[i].product, products[i]);
}

INSTANTIATE_TEST_SUITE_P(Rules, HighestPrice,
                         ::testing::Values(PriceCase{"OneLineKeepsItsOwnPrice", {"27.9"}, 27.9},
                                           // line values 10.02, 15.15, 13.32
                                           PriceCase{"HighestLineValueWins", {"30", "45.5", "40"}, 45.5},
                                           // both 5.00: the first inserted gives the price
                                           PriceCase{"FirstInsertedWinsATie", {"10", "10.01"}, 10},
                                           // 3.34 (share 0.334) against 3.33 and 2.99
                                           PriceCase{"RemainderCanDecide", {"10", "10.02", "9"}, 10},
                                           PriceCase{"AllPricesZero", {"0", "0", "0"}, 0}),
                         [](const ::testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.name); });

TEST_F(Recalculation, everyRequestOfARunCarriesTheTimeTakenAtItsStart) {
    int readings = 0;
    // Any second reading would give 09:06, so a run that asked the clock again for each line would
    // fail both checks. The request carries hours and minutes only; the 30 seconds do not appear.
    testsupport::ScopedClock clock([&] { return EncodeTime(9, 5 + readings++, 30, 0); });  // a minute per reading
    AddAndRecalculate({"P1", "P2", "P3"});
    ASSERT_EQ(m_requests.size(), 3u);
    for (const Request& r : m_requests) EXPECT_EQ(r.time, "0905");
    EXPECT_EQ(readings, 1);
}

// Two lines over two runs make four requests, even though the first run left a kept price.
TEST_F(Recalculation, everyRunAsksForEveryLineAgain) {
    AddAndRecalculate({"P1", "P2"});
    m_combination.Recalculate();
    EXPECT_EQ(m_requests.size(), 4u) << "nothing is kept between runs";
}

// --- A refused request ----------------------------------------------------------------------------

TEST_F(Refusal, keepsTheNewSharesAndTheOldPricesInInsertionOrder) {
    // The first run compares 20 × 0.5 with 30 × 0.5 and puts 30.00 on both lines. These are the
    // old prices that the refused run below must leave standing.
    m_prices = {{"P1", "20"}, {"P2", "30"}, {"P3", "40"}};
    AddAndRecalculate({"P1", "P2"});
    ASSERT_EQ(Lines(), (std::vector<Line>{{"P1", "0.500", "30.00"}, {"P2", "0.500", "30.00"}}));
    m_refusals["P2"] = "BLOQUEADO";
    Add({"P3"});
    // Caught by hand rather than with EXPECT_THROW so that the message can be checked: the host's
    // code has to reach the caller unchanged.
    try {
        m_combination.Recalculate();
        FAIL() << "the refusal did not reach the caller";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "BLOQUEADO");
    }
    EXPECT_EQ(m_combination.Lines().IndexFieldNames(), "");
    // The new shares are already written when P2 is refused, while no price has been touched: P1
    // keeps 30.00 although its own request succeeded, and P3 has none. Prices are therefore
    // written only once the requests have succeeded.
    EXPECT_EQ(LinesInInsertionOrder(),
              (std::vector<Line>{{"P1", "0.334", "30.00"}, {"P2", "0.333", "30.00"}, {"P3", "0.333", ""}}));
    // Browse state means that the exception left no half-finished edit open on the lines.
    EXPECT_EQ(m_combination.Lines().State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(m_combination.RecalculationFailed());
    EXPECT_FALSE(m_combination.KeptPrice());

    // The same combination recovers on the next run without being rebuilt. The line values are now
    // 6.68, 9.99 and 13.32, so P3's 40 is kept.
    m_refusals.clear();
    m_combination.Recalculate();
    EXPECT_FALSE(m_combination.RecalculationFailed());
    ASSERT_TRUE(m_combination.KeptPrice());
    EXPECT_DOUBLE_EQ(*m_combination.KeptPrice(), 40);
}

// An empty price text fails in the conversion, not in the price function, and is treated like a
// refusal: the share stays written, the price stays empty and the run is marked as failed.
TEST_F(Refusal, replyWithoutAPriceRaisesTheConversionError) {
    m_prices["P1"] = "";
    Add({"P1"});
    EXPECT_THROW(m_combination.Recalculate(), EConvertError);
    EXPECT_EQ(Lines(), (std::vector<Line>{{"P1", "1.000", ""}}));
    EXPECT_TRUE(m_combination.RecalculationFailed());
}

// The refusal is set up but cannot be raised, because under this rule the price function is not
// called at all.
TEST_F(Refusal, shareOnlyRuleAsksNothingOfARefusedProduct) {
    m_combination.SetChargeRule(TChargeRule::ShareOnly);
    m_refusals["P1"] = "PRECNCAD";
    AddAndRecalculate({"P1", "P2"});
    EXPECT_TRUE(m_requests.empty());
    EXPECT_FALSE(m_combination.RecalculationFailed());
}

// --- The group's limit ----------------------------------------------------------------------------

struct LimitCase {
    const char* name;
    double limit;
    std::vector<std::string> before;  // added first, in order
    const char* product;              // then this one
    bool added;
    int counted;  // afterwards
};

class GroupLimit : public CombinationFixture, public ::testing::WithParamInterface<LimitCase> {};

// A limit other than zero is checked against the count of distinct products, not of lines. A new
// product enters while the count is below the limit and raises it; a repeat is still accepted at
// the limit and leaves the count alone; above the limit both are refused.
TEST_P(GroupLimit, capsTheDistinctProducts) {
    const LimitCase& c = GetParam();
    m_combination.SetChargeRule(TChargeRule::ShareOnly);
    m_combination.SetGroupLimit(c.limit);
    for (bool added : Add(c.before)) ASSERT_TRUE(added);
    const int linesBefore = m_combination.Lines().RecordCount();
    EXPECT_EQ(Add({c.product}), std::vector<bool>{c.added});
    EXPECT_EQ(m_combination.Lines().RecordCount(), linesBefore + (c.added ? 1 : 0));
    EXPECT_EQ(m_combination.CountedProducts(), c.counted);
}

// With a limit of 2.5 a count of 2 is still below it, so a third product enters and the count
// becomes 3. That is above the limit, so then even a repeat of P1 is refused. A limit of -1 is
// already exceeded by a count of 0, while 0 turns off both the check and the counting.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupLimit,
    ::testing::Values(LimitCase{"RepeatAtTheLimitIsAddedUncounted", 3, {"P1", "P2", "P3"}, "P1", true, 3},
                      LimitCase{"NewProductAtTheLimitIsRefused", 3, {"P1", "P2", "P3"}, "P4", false, 3},
                      LimitCase{"RepeatBelowTheLimitIsUncounted", 3, {"P1"}, "P1", true, 1},
                      LimitCase{"NewProductBelowTheLimitIsCounted", 3, {"P1"}, "P2", true, 2},
                      LimitCase{"NoLimitAddsRepeatsAndNeverCounts", 0, {"P1", "P2"}, "P1", true, 0},
                      LimitCase{"NegativeLimitRefusesEverything", -1, {}, "P1", false, 0},
                      LimitCase{"FractionalLimitAdmitsOneMore", 2.5, {"P1", "P2"}, "P3", true, 3},
                      LimitCase{"FractionalLimitThenRefusesNewProducts", 2.5, {"P1", "P2", "P3"}, "P4", false, 3},
                      LimitCase{"AboveAFractionalLimitEvenARepeatIsRefused", 2.5, {"P1", "P2", "P3"}, "P1", false, 3}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST_F(LineCopy, newLineCopiesTheEightFieldsAndNothingElse) {
    m_candidates.Locate("CDPRODUTO", Variant("P2"));
    m_candidates.Edit();
    m_candidates.FieldByName("CDBARPRODUTO").SetAsString("789");
    m_candidates.FieldByName("CDPRODINTE").SetAsString("C2");
    m_candidates.FieldByName("CDFAMILISALD").SetAsString("F07");
    m_candidates.FieldByName("SGUNIDADE").SetAsString("FT");
    // The price and NRSEQPRODCOM are filled in at the source precisely because they must not be
    // copied; the loop at the end expects both to be null on the new line.
    m_candidates.FieldByName("VRPRECO").SetAsFloat(99);
    m_candidates.FieldByName("NRSEQPRODCOM").SetAsString("7");
    m_candidates.Post();
    // AddLine is called directly, without the limit check, and takes the candidate row that is
    // current, still P2 after the Post.
    m_combination.AddLine(m_candidates);

    TClientDataSet& line = m_combination.Lines();
    ASSERT_EQ(line.RecordCount(), 1);
    EXPECT_EQ(line.FieldByName("CDARVPROD").AsString(), "AP2");
    EXPECT_EQ(line.FieldByName("NMPRODUTO").AsString(), "Pizza P2");
    EXPECT_EQ(line.FieldByName("CDPRODUTO").AsString(), "P2");
    EXPECT_EQ(line.FieldByName("CDBARPRODUTO").AsString(), "789");
    EXPECT_EQ(line.FieldByName("CDPRODINTE").AsString(), "C2");
    EXPECT_EQ(line.FieldByName("IDTIPOPROD").AsString(), "1");
    EXPECT_EQ(line.FieldByName("CDFAMILISALD").AsString(), "F07");
    EXPECT_EQ(line.FieldByName("SGUNIDADE").AsString(), "FT");
    for (const char* empty : {"VRQUANT", "VRPRECO", "VRCOMISVENDE", "NRSEQPRODCOM", "IDPESAPROD"})
        EXPECT_TRUE(line.FieldByName(empty).IsNull()) << empty;
}

// --- Removal --------------------------------------------------------------------------------------

TEST_F(Removal, takesBackTheCountOnlyWithTheLastLineOfAProduct) {
    m_combination.SetChargeRule(TChargeRule::ShareOnly);
    m_combination.SetGroupLimit(3);
    AddAndRecalculate({"P1", "P1", "P2"});
    EXPECT_EQ(m_combination.CountedProducts(), 2);
    RemoveLineOf("P1");
    EXPECT_EQ(m_combination.CountedProducts(), 2);
    RemoveLineOf("P1");
    EXPECT_EQ(m_combination.CountedProducts(), 1);
    RemoveLineOf("P2");
    EXPECT_EQ(m_combination.CountedProducts(), 0);
    EXPECT_TRUE(m_combination.Lines().IsEmpty());
    m_combination.RemoveCurrentLine();  // nothing left: nothing happens
    EXPECT_TRUE(m_combination.Lines().IsEmpty());
}

// The remaining shares go from 0.334 and 0.333 to 0.500 each only through the second Recalculate.
// Being equal, they show in insertion order again, P1 before P2.
TEST_F(Removal, deletesTheCurrentLineAndTheRestShareAgain) {
    m_combination.SetChargeRule(TChargeRule::ShareOnly);
    AddAndRecalculate({"P1", "P2", "P3"});
    RemoveLineOf("P3");
    m_combination.Recalculate();
    EXPECT_EQ(Lines(), (std::vector<Line>{{"P1", "0.500", ""}, {"P2", "0.500", ""}}));
}

// After the first run P1's line holds 45.5, the price of P2. Only a new request can bring back its
// own 30, so the rest cannot be repriced from what the lines hold.
TEST_F(Removal, removingThePricedLineOfHighestValuePricesTheRestAnew) {
    m_prices = {{"P1", "30"}, {"P2", "45.5"}};
    AddAndRecalculate({"P1", "P2"});
    ASSERT_DOUBLE_EQ(*m_combination.KeptPrice(), 45.5);
    RemoveLineOf("P2");
    m_combination.Recalculate();
    EXPECT_EQ(Lines(), (std::vector<Line>{{"P1", "1.000", "30.00"}}));
}

TEST_F(Removal, clearingLeavesNoLine) {
    // The limit switches the counting on. Without it the count would be 0 all along, and the last
    // check would not show that Clear resets it.
    m_combination.SetGroupLimit(3);
    AddAndRecalculate({"P1", "P2", "P3"});
    m_combination.Clear();
    EXPECT_TRUE(m_combination.Lines().IsEmpty());
    EXPECT_EQ(m_combination.CountedProducts(), 0);
}

}  // namespace
