// The reference price function when the database fails under it: a server that stops answering
// (its backend frozen), a session the server ends, a SQLite file another program holds locked.
// Every failure names its cause within the command time limit, and the next request works again
// once the database does.
#include "host/PriceFunction.h"

#include <gtest/gtest.h>

#include <sys/types.h>
#include <QSqlQuery>
#include <QVariant>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/ReferenceDatabase.h"
#include "host/Session.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "tests/support/ReferenceDatabaseTest.h"

namespace {

// The price of product 1001 in the demo catalogue's branch and store, or the error's message.
std::string ask() {
    TClientDataSet reply;
    Variant extra, result;
    try {
        ChamaFuncaoGetRetornaPreco({"0001", "", "1001", "01", "", "1200", "S"}, reply, extra, result);
    } catch (const EDatabaseError& error) {
        return error.Message();
    }
    if (reply.RecordCount() != 1) return "no price: " + result.AsString();
    reply.First();
    return "price " + FloatToStr(reply.FieldByName("VRPRECO").AsFloat());
}

class PriceFaults : public ReferenceDatabaseTest {
protected:
    void SetUp() override {
        ReferenceDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_connection->Close();
        // The session as a host prepares it on every opening, reopenings included.
        m_connection->SetConnectionString(connectionString() + ";Command Timeout=1");
        m_connection->SetAfterConnect([this](TObject*) {
            if (!schema().empty()) exec(*m_connection, "SET search_path TO " + schema());
            SetADODBSession(m_connection.get());
        });
        m_connection->Open();
    }

    int backendPid() {
        QSqlQuery query(m_connection->database());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT pg_backend_pid()")) && query.next());
        return query.value(0).toInt();
    }
};

// A frozen server process: the request fails after the limit instead of waiting for ever, and
// once the server runs again the next request opens a new session and gets its price.
TEST_P(PriceFaults, aServerThatStopsAnsweringFailsWithinTheLimitAndTheNextRequestWorks) {
    if (!onPostgres()) GTEST_SKIP() << "a SQLite file has no server to freeze";
    const std::string price = ask();
    ASSERT_EQ(price.rfind("price ", 0), 0u) << price;
    const pid_t backend = backendPid();
    ASSERT_EQ(::kill(backend, SIGSTOP), 0) << "cannot freeze the server's process " << backend;
    const std::string frozen = ask();
    ::kill(backend, SIGCONT);
    EXPECT_EQ(frozen, "The price query failed: the database did not answer within 1 s");
    EXPECT_EQ(ask(), price);
}

// The server ends the session (as it does to every session when it shuts down): the failure
// names the reason, and the next request opens a new session.
TEST_P(PriceFaults, aSessionTheServerEndedNamesTheCauseAndTheNextRequestWorks) {
    if (!onPostgres()) GTEST_SKIP() << "a SQLite file has no server to end the session";
    const std::string price = ask();
    const int backend = backendPid();
    TADOConnection admin(nullptr);
    admin.SetConnectionString(connectionString());
    admin.Open();
    exec(admin, "SELECT pg_terminate_backend(" + std::to_string(backend) + ")");
    const std::string ended = ask();
    EXPECT_EQ(ended.rfind("The price query failed: ", 0), 0u) << ended;
    EXPECT_GT(ended.size(), std::string("The price query failed: ").size() + 5) << "no reason given: " << ended;
    EXPECT_EQ(ask(), price);
}

// Another program writes to the file and holds it: one wait of the limit, then a message that
// says so, both when the file is opened and when a request reads it.
TEST_P(PriceFaults, aLockedSQLiteFileIsReportedAsLocked) {
    if (onPostgres()) GTEST_SKIP() << "a server has no file to lock";
    TADOConnection other(nullptr);
    other.SetConnectionString(connectionString());
    other.Open();
    exec(other, "BEGIN EXCLUSIVE");
    EXPECT_EQ(ask(), "The price query failed: the database file is locked by another program");

    TADOConnection opening(nullptr);
    opening.SetConnectionString(connectionString() + ";Command Timeout=1");
    try {
        opening.Open();
        ADD_FAILURE() << "opened a locked file";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), "The database file '" + sqliteFile() + "' is locked by another program");
    }
    exec(other, "ROLLBACK");
    EXPECT_EQ(ask().rfind("price ", 0), 0u);
}

// A server that shuts down while a till has its session: the request then fails naming what the
// server said, and the next one, which finds no server to reconnect to, names that. Once the
// server is back, requests work again. The test command starts a server of its own for this.
TEST(PriceFaultsOnAStoppedServer, bothFailuresNameTheirCauseAndTheServerBackServesAgain) {
    const char* server = std::getenv("TAV_PG_DISPOSABLE_CONNECTION");
    const char* stop = std::getenv("TAV_PG_DISPOSABLE_STOP");
    const char* start = std::getenv("TAV_PG_DISPOSABLE_START");
    if (!server || !stop || !start) GTEST_SKIP() << "no disposable PostgreSQL server (scripts/test.sh starts one)";
    TADOConnection connection(nullptr);
    connection.SetConnectionString(std::string(server) + ";Command Timeout=2");
    connection.SetAfterConnect([&](TObject*) { SetADODBSession(&connection); });
    connection.Open();
    CreateSchema(connection);
    SeedCatalogue(connection);
    const std::string price = ask();
    ASSERT_EQ(price.rfind("price ", 0), 0u) << price;

    ASSERT_EQ(std::system(stop), 0) << stop;
    const std::string duringShutdown = ask();
    const std::string afterShutdown = ask();
    const int restarted = std::system(start);
    ASSERT_EQ(restarted, 0) << start;

    EXPECT_EQ(duringShutdown.rfind("The price query failed: ", 0), 0u) << duringShutdown;
    EXPECT_TRUE(duringShutdown.find("terminating connection") != std::string::npos ||
                duringShutdown.find("server closed the connection") != std::string::npos ||
                duringShutdown.find("connection is closed") != std::string::npos)
        << duringShutdown;
    EXPECT_EQ(afterShutdown.rfind("Could not connect to the PostgreSQL server", 0), 0u) << afterShutdown;
    EXPECT_NE(afterShutdown.find("Connection refused"), std::string::npos) << afterShutdown;
    EXPECT_EQ(ask(), price);
}

INSTANTIATE_TEST_SUITE_P(Databases, PriceFaults, testing::Values(TestBackend::SQLite, TestBackend::PostgreSQL),
                         testBackendName);

}  // namespace
