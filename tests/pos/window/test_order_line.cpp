// A confirmed combination composed as one order line: the title, the shares as the fractions
// they stand for, the line's price by each charge rule and the flavours' parts that add up to it.

#include <gtest/gtest.h>

#include <numeric>

#include "platform/rtl/FormatSettings.h"
#include "pos/OrderLine.h"

namespace {

std::int64_t SumOfParts(const OrderLine& line) {
    std::int64_t sum = 0;
    for (const OrderFlavour& flavour : line.flavours) sum += flavour.partCents;
    return sum;
}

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
    EXPECT_EQ(Parts(line), c.partCents);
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

TEST(OrderLine, titleNamesTheGroupAndCountsTheFlavours) {
    EXPECT_EQ(
        ComposeOrderLine("Pizza Grande", {{"A", 0.334, 1}, {"B", 0.333, 1}, {"C", 0.333, 1}}, ChargeRule::HighestPrice)
            .title,
        "Pizza Grande \u2014 3 sabores");
    EXPECT_EQ(ComposeOrderLine("Esfihas", {{"A", 1, 1}}, ChargeRule::HighestPrice).title, "Esfihas \u2014 1 sabor");
}

TEST(OrderLine, flavoursReadAsTheirShareAndNameWithoutTheGroupsSize) {
    const OrderLine line = ComposeOrderLine(
        "Pizza Grande",
        {{"Calabresa Grande", 0.334, 45.5}, {"Quatro Queijos Grande", 0.333, 45.5}, {"Portuguesa Grande", 0.333, 45.5}},
        ChargeRule::HighestPrice);
    EXPECT_EQ(Texts(line), (std::vector<std::string>{"1/3 Calabresa", "1/3 Quatro Queijos", "1/3 Portuguesa"}));
}

TEST(OrderLine, sharesOfTheEqualSplitReadAsFractionsOthersAsDecimals) {
    FormatSettings().DecimalSeparator = '.';
    const struct {
        double share;
        const char* text;
    } cases[] = {
        {0.5, "1/2"},   {0.334, "1/3"}, {0.333, "1/3"},   {0.25, "1/4"},    {0.2, "1/5"},     {0.165, "1/6"},
        {0.167, "1/6"}, {0.142, "1/7"}, {0.143, "1/7"},   {0.125, "1/8"},   {0.112, "1/9"},   {0.111, "1/9"},
        {1.0, "1.000"}, {0.4, "0.400"}, {0.087, "0.087"}, {0.083, "0.083"}, {0.335, "0.335"}, {0.166, "0.166"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShareText(c.share), c.text) << c.share;
}

TEST(OrderLine, flavourNamesLoseOnlyTrailingWordsOfTheGroupCaption) {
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
        EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), std::int64_t{0}), c.total);
    }
}

TEST(OrderLine, onlyExactlyMSelectsTheShareOnlyRule) {
    EXPECT_EQ(ChargeRuleOf("M"), ChargeRule::ShareOnly);
    for (const char* other : {"", "m", " M", "MM", "X"})
        EXPECT_EQ(ChargeRuleOf(other), ChargeRule::HighestPrice) << other;
}

}  // namespace
