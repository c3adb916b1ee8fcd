#include "platform/ado/ADODB.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

#include "platform/ado/ConnectionString.h"
#include "platform/rtl/Exception.h"

namespace {

bool sameText(const std::string& a, const char* b) {
    return QString::fromStdString(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

std::string nextConnectionName() {
    static std::atomic<unsigned long long> counter{0};
    return "tav_ado_" + std::to_string(++counter);
}

// The driver's own description of the last error, with the password taken out.
std::string driverMessage(const QSqlError& error, const std::string& password) {
    QString text = error.databaseText().trimmed();
    const QString driverText = error.driverText().trimmed();
    if (text.isEmpty()) {
        text = driverText;
    } else if (!driverText.isEmpty() && !text.contains(driverText)) {
        text = driverText + QStringLiteral(": ") + text;
    }
    if (text.isEmpty()) text = QStringLiteral("no reason given by the driver");
    return RedactSecret(text.simplified().toStdString(), password);
}

void requireDriver(const char* provider, const char* driver) {
    if (QSqlDatabase::isDriverAvailable(QLatin1String(driver))) return;
    throw EDatabaseError(std::string("The database provider '") + provider +
                         "' is not installed here (the Qt SQL driver " + driver + " is missing)");
}

}  // namespace

TADOConnection::TADOConnection(TComponent* owner) : TComponent(owner) {}

TADOConnection::~TADOConnection() {
    Close();
}

bool TADOConnection::Connected() const {
    return !m_connectionName.empty();
}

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

QSqlQuery& TADOConnection::PreparedQuery(const QString& sql) {
    if (!Connected()) throw EDatabaseError("The connection is closed: no statement can be prepared");
    const std::string key = sql.toStdString();
    if (const auto kept = m_prepared.find(key); kept != m_prepared.end()) return *kept->second;
    auto query = std::make_unique<QSqlQuery>(database());
    query->setForwardOnly(true);
    if (!query->prepare(sql)) throw EDatabaseError("The statement did not prepare: " + driverMessage(query->lastError(), ""));
    return *m_prepared.emplace(key, std::move(query)).first->second;
}

int TADOConnection::SubscribeClose(std::function<void()> listener) {
    const int subscription = m_nextSubscription++;
    m_closeListeners.emplace(subscription, std::move(listener));
    return subscription;
}

void TADOConnection::UnsubscribeClose(int subscription) {
    m_closeListeners.erase(subscription);
}

void TADOConnection::openDatabase() {
    const TConnectionString settings = ParseConnectionString(m_connectionString);
    try {
        openWith(settings);
    } catch (const EDatabaseError& error) {
        // The user name or file name may repeat the password; no message may carry it.
        throw EDatabaseError(RedactSecret(error.Message(), settings.Password()));
    }
}

void TADOConnection::openWith(const TConnectionString& settings) {
    const std::string provider = settings.Has("Provider") ? settings.Provider() : m_provider;
    const std::string password = settings.Password();
    const QString name = QString::fromStdString(nextConnectionName());

    // Registers the connection under its unique name; unregisters it again on any failure.
    struct Registration {
        QString name;
        bool keep = false;
        ~Registration() {
            if (keep) return;
            { QSqlDatabase db = QSqlDatabase::database(name, false); db.close(); }
            QSqlDatabase::removeDatabase(name);
        }
    };

    if (sameText(provider, "SQLite")) {
        requireDriver("SQLite", "QSQLITE");
        const std::string file = settings.DataSource();
        if (file.empty())
            throw EDatabaseError("The SQLite connection string names no Data Source (the database file)");
        const QString path = QString::fromStdString(file);
        const bool inMemory = path == QLatin1String(":memory:");
        const QFileInfo info(path);
        if (!inMemory && info.isDir())
            throw EDatabaseError("The database file '" + file + "' is a folder");
        if (!inMemory && !info.exists() && !m_createDatabaseFile)
            throw EDatabaseError("The database file '" + file + "' does not exist");

        Registration registration{name};
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            throw EDatabaseError("Could not open the database file '" + file + "': " + driverMessage(db.lastError(), password));
        // Opening succeeds on any file; the first read tells whether it holds a database.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            throw EDatabaseError("The file '" + file + "' is not a usable SQLite database: " +
                                 driverMessage(probe.lastError(), password));
        probe.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        registration.keep = true;
        m_connectionName = name.toStdString();
        m_activeProvider = "SQLite";
        return;
    }

    if (sameText(provider, "PostgreSQL")) {
        requireDriver("PostgreSQL", "QPSQL");
        const int port = settings.Port();
        const std::string host = settings.Host();
        const std::string where = (host.empty() ? std::string("the local server") : host) +
                                  (port ? ":" + std::to_string(port) : std::string());

        Registration registration{name};
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QString::fromStdString(host));
        if (port) db.setPort(port);
        db.setDatabaseName(QString::fromStdString(settings.InitialCatalog()));
        db.setUserName(QString::fromStdString(settings.UserId()));
        db.setPassword(QString::fromStdString(password));
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        if (!db.open()) {
            throw EDatabaseError("Could not connect to the PostgreSQL server " + where + " (database '" +
                                 settings.InitialCatalog() + "', user '" + settings.UserId() +
                                 "'): " + driverMessage(db.lastError(), password));
        }
        registration.keep = true;
        m_connectionName = name.toStdString();
        m_activeProvider = "PostgreSQL";
        return;
    }

    throw EDatabaseError("The database provider '" + provider +
                         "' is not installed here (installed providers: SQLite, PostgreSQL)");
}
