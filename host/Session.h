#pragma once
// The host's database setting and session: _GetStringConexZel, the connection string the module
// opens, and SetADODBSession, which prepares the open connection for the host.

#include <functional>
#include <string>

#pragma GCC visibility push(default)

class TADOConnection;

// The database connection string (argument: the connection's name, "" for the default): the
// host's setting, or POS_CONNECTION from the environment where there is none.
std::string _GetStringConexZel(const std::string& name);
// The host's setting; "" leaves the environment to decide.
void SetStringConexZel(const std::string& connectionString);
using TStringConexZelFunction = std::function<std::string(const std::string& name)>;
// _GetStringConexZel runs whatever was installed here at the time of its call instead of reading
// the setting and the environment; empty restores them.
void SetStringConexZelHandler(TStringConexZelFunction connectionString);

// Prepares the open connection's session for the host; the reference price function reads
// through it. Then runs the host's own preparation, when one is set.
void SetADODBSession(TADOConnection* connection);
using TSessionPreparation = std::function<void(TADOConnection& connection)>;
// The host's own preparation, run after the reference one (which the reference price function
// needs); empty: the reference one alone.
void SetSessionPreparation(TSessionPreparation prepare);
TADOConnection* ADODBSession();

#pragma GCC visibility pop
