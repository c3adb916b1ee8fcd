// Trunc2 and CheckResultServ: the money and result rules of the price requests.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/CheckResultServ.h"
#include "host/Trunc2.h"
#include "platform/rtl/Exception.h"

namespace {

struct Trunc2Case {
    double value;
    double expected;
};

class Trunc2Table : public testing::TestWithParam<Trunc2Case> {};

// Exact comparison: the result must be the double nearest to the two-decimal value.
TEST_P(Trunc2Table, cutsToCentsTowardsZero) {
    // No tolerance is allowed: 0.1 + 0.2 is slightly more than 0.3 as a double and must come back
    // as exactly 0.3.
    EXPECT_EQ(Trunc2(GetParam().value), GetParam().expected) << "for " << GetParam().value;
}

// Values such as 1.15, 4.35 and 0.29 fall just below a whole cent when multiplied by 100, so a
// bare cut would lose a cent and give 1.14 for 1.15. Against that, 3.999 must stay 3.99, not round
// up to 4.00, and -3.339 must give -3.33 where rounding down would give -3.34.
INSTANTIATE_TEST_SUITE_P(Cases, Trunc2Table,
                         testing::Values(Trunc2Case{10.02, 10.02},  // 10.02 * 100 is 1001.9999999999999
                                         Trunc2Case{1.15, 1.15}, Trunc2Case{4.35, 4.35}, Trunc2Case{0.29, 0.29},
                                         Trunc2Case{3.339, 3.33}, Trunc2Case{3.999, 3.99},
                                         Trunc2Case{45.5 / 3.0, 15.16}, Trunc2Case{30.0 / 3.0, 10.0},
                                         Trunc2Case{0.0, 0.0}, Trunc2Case{0.009, 0.0}, Trunc2Case{-3.339, -3.33},
                                         Trunc2Case{-10.02, -10.02}, Trunc2Case{1234567.891, 1234567.89},
                                         Trunc2Case{1000000.07, 1000000.07}, Trunc2Case{0.1 + 0.2, 0.3}));

TEST(Trunc2, leavesNonFiniteValuesAndGivesNoNegativeZero) {
    // NaN is not equal even to itself, so it cannot be checked with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Trunc2(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(Trunc2(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    // Negative zero compares equal to 0.0, so only the sign bit can tell them apart.
    EXPECT_FALSE(std::signbit(Trunc2(-0.004)));
}

// Turns both outcomes into text so that one comparison covers them. The marker "(returned)" keeps
// a normal return apart from an exception with an empty message.
std::string raisedMessage(const Variant& result) {
    try {
        CheckResultServ(result, true, 0);
    } catch (const Exception& error) {
        return error.Message();
    }
    return "(returned)";
}

TEST(CheckResultServ, returnsOnTrueAndRaisesTheCodeOfATextResult) {
    EXPECT_EQ(raisedMessage(Variant(true)), "(returned)");
    EXPECT_EQ(raisedMessage(Variant("BLOQUEADO")), "BLOQUEADO");
    EXPECT_EQ(raisedMessage(Variant("bloqueado")), "bloqueado") << "the code passes unchanged";
    EXPECT_EQ(raisedMessage(Variant("PRECNCAD ")), "PRECNCAD ");
}

TEST(CheckResultServ, raisesSayingThereWasNoResultForAnythingElse) {
    // Only a Boolean true counts as success: false, the number 1.0 and an empty text all raise the
    // general message, as do the empty and null values.
    for (const Variant& result : {Variant(), Variant::Null(), Variant(false), Variant(""), Variant(1.0)}) {
        EXPECT_EQ(raisedMessage(result), "The price function gave no result");
    }
}

TEST(CheckResultServ, raisesNothingWhenAskedNotTo) { EXPECT_NO_THROW(CheckResultServ(Variant("BLOQUEADO"), false, 0)); }

}  // namespace
