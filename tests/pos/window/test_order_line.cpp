// A confirmed combination composed as one order line: the title in the user's language, the
// shares as the fractions a cashier says, the line's price by each charge rule and the flavours'
// parts that add up to it; an item sold alone as a plain line.

#include <gtest/gtest.h>

#include <numeric>

#include "platform/rtl/FormatSettings.h"
#include "pos/OrderLine.h"
#include "tests/support/RtlSeams.h"

namespace {

// Checks the order line composed from a group caption, its flavours with share and price, and a
// charge rule. Prices go in as decimal amounts and come out as whole cents: the line's total is
// rounded once and then divided among the flavours, so the parts must add up to it exactly. The
// helpers here pull single fields out of a line so that whole lists can be compared at once. Later
// tests take the steps on their own: ShareText, FlavourName, ApportionCents and ChargeRuleOf.
// Titles and decimals depend on process-wide language and format settings, which the tests set
// before composing.
std::int64_t SumOfParts(const OrderLine& line) {
    std::int64_t sum = 0;
    for (const OrderFlavour& flavour : line.flavours) sum += flavour.partCents;
    return sum;
}

// Keeps the order of the flavours, so a comparison covers their sequence too.
std::vector<std::string> Texts(const OrderLine& line) {
    std::vector<std::string> texts;
    for (const OrderFlavour& flavour : line.flavours) texts.push_back(flavour.text);
    return texts;
}

std::vector<std::int64_t> Parts(const OrderLine& line) {
    std::vector<std::int64_t> parts;
    for (const OrderFlavour& flavour : line.flavours) parts.push_back(flavour.partCents);
    return parts;
}

// One combination under one rule, with the total and the parts expected in cents.
struct LineCase {
    const char* name;
    ChargeRule rule;
    std::vector<Flavour> flavours;
    std::int64_t amountCents;
    std::vector<std::int64_t> partCents;
};

class OrderLineCase : public ::testing::TestWithParam<LineCase> {};

TEST_P(OrderLineCase, theLineCostsTheCombinationAndThePartsAddUpToIt) {
    const LineCase& c = GetParam();
    const OrderLine line = ComposeOrderLine("Pizza Grande", c.flavours, c.rule);
    EXPECT_EQ(line.amountCents, c.amountCents);
    // For 4550 cents the exact parts are 1519.7, 1515.15 and 1515.15, which become 1520, 1515 and
    // 1515. For 3999 cents in two halves each would be 1999.5, so the first flavour takes the odd
    // cent: 2000 and 1999.
    EXPECT_EQ(Parts(line), c.partCents);
    // Checked apart from the expected values, so a wrong figure in a case's own table is caught as
    // well.
    EXPECT_EQ(SumOfParts(line), line.amountCents);
}

// Under the highest-price rule every line carries the kept price (the screen wrote it on each).
INSTANTIATE_TEST_SUITE_P(
    Rules, OrderLineCase,
    ::testing::Values(
        LineCase{"ThreeFlavoursAtTheKeptPriceCostThatPrice",
                 ChargeRule::HighestPrice,
                 {{"Calabresa", 0.334, 45.5}, {"Quatro Queijos", 0.333, 45.5}, {"Portuguesa", 0.333, 45.5}},
                 4550,
                 {1520, 1515, 1515}},
        LineCase{"TwoFlavoursSplitEvenly",
                 ChargeRule::HighestPrice,
                 {{"A", 0.5, 39.9}, {"B", 0.5, 39.9}},
                 3990,
                 {1995, 1995}},
        LineCase{"TwoFlavoursWithAnOddCent",
                 ChargeRule::HighestPrice,
                 {{"A", 0.5, 39.99}, {"B", 0.5, 39.99}},
                 3999,
                 {2000, 1999}},
        LineCase{"OneFlavourIsTheWholeLine", ChargeRule::HighestPrice, {{"A", 1, 27.9}}, 2790, {2790}},
        // 0.334 × 30 + 0.333 × 45.50 + 0.333 × 40 = 38.4915: rounded to cents once.
        LineCase{"ShareOnlySumsEachOwnPriceTimesItsShare",
                 ChargeRule::ShareOnly,
                 {{"A", 0.334, 30}, {"B", 0.333, 45.5}, {"C", 0.333, 40}},
                 3849,
                 {1002, 1515, 1332}},
        // 0.5 × 10.01 + 0.5 × 10.00 = 10.005: half a cent rounds up, once, not per flavour.
        LineCase{"ShareOnlyRoundsHalfACentUpOnce",
                 ChargeRule::ShareOnly,
                 {{"A", 0.5, 10.01}, {"B", 0.5, 10}},
                 1001,
                 {501, 500}},
        LineCase{"ShareOnlyWithSixFlavours",
                 ChargeRule::ShareOnly,
                 {{"A", 0.165, 30},
                  {"B", 0.167, 30},
                  {"C", 0.167, 30},
                  {"D", 0.167, 30},
                  {"E", 0.167, 30},
                  {"F", 0.167, 30}},
                 3000,
                 {495, 501, 501, 501, 501, 501}},
        LineCase{"AllPricesZero", ChargeRule::HighestPrice, {{"A", 0.5, 0}, {"B", 0.5, 0}}, 0, {0, 0}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(OrderLine, titleNamesTheGroupAndCountsTheFlavoursInTheUsersLanguage) {
    // One flavour needs the singular. The locale C, which names no language, gives the same text
    // as pt_BR.
    const struct {
        const char* locale;
        const char* three;
        const char* one;
    } cases[] = {
        {"en_US.UTF-8", "Pizza Grande \u2014 3 flavours", "Pizza Doce \u2014 1 flavour"},
        {"pt_BR.UTF-8", "Pizza Grande \u2014 3 sabores", "Pizza Doce \u2014 1 sabor"},
        {"es_ES.UTF-8", "Pizza Grande \u2014 3 sabores", "Pizza Doce \u2014 1 sabor"},
        {"C", "Pizza Grande \u2014 3 sabores", "Pizza Doce \u2014 1 sabor"},
    };
    for (const auto& c : cases) {
        // Has to be in place before the line is composed, since the title is stored in the line as
        // finished text.
        const testsupport::ScopedLocaleEnvironment language(c.locale);
        EXPECT_EQ(ComposeOrderLine("Pizza Grande", {{"A", 0.334, 1}, {"B", 0.333, 1}, {"C", 0.333, 1}},
                                   ChargeRule::HighestPrice)
                      .title,
                  c.three)
            << c.locale;
        EXPECT_EQ(ComposeOrderLine("Pizza Doce", {{"A", 1, 1}}, ChargeRule::HighestPrice).title, c.one) << c.locale;
    }
}

TEST(OrderLine, flavoursReadAsTheirPartAndNameWithoutTheGroupsSize) {
    const OrderLine line = ComposeOrderLine(
        "Pizza Grande",
        {{"Calabresa Grande", 0.334, 45.5}, {"Quatro Queijos Grande", 0.333, 45.5}, {"Portuguesa Grande", 0.333, 45.5}},
        ChargeRule::HighestPrice);
    // The share 0.334 among three reads as 1/3 like the others, and the trailing Grande goes
    // because the group's caption already says it.
    EXPECT_EQ(Texts(line), (std::vector<std::string>{"1/3 Calabresa", "1/3 Quatro Queijos", "1/3 Portuguesa"}));
    // A share of 1 has no fraction in front, so the text is the bare name.
    EXPECT_EQ(Texts(ComposeOrderLine("Pizza Grande", {{"Calabresa Grande", 1, 30}}, ChargeRule::HighestPrice)),
              std::vector<std::string>{"Calabresa"})
        << "a whole pizza of one flavour";
}

// The count of the flavours decides: 0.333 is a third among three and no half among two; the
// first flavour's share carries the split's rounding remainder (0.334, 0.165, 0.087).
TEST(OrderLine, sharesOfTheEqualSplitReadAsFractionsOthersAsDecimals) {
    // The decimal texts below are written with a point; under another separator 0.4 of 2 would not
    // read as 0.400.
    FormatSettings().DecimalSeparator = '.';
    // Shares are thousandths. Among twelve, eleven flavours take 0.083, together 0.913, and the
    // first takes the remaining 0.087, so both values read as 1/12. A value that is neither of the
    // two for its count, such as 0.335 among three, is shown with three decimals.
    const struct {
        double share;
        int count;
        const char* text;
    } cases[] = {
        {0.5, 2, "1/2"},     {0.334, 3, "1/3"},   {0.333, 3, "1/3"},   {0.25, 4, "1/4"},    {0.2, 5, "1/5"},
        {0.165, 6, "1/6"},   {0.167, 6, "1/6"},   {0.142, 7, "1/7"},   {0.143, 7, "1/7"},   {0.112, 9, "1/9"},
        {0.087, 12, "1/12"}, {0.083, 12, "1/12"}, {0.055, 16, "1/16"}, {0.063, 16, "1/16"}, {1.0, 1, ""},
        {0.4, 2, "0.400"},   {0.333, 2, "0.333"}, {0.335, 3, "0.335"}, {0.5, 3, "0.500"},   {0.5, 1, "0.500"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShareText(c.share, c.count), c.text) << c.share << " of " << c.count;
}

TEST(OrderLine, anItemSoldAloneIsAPlainLineOfItsQuantityAtItsUnitPrice) {
    const OrderLine one = ComposeItemLine("3001", "Esfiha de Carne", 650, 1);
    EXPECT_EQ(one.title, "Esfiha de Carne");
    EXPECT_EQ(one.amountCents, 650);
    EXPECT_TRUE(one.flavours.empty());
    const OrderLine three = ComposeItemLine("3001", "Esfiha de Carne", 650, 3);
    // The quantity appears in the title from two upwards; a single item shows its name alone.
    EXPECT_EQ(three.title, "3 \u00D7 Esfiha de Carne");
    // The unit price is in cents: 3 times 650 is 1950.
    EXPECT_EQ(three.amountCents, 1950);
}

TEST(OrderLine, flavourNamesLoseOnlyTrailingWordsOfTheGroupCaption) {
    // Whole words are compared from the end, so Esfihas in the caption does not match Esfiha. The
    // last remaining word is kept even if the caption has it: Grande stays Grande, and Pizza
    // Grande becomes Pizza and not an empty name. A matching word at the front is left alone.
    const struct {
        const char* name;
        const char* group;
        const char* shown;
    } cases[] = {
        {"Calabresa Grande", "Pizza Grande", "Calabresa"}, {"Calabresa Broto", "Pizza Broto", "Calabresa"},
        {"Esfiha de Carne", "Esfihas", "Esfiha de Carne"}, {"Grande", "Pizza Grande", "Grande"},
        {"Pizza Grande", "Pizza Grande", "Pizza"},         {"Grande Calabresa", "Pizza Grande", "Grande Calabresa"},
        {"Calabresa Grande", "", "Calabresa Grande"},
    };
    for (const auto& c : cases) EXPECT_EQ(FlavourName(c.name, c.group), c.shown) << c.name << " / " << c.group;
}

TEST(OrderLine, apportionedCentsAlwaysAddUpToTheTotal) {
    // Cents left over go to the earlier parts when the weights are equal: 200 in three gives 66
    // each with 2 left, hence 67, 67 and 66. Negative totals mirror the positive ones. When all
    // weights are zero there is no proportion to follow, and the first part takes the whole total.
    const struct {
        std::int64_t total;
        std::vector<double> weights;
        std::vector<std::int64_t> parts;
    } cases[] = {
        {100, {1, 1, 1}, {34, 33, 33}}, {200, {1, 1, 1}, {67, 67, 66}},     {1, {0.5, 0.5}, {1, 0}},
        {500, {0, 0}, {500, 0}},        {-100, {1, 1, 1}, {-34, -33, -33}}, {0, {1, 2}, {0, 0}},
    };
    for (const auto& c : cases) {
        const std::vector<std::int64_t> parts = ApportionCents(c.total, c.weights);
        EXPECT_EQ(parts, c.parts) << c.total;
        // The 64-bit start value sets the type of the sum; a plain 0 would add in int.
        EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), std::int64_t{0}), c.total);
    }
}

// The comparison is exact in case, spaces and length, and every other text tried, the empty one
// included, falls back to the highest-price rule.
TEST(OrderLine, onlyExactlyMSelectsTheShareOnlyRule) {
    EXPECT_EQ(ChargeRuleOf("M"), ChargeRule::ShareOnly);
    for (const char* other : {"", "m", " M", "MM", "X"})
        EXPECT_EQ(ChargeRuleOf(other), ChargeRule::HighestPrice) << other;
}

}  // namespace
