// The reference price function when the database fails under it: a server that stops answering
// (its backend frozen), a session the server ends, a server restarted or stopped, a SQLite file
// another program holds locked. A lost session is opened again and the request answered; every
// other failure names its cause within the command time limit, and the next request works again
// once the database does.
#include "host/PriceFunction.h"

#include <gtest/gtest.h>

#include <sys/types.h>
#include <QSqlQuery>
#include <QVariant>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "host/ReferenceDatabase.h"
#include "host/Session.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "tests/host/DemoPrice.h"
#include "tests/support/HostSeams.h"
#include "tests/support/ReferenceDatabaseTest.h"

namespace {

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
    const std::string price = askDemoPrice();
    ASSERT_EQ(price.rfind("price ", 0), 0u) << price;
    const pid_t backend = backendPid();
    ASSERT_EQ(::kill(backend, SIGSTOP), 0) << "cannot freeze the server's process " << backend;
    const std::string frozen = askDemoPrice();
    ::kill(backend, SIGCONT);
    EXPECT_EQ(frozen, "The price query failed: the database did not answer within 1 s");
    EXPECT_EQ(askDemoPrice(), price);
}

// The server ends the session (as it does to every session when it shuts down): the request is
// answered all the same, on a new session that the host prepared again.
TEST_P(PriceFaults, aSessionTheServerEndedIsOpenedAgainAndTheRequestIsAnswered) {
    if (!onPostgres()) GTEST_SKIP() << "a SQLite file has no server to end the session";
    int preparations = 0;
    std::optional<testsupport::ScopedSessionPreparation> counting;
    counting.emplace([&](TADOConnection&) { ++preparations; });
    const std::string price = askDemoPrice();
    ASSERT_EQ(price.rfind("price ", 0), 0u) << price;
    const int backend = backendPid();
    const unsigned session = m_connection->SessionNumber();
    TADOConnection admin(nullptr);
    admin.SetConnectionString(connectionString());
    admin.Open();
    exec(admin, "SELECT pg_terminate_backend(" + std::to_string(backend) + ")");
    EXPECT_EQ(askDemoPrice(), price);
    counting.reset();
    EXPECT_NE(backendPid(), backend);
    EXPECT_NE(m_connection->SessionNumber(), session);
    EXPECT_EQ(preparations, 1) << "the host's preparation runs again on the new session";
}

// A statement the server refuses is no lost connection: it is not run again, and the session
// stays the one it was.
TEST_P(PriceFaults, aRefusedStatementIsNotRunAgain) {
    if (!onPostgres()) GTEST_SKIP() << "only a server ends sessions";
    ASSERT_EQ(askDemoPrice().rfind("price ", 0), 0u);
    const unsigned session = m_connection->SessionNumber();
    exec(*m_connection, "ALTER TABLE ITEMTABELAPRECO RENAME COLUMN VRPRECO TO VRPRECO_OLD");
    const std::string refused = askDemoPrice();
    exec(*m_connection, "ALTER TABLE ITEMTABELAPRECO RENAME COLUMN VRPRECO_OLD TO VRPRECO");
    EXPECT_EQ(refused.rfind("The price query failed: ", 0), 0u) << refused;
    EXPECT_NE(refused.find("vrpreco"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("lost"), std::string::npos) << refused;
    EXPECT_EQ(m_connection->SessionNumber(), session);
    EXPECT_EQ(askDemoPrice().rfind("price ", 0), 0u);
}

// Another program writes to the file and holds it: one wait of the limit, then a message that
// says so, both when the file is opened and when a request reads it.
TEST_P(PriceFaults, aLockedSQLiteFileIsReportedAsLocked) {
    if (onPostgres()) GTEST_SKIP() << "a server has no file to lock";
    TADOConnection other(nullptr);
    other.SetConnectionString(connectionString());
    other.Open();
    exec(other, "BEGIN EXCLUSIVE");
    EXPECT_EQ(askDemoPrice(), "The price query failed: the database file is locked by another program");

    TADOConnection opening(nullptr);
    opening.SetConnectionString(connectionString() + ";Command Timeout=1");
    try {
        opening.Open();
        ADD_FAILURE() << "opened a locked file";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), "The database file '" + sqliteFile() + "' is locked by another program");
    }
    exec(other, "ROLLBACK");
    EXPECT_EQ(askDemoPrice().rfind("price ", 0), 0u);
}

// The test command's server of its own, which a test may stop and start again.
struct DisposableServer {
    const char* connection = std::getenv("TAV_PG_DISPOSABLE_CONNECTION");
    const char* stop = std::getenv("TAV_PG_DISPOSABLE_STOP");
    const char* start = std::getenv("TAV_PG_DISPOSABLE_START");
    bool available() const { return connection && stop && start; }
};

// A session on the disposable server, prepared as a host prepares it, with the demo catalogue.
class PriceFaultsOnAStoppedServer : public testing::Test {
protected:
    void SetUp() override {
        if (!m_server.available()) GTEST_SKIP() << "no disposable PostgreSQL server (scripts/test.sh starts one)";
        m_connection.SetConnectionString(std::string(m_server.connection) + ";Command Timeout=2");
        m_connection.SetAfterConnect([this](TObject*) { SetADODBSession(&m_connection); });
        m_connection.Open();
        CreateSchema(m_connection);
        SeedCatalogue(m_connection);
        m_price = askDemoPrice();
        ASSERT_EQ(m_price.rfind("price ", 0), 0u) << m_price;
    }

    DisposableServer m_server;
    TADOConnection m_connection{nullptr};
    std::string m_price;
};

// A server restarted while a till has its session: the next request is answered, on a new session.
TEST_F(PriceFaultsOnAStoppedServer, aServerRestartedMeanwhileAnswersTheNextRequest) {
    ASSERT_EQ(std::system(m_server.stop), 0) << m_server.stop;
    ASSERT_EQ(std::system(m_server.start), 0) << m_server.start;
    EXPECT_EQ(askDemoPrice(), m_price);
}

// A server that shuts down while a till has its session: the request fails saying that the
// connection was lost, why, and why opening it again failed; the next one, which finds no server
// to reconnect to, says that. Once the server is back, requests work again.
TEST_F(PriceFaultsOnAStoppedServer, bothFailuresNameTheirCauseAndTheServerBackServesAgain) {
    ASSERT_EQ(std::system(m_server.stop), 0) << m_server.stop;
    const std::string duringShutdown = askDemoPrice();
    const std::string afterShutdown = askDemoPrice();
    ASSERT_EQ(std::system(m_server.start), 0) << m_server.start;

    EXPECT_EQ(duringShutdown.rfind("The price query failed: the connection to the PostgreSQL server ", 0), 0u)
        << duringShutdown;
    EXPECT_NE(duringShutdown.find(" was lost ("), std::string::npos) << duringShutdown;
    EXPECT_TRUE(duringShutdown.find("terminating connection") != std::string::npos ||
                duringShutdown.find("server closed the connection") != std::string::npos)
        << duringShutdown;
    EXPECT_NE(duringShutdown.find("; opening it again failed: Could not connect to the PostgreSQL server"),
              std::string::npos)
        << duringShutdown;
    EXPECT_EQ(afterShutdown.rfind("Could not connect to the PostgreSQL server", 0), 0u) << afterShutdown;
    EXPECT_NE(afterShutdown.find("Connection refused"), std::string::npos) << afterShutdown;
    EXPECT_EQ(askDemoPrice(), m_price);
}

INSTANTIATE_TEST_SUITE_P(Databases, PriceFaults, testing::Values(TestBackend::SQLite, TestBackend::PostgreSQL),
                         testBackendName);

}  // namespace
