// The host's database setting and session: the connection string the module opens, and the open
// connection the reference price function reads through.

#include <cstdlib>

#include "host/Session.h"

#include "host/HostStrings.h"
#include "host/ServiceSlot_p.h"
#include "platform/ado/ADODB.h"
#include "platform/rtl/Exception.h"

namespace {

struct SessionState {
    std::string connectionString;  // the host's setting; empty: none, the environment decides
    TSessionPreparation prepare;   // the host's own preparation, after the reference one
    TADOConnection* session = nullptr;
    unsigned sessionNumber = 0;  // the server session of the connection that was prepared
    int subscription = 0;

    void release() {
        if (session != nullptr) session->UnsubscribeClose(subscription);
        session = nullptr;
        subscription = 0;
    }
};

SessionState& state() {
    static SessionState instance;
    return instance;
}

std::string referenceStringConexZel(const std::string&) {
    const SessionState& s = state();
    if (!s.connectionString.empty()) return s.connectionString;
    if (const char* fromEnvironment = std::getenv("POS_CONNECTION")) return fromEnvironment;
    return {};
}

ServiceSlot<TStringConexZelFunction>& connectionStringService() {
    static ServiceSlot<TStringConexZelFunction> instance(referenceStringConexZel);
    return instance;
}

}  // namespace

std::string _GetStringConexZel(const std::string& name) { return connectionStringService().Current()(name); }

void SetStringConexZel(const std::string& connectionString) { state().connectionString = connectionString; }

void SetStringConexZelHandler(TStringConexZelFunction handler) {
    connectionStringService().Install(std::move(handler));
}

void SetSessionPreparation(TSessionPreparation prepare) { state().prepare = std::move(prepare); }

void SetADODBSession(TADOConnection* connection) {
    if (connection == nullptr || !connection->Connected())
        throw EDatabaseError(LoadResourceString(SSessionNeedsConnection));
    SessionState& s = state();
    // The same connection with the same server session is prepared already; one opened again
    // after its session was lost (a server restarted, another server of a list) is prepared anew.
    if (s.session == connection && s.sessionNumber == connection->SessionNumber()) return;
    if (s.session != connection) {
        s.release();
        s.session = connection;
        // The session ends when its connection closes: the data module closes it at the end of
        // every call, and nothing may read through a connection that is gone.
        s.subscription = connection->SubscribeClose([] { state().release(); });
    }
    s.sessionNumber = connection->SessionNumber();
    // A copy, so that the preparation may replace itself while it runs.
    if (const TSessionPreparation prepare = s.prepare) prepare(*connection);
}

TADOConnection* ADODBSession() { return state().session; }
