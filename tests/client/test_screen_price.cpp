// The price request as the host receives it, the time text, and the refusals as the operator
// reads them.

#include "client/Cli_tav52817.h"
#include "tests/support/ScreenFixture.h"

namespace screentest {
namespace {

using Price = ScreenFixture;

// The seven expected values all differ, so two swapped arguments of the same type would make the
// test fail.
TEST_F(Price, searchAsksTheHostWithTheSevenValues) {
    m_parameters.branch = "0042";
    m_parameters.store = "07";
    // The clock stands at 14:05:09, and the request must carry "1405": the seconds are cut off and
    // leave no trace.
    m_now = EncodeTime(14, 5, 9, 0);
    Start();
    SearchAndChoose("P3");
    // Stops the test here when no request was recorded, because front() on an empty vector is
    // undefined behaviour.
    ASSERT_FALSE(m_requests.empty());
    const PriceRequest& r = m_requests.front();
    EXPECT_EQ(r.branch, "0042");
    EXPECT_EQ(r.text1, "T1");
    EXPECT_EQ(r.product, "P3");
    EXPECT_EQ(r.store, "07");
    EXPECT_EQ(r.text2, "T2");
    EXPECT_EQ(r.time, "1405");
    EXPECT_EQ(r.flag, "S");
}

struct TimeCase {
    int hour, minute, second;
    const char* text;
};

class TimeText : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeText, hoursAndMinutesWithoutSeparator) {
    const TimeCase& c = GetParam();
    // The clock returns a whole date with the time added to it, so the case also proves that the
    // date part does not reach the text.
    testsupport::ScopedClock clock([&] { return EncodeDate(2024, 3, 1) + EncodeTime(c.hour, c.minute, c.second, 0); });
    EXPECT_EQ(TfrmProdCombinado::HoraPreco(), c.text);
}

// 9:05:30 needs a leading zero, and 0:07:59 must stay "0007", which shows that 59 seconds do not
// round the minute up to 08.
INSTANTIATE_TEST_SUITE_P(Times, TimeText,
                         ::testing::Values(TimeCase{9, 5, 30, "0905"}, TimeCase{14, 5, 9, "1405"},
                                           TimeCase{0, 7, 59, "0007"}, TimeCase{23, 59, 59, "2359"},
                                           TimeCase{0, 0, 0, "0000"}));

struct RefusalCase {
    const char* code;
    const char* shown;
};

class Refusal : public ScreenFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, hostErrorCodeShowsItsMessageAnythingElseItsOwnText) {
    m_parameters.schema = "009";
    // Refusals are keyed by product code, so the host answers only the request for P1 with this
    // error text.
    m_refusals["P1"] = GetParam().code;
    Start();
    SearchAndChoose("P1");
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0].text, GetParam().shown);
    EXPECT_EQ(m_notices[0].scheme, "009");
    // A product refused while it is being chosen through the search adds no line. This differs
    // from a refusal during a recalculation, which keeps the lines already there.
    EXPECT_TRUE(Grid().empty());
}

// The mapping compares the whole code exactly: "bloqueado" in lower case and "BLOQUEADO " with a
// trailing space find no message and are shown as they came.
INSTANTIATE_TEST_SUITE_P(
    Codes, Refusal,
    ::testing::Values(RefusalCase{"PRECNCAD", "Preço do produto deve ser cadastrado."},
                      RefusalCase{"TABENCAD", "Tabela de preço deve ser parametrizada."},
                      RefusalCase{"DTCLI", "Não há tabela de preço do cliente vigente."},
                      RefusalCase{"DTPAR", "Não há tabela de preço padrão vigente."},
                      RefusalCase{"DTLOJ", "Não há tabela de preço da loja vigente."},
                      RefusalCase{"PRECZERO", "Preço do produto deve ser maior que zero."},
                      RefusalCase{"BLOQUEADO", "Operação bloqueada. Produto indisponivel no momento."},
                      RefusalCase{"bloqueado", "bloqueado"}, RefusalCase{"BLOQUEADO ", "BLOQUEADO "},
                      RefusalCase{"Connection lost", "Connection lost"}));

TEST_F(Price, errorRaisedByThePriceFunctionItselfIsMappedAlike) {
    Start();
    // The replacement throws in place of a host reply, so the code arrives as an exception of the
    // price function and must still go through the same mapping.
    testsupport::ScopedPriceFunction raising{
        [](const TPriceRequestValues&, TClientDataSet&, Variant&, Variant&) { throw Exception("PRECZERO"); }};
    SearchAndChoose("P1");
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"Preço do produto deve ser maior que zero."});
}

TEST_F(Price, noticesCarryTheFixedArguments) {
    std::vector<TMensagemCall> calls;
    Start();
    // Declared after the vector it fills, so it is destroyed first and its captured reference
    // stays valid. Installing it after Start keeps notices of the start out of the count.
    testsupport::ScopedMensagem recording{[&](const TMensagemCall& call) { calls.push_back(call); }};
    TypeAndEnter("NOPE");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Produto não encontrado.");
    EXPECT_EQ(calls[0].title, "");
    EXPECT_EQ(calls[0].question, "N");
    EXPECT_EQ(calls[0].beep, "N");
    EXPECT_EQ(calls[0].messageType, 3);
    EXPECT_EQ(calls[0].defaultAnswer, "");
    // The scheme follows the parameters, unlike the constants around it: with schema "009" the
    // refusal notices carry "009".
    EXPECT_EQ(calls[0].scheme, "005");
    EXPECT_EQ(calls[0].timeoutSeconds, 0);
    EXPECT_EQ(calls[0].list, nullptr);
}

}  // namespace
}  // namespace screentest
