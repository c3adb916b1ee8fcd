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
// PostgreSQL gives up connecting after it (libpq's connect_timeout, which is never below 2 s),
// cancels a statement that runs longer (statement_timeout), notices a dead peer (TCP
// keep-alives), and a command run inside a TADOCommandScope is cut off when the server does not
// answer at all within the limit. A read run with RunRead survives a lost connection (a server
// restarted, a session the server ended): the connection is opened again and the read runs once
// more, within the same limit.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/ConnectionString.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/ResourceStrings.h"

#pragma GCC visibility push(default)

class QSqlDatabase;  // <QSqlDatabase>: only the host library's queries need it
class QSqlError;
class QSqlQuery;
class QString;
class TADOCommandScope;
class TCommandWatchdog;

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

    // The reason a statement of this connection failed, to quote after a colon: the driver's
    // text without the password; for a write that a hot standby refused, that the server in use
    // is a standby and writing needs the primary.
    std::string FailureReason(const QSqlError& error) const;
    // Its short form for the operator when it is one to act on (a write on a standby); "" else.
    std::string ShownFailureReason(const QSqlError& error) const;
    // Whether the server in use is a hot standby, which reads but never writes.
    bool OnStandby() const { return Connected() && m_standby; }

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

    // Which session of the server the connection holds: a new number each time it opens, and each
    // time a TADOCommandScope opens it again after the session was lost, so that whoever prepared
    // the session (the host) can tell that it must prepare it again.
    unsigned SessionNumber() const { return m_sessionNumber; }

    // Runs command, a read that changes nothing and so may run twice, within one Command
    // Timeout: its statements run inside the scope it is given. When it fails because the
    // connection was lost (the server restarted or ended the session), the connection is opened
    // again (AfterConnect runs again) and command runs once more with what is left of the limit.
    // Raises the EDatabaseError of the last failure; a connection lost and not opened again says
    // so, with the reason of each. Any other failure is raised at once.
    void RunRead(const std::function<void(const TADOCommandScope& scope)>& command);

private:
    friend class TADOCommandScope;
    using Deadline = std::chrono::steady_clock::time_point;
    void openDatabase();
    void openWith(const TConnectionString& settings);
    void connectPostgres(QSqlDatabase& db, Deadline deadline, const std::vector<TServerAddress>& servers);
    void reopen(Deadline deadline);
    // True when the open connection can no longer carry a command: cut off by its time limit,
    // or closed by the server.
    bool isBroken() const;
    // True when the server side is gone after a failed command: a trivial command no longer runs
    // and the driver reports the connection as lost.
    bool isLost();

    std::string m_connectionString;
    std::string m_provider = "MSDAORA.1";
    bool m_createDatabaseFile = false;
    TNotifyEvent m_beforeConnect;
    TNotifyEvent m_afterConnect;
    std::string m_connectionName;  // unique per connection; registered with Qt only while open
    std::string m_activeProvider;
    std::map<std::string, std::unique_ptr<QSqlQuery>> m_prepared;  // by SQL text; only while open
    bool m_commandFailed = false;                                  // a command scope failed since the last one began
    std::string m_lostFailure;  // the last failure's "<what>: <reason>" when it lost the connection
    std::string m_lostSummary;  // its short text
    unsigned m_sessionNumber = 0;
    std::map<int, std::function<void()>> m_closeListeners;
    int m_nextSubscription = 1;
    int m_commandTimeout = 5;
    std::unique_ptr<TCommandWatchdog> m_watchdog;  // PostgreSQL only
    std::string m_serverDescription;               // PostgreSQL: the server in use, database and user, for messages
    std::string m_serversDescription;              // PostgreSQL: every server of the string, for failed openings
    int m_serverCount = 1;                         // PostgreSQL: the servers of the string
    std::vector<TServerAddress> m_servers;         // PostgreSQL: those servers, in the string's order
    int m_inUse = -1;                              // PostgreSQL: the index of the one in use, -1 unknown
    bool m_standby = false;                        // PostgreSQL: the server in use is a hot standby
    std::string m_postgresOptions;                 // PostgreSQL: libpq's options but connect_timeout
    int m_connectTimeout = 0;                      // PostgreSQL: libpq's connect_timeout, seconds
};

// The time limit of the commands run while it lives, on an open connection. A connection that an
// earlier limit cut off, or that the server closed, is opened again first with the same settings
// (its AfterConnect runs again, to prepare the new session), so that the next action at the till
// tries again instead of failing for ever. Raises EDatabaseError when that reopening fails; the
// connection stays open then, and the next scope tries once more.
class TADOCommandScope {
public:
    explicit TADOCommandScope(TADOConnection& connection);
    // The limit ends at deadline instead of a whole Command Timeout from now.
    TADOCommandScope(TADOConnection& connection, std::chrono::steady_clock::time_point deadline);
    ~TADOCommandScope();
    TADOCommandScope(const TADOCommandScope&) = delete;
    TADOCommandScope& operator=(const TADOCommandScope&) = delete;

    // The EDatabaseError of a command that failed: "<what>: <reason>" in English, the reason being
    // that the database did not answer within the limit (EDatabaseTimeout), that the connection to
    // the server was lost (with the driver's reason), the driver's own text (without the
    // password), or that the connection is closed; never empty. The operator reads what in their
    // language followed by the reason (the driver's text as its cause).
    [[noreturn]] void Fail(const TResourceText& what, const QSqlError& error) const;

private:
    TADOConnection& m_connection;
    std::chrono::steady_clock::time_point m_deadline;
};

#pragma GCC visibility pop
