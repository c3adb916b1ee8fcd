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
    // to 65535.
    int Port() const;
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
// HOST:PORT (database 'D', user 'U')", or for SQLite "the database file 'F'"; provider is the one
// used when the string names none. "" for another provider, or a malformed port.
std::string DescribeDatabase(const TConnectionString& settings, std::string_view provider = "");

#pragma GCC visibility pop
