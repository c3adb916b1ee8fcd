#pragma once
// The ADO-style connection string: "Key=Value" pairs separated by ';'. Keys are matched without
// regard to case and trimmed of blanks; a value is trimmed too, or quoted with " or ' (then it may
// hold ';', and a doubled quote character stands for one). Keys this system does not use are
// kept and ignored, as an OLE DB consumer ignores properties its provider does not know.
//
// Messages never repeat a value: the string may hold a password.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

// One server of a PostgreSQL connection string's list.
struct TServerAddress {
    std::string host;  // a name, an address (IPv6 without brackets), or a socket folder; "": the local one
    int port = 0;      // 0: libpq's default
    bool operator==(const TServerAddress&) const = default;
};

struct TConnectionString {
    // Every pair in the order written, keys as written.
    std::vector<std::pair<std::string, std::string>> properties;

    // The value of key (case-insensitive), or "" when absent.
    std::string Value(std::string_view key) const;
    bool Has(std::string_view key) const;

    std::string Provider() const { return Value("Provider"); }
    std::string DataSource() const { return Value("Data Source"); }
    std::string Host() const { return Value("Host"); }
    std::string InitialCatalog() const { return Value("Initial Catalog"); }
    std::string UserId() const { return Value("User ID"); }
    std::string Password() const { return Value("Password"); }
    // The port, or 0 when the string names none. EDatabaseError when it is not a number from 1
    // to 65535 (a list of ports is read by Servers).
    int Port() const;
    // The servers of Host, in the order libpq tries them: "a,b" with Port "5432" (all) or
    // "5432,5433" (one each), or "a:5432,b:5433", "[::1]:5432"; a name without a port takes
    // Port's, or libpq's default. One server with an empty host when Host is absent.
    // EDatabaseError for an empty server, an unclosed '[', a port out of range, a Port list whose
    // length is neither 1 nor the servers', or ports given both in Host and as a Port list.
    std::vector<TServerAddress> Servers() const;
    // "Target Session Attrs", the kind of server a list's opening accepts, in small letters: one
    // of any, read-write, read-only, primary, standby, prefer-standby (libpq's
    // target_session_attrs); "" when absent; EDatabaseError for another value.
    std::string TargetSessionAttrs() const;
    // "Connect Timeout", the seconds each server of the list is given to answer an opening
    // (libpq's connect_timeout, which is never below 2); 0 when absent; EDatabaseError when it
    // is not a number from 1 to 3600.
    int ConnectTimeout() const;
    // The longest wait, in seconds, for the database to answer one command ("Command Timeout",
    // as ADO names it): kDefaultCommandTimeout when absent; EDatabaseError when it is not a
    // number from 1 to 3600.
    int CommandTimeout() const;
    static constexpr int kDefaultCommandTimeout = 5;
};

// EDatabaseError for an empty string, a pair without '=', an empty key, an unclosed quote, text
// after a closing quote, or a key named twice.
TConnectionString ParseConnectionString(std::string_view text);

// text with every occurrence of secret replaced by "****" (nothing when secret is empty): driver
// messages are passed through this before they reach an error text.
std::string RedactSecret(std::string text, std::string_view secret);

// A value quoted in a message: itself, or "****" whole when it holds the secret (a user name that
// is the password). Only what is quoted can carry the secret; masking it inside a whole message
// would garble the message (a one-letter password stars every such letter) and show where the
// secret stands.
std::string ShownValue(const std::string& value, std::string_view secret);

// What the string leads to, for messages, with ShownValue's masking: "the PostgreSQL server
// HOST:PORT (database 'D', user 'U')" ("the PostgreSQL servers A:P1, B:P2 (...)" for a list), or
// for SQLite "the database file 'F'"; provider is the one used when the string names none. "" for
// another provider, or a malformed server list.
std::string DescribeDatabase(const TConnectionString& settings, std::string_view provider = "");
// The same for these servers of the string's PostgreSQL database (the one a list's opening
// reached, say).
std::string DescribePostgresServers(const std::vector<TServerAddress>& servers, const TConnectionString& settings);

#pragma GCC visibility pop
