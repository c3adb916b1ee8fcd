// Browsing and removing lines, leaving without a result and confirming, as the operator does it
// and as the caller receives it.

#include "client/Cli_tav52817.h"
#include "host/TBlendedBitBtn.h"
#include "host/TDBSortGrid.h"
#include "tests/support/ScreenFixture.h"

namespace screentest {
namespace {

using Editing = ScreenFixture;

// Reads the dataset's current record, the one the navigation buttons move and Remove deletes, so
// the tests need not look at the grid.
std::string Current(TfrmProdCombinado& screen) { return screen.cdsListaDest.FieldByName("CDPRODUTO").AsString(); }

TEST_F(Editing, navigationMovesTheHighlightAndStopsAtTheEnds) {
    m_parameters.chargeType = "M";
    Start();
    // With three lines the shares are 0.333, 0.333 and 0.334; the first line typed, P1, carries
    // the extra thousandth and is shown last.
    for (const char* code : {"P1", "P2", "P3"}) TypeAndEnter(code);  // shown as P2, P3, P1
    m_screen->sbtPrimeiro->Click();
    EXPECT_EQ(Current(*m_screen), "P2");
    // Already on the first line: a further step up must leave P2 current, neither wrapping round
    // to P1 nor leaving the list without a current line.
    m_screen->sbtRolarCima->Click();
    EXPECT_EQ(Current(*m_screen), "P2");
    m_screen->sbtRolarBaixo->Click();
    EXPECT_EQ(Current(*m_screen), "P3");
    m_screen->sbtUltimo->Click();
    EXPECT_EQ(Current(*m_screen), "P1");
    m_screen->sbtRolarBaixo->Click();
    EXPECT_EQ(Current(*m_screen), "P1");
    // RecNo counts from 1, so 3 is the last of the three lines even after the extra step down.
    EXPECT_EQ(m_screen->cdsListaDest.RecNo(), 3);
    m_screen->sbtRolarCima->Click();
    EXPECT_EQ(Current(*m_screen), "P3");
}

TEST_F(Editing, removalDeletesTheHighlightedLineAndSharesTheRest) {
    m_parameters.chargeType = "M";
    Start();
    for (const char* code : {"P1", "P2", "P3"}) TypeAndEnter(code);
    m_screen->sbtPrimeiro->Click();
    m_screen->sbtRolarBaixo->Click();  // P3
    m_screen->sbtRetorna->Click();
    // Two lines share the whole again, 1 / 2 = 0.500 each, and with equal shares P1 comes first.
    // The price stays empty because charge type "M" only shares quantities.
    EXPECT_EQ(Grid(), (std::vector<Line>{{"P1", "0.500", ""}, {"P2", "0.500", ""}}));
    EXPECT_EQ(inQtdeItens, 2);
}

TEST_F(Editing, removalTakesBackTheCountOnlyForTheLastLineOfAProduct) {
    m_parameters.chargeType = "M";
    Start();  // group 1 has the limit 3
    // Three lines but two products: the second P1 does not raise the counter, which counts
    // distinct products against the group's limit.
    for (const char* code : {"P1", "P1", "P2"}) TypeAndEnter(code);
    EXPECT_EQ(inQtdeItens, 2);
    auto removeLineOf = [&](const std::string& product) {
        // Locate makes the product's line current, and Remove acts on the current line. A failed
        // ASSERT here leaves only the lambda, which must return void for it to compile; the test
        // itself goes on.
        ASSERT_TRUE(m_screen->cdsListaDest.Locate("CDPRODUTO", Variant(product)));
        m_screen->sbtRetorna->Click();
    };
    // One P1 line remains after this removal, so the count stays 2. The next removal takes the
    // last P1 and gives 1, and P2's gives 0.
    removeLineOf("P1");
    EXPECT_EQ(inQtdeItens, 2);
    removeLineOf("P1");
    EXPECT_EQ(inQtdeItens, 1);
    removeLineOf("P2");
    EXPECT_EQ(inQtdeItens, 0);
}

TEST_F(Editing, withoutAGroupLimitTheCounterNeverMoves) {
    m_parameters.chargeType = "M";
    // A limit of 0 means the group has none, and its products are then not counted.
    m_menu[0].limit = 0;
    Start();
    for (const char* code : {"P1", "P2"}) TypeAndEnter(code);
    EXPECT_EQ(inQtdeItens, 0);
    m_screen->sbtRetorna->Click();
    m_screen->sbtRetorna->Click();
    // Removal has to skip the counter just as adding does; otherwise two removals would take it to
    // -2.
    EXPECT_EQ(inQtdeItens, 0);
}

TEST_F(Editing, removingTheOnlyLineRestoresTheStartingButtons) {
    Start();
    TypeAndEnter("P1");
    // The first line ties the list to its group: the other group's button is disabled, while the
    // selected group's stays enabled so that more of its products can be searched.
    EXPECT_FALSE(m_screen->tcb2->Enabled());
    EXPECT_TRUE(m_screen->tcb1->Enabled());
    EXPECT_TRUE(m_screen->sbtRetorna->Enabled());
    EXPECT_TRUE(m_screen->sbtConfirma->Enabled());
    // Drops the price requests made while P1 was added, so that anything recorded afterwards comes
    // from the removal.
    m_requests.clear();
    m_screen->sbtRetorna->Click();
    EXPECT_TRUE(Grid().empty());
    EXPECT_TRUE(m_requests.empty()) << "an empty list is not priced";
    EXPECT_TRUE(m_screen->tcb2->Enabled());
    EXPECT_FALSE(m_screen->sbtRetorna->Enabled());
    EXPECT_FALSE(m_screen->sbtConfirma->Enabled());
    // Now another group can be chosen; its search opens at once.
    m_screen->tcb2->Click();
    EXPECT_EQ(m_screen->currentGroup, "2");
    EXPECT_EQ(m_screen->lblMenu->Caption(), "Bebidas");
    EXPECT_EQ(m_searches, 1);
    EXPECT_TRUE(m_screen->tcb1->Enabled());
}

TEST_F(Editing, disabledGroupButtonsAndKeysDoNothing) {
    Start();
    TypeAndEnter("P1");
    m_screen->tcb2->Click();
    // Click on a disabled button must neither change the group nor open a search, hence the search
    // count of 0 below.
    EXPECT_EQ(m_screen->currentGroup, "1");
    EXPECT_EQ(m_searches, 0);
    m_screen->tcb1->Click();  // the selected group's button searches again
    EXPECT_EQ(m_screen->currentGroup, "1");
    EXPECT_EQ(m_searches, 1);
}

TEST_F(Editing, removalWhoseRecalculationIsRefusedKeepsTheLineDeleted) {
    m_menu[0].limit = 3;
    Start();
    for (const char* code : {"P1", "P2", "P3"}) TypeAndEnter(code);
    // Set only after the three lines are in, so the refusal first strikes the recalculation that
    // the removal starts.
    m_refusals["P1"] = "DTPAR";
    ASSERT_TRUE(m_screen->cdsListaDest.Locate("CDPRODUTO", Variant("P3")));
    m_screen->sbtRetorna->Click();
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"Não há tabela de preço padrão vigente."});
    // P3 is not put back: the two lines left already hold their new halves, and the counter has
    // dropped from 3 to 2 although the pricing was refused. Insertion order keeps the comparison
    // independent of how the grid sorts.
    EXPECT_EQ(LinesInInsertionOrder(), (std::vector<Line>{{"P1", "0.500", "10.00"}, {"P2", "0.500", "10.00"}}));
    EXPECT_EQ(inQtdeItens, 2);
}

TEST_F(Editing, exitEmptiesTheListAndLeavesNoResult) {
    Start();
    for (const char* code : {"P1", "P2", "P3"}) TypeAndEnter(code);
    m_screen->spbSair->Click();
    EXPECT_TRUE(m_screen->cdsListaDest.IsEmpty());
    // A result dataset that was never opened is how leaving without a result shows. The counter is
    // not reset with the list and still reads 3.
    EXPECT_FALSE(m_screen->cdsDestRetorno.Active());
    EXPECT_EQ(inQtdeItens, 3);
}

TEST_F(Editing, confirmBuildsTheResultInTheOrderShown) {
    m_parameters.chargeType = "M";
    // A third product with a known name and its last four fields empty; the name is looked for in
    // the result's middle row below.
    m_candidates.push_back({"1.09", "Atum", "P9", "1", "", "", "", ""});
    Start();
    for (const char* code : {"P1", "P2", "P9"}) TypeAndEnter(code);
    m_screen->sbtConfirma->Click();
    TClientDataSet& result = m_screen->cdsDestRetorno;
    ASSERT_TRUE(result.Active());
    ASSERT_EQ(result.RecordCount(), 3);
    const TDataPacketPtr packet = result.Data();
    std::vector<std::string> fields;
    for (const TPacketField& f : packet->fields) fields.push_back(f.name);
    // Compares the order as well as the names, since the values of a packet row are reached by
    // field position.
    EXPECT_EQ(fields, (std::vector<std::string>{"CDARVPROD", "NMPRODUTO", "VRQUANT", "CDPRODUTO", "CDBARPRODUTO",
                                                "CDPRODINTE", "IDTIPOPROD", "VRCOMISVENDE", "NRSEQPRODCOM",
                                                "IDPESAPROD", "CDFAMILISALD", "SGUNIDADE", "VRPRECO"}));
    const int product = packet->FieldIndex("CDPRODUTO");
    const int quantity = packet->FieldIndex("VRQUANT");
    const int price = packet->FieldIndex("VRPRECO");
    const int commission = packet->FieldIndex("VRCOMISVENDE");
    ASSERT_EQ(packet->rows.size(), 3u);
    // Typed as P1, P2, P9 but returned as shown, with the 0.334 line last.
    const std::vector<std::string> order{"P2", "P9", "P1"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // std::get throws when the variant holds another type, so these lines check each field's
        // type along with its value; a null price or commission would fail, not pass as 0.
        EXPECT_EQ(std::get<std::string>(packet->rows[i][product]), order[i]);
        EXPECT_NEAR(std::get<double>(packet->rows[i][quantity]), i == 2 ? 0.334 : 0.333, 1e-9);
        EXPECT_EQ(std::get<double>(packet->rows[i][price]), 0.0) << "no price under the share-only rule";
        EXPECT_EQ(std::get<double>(packet->rows[i][commission]), 0.0);
        // Absent (null), not empty: what a host finds left out of the row.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(packet->rows[i][packet->FieldIndex("NRSEQPRODCOM")]));
        EXPECT_TRUE(std::holds_alternative<std::monostate>(packet->rows[i][packet->FieldIndex("IDPESAPROD")]));
    }
    EXPECT_EQ(std::get<std::string>(packet->rows[1][packet->FieldIndex("NMPRODUTO")]), "Atum");
    EXPECT_EQ(m_screen->cdsListaDest.RecordCount(), 3) << "confirmation does not empty the list";
}

TEST_F(Editing, hotKeysForRemoveAndConfirmDoNothingOnAnEmptyList) {
    Start();
    // Remove and Confirm are disabled while the list is empty, and their shortcuts must respect
    // that: no result is opened and the counter does not fall below 0.
    PressKey('R', TShiftState::AltOnly());
    PressKey('C', TShiftState::AltOnly());
    EXPECT_FALSE(m_screen->cdsDestRetorno.Active());
    EXPECT_EQ(inQtdeItens, 0);
}

}  // namespace
}  // namespace screentest
