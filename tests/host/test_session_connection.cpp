// The host's connection setting and its session.
#include "host/Session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/ado/ADODB.h"
#include "platform/rtl/Exception.h"
#include "tests/support/HostSeams.h"

namespace {

// These tests cover where the connection string comes from and how long a session lasts. The
// string is looked up on each call, first in the host's setting and then in POS_CONNECTION, so a
// change shows at once. The session is one pointer for the whole process, which is why the later
// tests move it between connections and end with it null.
class SessionSetting : public testing::Test {
protected:
    // Runs after a failed expectation too, so the variable cannot reach later tests.
    void TearDown() override { ::unsetenv("POS_CONNECTION"); }
};

TEST_F(SessionSetting, theHostsSettingWinsOverTheEnvironment) {
    ::unsetenv("POS_CONNECTION");
    EXPECT_EQ(_GetStringConexZel(""), "");
    ::setenv("POS_CONNECTION", "Provider=SQLite;Data Source=env.db", 1);
    EXPECT_EQ(_GetStringConexZel(""), "Provider=SQLite;Data Source=env.db");
    {
        testsupport::ScopedConnectionString setting{"Provider=SQLite;Data Source=host.db"};
        EXPECT_EQ(_GetStringConexZel(""), "Provider=SQLite;Data Source=host.db");
    }
    // No setting: the environment decides again.
    EXPECT_EQ(_GetStringConexZel(""), "Provider=SQLite;Data Source=env.db");
}

TEST(Session, needsAnOpenConnection) {
    EXPECT_THROW(SetADODBSession(nullptr), EDatabaseError);
    // Never opened, so it is refused just as a null pointer is.
    TADOConnection closed(nullptr);
    EXPECT_THROW(SetADODBSession(&closed), EDatabaseError);
}

TEST(Session, endsWhenItsConnectionClosesOrIsDestroyed) {
    // Held by pointer so that the test can destroy it halfway, while the second connection is
    // still alive.
    auto first = std::make_unique<TADOConnection>(nullptr);
    first->SetConnectionString("Provider=SQLite;Data Source=:memory:");
    first->Open();
    SetADODBSession(first.get());
    EXPECT_EQ(ADODBSession(), first.get());
    first->Close();
    EXPECT_EQ(ADODBSession(), nullptr);

    first->Open();
    SetADODBSession(first.get());
    TADOConnection second(nullptr);
    second.SetConnectionString("Provider=SQLite;Data Source=:memory:");
    second.Open();
    SetADODBSession(&second);  // the session moves; closing the first no longer touches it
    // Destroys the first connection while it is still open. Its end may clear the session only if
    // the session is still its own.
    first.reset();
    EXPECT_EQ(ADODBSession(), &second);
    second.Close();
    EXPECT_EQ(ADODBSession(), nullptr);
}

}  // namespace
