#pragma once
// The databases every database test runs on: SQLite in a temporary file, and PostgreSQL when the
// test command started a server (TAV_PG_CONNECTION). On PostgreSQL each test works in a schema of
// its own, dropped afterwards, so that test processes running side by side never meet.
//
// Header-only: the ado, server and host test programs include it (the host tests through
// ReferenceDatabaseTest.h).

#include <gtest/gtest.h>

#include <unistd.h>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ado/ADODB.h"
#include "platform/ado/ConnectionString.h"

enum class TestBackend { SQLite, PostgreSQL };

inline std::string testBackendName(const testing::TestParamInfo<TestBackend>& info) {
    return info.param == TestBackend::SQLite ? "SQLite" : "PostgreSQL";
}

inline const char* postgresConnectionString() {
    const char* text = std::getenv("TAV_PG_CONNECTION");
    return text != nullptr && *text != '\0' ? text : nullptr;
}

// The fixture: a database on the backend, reachable through connectionString(), and open() for a
// connection already switched to the test's own tables.
class DatabaseTest : public testing::TestWithParam<TestBackend> {
protected:
    void SetUp() override {
        if (GetParam() == TestBackend::PostgreSQL) {
            const char* server = postgresConnectionString();
            if (server == nullptr)
                GTEST_SKIP() << "no PostgreSQL server: TAV_PG_CONNECTION is not set (scripts/test.sh starts one)";
            m_connectionString = server;
            static std::atomic<int> counter{0};
            m_schema = "tav_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
            TADOConnection admin(nullptr);
            admin.SetConnectionString(m_connectionString);
            admin.Open();
            exec(admin, "CREATE SCHEMA " + m_schema);
            return;
        }
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("test.db")).toStdString();
        m_connectionString = "Provider=SQLite;Data Source=" + m_file;
        TADOConnection creator(nullptr);
        creator.SetConnectionString(m_connectionString);
        creator.SetCreateDatabaseFile(true);
        creator.Open();
    }

    void TearDown() override {
        if (m_schema.empty()) return;
        TADOConnection admin(nullptr);
        admin.SetConnectionString(m_connectionString);
        admin.Open();
        exec(admin, "DROP SCHEMA " + m_schema + " CASCADE");
    }

    bool onPostgres() const { return GetParam() == TestBackend::PostgreSQL; }
    const std::string& connectionString() const { return m_connectionString; }
    const std::string& sqliteFile() const { return m_file; }
    const std::string& schema() const { return m_schema; }  // PostgreSQL: the test's own; SQLite: ""

    // An open connection whose unqualified table names are the test's own.
    std::unique_ptr<TADOConnection> open() {
        auto connection = std::make_unique<TADOConnection>(nullptr);
        connection->SetConnectionString(m_connectionString);
        connection->Open();
        if (!m_schema.empty()) exec(*connection, "SET search_path TO " + m_schema);
        return connection;
    }

    static void exec(TADOConnection& connection, const std::string& sql) {
        QSqlQuery query(connection.database());
        if (!query.exec(QString::fromStdString(sql))) FAIL() << sql << ": " << query.lastError().text().toStdString();
    }

private:
    QTemporaryDir m_dir;
    std::string m_connectionString;
    std::string m_file;
    std::string m_schema;
};
