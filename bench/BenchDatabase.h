#pragma once
// The databases the screen and till benchmarks run on: SQLite in a file, and the PostgreSQL server
// the test command starts (TAV_PG_CONNECTION), in a database of the benchmarks' own, "tavbench",
// created on first use and seeded with the reference catalogue. Header-only: each benchmark
// program includes it.

#include <QSqlQuery>

#include <cstdlib>
#include <string>

#include "host/ReferenceDatabase.h"
#include "platform/ado/ADODB.h"
#include "platform/ado/ConnectionString.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MessageText.h"
#include "platform/rtl/TextCase.h"

namespace bench {

inline constexpr const char* kBenchDatabase = "tavbench";

// A connection string value, quoted when it holds what would end or open one.
inline std::string QuotedValue(const std::string& value) {
    if (value.find_first_of(";\"' ") == std::string::npos) return value;
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    return quoted + "\"";
}

// The server's connection string with another database.
inline std::string WithCatalog(const std::string& connection, const std::string& catalog) {
    const auto isCatalog = [](const std::string& key) { return SameText(key, "Initial Catalog"); };
    std::string out;
    for (const auto& [key, value] : ParseConnectionString(connection).properties)
        if (!isCatalog(key)) out += key + "=" + QuotedValue(value) + ";";
    return out + "Initial Catalog=" + QuotedValue(catalog);
}

inline void Seed(const std::string& connection) {
    TADOConnection seed(nullptr);
    seed.SetConnectionString(connection);
    seed.SetCreateDatabaseFile(true);
    seed.SetConnected(true);
    CreateSchema(seed);
    SeedCatalogue(seed);
}

// The benchmarks' seeded database on the test command's PostgreSQL server; "" without a server.
inline std::string PostgresConnection() {
    const char* server = std::getenv("TAV_PG_CONNECTION");
    if (server == nullptr || *server == '\0') return {};
    {
        TADOConnection admin(nullptr);
        admin.SetConnectionString(server);
        admin.Open();
        QSqlQuery query(admin.database());
        query.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
        query.addBindValue(QString::fromLatin1(kBenchDatabase));
        if (!query.exec()) throw EDatabaseError("cannot read the server's databases");
        if (!query.next() && !QSqlQuery(admin.database()).exec(QStringLiteral("CREATE DATABASE ") + kBenchDatabase))
            throw EDatabaseError(std::string("cannot create the database ") + kBenchDatabase);
    }
    const std::string connection = WithCatalog(server, kBenchDatabase);
    Seed(connection);
    return connection;
}

}  // namespace bench
