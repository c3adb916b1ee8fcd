#pragma once
// The fixture of the host library's database tests: on each backend of TestDatabases.h, the
// reference host's schema, seeded (with the demo's catalogue unless the test seeds its own), and
// one connection open on it. Header-only, for the test programs that link the host library.

#include <memory>

#include "host/ReferenceDatabase.h"
#include "platform/ado/ADODB.h"
#include "tests/support/TestDatabases.h"

class ReferenceDatabaseTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_connection = open();
        CreateSchema(*m_connection);
        Seed(*m_connection);
    }

    void TearDown() override {
        m_connection.reset();
        DatabaseTest::TearDown();
    }

    // The rows the test reads.
    virtual void Seed(TADOConnection& connection) { SeedCatalogue(connection); }

    std::unique_ptr<TADOConnection> m_connection;
};
