/*
 * Checks the life of the connection held by TrdmProdCombinado: built closed, opened through
 * SetConnected(true), published as ADODBSession(), and gone with the module. The DataModule tests
 * run once per backend with that database's string installed as the host's, so the module itself
 * has to pick it up while opening. The DataModuleFault tests need no database: each installs a
 * string that cannot open and compares the whole error message.
 */
#include "server/Srv_tav52817.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdlib>
#include <memory>
#include <optional>

#include "host/Session.h"
#include "platform/rtl/Exception.h"
#include "tests/support/HostSeams.h"
#include "tests/support/TestDatabases.h"

namespace {

class DataModule : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped()) return;
        // Installed only after the base set-up, once the test is known to have a database; a
        // skipped test leaves the optional empty.
        m_connection.emplace(connectionString());
    }
    void TearDown() override {
        // Reverse order of SetUp; reset does nothing on the empty optional of a skipped test.
        m_connection.reset();
        DatabaseTest::TearDown();
    }

private:
    std::optional<testsupport::ScopedConnectionString> m_connection;
};

TEST_P(DataModule, isCreatedWithNothingConnected) {
    TrdmProdCombinado module(nullptr);
    ASSERT_NE(module.adcProdCombinado, nullptr);
    EXPECT_EQ(module.FindComponent("adcProdCombinado"), module.adcProdCombinado);
    EXPECT_FALSE(module.adcProdCombinado->Connected());
    EXPECT_FALSE(module.adcProdCombinado->LoginPrompt());
    EXPECT_EQ(module.adcProdCombinado->Provider(), "MSDAORA.1");
    EXPECT_EQ(module.adcProdCombinado->ConnectionString(), "");
}

TEST_P(DataModule, opensWithTheHostsStringAndHandsTheConnectionToTheSession) {
    TrdmProdCombinado module(nullptr);
    module.adcProdCombinado->SetConnected(true);
    EXPECT_TRUE(module.adcProdCombinado->Connected());
    // The string was empty at construction, so this shows that opening filled it in.
    EXPECT_EQ(module.adcProdCombinado->ConnectionString(), connectionString());
    EXPECT_EQ(ADODBSession(), module.adcProdCombinado);
    QSqlQuery query(ADODBSession()->database());
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT 1")));
}

TEST_P(DataModule, destroyingItClosesTheConnectionAndEndsTheSession) {
    // Counts are compared with this starting value, so connections already registered in the
    // process do not matter.
    const int before = QSqlDatabase::connectionNames().size();
    auto module = std::make_unique<TrdmProdCombinado>(nullptr);
    module->adcProdCombinado->SetConnected(true);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before + 1);
    module.reset();
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before);
    EXPECT_EQ(ADODBSession(), nullptr);
}

TEST_P(DataModule, twoCallsInARowOpenTwoConnectionsOneAfterTheOther) {
    const int before = QSqlDatabase::connectionNames().size();
    for (int call = 0; call < 2; ++call) {
        auto module = std::make_unique<TrdmProdCombinado>(nullptr);
        module->adcProdCombinado->SetConnected(true);
        EXPECT_EQ(ADODBSession(), module->adcProdCombinado);
        // One more than before on both passes: the first pass's module is destroyed at the end of
        // the loop body, before the second is built.
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before + 1);
    }
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before);
}

TEST_P(DataModule, connectingAgainRunsNothingTwice) {
    TrdmProdCombinado module(nullptr);
    module.adcProdCombinado->SetConnected(true);
    // Would fail if the before-connect step ran again.
    const testsupport::ScopedConnectionString other("Provider=MSDAORA.1");
    // The inner guard's string names a provider that is not installed, so reading it again would
    // raise EDatabaseError.
    EXPECT_NO_THROW(module.adcProdCombinado->SetConnected(true));
    EXPECT_EQ(ADODBSession(), module.adcProdCombinado);
}

INSTANTIATE_TEST_SUITE_P(Databases, DataModule, testing::Values(TestBackend::SQLite, TestBackend::PostgreSQL),
                         testBackendName);

struct OpeningFault {
    const char* connectionString;
    const char* message;
};

class DataModuleFault : public testing::TestWithParam<OpeningFault> {};

TEST_P(DataModuleFault, leavesTheModuleClosedAndTheSessionEmpty) {
    ::unsetenv("POS_CONNECTION");
    const testsupport::ScopedConnectionString connection(GetParam().connectionString);
    TrdmProdCombinado module(nullptr);
    try {
        module.adcProdCombinado->SetConnected(true);
        // FAIL returns from the test, so the checks after the try block run only once the expected
        // exception was caught.
        FAIL() << "opened";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), GetParam().message);
    }
    EXPECT_FALSE(module.adcProdCombinado->Connected());
    EXPECT_EQ(ADODBSession(), nullptr);
}

// The second string names no provider, yet its message does: MSDAORA.1 is the value the component
// holds from construction.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataModuleFault,
    testing::Values(
        OpeningFault{"", "The connection string is empty"},
        OpeningFault{
            "Data Source=ORCL;User ID=zel;Password=zel",
            "The database provider 'MSDAORA.1' is not installed here (installed providers: SQLite, PostgreSQL)"},
        OpeningFault{"Provider=SQLite;Data Source=/nonexistent/pos.db",
                     "The database file '/nonexistent/pos.db' does not exist"}));

}  // namespace
