#pragma once
// TADOConnection: a database connection opened from an ADO-style connection string
// (platform/ado/ConnectionString.h) through Qt SQL, never with a login prompt.
//
// Providers:
//   "SQLite"      Data Source = the database file (or ":memory:"); the file must exist unless
//                 SetCreateDatabaseFile(true) allows creating it.
//   "PostgreSQL"  Host, Port, Initial Catalog, User ID, Password.
// The Provider property ("MSDAORA.1" by default) is used when the string names none; any other
// provider, "MSDAORA.1" included, fails to open with a message naming it.
//
// Every failure is an EDatabaseError saying what failed; a password never appears in one, also
// not inside a driver's own error text.
//
// Every command has a time limit, "Command Timeout" of the connection string (seconds, 5 by
// default): SQLite waits at most that long for a file that another program holds locked;
// PostgreSQL cancels a statement that runs longer (statement_timeout), notices a dead peer
// (TCP keep-alives), and a command run inside a TADOCommandScope is cut off when the server does
// not answer at all within the limit.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/rtl/Classes.h"
#include "platform/rtl/ResourceStrings.h"

#pragma GCC visibility push(default)

class QSqlDatabase;  // <QSqlDatabase>: only the host library's queries need it
class QSqlError;
class QSqlQuery;
class QString;
class TCommandWatchdog;
struct TConnectionString;

class TADOConnection : public TComponent {
public:
    explicit TADOConnection(TComponent* owner);
    ~TADOConnection() override;  // closes

    const std::string& ConnectionString() const { return m_connectionString; }
    void SetConnectionString(const std::string& connectionString) { m_connectionString = connectionString; }
    // The provider used when the connection string names none.
    const std::string& Provider() const { return m_provider; }
    void SetProvider(const std::string& provider) { m_provider = provider; }
    // Always false: this connection never asks the operator for a user or password.
    bool LoginPrompt() const { return false; }
    void SetLoginPrompt(bool) {}
    // SQLite only: create a missing database file instead of failing (for first-time set-up).
    bool CreateDatabaseFile() const { return m_createDatabaseFile; }
    void SetCreateDatabaseFile(bool create) { m_createDatabaseFile = create; }

    // Run on every opening: before, so the handler may supply the connection string; after, with
    // the connection open. An error raised by either leaves the connection as it was then (closed
    // before, open after).
    const TNotifyEvent& BeforeConnect() const { return m_beforeConnect; }
    void SetBeforeConnect(TNotifyEvent handler) { m_beforeConnect = std::move(handler); }
    const TNotifyEvent& AfterConnect() const { return m_afterConnect; }
    void SetAfterConnect(TNotifyEvent handler) { m_afterConnect = std::move(handler); }

    bool Connected() const;
    // true opens (a no-op when open: the events do not run again); false closes.
    void SetConnected(bool connected);
    void Open() { SetConnected(true); }
    void Close();

    // Runs one statement that returns no rows on the open connection. EDatabaseError when the
    // connection is closed or the statement fails (the driver's reason, without the password).
    void Execute(const std::string& commandText);

    // The provider the open connection uses ("SQLite" or "PostgreSQL"); "" when closed.
    const std::string& ActiveProvider() const { return m_activeProvider; }
    // The open connection, for the host library's queries. Invalid when closed. Copies must not
    // outlive the connection's closing.
    QSqlDatabase database() const;

    // A statement of the open connection, prepared on its first use and kept until the
    // connection closes or is opened again, so that running it again does not parse it again.
    // The caller binds, executes and reads it, then calls finish() (an unfinished read keeps the
    // database's read open). Null when the statement does not prepare, with error telling why;
    // EDatabaseError when the connection is closed.
    QSqlQuery* PreparedQuery(const QString& sql, QSqlError& error);

    // Called whenever the open connection closes (also on destruction), so that whoever keeps a
    // pointer to it can drop it. The returned number unsubscribes.
    int SubscribeClose(std::function<void()> listener);
    void UnsubscribeClose(int subscription);

    // The time limit of one command, in seconds, of the open connection (the default when closed).
    int CommandTimeout() const { return m_commandTimeout; }

private:
    friend class TADOCommandScope;
    void openDatabase();
    void openWith(const TConnectionString& settings);
    void connectPostgres(QSqlDatabase& db);
    void reopen();
    // True when the open connection can no longer carry a command: cut off by its time limit,
    // or closed by the server.
    bool isBroken() const;
    bool answers();  // whether a trivial command runs

    std::string m_connectionString;
    std::string m_provider = "MSDAORA.1";
    bool m_createDatabaseFile = false;
    TNotifyEvent m_beforeConnect;
    TNotifyEvent m_afterConnect;
    std::string m_connectionName;  // unique per connection; registered with Qt only while open
    std::string m_activeProvider;
    std::map<std::string, std::unique_ptr<QSqlQuery>> m_prepared;  // by SQL text; only while open
    bool m_commandFailed = false;                                  // a command scope failed since the last one began
    std::map<int, std::function<void()>> m_closeListeners;
    int m_nextSubscription = 1;
    int m_commandTimeout = 5;
    std::unique_ptr<TCommandWatchdog> m_watchdog;  // PostgreSQL only
    std::string m_serverDescription;               // PostgreSQL: the server, database and user, for messages
};

// The time limit of the commands run while it lives, on an open connection. A connection that an
// earlier limit cut off, or that the server closed, is opened again first with the same settings
// (its AfterConnect runs again, to prepare the new session), so that the next action at the till
// tries again instead of failing for ever. Raises EDatabaseError when that reopening fails; the
// connection stays open then, and the next scope tries once more.
class TADOCommandScope {
public:
    explicit TADOCommandScope(TADOConnection& connection);
    ~TADOCommandScope();
    TADOCommandScope(const TADOCommandScope&) = delete;
    TADOCommandScope& operator=(const TADOCommandScope&) = delete;

    // The EDatabaseError of a command that failed (EDatabaseTimeout when the database did not
    // answer within the limit): "<what>: <reason>" in English, the reason being that the database
    // did not answer within the limit, the driver's own text (without the password), or that the
    // connection is closed; never empty. The operator reads what in their language followed by the
    // reason (the driver's text as its cause).
    [[noreturn]] void Fail(const TResourceText& what, const QSqlError& error) const;

private:
    TADOConnection& m_connection;
};

#pragma GCC visibility pop
