// The demo point of sale in a real X server on the test command's disposable PostgreSQL server
// and its standby, which the tests restart, freeze and kill: a restart or the death of the server
// in use in the middle of a call costs the operator nothing, and a server that does not answer is
// waited for at most the connection's Command Timeout, saying what for.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>
#include <csignal>
#include <cstdlib>
#include <ostream>
#include <string>

#include "ConfirmedPacket.h"
#include "PosRun.h"
#include "Process.h"
#include "RealWindowTest.h"
#include "platform/ado/ADODB.h"
#include "platform/ado/ConnectionString.h"
#include "platform/rtl/Exception.h"

namespace {

constexpr int kCommandTimeout = 2;

QString posProgram() { return QString::fromLocal8Bit(qgetenv("TAV_POS_PROGRAM")); }

// The server's main process stopped (SIGSTOP) while it lives: its port still takes connections,
// but nothing answers them.
class FrozenServer {
public:
    explicit FrozenServer(const char* pidFile) {
        QFile file(QString::fromLocal8Bit(pidFile));
        if (file.open(QIODevice::ReadOnly)) m_pid = file.readLine().trimmed().toInt();
        if (m_pid > 0 && ::kill(m_pid, SIGSTOP) != 0) m_pid = 0;
    }
    ~FrozenServer() {
        if (m_pid > 0) ::kill(m_pid, SIGCONT);
    }
    FrozenServer(const FrozenServer&) = delete;
    FrozenServer& operator=(const FrozenServer&) = delete;
    bool frozen() const { return m_pid > 0; }

private:
    int m_pid = 0;
};

class DatabaseServerInRealWindow : public RealWindowTest {
protected:
    void SetUp() override {
        RealWindowTest::SetUp();
        if (IsSkipped()) return;
        for (const char* name : {"TAV_PG_DISPOSABLE_CONNECTION", "TAV_PG_DISPOSABLE_STOP", "TAV_PG_DISPOSABLE_START",
                                 "TAV_PG_DISPOSABLE_PID_FILE"}) {
            if (std::getenv(name) == nullptr)
                GTEST_SKIP() << name << " is unset: no disposable PostgreSQL server (scripts/test.sh starts one)";
        }
        m_connection = std::string(std::getenv("TAV_PG_DISPOSABLE_CONNECTION")) +
                       ";Command Timeout=" + std::to_string(kCommandTimeout);
    }

    std::string m_connection;
};

// Before, the first price request after the restart failed with a notice over the screen.
TEST_F(DatabaseServerInRealWindow, aServerRestartedDuringTheCallPricesTheNextLineWithoutANotice) {
    PosRunOptions options;
    options.connection = m_connection;
    PosRun pos(*display, PosRun::Mode::Once, options);
    pos.type("CALG");
    pos.key("Return");
    ASSERT_EQ(std::system(std::getenv("TAV_PG_DISPOSABLE_STOP")), 0);
    ASSERT_EQ(std::system(std::getenv("TAV_PG_DISPOSABLE_START")), 0);
    pos.type("QQJG");
    pos.key("Return");
    pos.key("alt+c");
    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"CALG", "0.500"}, {"QQJG", "0.500"}}));
}

struct FrozenCase {
    const char* mode;
    QStringList arguments;
};
void PrintTo(const FrozenCase& c, std::ostream* out) { *out << c.mode; }

class FrozenServerInRealWindow : public DatabaseServerInRealWindow, public testing::WithParamInterface<FrozenCase> {};

// Before, the order window waited 10 s for its catalogue and --once 20 s (the catalogue, then
// the module's own opening), with nothing said meanwhile.
TEST_P(FrozenServerInRealWindow, isWaitedForAtMostTheCommandTimeoutSayingWhatFor) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    seedDemoDatabase(*display, folder.path(), m_connection);
    QProcessEnvironment environment = display->environment();
    environment.insert("POS_CONNECTION", QString::fromStdString(m_connection));
    environment.insert("QT_QPA_PLATFORM", "xcb");

    const FrozenServer frozen(std::getenv("TAV_PG_DISPOSABLE_PID_FILE"));
    ASSERT_TRUE(frozen.frozen()) << "cannot freeze the server";
    QElapsedTimer clock;
    clock.start();
    const ProcessOutput run = runProgram(posProgram(), GetParam().arguments, environment, 30000);
    const qint64 waitedMs = clock.elapsed();

    ASSERT_TRUE(run.finished) << run.err;
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out, "") << "no call of the module after a server that did not answer";
    EXPECT_LT(waitedMs, 3 * kCommandTimeout * 1000) << run.err;
    EXPECT_NE(run.err.find("pos: waiting for the PostgreSQL server 127.0.0.1:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("to answer (at most " + std::to_string(kCommandTimeout) + " s)"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("the server did not answer within " + std::to_string(kCommandTimeout) + " s"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("pos --init"), std::string::npos) << "a server that did not answer needs no set-up";
}

// Runs a command of the test command's (a server's start) when it leaves scope.
class RunAtExit {
public:
    explicit RunAtExit(const char* command) : m_command(command) {}
    ~RunAtExit() {
        if (m_command && std::system(m_command) != 0) ADD_FAILURE() << m_command;
    }
    RunAtExit(const RunAtExit&) = delete;
    RunAtExit& operator=(const RunAtExit&) = delete;

private:
    const char* m_command;
};

// Whether the standby shows the demo catalogue that --init wrote on the primary, waiting a while.
bool catalogueReplicated(const char* standby) {
    for (int attempt = 0; attempt < 300; ++attempt) {
        try {
            TADOConnection connection(nullptr);
            connection.SetConnectionString(standby);
            connection.Open();
            QSqlQuery query(connection.database());
            if (query.exec(QStringLiteral("SELECT count(*) FROM VW_PRODCOMBINADO")) && query.next() &&
                query.value(0).toInt() > 0)
                return true;
        } catch (const EDatabaseError&) {
        }
        QThread::msleep(100);
    }
    return false;
}

// A store's till reads from its standby, with the primary as second choice: the standby killed in
// the middle of a call leaves the next recalculation to the primary, and the combination built so
// far is confirmed whole.
TEST_F(DatabaseServerInRealWindow, aStandbyKilledDuringTheCallLeavesTheCombinationToThePrimary) {
    for (const char* name : {"TAV_PG_STANDBY_CONNECTION", "TAV_PG_STANDBY_KILL", "TAV_PG_STANDBY_START"}) {
        if (std::getenv(name) == nullptr) GTEST_SKIP() << name << " is unset: no standby (start_postgres_standby)";
    }
    const TConnectionString primary = ParseConnectionString(std::getenv("TAV_PG_DISPOSABLE_CONNECTION"));
    const TConnectionString standby = ParseConnectionString(std::getenv("TAV_PG_STANDBY_CONNECTION"));
    const std::string chain = "Provider=PostgreSQL;Host=127.0.0.1,127.0.0.1;Port=" + std::to_string(standby.Port()) +
                              "," + std::to_string(primary.Port()) + ";Initial Catalog=" + primary.InitialCatalog() +
                              ";User ID=" + primary.UserId() + ";Password='" + primary.Password() +
                              "';Command Timeout=" + std::to_string(kCommandTimeout);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    seedDemoDatabase(*display, folder.path(), m_connection);
    ASSERT_TRUE(catalogueReplicated(std::getenv("TAV_PG_STANDBY_CONNECTION")));

    PosRunOptions options;
    options.connection = chain;
    options.seedConnection = m_connection;
    PosRun pos(*display, PosRun::Mode::Once, options);
    pos.type("CALG");
    pos.key("Return");
    {
        ASSERT_EQ(std::system(std::getenv("TAV_PG_STANDBY_KILL")), 0);
        const RunAtExit restart(std::getenv("TAV_PG_STANDBY_START"));
        pos.type("QQJG");
        pos.key("Return");
        pos.key("alt+c");
        EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"CALG", "0.500"}, {"QQJG", "0.500"}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FrozenServerInRealWindow,
                         testing::Values(FrozenCase{"OrderWindow", {}}, FrozenCase{"Once", {"--once"}}),
                         [](const testing::TestParamInfo<FrozenCase>& info) { return info.param.mode; });

}  // namespace
