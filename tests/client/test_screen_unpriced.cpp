// A combination whose last recalculation failed is never handed back with the prices of an
// earlier list: Confirm recalculates it first and confirms only when that succeeds.

#include "client/Cli_tav52817.h"
#include "host/TBlendedBitBtn.h"
#include "host/Trunc2.h"
#include "tests/support/ScreenFixture.h"

namespace screentest {
namespace {

class Unpriced : public ScreenFixture {
protected:
    // Two flavours at 42.00 and Marguerita (P4), whose price the host refuses, added by Enter.
    void StartWithARefusedFlavour() {
        m_prices = {{"P1", "42"}, {"P2", "42"}};
        m_refusals["P4"] = "PRECNCAD";
        Start();
        m_screen->SetVisible(true);
        for (const char* code : {"P1", "P2", "P4"}) TypeAndEnter(code);
        ASSERT_EQ(NoticeTexts(), std::vector<std::string>{"Preço do produto deve ser cadastrado."});
        ASSERT_EQ(m_screen->cdsListaDest.RecordCount(), 3) << "the refused line stays in the list";
        m_notices.clear();
    }
    // What the host bills for the result: each row's share of its unit price.
    double BilledAmount() {
        TClientDataSet& result = m_screen->cdsDestRetorno;
        double amount = 0;
        for (result.First(); !result.Eof(); result.Next()) {
            amount += Trunc2(result.FieldByName("VRQUANT").AsFloat() * result.FieldByName("VRPRECO").AsFloat());
        }
        return amount;
    }
};

TEST_F(Unpriced, confirmOfARefusedFlavourShowsTheRefusalAgainAndKeepsTheScreenOpen) {
    StartWithARefusedFlavour();
    m_screen->sbtConfirma->Click();
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"Preço do produto deve ser cadastrado."});
    EXPECT_FALSE(m_screen->cdsDestRetorno.Active()) << "a combination priced for other lines was handed back";
    EXPECT_TRUE(m_screen->Showing());

    PressKey('C', TShiftState::AltOnly());
    EXPECT_EQ(m_notices.size(), 2u);
    EXPECT_FALSE(m_screen->cdsDestRetorno.Active());
    EXPECT_TRUE(m_screen->Showing());
    EXPECT_EQ(m_screen->cdsListaDest.RecordCount(), 3);
}

TEST_F(Unpriced, removingTheRefusedFlavourThenConfirmingGivesTheRightPrices) {
    StartWithARefusedFlavour();
    m_screen->sbtConfirma->Click();
    ASSERT_TRUE(m_screen->cdsListaDest.Locate("CDPRODUTO", Variant("P4")));
    m_screen->sbtRetorna->Click();
    m_screen->sbtConfirma->Click();
    ASSERT_TRUE(m_screen->cdsDestRetorno.Active());
    EXPECT_FALSE(m_screen->Showing());
    EXPECT_EQ(Grid(), (std::vector<Line>{{"P1", "0.500", "42.00"}, {"P2", "0.500", "42.00"}}));
    EXPECT_EQ(m_screen->cdsDestRetorno.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(BilledAmount(), 42.0);
}

TEST_F(Unpriced, confirmGoesOnWhenTheRecalculationNowSucceeds) {
    StartWithARefusedFlavour();
    m_refusals.clear();  // the host prices Marguerita now (10.00)
    const std::size_t requestsBefore = m_requests.size();
    m_screen->sbtConfirma->Click();
    EXPECT_EQ(m_requests.size(), requestsBefore + 3) << "one request per line";
    ASSERT_TRUE(m_screen->cdsDestRetorno.Active());
    EXPECT_EQ(m_screen->cdsDestRetorno.RecordCount(), 3);
    EXPECT_EQ(LinesInInsertionOrder(),
              (std::vector<Line>{{"P1", "0.334", "42.00"}, {"P2", "0.333", "42.00"}, {"P4", "0.333", "42.00"}}));
    EXPECT_NEAR(BilledAmount(), 14.02 + 13.98 + 13.98, 1e-9);
    EXPECT_TRUE(m_notices.empty());
}

TEST_F(Unpriced, confirmAfterASuccessfulRecalculationAsksNoPrice) {
    m_prices = {{"P1", "42"}, {"P2", "42"}};
    Start();
    for (const char* code : {"P1", "P2"}) TypeAndEnter(code);
    const std::size_t requestsBefore = m_requests.size();
    m_screen->sbtConfirma->Click();
    EXPECT_EQ(m_requests.size(), requestsBefore);
    EXPECT_EQ(m_screen->cdsDestRetorno.RecordCount(), 2);
}

// A refused flavour stays in the list, and so locks the other groups as any line does: no
// product of another group can join the combination while it is there, nor after it is removed.
TEST_F(Unpriced, aRefusedFlavourLocksTheOtherGroupsSoNoOtherGroupJoinsTheBill) {
    m_refusals["P4"] = "BLOQUEADO";
    Start();
    m_screen->SetVisible(true);
    TypeAndEnter("P4");
    EXPECT_FALSE(m_screen->tcb2->Enabled());
    TypeAndEnter("P1");
    m_searchChoice = "D1";
    m_screen->tcb2->Click();
    EXPECT_EQ(m_searches, 0) << "the other group's search opened";
    SearchAndChoose("D1");  // the current group's search does not offer it either
    EXPECT_EQ(m_screen->cdsItens.Locate("CDPRODUTO", Variant("D1")), false);

    ASSERT_TRUE(m_screen->cdsListaDest.Locate("CDPRODUTO", Variant("P4")));
    m_screen->sbtRetorna->Click();
    m_screen->sbtConfirma->Click();
    TClientDataSet& result = m_screen->cdsDestRetorno;
    ASSERT_TRUE(result.Active());
    ASSERT_EQ(result.RecordCount(), 1);
    EXPECT_EQ(result.FieldByName("CDPRODUTO").AsString(), "P1");
    EXPECT_EQ(result.FieldByName("IDTIPOPROD").AsString(), "1");
    EXPECT_DOUBLE_EQ(result.FieldByName("VRQUANT").AsFloat(), 1.0);
}

TEST_F(Unpriced, shareOnlyRuleConfirmsAsBefore) {
    m_parameters.chargeType = "M";
    m_refusals["P4"] = "PRECNCAD";
    Start();
    for (const char* code : {"P1", "P4"}) TypeAndEnter(code);
    m_screen->sbtConfirma->Click();
    EXPECT_TRUE(m_requests.empty()) << "the share-only rule asks for no price";
    EXPECT_TRUE(m_notices.empty());
    ASSERT_TRUE(m_screen->cdsDestRetorno.Active());
    EXPECT_EQ(m_screen->cdsDestRetorno.RecordCount(), 2);
}

}  // namespace
}  // namespace screentest
