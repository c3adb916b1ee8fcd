#include "platform/ado/ADODB.h"

#include <libpq-fe.h>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <utility>

#include "platform/ado/AdoStrings.h"
#include "platform/ado/CommandWatchdog_p.h"
#include "platform/ado/ConnectionString.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Log.h"
#include "platform/rtl/SysUtils.h"

namespace {

std::string nextConnectionName() {
    static std::atomic<unsigned long long> counter{0};
    return "tav_ado_" + std::to_string(++counter);
}

// A value quoted in a message: itself, or "****" whole when it holds the secret (a user name
// that is the password). Only what is quoted can carry the secret; masking it inside a whole
// message would garble the message (a one-letter password stars every such letter) and show
// where the secret stands.
std::string shown(const std::string& value, const std::string& secret) {
    return secret.empty() || value.find(secret) == std::string::npos ? value : std::string("****");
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
    if (shown(message, secret) == message) return message;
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
    const std::string password = ParseConnectionString(m_connectionString).Password();
    const std::string reason = driverMessage(query.lastError(), password);
    if (query.lastError().nativeErrorCode() == QLatin1String("57014"))  // statement_timeout
        throw EDatabaseTimeout("The statement failed: " + reason, LoadResourceString(SStatementFailed), reason);
    throw EDatabaseError("The statement failed: " + reason, LoadResourceString(SStatementFailed), reason);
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
}

// Opens db and prepares its session: the statement time limit, and the watchdog for a server
// that stops answering. On failure db is closed again and EDatabaseError says why.
void TADOConnection::connectPostgres(QSqlDatabase& db) {
    const std::string password = ParseConnectionString(m_connectionString).Password();
    if (!db.open()) {
        const std::string reason = driverMessage(db.lastError(), password);
        throw EDatabaseError("Could not connect to " + m_serverDescription + ": " + reason,
                             LoadResourceString(SConnectFailed), reason);
    }
    PGconn* handle = postgresHandle(db);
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

// The connection stays registered, so that whoever holds it (the host's session) keeps it; only
// the server's side is opened anew, and the host's preparation of a new session runs again.
void TADOConnection::reopen() {
    m_watchdog.reset();
    m_prepared.clear();  // prepared on the session that is ending
    QSqlDatabase db = database();
    db.close();
    connectPostgres(db);
    if (m_afterConnect) m_afterConnect(this);
}

// After a failed command the connection is asked first: a kept statement that failed against a
// server gone away can leave libpq's status OK, the end not yet read.
bool TADOConnection::answers() {
    if (m_activeProvider != "PostgreSQL") return true;
    QSqlQuery probe(database());
    return probe.exec(QStringLiteral("SELECT 1"));
}

TADOCommandScope::TADOCommandScope(TADOConnection& connection) : m_connection(connection) {
    const bool failedBefore = std::exchange(m_connection.m_commandFailed, false);
    if (failedBefore) m_connection.m_prepared.clear();
    if (m_connection.isBroken() || (failedBefore && !m_connection.answers())) m_connection.reopen();
    if (m_connection.m_watchdog) m_connection.m_watchdog->Arm(std::chrono::seconds(m_connection.m_commandTimeout));
}

TADOCommandScope::~TADOCommandScope() {
    if (m_connection.m_watchdog) m_connection.m_watchdog->Disarm();
}

void TADOCommandScope::Fail(const TResourceText& what, const QSqlError& error) const {
    m_connection.m_commandFailed = true;
    const bool cutOff = m_connection.m_watchdog && m_connection.m_watchdog->Fired();
    const bool cancelled = error.nativeErrorCode() == QLatin1String("57014");  // statement_timeout
    // A reason the operator can act on is shown with the failure; the driver's own text goes to
    // the log behind the failure alone.
    std::string reason;
    std::string shownReason;
    if (cutOff || cancelled) {
        const std::string seconds = std::to_string(m_connection.m_commandTimeout);
        reason = "the database did not answer within " + seconds + " s";
        throw EDatabaseTimeout(what.Original() + ": " + reason,
                               what + ": " + FormatResourceString(SDatabaseTimeout, {seconds}));
    } else if (isLockedError(error)) {
        reason = "the database file is locked by another program";
        shownReason = LoadResourceString(SDatabaseLocked);
    } else if (!m_connection.Connected() || (error.text().trimmed().isEmpty() && m_connection.isBroken())) {
        reason = "the database connection is closed";
        shownReason = LoadResourceString(SDatabaseConnectionClosed);
    } else {
        reason = driverMessage(error, ParseConnectionString(m_connection.ConnectionString()).Password());
    }
    // The driver's own text is the cause the operator reads after the failure.
    if (shownReason.empty()) throw EDatabaseError(what.Original() + ": " + reason, what, reason);
    throw EDatabaseError(what.Original() + ": " + reason, what + ": " + shownReason);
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
        const std::string file = shown(settings.DataSource(), password);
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
        const int port = settings.Port();
        const std::string host = settings.Host();
        const std::string where = (host.empty() ? std::string("the local server") : shown(host, password)) +
                                  (port ? ":" + std::to_string(port) : std::string());

        Registration registration{name};
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QString::fromStdString(host));
        if (port) db.setPort(port);
        db.setDatabaseName(QString::fromStdString(settings.InitialCatalog()));
        db.setUserName(QString::fromStdString(settings.UserId()));
        db.setPassword(QString::fromStdString(password));
        // Keep-alives probe an idle connection after 5 s and give up after three unanswered
        // probes, so a peer that vanished is noticed.
        db.setConnectOptions(QStringLiteral(
            "connect_timeout=10;keepalives=1;keepalives_idle=5;keepalives_interval=2;keepalives_count=3"));
        const std::string server = "the PostgreSQL server " + where + " (database '" +
                                   shown(settings.InitialCatalog(), password) + "', user '" +
                                   shown(settings.UserId(), password) + "')";
        m_serverDescription = server;
        connectPostgres(db);
        registration.keep = true;
        m_connectionName = name.toStdString();
        m_activeProvider = "PostgreSQL";
        return;
    }

    throw EDatabaseError(FormatResourceString(SProviderUnknown, {shown(provider, password)}));
}
