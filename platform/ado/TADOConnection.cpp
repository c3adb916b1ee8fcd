#include "platform/ado/ADODB.h"

#include <libpq-fe.h>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/ado/AdoStrings.h"
#include "platform/ado/CommandWatchdog_p.h"
#include "platform/ado/ConnectionString.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Log.h"
#include "platform/rtl/TextCase.h"

namespace {

std::string nextConnectionName() {
    static std::atomic<unsigned long long> counter{0};
    return "tav_ado_" + std::to_string(++counter);
}

// The driver's own description of the last error, to be quoted after a colon. When it repeats
// the secret (a driver quotes what it was given) it goes to the log, masked, and the message
// says so instead.
std::string driverMessage(const QSqlError& error, const std::string& secret) {
    QString text = error.databaseText().trimmed();
    const QString driverText = error.driverText().trimmed();
    if (text.isEmpty()) {
        text = driverText;
    } else if (!driverText.isEmpty() && !text.contains(driverText)) {
        text = driverText + QStringLiteral(": ") + text;
    }
    if (text.isEmpty()) return "no reason given by the driver";
    const std::string message = text.simplified().toStdString();
    if (ShownValue(message, secret) == message) return message;
    LogText("database: " + RedactSecret(message, secret));
    return "the driver's message is in the log";
}

PGconn* postgresHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the type after libpq's struct behind the PGconn typedef.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

bool isLockedError(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");  // SQLITE_BUSY, SQLITE_LOCKED
}

std::chrono::milliseconds timeLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

// libpq's connect_timeout, which it gives each of the servers in turn, for an opening that must
// end by deadline: the servers' share of what is left, in whole seconds rounded up, at most each
// server's own limit, and never below libpq's least, 2 s.
int connectTimeoutBefore(std::chrono::steady_clock::time_point deadline, int limit, int servers) {
    const auto left = timeLeft(deadline).count() / std::max(servers, 1);
    const int seconds = static_cast<int>(std::min<long long>((left + 999) / 1000, limit));
    return std::max(seconds, 2);
}

void requireDriver(const char* provider, const char* driver) {
    if (QSqlDatabase::isDriverAvailable(QLatin1String(driver))) return;
    throw EDatabaseError(FormatResourceString(SProviderDriverMissing, {std::string(provider), std::string(driver)}));
}

}  // namespace

TADOConnection::TADOConnection(TComponent* owner) : TComponent(owner) {}

TADOConnection::~TADOConnection() { Close(); }

bool TADOConnection::Connected() const { return !m_connectionName.empty(); }

void TADOConnection::SetConnected(bool connected) {
    if (!connected) {
        Close();
        return;
    }
    if (Connected()) return;
    if (m_beforeConnect) m_beforeConnect(this);
    openDatabase();
    if (m_afterConnect) m_afterConnect(this);
}

QSqlDatabase TADOConnection::database() const {
    if (!Connected()) return {};
    return QSqlDatabase::database(QString::fromStdString(m_connectionName), false);
}

void TADOConnection::Close() {
    if (!Connected()) return;
    m_watchdog.reset();
    const QString name = QString::fromStdString(m_connectionName);
    m_connectionName.clear();
    m_activeProvider.clear();
    m_prepared.clear();  // before the close, which would leave them unusable
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    const auto listeners = m_closeListeners;  // a listener may unsubscribe
    for (const auto& [subscription, listener] : listeners) listener();
}

QSqlQuery* TADOConnection::PreparedQuery(const QString& sql, QSqlError& error) {
    if (!Connected()) throw EDatabaseError(LoadResourceString(SConnectionClosedPrepare));
    const std::string key = sql.toStdString();
    if (const auto kept = m_prepared.find(key); kept != m_prepared.end()) return kept->second.get();
    auto query = std::make_unique<QSqlQuery>(database());
    query->setForwardOnly(true);
    if (!query->prepare(sql)) {
        error = query->lastError();
        return nullptr;
    }
    return m_prepared.emplace(key, std::move(query)).first->second.get();
}

void TADOConnection::Execute(const std::string& commandText) {
    if (!Connected()) throw EDatabaseError(LoadResourceString(SConnectionClosedExecute));
    QSqlQuery query(database());
    if (query.exec(QString::fromStdString(commandText))) return;
    const std::string reason = FailureReason(query.lastError());
    const std::string shown = ShownFailureReason(query.lastError());
    if (query.lastError().nativeErrorCode() == QLatin1String("57014"))  // statement_timeout
        throw EDatabaseTimeout("The statement failed: " + reason, LoadResourceString(SStatementFailed), reason);
    if (!shown.empty())
        throw EDatabaseError("The statement failed: " + reason, LoadResourceString(SStatementFailed) + ": " + shown);
    throw EDatabaseError("The statement failed: " + reason, LoadResourceString(SStatementFailed), reason);
}

namespace {

bool isStandbyRefusal(const QSqlError& error) {
    return error.nativeErrorCode() == QLatin1String("25006");  // read_only_sql_transaction
}

}  // namespace

std::string TADOConnection::FailureReason(const QSqlError& error) const {
    if (isStandbyRefusal(error) && m_activeProvider == "PostgreSQL")
        return m_serverDescription +
               " is a standby, which only reads: writing needs the primary (from a list of servers, Target Session "
               "Attrs=read-write picks it)";
    return driverMessage(error, ParseConnectionString(m_connectionString).Password());
}

std::string TADOConnection::ShownFailureReason(const QSqlError& error) const {
    return isStandbyRefusal(error) && m_activeProvider == "PostgreSQL" ? LoadResourceString(SWriteOnStandby)
                                                                       : std::string();
}

int TADOConnection::SubscribeClose(std::function<void()> listener) {
    const int subscription = m_nextSubscription++;
    m_closeListeners.emplace(subscription, std::move(listener));
    return subscription;
}

void TADOConnection::UnsubscribeClose(int subscription) { m_closeListeners.erase(subscription); }

void TADOConnection::openDatabase() {
    const TConnectionString settings = ParseConnectionString(m_connectionString);
    m_commandTimeout = settings.CommandTimeout();
    openWith(settings);
    ++m_sessionNumber;
}

// Opens db, giving up on a server that does not answer by deadline, and prepares its session:
// the statement time limit, and the watchdog for a server that stops answering. On failure db is
// closed again and EDatabaseError says why (EDatabaseTimeout for a server that did not answer).
void TADOConnection::connectPostgres(QSqlDatabase& db, Deadline deadline, const std::vector<TServerAddress>& servers) {
    const TConnectionString settings = ParseConnectionString(m_connectionString);
    const std::string password = settings.Password();
    // libpq's own lists: it tries the servers in their order, each with its port, and keeps the
    // first that answers and is of the kind asked for (target_session_attrs). The host list goes
    // through the driver, which quotes it; the ports are numbers.
    std::string hosts, ports;
    bool anyPort = false;
    for (std::size_t i = 0; i < servers.size(); ++i) {
        const std::string separator = i ? "," : "";
        hosts += separator + servers[i].host;
        ports += separator + (servers[i].port ? std::to_string(servers[i].port) : std::string());
        anyPort = anyPort || servers[i].port != 0;
    }
    db.setHostName(QString::fromStdString(hosts));
    const std::string options = m_postgresOptions + (anyPort ? ";port=" + ports : std::string());
    int connectSeconds = 0;
    bool opened = false;
    std::chrono::steady_clock::time_point began;
    // libpq tries the next server of a list when one refuses or does not answer, but gives the
    // whole list up when one takes the connection and then drops it, as a server does in the
    // moment it dies: then the list is tried once more, while time is left, when that one
    // refuses.
    for (int attempt = 0; attempt < (m_serverCount > 1 ? 2 : 1) && !opened; ++attempt) {
        if (attempt > 0 && timeLeft(deadline).count() <= 0) break;
        connectSeconds = connectTimeoutBefore(deadline, m_connectTimeout, m_serverCount);
        db.setConnectOptions(QString::fromStdString(options) +
                             QStringLiteral(";connect_timeout=%1").arg(connectSeconds));
        began = std::chrono::steady_clock::now();
        opened = db.open();
        if (!opened && std::chrono::steady_clock::now() - began >= std::chrono::seconds(connectSeconds)) break;
    }
    if (!opened) {
        // libpq's own text may be in the user's language: the time spent tells a timeout (of the
        // one server, or of one server of a list whose others refused).
        if (std::chrono::steady_clock::now() - began >= std::chrono::seconds(connectSeconds)) {
            const std::string seconds = std::to_string(connectSeconds);
            const std::string what =
                m_serverCount > 1 ? ": no server answered within " : ": the server did not answer within ";
            throw EDatabaseTimeout(
                "Could not connect to " + m_serversDescription + what + seconds + " s",
                LoadResourceString(SConnectFailed) + ": " + FormatResourceString(SDatabaseTimeout, {seconds}));
        }
        const std::string reason = driverMessage(db.lastError(), password);
        throw EDatabaseError("Could not connect to " + m_serversDescription + ": " + reason,
                             LoadResourceString(SConnectFailed), reason);
    }
    PGconn* handle = postgresHandle(db);
    // A list's opening reached one of its servers: messages name that one from here on.
    if (handle != nullptr) {
        const char* host = PQhost(handle);
        const char* port = PQport(handle);
        int portNumber = 0;
        try {
            portNumber = port && *port ? std::stoi(port) : 0;
        } catch (const std::exception&) {
        }
        m_serverDescription = DescribePostgresServers({{host ? host : "", portNumber}}, settings);
        m_inUse = -1;
        for (std::size_t i = 0; i < m_servers.size(); ++i) {
            const int listed = m_servers[i].port ? m_servers[i].port : 5432;  // libpq's default
            if (host && m_servers[i].host == host && listed == portNumber) m_inUse = static_cast<int>(i);
        }
        const char* standby = PQparameterStatus(handle, "in_hot_standby");
        m_standby = standby != nullptr && std::strcmp(standby, "on") == 0;
    }
    if (handle != nullptr && PQsocket(handle) >= 0) m_watchdog = std::make_unique<TCommandWatchdog>(PQsocket(handle));
    std::string reason;
    bool cutOff = false;
    {
        QSqlQuery limit(db);
        if (m_watchdog) m_watchdog->Arm(std::chrono::seconds(m_commandTimeout));
        const bool limited = limit.exec(QStringLiteral("SET statement_timeout = %1").arg(m_commandTimeout * 1000));
        cutOff = m_watchdog && m_watchdog->Disarm();
        if (!limited)
            reason = cutOff ? "the database did not answer within " + std::to_string(m_commandTimeout) + " s"
                            : driverMessage(limit.lastError(), password);
    }
    if (reason.empty()) return;
    m_watchdog.reset();
    db.close();
    const std::string failure = "Could not prepare the session on " + m_serverDescription + ": " + reason;
    if (cutOff) throw EDatabaseTimeout(failure, LoadResourceString(SSessionNotPrepared), reason);
    throw EDatabaseError(failure, LoadResourceString(SSessionNotPrepared), reason);
}

bool TADOConnection::isBroken() const {
    if (!Connected() || m_activeProvider != "PostgreSQL") return false;  // a SQLite file has no session to lose
    if (m_watchdog && m_watchdog->Fired()) return true;
    const QSqlDatabase db = database();
    if (!db.isOpen()) return true;  // an earlier reopening failed
    const PGconn* handle = postgresHandle(db);
    return handle != nullptr && PQstatus(handle) != CONNECTION_OK;
}

// A kept statement that failed against a server gone away can leave libpq's status OK, the end
// not yet read: a trivial command reads it. A failure of the command alone (a transaction
// aborted, a statement refused) leaves the connection OK.
bool TADOConnection::isLost() {
    if (!Connected() || m_activeProvider != "PostgreSQL") return false;
    if (m_watchdog && m_watchdog->Fired()) return false;  // cut off by the limit: a timeout, not a loss
    if (isBroken()) return true;
    QSqlQuery probe(database());
    if (probe.exec(QStringLiteral("SELECT 1"))) return false;
    return isBroken();
}

// The connection stays registered, so that whoever holds it (the host's session) keeps it; only
// the server's side is opened anew, and the host's preparation of a new session runs again.
void TADOConnection::reopen(Deadline deadline) {
    // A server that let the limit cut its command off may still be taking connections it never
    // answers (a machine gone from the network): the others of a list are tried first, so that
    // the next command is not kept waiting for it again.
    std::vector<TServerAddress> order = m_servers;
    if (m_watchdog && m_watchdog->Fired() && m_inUse >= 0 && order.size() > 1)
        std::rotate(order.begin(), order.begin() + m_inUse + 1, order.end());
    m_watchdog.reset();
    m_prepared.clear();  // prepared on the session that is ending
    QSqlDatabase db = database();
    db.close();
    connectPostgres(db, deadline, order);
    ++m_sessionNumber;
    if (m_afterConnect) m_afterConnect(this);
}

void TADOConnection::RunRead(const std::function<void(const TADOCommandScope& scope)>& command) {
    const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_commandTimeout);
    m_lostFailure.clear();
    try {
        const TADOCommandScope scope(*this, deadline);
        command(scope);
        return;
    } catch (const EDatabaseError&) {
        if (m_lostFailure.empty() || std::chrono::steady_clock::now() >= deadline) throw;
    }
    // Lost: once more on a new session, within what is left of the limit.
    const std::string lost = std::exchange(m_lostFailure, {});
    const std::string lostSummary = m_lostSummary;
    std::optional<TADOCommandScope> scope;
    try {
        scope.emplace(*this, deadline);
    } catch (const EDatabaseTimeout& reopening) {
        throw EDatabaseTimeout(lost + "; opening it again failed: " + reopening.Message(),
                               lostSummary + "; " + reopening.Summary());
    } catch (const EDatabaseError& reopening) {
        throw EDatabaseError(lost + "; opening it again failed: " + reopening.Message(),
                             lostSummary + "; " + reopening.Summary(), reopening.Cause());
    }
    command(*scope);
}

TADOCommandScope::TADOCommandScope(TADOConnection& connection)
    : TADOCommandScope(connection,
                       std::chrono::steady_clock::now() + std::chrono::seconds(connection.m_commandTimeout)) {}

TADOCommandScope::TADOCommandScope(TADOConnection& connection, std::chrono::steady_clock::time_point deadline)
    : m_connection(connection), m_deadline(deadline) {
    const bool failedBefore = std::exchange(m_connection.m_commandFailed, false);
    if (failedBefore) m_connection.m_prepared.clear();
    if (m_connection.isBroken() || (failedBefore && m_connection.isLost())) m_connection.reopen(m_deadline);
    if (m_connection.m_watchdog) m_connection.m_watchdog->Arm(timeLeft(m_deadline));
}

TADOCommandScope::~TADOCommandScope() {
    if (m_connection.m_watchdog) m_connection.m_watchdog->Disarm();
}

void TADOCommandScope::Fail(const TResourceText& what, const QSqlError& error) const {
    m_connection.m_commandFailed = true;
    const bool cutOff = m_connection.m_watchdog && m_connection.m_watchdog->Fired();
    const bool cancelled = error.nativeErrorCode() == QLatin1String("57014");  // statement_timeout
    const std::string password = ParseConnectionString(m_connection.ConnectionString()).Password();
    // A reason the operator can act on is shown with the failure; the driver's own text goes to
    // the log behind the failure alone.
    if (cutOff || cancelled) {
        const std::string seconds = std::to_string(m_connection.m_commandTimeout);
        throw EDatabaseTimeout(what.Original() + ": the database did not answer within " + seconds + " s",
                               what + ": " + FormatResourceString(SDatabaseTimeout, {seconds}));
    }
    if (isLockedError(error)) {
        throw EDatabaseError(what.Original() + ": the database file is locked by another program",
                             what + ": " + LoadResourceString(SDatabaseLocked));
    }
    if (!m_connection.Connected()) {
        throw EDatabaseError(what.Original() + ": the database connection is closed",
                             what + ": " + LoadResourceString(SDatabaseConnectionClosed));
    }
    if (m_connection.isLost()) {
        std::string reason = driverMessage(error, password);
        if (error.text().trimmed().isEmpty()) reason = "the server closed it";
        m_connection.m_lostFailure =
            what.Original() + ": the connection to " + m_connection.m_serverDescription + " was lost (" + reason + ")";
        m_connection.m_lostSummary = what + ": " + LoadResourceString(SDatabaseConnectionLost);
        throw EDatabaseError(m_connection.m_lostFailure, m_connection.m_lostSummary, reason);
    }
    // The driver's own text is the cause the operator reads after the failure.
    const std::string reason = m_connection.FailureReason(error);
    const std::string shown = m_connection.ShownFailureReason(error);
    if (!shown.empty()) throw EDatabaseError(what.Original() + ": " + reason, what + ": " + shown);
    throw EDatabaseError(what.Original() + ": " + reason, what, reason);
}

void TADOConnection::openWith(const TConnectionString& settings) {
    const std::string password = settings.Password();
    const std::string provider = settings.Has("Provider") ? settings.Provider() : m_provider;
    const QString name = QString::fromStdString(nextConnectionName());

    // Registers the connection under its unique name; unregisters it again on any failure.
    struct Registration {
        QString name;
        bool keep = false;
        ~Registration() {
            if (keep) return;
            {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
    };

    if (SameText(provider, "SQLite")) {
        requireDriver("SQLite", "QSQLITE");
        const std::string file = ShownValue(settings.DataSource(), password);
        if (file.empty()) throw EDatabaseError(LoadResourceString(SNoDataSource));
        const QString path = QString::fromStdString(settings.DataSource());
        const bool inMemory = path == QLatin1String(":memory:");
        const QFileInfo info(path);
        if (!inMemory && info.isDir()) throw EDatabaseError(FormatResourceString(SDatabaseFileIsFolder, {file}));
        if (!inMemory && !info.exists() && !m_createDatabaseFile)
            throw EDatabaseError(FormatResourceString(SDatabaseFileMissing, {file}));

        Registration registration{name};
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_commandTimeout * 1000));
        if (!db.open()) {
            const std::string reason = driverMessage(db.lastError(), password);
            throw EDatabaseError("Could not open the database file '" + file + "': " + reason,
                                 FormatResourceString(SDatabaseFileUnopened, {file}), reason);
        }
        // Opening succeeds on any file; the first read tells whether it holds a database.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            if (isLockedError(probe.lastError()))
                throw EDatabaseError(FormatResourceString(SDatabaseFileLocked, {file}));
            const std::string reason = driverMessage(probe.lastError(), password);
            throw EDatabaseError("The file '" + file + "' is not a usable SQLite database: " + reason,
                                 FormatResourceString(SNotSqliteDatabase, {file}), reason);
        }
        probe.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        registration.keep = true;
        m_connectionName = name.toStdString();
        m_activeProvider = "SQLite";
        return;
    }

    if (SameText(provider, "PostgreSQL")) {
        requireDriver("PostgreSQL", "QPSQL");
        const std::vector<TServerAddress> servers = settings.Servers();
        const std::string targetSessionAttrs = settings.TargetSessionAttrs();
        const int connectTimeout = settings.ConnectTimeout();

        Registration registration{name};
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        m_servers = servers;
        db.setDatabaseName(QString::fromStdString(settings.InitialCatalog()));
        db.setUserName(QString::fromStdString(settings.UserId()));
        db.setPassword(QString::fromStdString(password));
        // Keep-alives probe an idle connection after 5 s and give up after three unanswered
        // probes, so a peer that vanished is noticed.
        m_postgresOptions = "keepalives=1;keepalives_idle=5;keepalives_interval=2;keepalives_count=3";
        if (!targetSessionAttrs.empty()) m_postgresOptions += ";target_session_attrs=" + targetSessionAttrs;
        // Each server of a list gets its share of the limit, so that trying them all stays within
        // it, unless the string gives each its own.
        m_serverCount = static_cast<int>(servers.size());
        m_connectTimeout = connectTimeout ? connectTimeout : std::max(2, m_commandTimeout / m_serverCount);
        m_serversDescription = DescribeDatabase(settings, provider);
        m_serverDescription = m_serversDescription;
        connectPostgres(db,
                        std::chrono::steady_clock::now() +
                            std::chrono::seconds(std::max(m_commandTimeout, m_connectTimeout * m_serverCount)),
                        m_servers);
        registration.keep = true;
        m_connectionName = name.toStdString();
        m_activeProvider = "PostgreSQL";
        return;
    }

    throw EDatabaseError(FormatResourceString(SProviderUnknown, {ShownValue(provider, password)}));
}
