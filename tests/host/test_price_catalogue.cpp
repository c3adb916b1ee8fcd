// The demo catalogue on each database: seeding is idempotent and keeps what the store changed,
// the lists ProdCombinado takes come out of it, and its products meet the price rules.
#include "host/ReferenceDatabase.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/PriceFunction.h"
#include "host/Session.h"
#include "platform/data/TClientDataSet.h"
#include "platform/rtl/DateTime.h"
#include "tests/support/ReferenceDatabaseTest.h"
#include "tests/support/RtlSeams.h"

namespace {

// Runs each test against every database named at the end. Tests find the schema and the demo rows
// already in place on the connection the base class provides.
class Catalogue : public ReferenceDatabaseTest {
protected:
    // Gives -1 when no row can be read, which matches no expected count. The table name is put
    // into the SQL text because a name cannot be bound as a parameter; the callers pass literals.
    int count(const char* table) {
        QSqlQuery query(m_connection->database());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))));
        return query.next() ? query.value(0).toInt() : -1;
    }
};

TEST_P(Catalogue, seedingAgainChangesNothingAndKeepsTheStoresEdits) {
    const char* const tables[] = {"PRODUTO", "PRODCOMBINADO", "MENUCOMBINADO", "TABELAPRECO",
                                  "FILIAL",  "LOJA",          "CLIENTE",       "ITEMTABELAPRECO"};
    // In the order of the table names above. The 19 products are the 15 that can be combined and
    // the 4 sold alone that the tests below list.
    const std::vector<int> expected = {19, 15, 3, 1, 1, 1, 0, 18};
    std::vector<int> counts;
    for (const char* table : tables) counts.push_back(count(table));
    EXPECT_EQ(counts, expected);

    // Stands for a store's own change: the seeded price of 1001 is 30.00, so a second seeding that
    // rewrote its rows would bring that value back.
    exec(*m_connection, "UPDATE ITEMTABELAPRECO SET VRPRECO = 31.00 WHERE CDPRODUTO = '1001'");
    CreateSchema(*m_connection);
    SeedCatalogue(*m_connection);
    counts.clear();
    for (const char* table : tables) counts.push_back(count(table));
    EXPECT_EQ(counts, expected);
    QSqlQuery price(m_connection->database());
    ASSERT_TRUE(price.exec(QStringLiteral("SELECT VRPRECO FROM ITEMTABELAPRECO WHERE CDPRODUTO = '1001'")));
    ASSERT_TRUE(price.next());
    EXPECT_DOUBLE_EQ(price.value(0).toDouble(), 31.0);
}

TEST_P(Catalogue, candidatesComeInTreeCodeOrderWithTheirProductFields) {
    TClientDataSet list;
    LoadCandidates(*m_connection, list);
    // Stops the test here on a wrong count, since the checks that follow read particular records.
    ASSERT_EQ(list.RecordCount(), 15);
    list.First();
    EXPECT_EQ(list.FieldByName("CDARVPROD").AsString(), "101");
    // The names are not in alphabetical order; the order being checked is that of CDARVPROD.
    EXPECT_EQ(list.FieldByName("NMPRODUTO").AsString(), "Calabresa Grande");
    EXPECT_EQ(list.FieldByName("CDPRODUTO").AsString(), "1001");
    EXPECT_EQ(list.FieldByName("CDBARPRODUTO").AsString(), "7891000100101");
    EXPECT_EQ(list.FieldByName("CDPRODINTE").AsString(), "CALG");
    EXPECT_EQ(list.FieldByName("IDTIPOPROD").AsString(), "1");
    EXPECT_EQ(list.FieldByName("CDFAMILISALD").AsString(), "PIZ");
    EXPECT_EQ(list.FieldByName("SGUNIDADE").AsString(), "UN");
    // Napolitana's further code is another product's code: the screen must tell them apart.
    ASSERT_TRUE(list.Locate("CDARVPROD", Variant("108")));
    EXPECT_EQ(list.FieldByName("CDPRODINTE").AsString(), "1001");
    list.Last();
    EXPECT_EQ(list.FieldByName("NMPRODUTO").AsString(), "Chocolate com Morango");
    EXPECT_EQ(list.FieldByName("IDTIPOPROD").AsString(), "3");
    EXPECT_FALSE(list.Locate("CDPRODUTO", Variant("3001"))) << "esfihas are sold alone, not combined";

    LoadCandidates(*m_connection, list);  // an active list is emptied first
    EXPECT_EQ(list.RecordCount(), 15);
}

TEST_P(Catalogue, itemsSoldAloneAreTheProductsOfNoGroup) {
    TClientDataSet list;
    LoadSingleItems(*m_connection, list);
    std::vector<std::string> items;
    // Each record becomes one string, so that a single comparison checks the values, their order
    // and that no further item is present.
    for (list.First(); !list.Eof(); list.Next())
        items.push_back(list.FieldByName("CDPRODUTO").AsString() + " " + list.FieldByName("NMPRODUTO").AsString() +
                        " " + list.FieldByName("CDFAMILISALD").AsString());
    EXPECT_EQ(items, (std::vector<std::string>{"3001 Esfiha de Carne ESF", "3002 Esfiha de Queijo ESF",
                                               "5001 Refrigerante 2 L BEB", "5002 Suco de Laranja BEB"}));
}

TEST_P(Catalogue, menuRowsAreTheThreeGroupButtons) {
    TClientDataSet list;
    LoadMenu(*m_connection, list);
    // The loop below steps through the list once for each expected row, so the count must be right
    // before it starts.
    ASSERT_EQ(list.RecordCount(), 3);
    struct Row {
        std::string number, caption;
        double background, limit;
    };
    const Row expected[] = {
        {"01", "Pizza Grande", 2907084, 3}, {"02", "Pizza Broto", 11693855, 2}, {"03", "Pizza Doce", 11355278, 2}};
    list.First();
    // Rows are compared by position, which makes the order of the buttons part of the check.
    for (const Row& row : expected) {
        EXPECT_EQ(list.FieldByName("CDFILIAL").AsString(), "0001");
        EXPECT_EQ(list.FieldByName("NRCONFTELA").AsString(), "00001");
        EXPECT_EQ(list.FieldByName("IDTPBUTTON").AsString(), "C");
        EXPECT_EQ(list.FieldByName("NRBUTTON").AsString(), row.number);
        EXPECT_EQ(list.FieldByName("DSBUTTON").AsString(), row.caption);
        // 16777215 is 0xFFFFFF, white text on every button.
        EXPECT_DOUBLE_EQ(list.FieldByName("NRCOLORTEXT").AsFloat(), 16777215);
        EXPECT_DOUBLE_EQ(list.FieldByName("NRCOLORBACK").AsFloat(), row.background);
        EXPECT_DOUBLE_EQ(list.FieldByName("NRLIMPRODCOM").AsFloat(), row.limit);
        list.Next();
    }
}

// While a combination is built, its group's button keeps its colour and the others turn the
// disabled #CCCCCC: a grey group (#808080) would look disabled too. Each seeded colour is a
// colour, not a grey, and far from the others.
TEST_P(Catalogue, eachGroupHasAColourOfItsOwnThatNoGreyResembles) {
    TClientDataSet list;
    LoadMenu(*m_connection, list);
    struct Rgb {
        int red, green, blue;
    };
    std::vector<Rgb> colours;
    for (list.First(); !list.Eof(); list.Next()) {
        // Red is in the low byte and blue in the third. For 2907084, which is 0x2C5BCC, the shifts
        // give red 204, green 91 and blue 44.
        const auto windows = static_cast<unsigned>(list.FieldByName("NRCOLORBACK").AsFloat());
        colours.push_back({static_cast<int>(windows & 0xFF), static_cast<int>((windows >> 8) & 0xFF),
                           static_cast<int>((windows >> 16) & 0xFF)});
    }
    ASSERT_EQ(colours.size(), 3u);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Rgb& c = colours[i];
        // The spread between the strongest and weakest channel, which is 0 for a pure grey. The
        // first group has 204 - 44 = 160 and the third, with 142, 68 and 173, has 173 - 68 = 105.
        const int chroma = std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue});
        EXPECT_GE(chroma, 80) << "group " << i + 1 << " is nearly a grey";
        // Starting after i compares each pair once and never a colour with itself.
        for (std::size_t j = i + 1; j < colours.size(); ++j) {
            const Rgb& d = colours[j];
            // Two nested hypot calls give the straight-line distance in three dimensions. Groups 2
            // and 3, (31, 111, 178) and (142, 68, 173), differ by 111, 43 and 5, a distance of
            // about 119.
            const double distance = std::hypot(c.red - d.red, std::hypot(c.green - d.green, c.blue - d.blue));
            EXPECT_GE(distance, 100) << "groups " << i + 1 << " and " << j + 1;
        }
    }
}

TEST_P(Catalogue, itsProductsMeetThePriceRules) {
    // The price function takes no connection as an argument, so the session must be set before the
    // first request. The fixture keeps ownership of the connection.
    SetADODBSession(m_connection.get());
    const TDateTime day = EncodeDate(2025, 3, 1) + EncodeTime(19, 30, 0, 0);
    // Holds the clock at 19:30 on a fixed day, matching the "1930" in each request, so that the
    // result does not depend on when the test runs.
    testsupport::ScopedClock clock([day] { return day; });
    struct Case {
        const char* product;
        const char* code;  // "" accepted
        double price;
    };
    const Case cases[] = {{"1001", "", 30.0},      {"1002", "", 45.5},      {"1005", "BLOQUEADO", 0},
                          {"1006", "PRECNCAD", 0}, {"1007", "PRECZERO", 0}, {"1008", "", 38.0},
                          {"2003", "", 25.0},      {"3001", "", 6.5},       {"3002", "", 6.0},
                          {"4001", "", 39.0},      {"4004", "", 42.0},      {"5001", "", 12.0}};
    TClientDataSet reply;
    for (const Case& c : cases) {
        // New for every product, so that no answer is carried over from the one before; the reply
        // list is reused.
        Variant extra, result;
        ChamaFuncaoGetRetornaPreco({"0001", "", c.product, "01", "", "1930", "S"}, reply, extra, result);
        // A refusal puts its code in the result as text, and there is no price to check after it.
        if (*c.code != '\0') {
            EXPECT_EQ(result.AsString(), c.code) << c.product;
            continue;
        }
        // An accepted request answers with a Boolean true. The kind is tested first, so AsBoolean
        // is called only on a Boolean and a refusal code fails the check by its kind.
        ASSERT_TRUE(result.kind() == Variant::Kind::Boolean && result.AsBoolean()) << c.product;
        EXPECT_DOUBLE_EQ(reply.FieldByName("VRPRECO").AsFloat(), c.price) << c.product;
    }
}

// Each test above runs once on SQLite and once on PostgreSQL, so the seeding and the queries must
// give the same results on both.
INSTANTIATE_TEST_SUITE_P(Databases, Catalogue, testing::Values(TestBackend::SQLite, TestBackend::PostgreSQL),
                         testBackendName);

}  // namespace
