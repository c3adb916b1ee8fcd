// A store's chain of servers, as the test command starts it: the disposable PostgreSQL server as
// the primary and a streaming standby of it (made with pg_basebackup -R). The data module opens
// the host's connection string, and the reference price function reads through it, as in a call
// of the module: prices are read on the standby, a list of servers reaches one that answers, and
// a server killed during a call leaves the next request to the other.
#include "server/Srv_tav52817.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "host/PriceFunction.h"
#include "host/ReferenceDatabase.h"
#include "platform/ado/ConnectionString.h"
#include "platform/rtl/Exception.h"
#include "tests/ado/LoopbackPorts.h"
#include "tests/host/DemoPrice.h"
#include "tests/support/HostSeams.h"

namespace {

// The test command's primary and standby, and the commands that kill and start each.
struct Chain {
    const char* primary = std::getenv("TAV_PG_DISPOSABLE_CONNECTION");
    const char* standby = std::getenv("TAV_PG_STANDBY_CONNECTION");
    const char* killPrimary = std::getenv("TAV_PG_DISPOSABLE_KILL");
    const char* startPrimary = std::getenv("TAV_PG_DISPOSABLE_START");
    const char* killStandby = std::getenv("TAV_PG_STANDBY_KILL");
    const char* startStandby = std::getenv("TAV_PG_STANDBY_START");
    const char* freezeStandby = std::getenv("TAV_PG_STANDBY_FREEZE");
    const char* thawStandby = std::getenv("TAV_PG_STANDBY_THAW");
    bool available() const {
        return primary && standby && killPrimary && startPrimary && killStandby && startStandby && freezeStandby &&
               thawStandby;
    }
};

int portOf(const char* connection) { return ParseConnectionString(connection).Port(); }

// One of the chain's connection strings with its servers replaced by a list on loopback.
std::string onServers(const char* connection, const std::string& ports, const std::string& extra = "") {
    const TConnectionString settings = ParseConnectionString(connection);
    return "Provider=PostgreSQL;Host=127.0.0.1,127.0.0.1;Port=" + ports +
           ";Initial Catalog=" + settings.InitialCatalog() + ";User ID=" + settings.UserId() + ";Password='" +
           settings.Password() + "'" + extra;
}

// Each test works in a schema of its own on the primary, seeded with the demo catalogue and
// replicated to the standby before the test begins; the host's session preparation sets the
// search path on every session it is given, reopened ones included, and counts them.
class Chained : public testing::Test {
protected:
    void SetUp() override {
        if (!m_chain.available())
            GTEST_SKIP() << "no primary and standby (scripts/test.sh starts them: start_postgres_standby)";
        static std::atomic<int> counter{0};
        m_schema = "tav_chain_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        {
            TADOConnection primary(nullptr);
            primary.SetConnectionString(m_chain.primary);
            primary.Open();
            primary.Execute("CREATE SCHEMA " + m_schema);
            primary.Execute("SET search_path TO " + m_schema);
            CreateSchema(primary);
            SeedCatalogue(primary);
        }
        const std::string late = notReplicated();
        ASSERT_EQ(late, "") << "the standby did not receive the catalogue in time";
        m_preparation.emplace([this](TADOConnection& connection) {
            ++m_preparations;
            connection.Execute("SET search_path TO " + m_schema);
        });
    }

    void TearDown() override {
        m_preparation.reset();
        if (m_schema.empty()) return;
        TADOConnection primary(nullptr);
        primary.SetConnectionString(m_chain.primary);
        primary.Open();
        primary.Execute("DROP SCHEMA " + m_schema + " CASCADE");
    }

    // "" once the standby shows the test's catalogue, waiting for it a while; else what it said last.
    std::string notReplicated() const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::string last = "no catalogue yet";
        while (std::chrono::steady_clock::now() < until) {
            try {
                TADOConnection standby(nullptr);
                standby.SetConnectionString(m_chain.standby);
                standby.Open();
                QSqlQuery query(standby.database());
                if (query.exec(QString::fromStdString("SELECT count(*) FROM " + m_schema + ".VW_PRODCOMBINADO")) &&
                    query.next() && query.value(0).toInt() > 0)
                    return {};
                last = standby.FailureReason(query.lastError());
            } catch (const EDatabaseError& error) {
                last = error.Message();
            }
            QThread::msleep(50);
        }
        return last;
    }

    Chain m_chain;
    std::string m_schema;
    int m_preparations = 0;
    std::optional<testsupport::ScopedSessionPreparation> m_preparation;
};

using ChainStandby = Chained;

TEST_F(ChainStandby, servesThePricesThroughTheDataModule) {
    const testsupport::ScopedConnectionString host(m_chain.standby);
    TrdmProdCombinado module(nullptr);
    module.adcProdCombinado->SetConnected(true);
    EXPECT_TRUE(module.adcProdCombinado->OnStandby());
    EXPECT_EQ(askDemoPrice(), "price 30");
    EXPECT_EQ(m_preparations, 1);
}

// A write that lands on the standby says that it is a standby and what writing needs, to the
// operator too; from a list, Target Session Attrs=read-write finds the primary.
TEST_F(ChainStandby, aWriteOnItSaysItIsAStandbyAndReadWriteFindsThePrimary) {
    TADOConnection standby(nullptr);
    standby.SetConnectionString(m_chain.standby);
    standby.Open();
    const std::string server = "the PostgreSQL server 127.0.0.1:" + std::to_string(portOf(m_chain.standby)) +
                               " (database 'tavtest', user 'tav')";
    try {
        standby.Execute("CREATE TABLE " + m_schema + ".NOTES (TEXT VARCHAR(10))");
        ADD_FAILURE() << "a standby wrote";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), "The statement failed: " + server +
                                       " is a standby, which only reads: writing needs the primary (from a list of "
                                       "servers, Target Session Attrs=read-write picks it)");
        EXPECT_EQ(error.Summary(),
                  "A database statement failed: the database server is a standby, which only reads: writing needs "
                  "the primary");
    }
    standby.Execute("SET search_path TO " + m_schema);
    try {
        SeedCatalogue(standby);
        ADD_FAILURE() << "a standby was seeded";
    } catch (const EDatabaseError& error) {
        EXPECT_NE(error.Message().find(server + " is a standby"), std::string::npos) << error.Message();
    }

    const std::string ports = std::to_string(portOf(m_chain.standby)) + "," + std::to_string(portOf(m_chain.primary));
    TADOConnection writer(nullptr);
    writer.SetConnectionString(onServers(m_chain.primary, ports, ";Target Session Attrs=read-write"));
    writer.Open();
    EXPECT_FALSE(writer.OnStandby());
    writer.Execute("SET search_path TO " + m_schema);
    EXPECT_NO_THROW(SeedCatalogue(writer));
}

using ChainFailover = Chained;

TEST_F(ChainFailover, aListWhoseFirstServerIsDownReachesTheSecond) {
    const testsupport::ScopedConnectionString host(onServers(
        m_chain.standby, std::to_string(closedLoopbackPort()) + "," + std::to_string(portOf(m_chain.standby))));
    TrdmProdCombinado module(nullptr);
    module.adcProdCombinado->SetConnected(true);
    EXPECT_TRUE(module.adcProdCombinado->OnStandby());
    EXPECT_EQ(askDemoPrice(), "price 30");
}

// The first server takes the connection and drops it, as a server does in the moment it dies, and
// refuses from then on: the opening reaches the second all the same. (libpq gives a list up
// when one of its servers drops a connection it took.)
TEST_F(ChainFailover, aFirstServerThatDiesWhileItIsReachedLeavesTheOpeningToTheSecond) {
    LoopbackListener dyingServer;
    ASSERT_NE(dyingServer.Port(), 0);
    std::thread dying([&dyingServer] {
        ::close(::accept(dyingServer.Socket(), nullptr, nullptr));
        dyingServer.Close();
    });
    const testsupport::ScopedConnectionString host(
        onServers(m_chain.standby, std::to_string(dyingServer.Port()) + "," + std::to_string(portOf(m_chain.standby))));
    TrdmProdCombinado module(nullptr);
    EXPECT_NO_THROW(module.adcProdCombinado->SetConnected(true));
    dying.join();
    EXPECT_TRUE(module.adcProdCombinado->OnStandby());
    EXPECT_EQ(askDemoPrice(), "price 30");
}

// No server of the list answers: the message names every one, with libpq's reason for each.
TEST_F(ChainFailover, aListOfServersThatAreAllDownNamesEach) {
    const int first = closedLoopbackPort(), second = closedLoopbackPort();
    const testsupport::ScopedConnectionString host(
        onServers(m_chain.standby, std::to_string(first) + "," + std::to_string(second)));
    TrdmProdCombinado module(nullptr);
    try {
        module.adcProdCombinado->SetConnected(true);
        ADD_FAILURE() << "opened";
    } catch (const EDatabaseError& error) {
        const std::string& message = error.Message();
        EXPECT_EQ(message.rfind("Could not connect to the PostgreSQL servers 127.0.0.1:" + std::to_string(first) +
                                    ", 127.0.0.1:" + std::to_string(second) + " (database 'tavtest', user 'tav'): ",
                                0),
                  0u)
            << message;
        EXPECT_NE(message.find("port " + std::to_string(second) + " failed"), std::string::npos) << message;
    }
}

struct KillCase {
    const char* name;
    bool standbyFirst;  // the list names the standby first (a store's tills), else the primary
};

class ChainKill : public Chained, public testing::WithParamInterface<KillCase> {};

// The server in use dies between two requests of one call: the next request is answered by the
// other server of the list, on a session the host prepared again, within the Command Timeout.
TEST_P(ChainKill, theServerKilledDuringACallLeavesTheNextRequestToTheOther) {
    const bool standbyFirst = GetParam().standbyFirst;
    const char* first = standbyFirst ? m_chain.standby : m_chain.primary;
    const char* second = standbyFirst ? m_chain.primary : m_chain.standby;
    const char* kill = standbyFirst ? m_chain.killStandby : m_chain.killPrimary;
    const char* start = standbyFirst ? m_chain.startStandby : m_chain.startPrimary;
    const testsupport::ScopedConnectionString host(
        onServers(first, std::to_string(portOf(first)) + "," + std::to_string(portOf(second)), ";Command Timeout=3"));
    TrdmProdCombinado module(nullptr);
    module.adcProdCombinado->SetConnected(true);
    ASSERT_EQ(module.adcProdCombinado->OnStandby(), standbyFirst);
    ASSERT_EQ(askDemoPrice(), "price 30");

    ASSERT_EQ(std::system(kill), 0) << kill;
    const std::string afterKill = askDemoPrice();
    const bool onStandby = module.adcProdCombinado->OnStandby();
    const int restarted = std::system(start);

    EXPECT_EQ(afterKill, "price 30");
    EXPECT_EQ(onStandby, !standbyFirst) << "answered by the other server";
    EXPECT_EQ(m_preparations, 2) << "the host's preparation runs again on the other server's session";
    EXPECT_EQ(restarted, 0) << start;
}

// The standby's machine gone from the network (every process of the server stopped: its
// connections neither answer nor end): the request running then fails when the Command Timeout
// cuts it off, and the next is answered by the primary, within the Command Timeout too.
TEST_F(ChainFailover, aStandbyWhoseMachineIsGoneLeavesTheNextRequestToThePrimary) {
    const testsupport::ScopedConnectionString host(onServers(
        m_chain.standby, std::to_string(portOf(m_chain.standby)) + "," + std::to_string(portOf(m_chain.primary)),
        ";Command Timeout=3"));
    TrdmProdCombinado module(nullptr);
    module.adcProdCombinado->SetConnected(true);
    ASSERT_TRUE(module.adcProdCombinado->OnStandby());
    ASSERT_EQ(askDemoPrice(), "price 30");

    ASSERT_EQ(std::system(m_chain.freezeStandby), 0) << m_chain.freezeStandby;
    const std::string running = askDemoPrice();
    const auto asked = std::chrono::steady_clock::now();
    const std::string next = askDemoPrice();
    const auto answered = std::chrono::steady_clock::now();
    const bool onStandby = module.adcProdCombinado->OnStandby();
    EXPECT_EQ(std::system(m_chain.thawStandby), 0) << m_chain.thawStandby;

    EXPECT_EQ(running, "The price query failed: the database did not answer within 3 s");
    EXPECT_EQ(next, "price 30");
    EXPECT_FALSE(onStandby) << "answered by the primary";
    EXPECT_LT(answered - asked, std::chrono::seconds(3)) << "the frozen server is given its share of the limit";
    EXPECT_EQ(m_preparations, 2);
}

INSTANTIATE_TEST_SUITE_P(Servers, ChainKill,
                         testing::Values(KillCase{"StandbyFirst", true}, KillCase{"PrimaryFirst", false}),
                         [](const testing::TestParamInfo<KillCase>& info) { return info.param.name; });

}  // namespace
