/*
 * Checks how TADOConnection opens, fails, closes and keeps prepared statements. The fault tests
 * mostly go through openingError, which turns a failed opening into its message so that texts can
 * be compared; they use files in a temporary folder, loopback ports and, when TAV_PG_CONNECTION is
 * set, a real PostgreSQL server. The password tests look for the secret in both the message and
 * the log. The last suite runs the same test bodies with SQLite and PostgreSQL as its parameter.
 */
#include "platform/ado/ADODB.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "platform/rtl/Exception.h"
#include "tests/ado/LoopbackPorts.h"
#include "tests/support/TestDatabases.h"

namespace {

// The message of the EDatabaseError that opening with text raises ("" when it opens).
std::string openingError(const std::string& text, bool create = false) {
    // Each call has its own connection, destroyed on return, so one case cannot affect the next.
    TADOConnection connection(nullptr);
    connection.SetConnectionString(text);
    connection.SetCreateDatabaseFile(create);
    try {
        connection.Open();
    } catch (const EDatabaseError& error) {
        // Checked here so that each fault going through this helper also proves that a failed
        // opening leaves the connection closed. An exception of an unrelated type is not caught
        // and fails the test.
        EXPECT_FALSE(connection.Connected());
        return error.Message();
    }
    return {};
}

// The connection string with its password replaced.
std::string withPassword(const std::string& text, const std::string& password) {
    // The string is rebuilt from its parsed properties, so the replacement does not depend on how
    // the password was quoted or where it stood.
    TConnectionString parsed = ParseConnectionString(text);
    std::string result;
    for (auto& [key, value] : parsed.properties) {
        // A string of this one property is made so that Has decides whether the key means the
        // password, rather than a comparison of spellings here.
        const bool isPassword = TConnectionString{{{key, value}}}.Has("Password");
        // The quotes keep a semicolon inside a value from ending it.
        result += key + "='" + (isPassword ? password : value) + "';";
    }
    return result;
}

// GoogleTest makes a new fixture object for each test, so each gets its own folder, which
// QTemporaryDir removes with its contents afterwards.
class TempFolder : public testing::Test {
protected:
    std::string path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)).toStdString(); }
    QTemporaryDir m_dir;
};

using SQLiteConnection = TempFolder;

TEST_F(SQLiteConnection, missingFileIsAnErrorAndIsNotCreated) {
    const std::string file = path("absent.db");
    EXPECT_EQ(openingError("Provider=SQLite;Data Source=" + file), "The database file '" + file + "' does not exist");
    // SQLite by default creates a missing file when it opens one, so the error text alone would
    // not prove that nothing was left behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
}

TEST_F(SQLiteConnection, createsTheFileOnlyWhenAllowed) {
    const std::string file = path("new.db");
    EXPECT_EQ(openingError("Provider=SQLite;Data Source=" + file, true), "");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(file)));
    // The file exists by now, so the opening succeeds without leave to create it.
    EXPECT_EQ(openingError("Provider=SQLite;Data Source=" + file), "");
}

TEST_F(SQLiteConnection, aFileThatHoldsNoDatabaseIsRefused) {
    const std::string file = path("notes.db");
    QFile notes(QString::fromStdString(file));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    // These bytes lack the header that a SQLite file begins with, so the file exists but cannot be
    // read as a database.
    notes.write(QByteArray(4096, 'x'));
    // Closing flushes the bytes to disk before the connection looks at the file.
    notes.close();
    // With a start of 0, rfind can match at the beginning only, so a result of 0 means that the
    // message starts with this text. The reason after the colon is not compared.
    EXPECT_EQ(openingError("Provider=SQLite;Data Source=" + file)
                  .rfind("The file '" + file + "' is not a usable SQLite database: ", 0),
              0u);
}

TEST_F(SQLiteConnection, aFolderOrNoDataSourceIsRefused) {
    // An empty name gives the path of the temporary folder itself.
    EXPECT_EQ(openingError("Provider=SQLite;Data Source=" + path("")),
              "The database file '" + path("") + "' is a folder");
    EXPECT_EQ(openingError("Provider=SQLite"), "The SQLite connection string names no Data Source (the database file)");
}

// A connection string and the whole message that opening it must raise.
struct ProviderCase {
    const char* text;
    const char* message;
};

class ProviderFault : public testing::TestWithParam<ProviderCase> {};

TEST_P(ProviderFault, namesTheProvider) { EXPECT_EQ(openingError(GetParam().text), GetParam().message); }

// The last two cases show where a string is judged: "Provider" has no equals sign and fails at
// character 1, while 99999 is a number but lies above 65535, the highest TCP port.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProviderFault,
    testing::Values(
        // the connection's own provider applies when the string names none
        ProviderCase{
            "Data Source=ORCL;User ID=zel",
            "The database provider 'MSDAORA.1' is not installed here (installed providers: SQLite, PostgreSQL)"},
        ProviderCase{
            "Provider=MSDAORA.1;Data Source=ORCL",
            "The database provider 'MSDAORA.1' is not installed here (installed providers: SQLite, PostgreSQL)"},
        ProviderCase{
            "Provider=SQLOLEDB;Data Source=x",
            "The database provider 'SQLOLEDB' is not installed here (installed providers: SQLite, PostgreSQL)"},
        ProviderCase{"", "The connection string is empty"},
        ProviderCase{"Provider", "The connection string is malformed at character 1: expected 'Key=Value'"},
        ProviderCase{"Provider=PostgreSQL;Host=127.0.0.1;Port=99999",
                     "The port of the connection string is not a number from 1 to 65535"}));

TEST(ProviderNames, matchWithoutRegardToCase) {
    TADOConnection connection(nullptr);
    // The in-memory database needs no file. Keys and provider are in lower case here, yet
    // ActiveProvider must give the provider's own spelling.
    connection.SetConnectionString("provider=sqlite;data source=:memory:");
    connection.Open();
    EXPECT_EQ(connection.ActiveProvider(), "SQLite");
}

TEST(PostgreSQLConnection, unreachableServerSaysWhere) {
    // The port is known only at run time, so the connection string and the expected text are both
    // built from it.
    const int port = closedLoopbackPort();
    const std::string where = "127.0.0.1:" + std::to_string(port);
    const std::string message = openingError("Provider=PostgreSQL;Host=127.0.0.1;Port=" + std::to_string(port) +
                                             ";Initial Catalog=loja;User ID=tav;Password=s3cr3t");
    // Only the start is compared, since the driver's own reason follows the colon; the message is
    // printed if the test fails.
    EXPECT_EQ(
        message.rfind("Could not connect to the PostgreSQL server " + where + " (database 'loja', user 'tav'): ", 0),
        0u)
        << message;
    // Searches the whole message, including the part that comes from the driver.
    EXPECT_EQ(message.find("s3cr3t"), std::string::npos) << message;
}

// A port that takes the connection but never answers it (a frozen server, whose kernel still
// completes the handshake): the opening gives up after the Command Timeout, saying so.
TEST(PostgreSQLConnection, aServerThatNeverAnswersIsGivenUpAfterTheCommandTimeout) {
    // Has to live until the end of the test: its destructor closes the socket, and the opening
    // would then be refused instead of left waiting.
    const LoopbackListener frozenServer;
    // Port 0 means that the listener could not be set up, and the test stops before it measures
    // something else.
    ASSERT_NE(frozenServer.Port(), 0);
    const std::string port = std::to_string(frozenServer.Port());
    TADOConnection connection(nullptr);
    connection.SetConnectionString("Provider=PostgreSQL;Host=127.0.0.1;Port=" + port +
                                   ";Initial Catalog=loja;User ID=tav;Password=s3cr3t;Command Timeout=2");
    // A try block is used instead of EXPECT_THROW because two texts of the same error are
    // compared.
    try {
        connection.Open();
        // An opening that returns would skip the checks in the catch block, so it is made a
        // failure here.
        ADD_FAILURE() << "opened a server that never answers";
    } catch (const EDatabaseTimeout& error) {
        // Message names the server, database and user, while Summary leaves them out; both repeat
        // the 2 from Command Timeout=2.
        EXPECT_EQ(error.Message(), "Could not connect to the PostgreSQL server 127.0.0.1:" + port +
                                       " (database 'loja', user 'tav'): the server did not answer within 2 s");
        EXPECT_EQ(error.Summary(), "Could not connect to the database: the database did not answer within 2 s");
    }
    EXPECT_FALSE(connection.Connected());
}

TEST(PostgreSQLConnection, refusedCredentialsSayWhyWithoutThePassword) {
    const char* server = postgresConnectionString();
    // Without a server the test is reported as skipped, not as failed.
    if (server == nullptr) GTEST_SKIP() << "no PostgreSQL server: TAV_PG_CONNECTION is not set";
    const std::string wrong = "Wr0ng-pw";
    // Host, database and user stay as configured, so the password is the one thing the server can
    // object to.
    const std::string message = openingError(withPassword(server, wrong));
    // Relies on the server asking for a password; one that admits the user without it would open,
    // leave the message empty and fail this check.
    EXPECT_NE(message.find("password authentication failed"), std::string::npos) << message;
    // Neither the password just tried nor the configured one may show up.
    EXPECT_EQ(message.find(wrong), std::string::npos) << message;
    EXPECT_EQ(message.find(ParseConnectionString(server).Password()), std::string::npos);
}

// The server names the refused user in its own message; here the user is the password. The
// message names the server and masks the user whole; the driver's text goes to the log, masked.
TEST(PostgreSQLConnection, aPasswordRepeatedInTheDriversTextIsMasked) {
    const char* server = postgresConnectionString();
    if (server == nullptr) GTEST_SKIP() << "no PostgreSQL server: TAV_PG_CONNECTION is not set";
    TConnectionString parsed = ParseConnectionString(server);
    // One text serves as user and password, so masking must work on the value wherever it appears
    // and not just on the password property.
    const std::string secret = "pw-as-user-7731";
    const std::string text = "Provider=PostgreSQL;Host=" + parsed.Host() + ";Port=" + std::to_string(parsed.Port()) +
                             ";Initial Catalog=" + parsed.InitialCatalog() + ";User ID=" + secret +
                             ";Password=" + secret;
    // Capturing starts before the opening, because the log line is written to standard error while
    // it fails.
    testing::internal::CaptureStderr();
    const std::string message = openingError(text);
    const std::string log = testing::internal::GetCapturedStderr();
    // The user equals the password and is masked whole, while host, port and database stay
    // readable.
    EXPECT_EQ(message, "Could not connect to the PostgreSQL server " + parsed.Host() + ":" +
                           std::to_string(parsed.Port()) + " (database '" + parsed.InitialCatalog() +
                           "', user '****'): the driver's message is in the log");
    // Proves that the driver's text did reach the log, so the next check cannot pass merely
    // because the log is empty.
    EXPECT_NE(log.find("password authentication failed for user \"****\""), std::string::npos) << log;
    EXPECT_EQ(log.find(secret), std::string::npos) << log;
}

// A one-letter password: the message is not garbled, every value without the letter is named,
// and the driver's text, which holds the letter, is kept for the log.
TEST(PostgreSQLConnection, aShortPasswordNeverGarblesTheMessage) {
    const char* server = postgresConnectionString();
    if (server == nullptr) GTEST_SKIP() << "no PostgreSQL server: TAV_PG_CONNECTION is not set";
    TConnectionString parsed = ParseConnectionString(server);
    const std::string text = "Provider=PostgreSQL;Host=" + parsed.Host() + ";Port=" + std::to_string(parsed.Port()) +
                             ";Initial Catalog=" + parsed.InitialCatalog() + ";User ID=" + parsed.UserId() +
                             ";Password=e";
    testing::internal::CaptureStderr();
    const std::string message = openingError(text);
    // Ends the capture and drops the text; this test looks at the message alone.
    testing::internal::GetCapturedStderr();
    // Builds the expected text by the same rule: a value holding the letter is replaced whole.
    // "localhost" has no e and is named, "postgres" has one and becomes "****".
    const auto named = [](const std::string& value) { return value.find('e') == std::string::npos ? value : "****"; };
    EXPECT_EQ(message, "Could not connect to the PostgreSQL server " + named(parsed.Host()) + ":" +
                           std::to_string(parsed.Port()) + " (database '" + named(parsed.InitialCatalog()) +
                           "', user '" + named(parsed.UserId()) + "'): the driver's message is in the log");
}

// Every fault above, with a password in the string: neither the message nor Qt's own log lines
// carry it.
TEST(NoPassword, inAnyMessageOrLogLine) {
    // Static because Qt takes a plain function pointer as handler: the lambda may capture nothing,
    // but it can use a static local without a capture.
    static std::vector<std::string> logLines;
    // The list outlives the test, so a repeated run in the same process would otherwise start with
    // old lines.
    logLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logLines.push_back(text.toStdString()); });
    // The semicolon makes the quotes on the next line necessary; without them the password would
    // end at "Pa55".
    const std::string secret = "Pa55;w0rd";
    const std::string password = ";Password='" + secret + "'";
    // The strings differ in their fault, among them a provider that is not installed, a missing
    // Data Source and a port that is not a number.
    const std::vector<std::string> strings = {
        "Provider=MSDAORA.1" + password,
        "Provider=SQLite;Data Source=/nonexistent/" + secret + ".db" + password,
        "Provider=SQLite" + password,
        "Provider=PostgreSQL;Host=127.0.0.1;Port=" + std::to_string(closedLoopbackPort()) + ";User ID=" + secret +
            password,
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1x" + password,
        "Provider=SQLite;Data Source=x;Data Source=y" + password,
    };
    for (const std::string& text : strings) {
        const std::string message = openingError(text);
        // An empty message would mean that the string opened, and the search for the secret would
        // then pass without testing anything.
        EXPECT_FALSE(message.empty()) << text;
        EXPECT_EQ(message.find(secret), std::string::npos) << message;
    }
    // The handler applies to the whole process, so the previous one is put back for the tests that
    // follow.
    qInstallMessageHandler(previous);
    for (const std::string& line : logLines) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// The base class supplies connectionString() and onPostgres() for the backend under test, so a
// test body is written once for both.
class ConnectionOnEachDatabase : public DatabaseTest {};

TEST_P(ConnectionOnEachDatabase, runsBeforeConnectOpensThenRunsAfterConnect) {
    TADOConnection connection(nullptr);
    std::vector<std::string> steps;
    connection.SetBeforeConnect([&](TObject* sender) {
        EXPECT_EQ(sender, &connection);
        steps.push_back(connection.Connected() ? "before, open" : "before, closed");
        // The string is set inside the handler, so the opening must read it after the event has
        // run. TrdmProdCombinado depends on this order to fetch the host's string.
        connection.SetConnectionString(connectionString());
    });
    connection.SetAfterConnect([&](TObject* sender) {
        EXPECT_EQ(sender, &connection);
        steps.push_back(connection.Connected() ? "after, open" : "after, closed");
        // The handler runs a query to show that the database is already usable at this point, not
        // merely marked as open.
        QSqlQuery query(connection.database());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT 1")));
    });
    connection.SetConnected(true);
    // One entry per event, in order, each with the state that the handler saw.
    EXPECT_EQ(steps, (std::vector<std::string>{"before, closed", "after, open"}));

    connection.SetConnected(true);  // already open: the events do not run again
    EXPECT_EQ(steps.size(), 2u);

    connection.SetConnected(false);
    EXPECT_FALSE(connection.Connected());
    // Closing gives up the Qt database handle as well.
    EXPECT_FALSE(connection.database().isValid());
    connection.Open();
    // Two steps came from the first opening and two from this one; the repeated SetConnected(true)
    // added none.
    EXPECT_EQ(steps.size(), 4u);
}

TEST_P(ConnectionOnEachDatabase, aFailedOpeningSkipsAfterConnect) {
    TADOConnection connection(nullptr);
    bool afterRan = false;
    // The provider is not installed, so the opening fails after this handler has run and before
    // the other could.
    connection.SetBeforeConnect([&](TObject*) { connection.SetConnectionString("Provider=MSDAORA.1"); });
    connection.SetAfterConnect([&](TObject*) { afterRan = true; });
    EXPECT_THROW(connection.Open(), EDatabaseError);
    EXPECT_FALSE(afterRan);
    EXPECT_FALSE(connection.Connected());
}

TEST_P(ConnectionOnEachDatabase, anErrorInAfterConnectLeavesItOpenForTheOwnerToClose) {
    TADOConnection connection(nullptr);
    connection.SetConnectionString(connectionString());
    // The database is open by the time this handler throws, so the error reaches the caller of
    // Open without undoing the opening.
    connection.SetAfterConnect([](TObject*) { throw Exception("session refused"); });
    EXPECT_THROW(connection.Open(), Exception);
    // An owner that catches the error still holds an open connection and must close or destroy it.
    EXPECT_TRUE(connection.Connected());
}

TEST_P(ConnectionOnEachDatabase, eachConnectionHasItsOwnNameAndDropsItWhenClosedOrDestroyed) {
    // Other connections may exist in the process already, so the later counts are compared with
    // this one.
    const int before = QSqlDatabase::connectionNames().size();
    // Held by a pointer so that the test can choose the moment the owner is destroyed.
    auto owner = std::make_unique<TComponent>(nullptr);
    // Belongs to owner and is not deleted here; the pointer must not be used after owner.reset().
    auto* first = new TADOConnection(owner.get());
    TADOConnection second(nullptr);
    first->SetConnectionString(connectionString());
    second.SetConnectionString(connectionString());
    first->Open();
    second.Open();
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before + 2);
    EXPECT_NE(first->database().connectionName(), second.database().connectionName());

    int closings = 0;
    first->SubscribeClose([&] { ++closings; });
    owner.reset();  // destroys the connection it owns
    // Subscribers are told of a closing even when it comes from destruction, and just once.
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before + 1);
    second.Close();
    // The count goes from two above the start to one after the destruction and back to the start
    // after Close.
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before);
}

TEST_P(ConnectionOnEachDatabase, neverAsksForALogin) {
    TADOConnection connection(nullptr);
    connection.SetLoginPrompt(true);
    // The request for a prompt is accepted without an error but has no effect.
    EXPECT_FALSE(connection.LoginPrompt());
    // This is the provider before a connection string is set; after the opening, ActiveProvider
    // follows the string instead.
    EXPECT_EQ(connection.Provider(), "MSDAORA.1");
    connection.SetConnectionString(connectionString());
    connection.Open();
    EXPECT_EQ(connection.ActiveProvider(), onPostgres() ? "PostgreSQL" : "SQLite");
}

TEST_P(ConnectionOnEachDatabase, keepsEachPreparedStatementUntilItCloses) {
    TADOConnection connection(nullptr);
    QSqlError error;
    // A closed connection raises, whereas SQL that cannot be prepared gives a null pointer and
    // fills error, as checked further down.
    EXPECT_THROW(connection.PreparedQuery(QStringLiteral("SELECT 1"), error), EDatabaseError) << "closed";
    connection.SetConnectionString(connectionString());
    connection.Open();
    const QString sql = QStringLiteral("SELECT ? + 1");
    QSqlQuery* query = connection.PreparedQuery(sql, error);
    ASSERT_NE(query, nullptr) << error.text().toStdString();
    // The same pointer shows that the statement was kept. It is found by its SQL text, so "? + 2"
    // gets a statement of its own.
    EXPECT_EQ(connection.PreparedQuery(sql, error), query) << "prepared once";
    EXPECT_NE(connection.PreparedQuery(QStringLiteral("SELECT ? + 2"), error), query);
    // Runs one statement twice with new values: 1 gives 2 and 41 gives 42.
    for (const int value : {1, 41}) {
        query->bindValue(0, value);
        ASSERT_TRUE(query->exec());
        ASSERT_TRUE(query->next());
        EXPECT_EQ(query->value(0).toInt(), value + 1);
        // Releases the result so that the statement can be bound and run again.
        query->finish();
    }
    EXPECT_EQ(connection.PreparedQuery(QStringLiteral("SELEC nothing"), error), nullptr);
    EXPECT_TRUE(error.isValid());

    // Closed and opened again, the statement is prepared anew on the new connection.
    connection.Close();
    // Statements kept from before the closing are not handed out; query is not used from here on.
    EXPECT_THROW(connection.PreparedQuery(sql, error), EDatabaseError);
    connection.Open();
    QSqlQuery* again = connection.PreparedQuery(sql, error);
    ASSERT_NE(again, nullptr);
    // The statement prepared after reopening is run too: 2 + 1 gives 3.
    again->bindValue(0, 2);
    ASSERT_TRUE(again->exec());
    ASSERT_TRUE(again->next());
    EXPECT_EQ(again->value(0).toInt(), 3);
}

// Runs each test of the suite once per backend, and testBackendName supplies the suffix that tells
// the runs apart.
INSTANTIATE_TEST_SUITE_P(Databases, ConnectionOnEachDatabase,
                         testing::Values(TestBackend::SQLite, TestBackend::PostgreSQL), testBackendName);

}  // namespace
