// The reference price function on each database: every rule and host error code, in their order,
// the time windows, the validity days, the reply record, and values that only ever bind.
#include "host/PriceFunction.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <memory>
#include <string>
#include <variant>

#include "host/CheckResultServ.h"
#include "host/ReferenceDatabase.h"
#include "host/Session.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "tests/support/ReferenceDatabaseTest.h"
#include "tests/support/RtlSeams.h"

namespace {

// The tables every case below reads. Today is 2024-06-15 unless a test moves the clock.
const char* const priceData[] = {
    "INSERT INTO TABELAPRECO VALUES ('STD', 'standard', '2020-01-01', '2099-12-31')",
    "INSERT INTO TABELAPRECO VALUES ('OLD', 'expired standard', '2000-01-01', '2010-12-31')",
    "INSERT INTO TABELAPRECO VALUES ('LOJ', 'store', '2024-01-01', '2024-12-31')",
    "INSERT INTO TABELAPRECO VALUES ('LOJOLD', 'expired store', '2023-01-01', '2023-12-31')",
    "INSERT INTO TABELAPRECO VALUES ('CLI', 'customer', '2024-06-15', '2024-06-15')",
    "INSERT INTO TABELAPRECO VALUES ('CLINEW', 'future customer', '2024-07-01', '2024-12-31')",
    "INSERT INTO FILIAL VALUES ('0001', 'with a standard table', 'STD')",
    "INSERT INTO FILIAL VALUES ('0002', 'with an expired standard table', 'OLD')",
    "INSERT INTO FILIAL VALUES ('0003', 'without a standard table', NULL)",
    "INSERT INTO LOJA VALUES ('0001', '01', 'no own table', NULL)",
    "INSERT INTO LOJA VALUES ('0001', '02', 'own table', 'LOJ')",
    "INSERT INTO LOJA VALUES ('0001', '03', 'expired own table', 'LOJOLD')",
    "INSERT INTO LOJA VALUES ('0002', '03', 'expired own table', 'LOJOLD')",
    "INSERT INTO LOJA VALUES ('0003', '01', 'no table at all', NULL)",
    "INSERT INTO CLIENTE VALUES ('C1', 'own table', 'CLI')",
    "INSERT INTO CLIENTE VALUES ('C2', 'table not yet valid', 'CLINEW')",
    "INSERT INTO CLIENTE VALUES ('C3', 'no own table', NULL)",
    "INSERT INTO PRODUTO VALUES ('P1', 'priced', NULL, NULL, NULL, 'UN', 'N')",
    "INSERT INTO PRODUTO VALUES ('P2', 'blocked', NULL, NULL, NULL, 'UN', 'S')",
    "INSERT INTO PRODUTO VALUES ('P3', 'no price', NULL, NULL, NULL, 'UN', 'N')",
    "INSERT INTO PRODUTO VALUES ('P4', 'zero price', NULL, NULL, NULL, 'UN', 'N')",
    "INSERT INTO PRODUTO VALUES ('P5', 'priced by the hour', NULL, NULL, NULL, 'UN', 'N')",
    "INSERT INTO PRODUTO VALUES ('P6', 'lunch only', NULL, NULL, NULL, 'UN', 'N')",
    "INSERT INTO ITEMTABELAPRECO VALUES ('STD', 'P1', NULL, NULL, 30.00)",
    "INSERT INTO ITEMTABELAPRECO VALUES ('STD', 'P2', NULL, NULL, 44.00)",
    "INSERT INTO ITEMTABELAPRECO VALUES ('STD', 'P4', NULL, NULL, 0.00)",
    "INSERT INTO ITEMTABELAPRECO VALUES ('STD', 'P5', NULL, NULL, 10.00)",
    "INSERT INTO ITEMTABELAPRECO VALUES ('STD', 'P5', '1100', '1500', 8.00)",
    "INSERT INTO ITEMTABELAPRECO VALUES ('STD', 'P5', '1200', '1300', 7.50)",
    "INSERT INTO ITEMTABELAPRECO VALUES ('STD', 'P5', '2200', '0200', 12.00)",
    "INSERT INTO ITEMTABELAPRECO VALUES ('STD', 'P6', '1100', '1500', 15.00)",
    "INSERT INTO ITEMTABELAPRECO VALUES ('OLD', 'P1', NULL, NULL, 5.00)",
    "INSERT INTO ITEMTABELAPRECO VALUES ('LOJ', 'P1', NULL, NULL, 25.00)",
    "INSERT INTO ITEMTABELAPRECO VALUES ('LOJOLD', 'P1', NULL, NULL, 24.00)",
    "INSERT INTO ITEMTABELAPRECO VALUES ('CLI', 'P1', NULL, NULL, 20.00)",
    "INSERT INTO ITEMTABELAPRECO VALUES ('CLINEW', 'P1', NULL, NULL, 19.00)",
};

// Sends its requests through ask() against the priceData rows that Seed() inserts, with one reply
// list and a clock the test sets. The connection reaches the price function through
// SetADODBSession(), not as an argument, so a test that replaces m_connection must register the
// new one as well. Because m_reply is kept between requests, a record left over from one request
// would show in the row count of the next.
class PriceRules : public ReferenceDatabaseTest {
protected:
    void SetUp() override {
        ReferenceDatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp() returns only from that function, so it has
        // to be checked here before m_connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        SetADODBSession(m_connection.get());
        // On this day the tables are in different states: CLI is valid for this one day, LOJ and
        // STD are in force, CLINEW starts on 1 July, and LOJOLD and OLD are over.
        setToday(2024, 6, 15);
    }

    void Seed(TADOConnection& connection) override {
        for (const char* statement : priceData) exec(connection, statement);
    }

    // Noon adds half a day to the date. A validity check that compared this value directly with a
    // last day stored as midnight would find that day already over, so the tests at the limits
    // also prove that the time of day does not count.
    void setToday(int year, int month, int day) { m_today = EncodeDate(year, month, day) + EncodeTime(12, 0, 0, 0); }
    TDateTime m_today = 0;
    // The clock reads m_today at each call, so setToday() takes effect at once without a new
    // clock. It is declared after m_today so that the value it reads is initialised before it and
    // outlives it.
    testsupport::ScopedClock m_clock{[this] { return m_today; }};

    // What one request gave, copied out of m_reply so that it survives the next request. An
    // accepted request has a Boolean result and a refused one has the code as Text; both prices
    // stay 0 when no row came back.
    struct Answer {
        Variant result;
        int rows = 0;
        double price = 0;
        double customerPrice = 0;
    };

    // Builds the argument list in the order the price function expects. The fifth argument is
    // always empty and the last is always "S", so no test here covers other values for them. The
    // extra output is dropped.
    Answer ask(const std::string& branch, const std::string& customer, const std::string& product,
               const std::string& store, const std::string& time) {
        Variant extra;
        Answer answer;
        ChamaFuncaoGetRetornaPreco({branch, customer, product, store, "", time, "S"}, m_reply, extra, answer.result);
        answer.rows = m_reply.RecordCount();
        // A refusal leaves the list without records, so the fields are read only when there is one
        // to stand on.
        if (answer.rows > 0) {
            m_reply.First();
            answer.price = m_reply.FieldByName("VRPRECO").AsFloat();
            answer.customerPrice = m_reply.FieldByName("VRPRECOCLIE").AsFloat();
        }
        return answer;
    }

    TClientDataSet m_reply;
};

// A case names its request and what comes back: a price, or the host error code.
struct PriceCase {
    const char* rule;
    const char* branch;
    const char* customer;
    const char* product;
    const char* store;
    const char* time;
    // The type held decides which checks run: a double means the request is accepted at that
    // price, a text means it is refused with that code.
    std::variant<double, const char*> expected;
};

// Most cases about order break several rules at once, so that only the first may answer. Branch
// 0002 with customer C2, product P2 and store 03 has a blocked product, a customer table that
// starts in July, an expired store table and an expired standard table, and must give BLOQUEADO.
// P5 does the same for windows: at 1230 both 1100-1500 (8.00) and 1200-1300 (7.50) apply and the
// narrower wins; at 1300 that one has ended and 8.00 returns; at 1500 only the whole-day 10.00 is
// left.
const PriceCase priceCases[] = {
    {"standard table", "0001", "", "P1", "01", "1200", 30.0},
    {"blocked product", "0001", "", "P2", "01", "1200", "BLOQUEADO"},
    {"blocked comes before every table rule", "0002", "C2", "P2", "03", "1200", "BLOQUEADO"},
    {"customer table", "0001", "C1", "P1", "01", "1200", 20.0},
    {"customer table wins over an expired store table", "0001", "C1", "P1", "03", "1200", 20.0},
    {"customer table not yet valid", "0001", "C2", "P1", "02", "1200", "DTCLI"},
    {"customer table comes before missing tables", "0003", "C2", "P1", "01", "1200", "DTCLI"},
    {"customer without a table falls to the standard table", "0001", "C3", "P1", "01", "1200", 30.0},
    {"unknown customer falls to the standard table", "0001", "NOBODY", "P1", "01", "1200", 30.0},
    {"store table", "0001", "", "P1", "02", "1200", 25.0},
    {"store table expired", "0001", "", "P1", "03", "1200", "DTLOJ"},
    {"store table comes before an expired standard table", "0002", "", "P1", "03", "1200", "DTLOJ"},
    {"no store and no standard table", "0003", "", "P1", "01", "1200", "TABENCAD"},
    {"unknown branch has no table", "0009", "", "P1", "01", "1200", "TABENCAD"},
    {"standard table expired", "0002", "", "P1", "01", "1200", "DTPAR"},
    {"no price in the table", "0001", "", "P3", "01", "1200", "PRECNCAD"},
    {"unknown product has no price", "0001", "", "P9", "01", "1200", "PRECNCAD"},
    {"the applying table lacks the price; no other is consulted", "0001", "C1", "P5", "01", "1200", "PRECNCAD"},
    {"zero price", "0001", "", "P4", "01", "1200", "PRECZERO"},
    {"whole-day price outside every window", "0001", "", "P5", "01", "1059", 10.0},
    {"window start is inside", "0001", "", "P5", "01", "1100", 8.0},
    {"narrower window inside a wider one", "0001", "", "P5", "01", "1230", 7.5},
    {"window end is outside", "0001", "", "P5", "01", "1300", 8.0},
    {"after the wide window", "0001", "", "P5", "01", "1500", 10.0},
    {"window past midnight, evening", "0001", "", "P5", "01", "2300", 12.0},
    {"window past midnight, night", "0001", "", "P5", "01", "0159", 12.0},
    {"window past midnight ends", "0001", "", "P5", "01", "0200", 10.0},
    {"windowed price only, inside", "0001", "", "P6", "01", "1459", 15.0},
    {"windowed price only, outside", "0001", "", "P6", "01", "0900", "PRECNCAD"},
    {"values only bind: an apostrophe is part of a code", "0001", "", "P1' OR '1'='1", "01", "1200", "PRECNCAD"},
    {"values only bind: a statement in a code", "0001", "x'; DROP TABLE PRODUTO; --", "P1", "01", "1200", 30.0},
    {"values only bind: an apostrophe in the store", "0001", "", "P1", "01' OR ''='", "1200", 30.0},
};

TEST_P(PriceRules, eachRuleInItsOrder) {
    for (const PriceCase& c : priceCases) {
        SCOPED_TRACE(c.rule);
        const Answer answer = ask(c.branch, c.customer, c.product, c.store, c.time);
        // get_if gives null when the case holds a price, so this branch handles refusals only. A
        // refusal must also leave the reply without a row.
        if (const auto* code = std::get_if<const char*>(&c.expected)) {
            EXPECT_EQ(answer.result.kind(), Variant::Kind::Text);
            EXPECT_EQ(answer.result.AsString(), *code);
            EXPECT_EQ(answer.rows, 0);
            continue;
        }
        // Stops the whole test, not just this case, because AsBoolean() and the price mean nothing
        // for a refusal. The streamed text shows which code came instead.
        ASSERT_EQ(answer.result.kind(), Variant::Kind::Boolean) << answer.result.AsString();
        EXPECT_TRUE(answer.result.AsBoolean());
        EXPECT_EQ(answer.rows, 1);
        EXPECT_DOUBLE_EQ(answer.price, std::get<double>(c.expected));
    }
    // The requests that carried SQL changed nothing.
    EXPECT_EQ(ask("0001", "", "P1", "01", "1200").price, 30.0);
}

TEST_P(PriceRules, validityIncludesItsFirstAndLastDay) {
    struct Day {
        int year, month, day;
        const char* expected;  // "" accepted
    };
    // The days on either side of both limits of STD, which runs from 2020-01-01 to 2099-12-31: the
    // first and last day are accepted, the day before and the day after give DTPAR.
    for (const Day& d :
         {Day{2019, 12, 31, "DTPAR"}, Day{2020, 1, 1, ""}, Day{2099, 12, 31, ""}, Day{2100, 1, 1, "DTPAR"}}) {
        setToday(d.year, d.month, d.day);
        const Variant result = ask("0001", "", "P1", "01", "1200").result;
        EXPECT_EQ(result.kind() == Variant::Kind::Text ? result.AsString() : "", d.expected)
            << d.year << "-" << d.month << "-" << d.day;
    }
    setToday(2024, 6, 16);  // the customer's one-day table is over
    // CLI was valid on 15 June only. Its expiry refuses the request; it does not fall back to the
    // 30.00 of the standard table.
    EXPECT_EQ(ask("0001", "C1", "P1", "01", "1200").result.AsString(), "DTCLI");
}

TEST_P(PriceRules, replyHoldsOnePriceRecordAndIsEmptiedFirst) {
    EXPECT_FALSE(m_reply.Active());
    Answer answer = ask("0001", "C1", "P1", "01", "1200");  // creates the inactive list
    EXPECT_EQ(answer.rows, 1);
    EXPECT_DOUBLE_EQ(answer.customerPrice, 20.0);
    EXPECT_EQ(m_reply.FieldByName("IDPRECVARIA").AsString(), "N");
    EXPECT_DOUBLE_EQ(m_reply.FieldByName("VRPRECODIA").AsFloat(), 20.0);

    // The list still holds the customer's record here. One row, not two, shows that it was
    // replaced, and a customer price of 0 shows that the 20.00 did not carry over to a request
    // without a customer.
    answer = ask("0001", "", "P1", "02", "1200");
    EXPECT_EQ(answer.rows, 1);
    EXPECT_DOUBLE_EQ(answer.price, 25.0);
    EXPECT_DOUBLE_EQ(answer.customerPrice, 0.0);

    // Store 02 uses table LOJ, which has no price for P3.
    answer = ask("0001", "", "P3", "02", "1200");  // a refusal leaves no stale price behind
    EXPECT_EQ(answer.rows, 0);
}

TEST_P(PriceRules, aRefusalBecomesTheExactCodeThroughCheckResultServ) {
    const Answer answer = ask("0001", "", "P2", "01", "1200");
    try {
        // The second argument set to true is what makes a refusal raise.
        CheckResultServ(answer.result, true, 0);
        FAIL() << "accepted";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "BLOQUEADO");
    }
    EXPECT_NO_THROW(CheckResultServ(ask("0001", "", "P1", "01", "1200").result, true, 0));
}

TEST_P(PriceRules, aTimeTextThatIsNoTimeOfDayIsAnError) {
    // Each text fails in its own way: empty, with a colon, too short, too long, hour 24, minute
    // 60, a letter, and a leading space. The last has the right length, so counting characters is
    // not enough to catch it. All of them raise instead of returning a host error code.
    for (const char* time : {"", "12:00", "120", "12000", "2400", "1260", "12a0", " 120"}) {
        EXPECT_THROW(ask("0001", "", "P1", "01", time), EConvertError) << '"' << time << '"';
    }
    // The last and the first minute of the day are the limits of what is accepted.
    EXPECT_NO_THROW(ask("0001", "", "P1", "01", "2359"));
    EXPECT_NO_THROW(ask("0001", "", "P1", "01", "0000"));
}

TEST_P(PriceRules, withoutAnOpenSessionItRaises) {
    // Nothing here clears the registered session: closing the connection must do that itself, or
    // the price function would go on with a closed one.
    m_connection->Close();  // ends the session
    EXPECT_EQ(ADODBSession(), nullptr);
    try {
        ask("0001", "", "P1", "01", "1200");
        FAIL() << "answered without a session";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), "The price function has no open database session");
    }
}

// The statements stay prepared between requests but no request leaves its reads open: another
// connection can change a price at once, and the next request sees it.
TEST_P(PriceRules, aPriceChangedBetweenRequestsIsTheNextAnswer) {
    // These two requests run the statements once before the other connection writes, so that a
    // read left open by either would stand in its way.
    EXPECT_DOUBLE_EQ(ask("0001", "", "P1", "01", "1200").price, 30.0);
    EXPECT_EQ(ask("0001", "", "P2", "01", "1200").result.AsString(), "BLOQUEADO");
    {
        auto other = open();
        // With no busy timeout SQLite reports a lock immediately instead of waiting for it to go
        // away.
        if (!onPostgres()) exec(*other, "PRAGMA busy_timeout = 0");  // a pending read would fail the write at once
        exec(*other, "UPDATE ITEMTABELAPRECO SET VRPRECO = 31.5 WHERE CDTABEPREC = 'STD' AND CDPRODUTO = 'P1'");
        exec(*other, "UPDATE PRODUTO SET IDBLOQUEADO = 'N' WHERE CDPRODUTO = 'P2'");
    }
    // The new price replaces the 30.00 read above, so no earlier answer was kept. P2 now gets past
    // the blocked check and reaches its 44.00 in STD.
    EXPECT_DOUBLE_EQ(ask("0001", "", "P1", "01", "1200").price, 31.5);
    EXPECT_DOUBLE_EQ(ask("0001", "", "P2", "01", "1200").price, 44.0);

    // A new session prepares its own statements.
    m_connection = open();
    // The assignment above gave up the old connection, so the session has to point to the new one
    // before the next request.
    SetADODBSession(m_connection.get());
    EXPECT_DOUBLE_EQ(ask("0001", "C1", "P1", "01", "1200").price, 20.0);
}

INSTANTIATE_TEST_SUITE_P(Databases, PriceRules, testing::Values(TestBackend::SQLite, TestBackend::PostgreSQL),
                         testBackendName);

}  // namespace
