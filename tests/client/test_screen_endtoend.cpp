// One whole call of ProdCombinado on the seeded demo catalogue, with the reference price function
// and the modal run driven by posted actions: three flavours of a large pizza, one refusal on the
// way, confirmed; and a call left with Exit.

#include <QTimer>

#include <deque>
#include <fstream>
#include <functional>
#include <optional>

#include "client/Cli_tav52817.h"
#include "host/PriceFunction.h"
#include "host/ReferenceDatabase.h"
#include "host/TBlendedBitBtn.h"
#include "platform/ado/ADODB.h"
#include "platform/rtl/Conversions.h"
#include "tests/support/ScreenFixture.h"

namespace screentest {
namespace {

class EndToEnd : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        const std::string connection = "Provider=SQLite;Data Source=" + (m_dir / "demo.db").string();
        TADOConnection seed(nullptr);
        seed.SetConnectionString(connection);
        seed.SetCreateDatabaseFile(true);
        seed.SetConnected(true);
        CreateSchema(seed);
        SeedCatalogue(seed);
        LoadCandidates(seed, m_callerCandidates);
        LoadMenu(seed, m_callerMenu);
        seed.SetConnected(false);
        m_connection.emplace(connection);
        m_now = EncodeDate(2024, 6, 1) + EncodeTime(12, 0, 0, 0);
        WriteParameters((m_dir / "PARAMETROSZEL.CDS").string(), m_parameters);  // highest-price rule
    }

    // The operator's actions, run once the screen is shown.
    Variant Run(std::function<void(TfrmProdCombinado&)> actions) {
        QTimer::singleShot(0, [actions] {
            if (frmProdCombinado == nullptr) return;
            actions(*frmProdCombinado);
            if (frmProdCombinado->Showing()) frmProdCombinado->spbSair->Click();  // never left waiting
        });
        return ProdCombinado(false, &m_callerCandidates, &m_callerMenu, "", "");
    }

    static void ClickDigits(TfrmProdCombinado& screen, const std::string& digits) {
        for (char digit : digits) {
            auto* key = dynamic_cast<TBlendedBitBtn*>(screen.FindComponent(std::string("sbt") + digit));
            ASSERT_NE(key, nullptr) << digit;
            key->Click();
        }
    }

    std::deque<std::string> m_choices;

private:
    // Over the fixture's own: the demo database, the reference price function, and a search that
    // chooses the products of m_choices one after the other.
    std::optional<testsupport::ScopedConnectionString> m_connection;
    testsupport::ScopedPriceFunction m_referencePrice{referenceRetornaPreco};
    testsupport::ScopedSearch m_search{
        [this](TClientDataSet* list, const std::string&, const std::string&, int, int, int, int, int) {
            if (m_choices.empty()) return false;
            const std::string product = m_choices.front();
            m_choices.pop_front();
            return list->Locate("CDPRODUTO", Variant(product));
        }};
};

TEST_F(EndToEnd, confirmedCombinationOfThreeFlavours) {
    m_choices = {"1001", "1005", "1003"};
    int linesSeen = 0;
    const Variant result = Run([&](TfrmProdCombinado& screen) {
        screen.tcb1->Click();                  // Pizza Grande; the search opens: Calabresa
        ClickDigits(screen, "7891000100102");  // Quatro Queijos by its bar code
        screen.sbtEnter->Click();
        screen.tcbPesquisar->Click();  // Atum is blocked
        screen.tcbPesquisar->Click();  // Portuguesa
        linesSeen = screen.cdsListaDest.RecordCount();
        screen.sbtConfirma->Click();
    });

    EXPECT_EQ(linesSeen, 3);
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"Operação bloqueada. Produto indisponivel no momento."});
    ASSERT_TRUE(result.IsPacket());
    TClientDataSet packet;
    packet.SetData(result);
    std::vector<Line> lines;
    for (packet.First(); !packet.Eof(); packet.Next()) {
        lines.push_back({packet.FieldByName("CDPRODUTO").AsString(),
                         FormatFloat("0.000", packet.FieldByName("VRQUANT").AsFloat()),
                         FormatFloat("0.00", packet.FieldByName("VRPRECO").AsFloat())});
        EXPECT_EQ(packet.FieldByName("VRCOMISVENDE").AsFloat(), 0);
        EXPECT_EQ(packet.FieldByName("IDTIPOPROD").AsString(), "1");
    }
    // Line values 30.00 × 0.334 = 10.02, 45.50 × 0.333 = 15.15, 40.00 × 0.333 = 13.32.
    EXPECT_EQ(lines,
              (std::vector<Line>{{"1002", "0.333", "45.50"}, {"1003", "0.333", "45.50"}, {"1001", "0.334", "45.50"}}));
    EXPECT_EQ(frmProdCombinado, nullptr);
    EXPECT_EQ(rdmProdCombinado, nullptr);
    EXPECT_EQ(inQtdeItens, 3);
}

TEST_F(EndToEnd, binaryParametersFileWithTheShareOnlyRuleConfirmsWithoutPrices) {
    // The host's file in the binary form, switched to the share-only rule.
    m_parameters.chargeType = "M";
    WriteParameters((m_dir / "PARAMETROSZEL.CDS").string(), m_parameters);
    std::ifstream file((m_dir / "PARAMETROSZEL.CDS").string(), std::ios::binary);
    std::string magic(4, '\0');
    file.read(magic.data(), 4);
    ASSERT_EQ(magic, "\x96\x19\xE0\xBD");

    m_choices = {"1001", "1003"};
    const Variant result = Run([&](TfrmProdCombinado& screen) {
        screen.tcb1->Click();
        screen.tcbPesquisar->Click();
        screen.sbtConfirma->Click();
    });
    ASSERT_TRUE(result.IsPacket());
    TClientDataSet packet;
    packet.SetData(result);
    std::vector<Line> lines;
    for (packet.First(); !packet.Eof(); packet.Next())
        lines.push_back({packet.FieldByName("CDPRODUTO").AsString(),
                         FormatFloat("0.000", packet.FieldByName("VRQUANT").AsFloat()),
                         packet.FieldByName("VRPRECO").AsString()});
    // Shares only, no price (the highest-price rule gives these lines 45.50).
    EXPECT_EQ(lines, (std::vector<Line>{{"1001", "0.500", "0"}, {"1003", "0.500", "0"}}));
}

TEST_F(EndToEnd, exitReturnsNullEvenWithLinesInTheList) {
    m_choices = {"3001", "3002"};
    const Variant result = Run([](TfrmProdCombinado& screen) {
        screen.tcb3->Click();
        screen.tcb3->Click();
        screen.spbSair->Click();
    });
    EXPECT_TRUE(result.IsNull());
    EXPECT_EQ(frmProdCombinado, nullptr);
    EXPECT_EQ(rdmProdCombinado, nullptr);
}

}  // namespace
}  // namespace screentest
