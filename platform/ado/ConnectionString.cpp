/*
 * Turns the text of a connection string into key and value pairs, and reads typed settings out of
 * them on demand. Parsing checks only the form of the string; ranges, server lists and allowed
 * words are checked when the accessor concerned is called, so a string with a bad port parses and
 * fails later, in Port or Servers. Errors are EDatabaseError and name the key, position or range
 * at fault. The last functions describe the database for messages and mask the password in what
 * they quote.
 */
#include "platform/ado/ConnectionString.h"

#include <algorithm>

#include "platform/ado/AdoStrings.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/Trim.h"

namespace {

// A string read from a file may end its pairs with line ends: they are blanks here.
constexpr std::string_view kStringBlanks{" \t\r\n"};

bool isBlank(char c) { return kStringBlanks.find(c) != std::string_view::npos; }

// position counts from 0 and the message from 1. The detail in what goes into the English text
// only; the resource text carries just the character number.
[[noreturn]] void malformed(std::size_t position, const std::string& what) {
    const std::string character = std::to_string(position + 1);
    throw EDatabaseError("The connection string is malformed at character " + character + ": " + what,
                         FormatResourceString(SConnectionStringMalformed, {character}));
}

// A single pass over the text: m_pos only moves forward, and each read method leaves it behind the
// separator it consumed. The parser holds a view, so the text must outlive it.
class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    TConnectionString parse() {
        TConnectionString result;
        while (m_pos < m_text.size()) {
            skipBlanks();
            if (m_pos >= m_text.size()) break;
            if (m_text[m_pos] == ';') {  // an empty pair, as in "a=1;;b=2" or a trailing ';'
                ++m_pos;
                continue;
            }
            const std::size_t pairStart = m_pos;
            std::string key = readKey();
            std::string value = readValue(key);
            // Keys are compared without regard to case, and the error points at the start of the
            // later pair: "Port=1;port=2" fails at character 8.
            for (const auto& [existing, ignored] : result.properties) {
                if (SameText(existing, key)) malformed(pairStart, "the key '" + key + "' is given more than once");
            }
            result.properties.emplace_back(std::move(key), std::move(value));
        }
        // Reached without a pair also for text of nothing but blanks and semicolons, since those
        // are skipped above.
        if (result.properties.empty()) throw EDatabaseError(LoadResourceString(SConnectionStringEmpty));
        return result;
    }

private:
    void skipBlanks() {
        while (m_pos < m_text.size() && isBlank(m_text[m_pos])) ++m_pos;
    }

    // Stopping at ';' as well as '=' keeps a pair without '=' from swallowing the next one:
    // "a;b=1" fails at character 1 instead of giving the key "a;b".
    std::string readKey() {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '=' && m_text[m_pos] != ';') ++m_pos;
        if (m_pos >= m_text.size() || m_text[m_pos] != '=') malformed(start, "expected 'Key=Value'");
        const std::string_view key = Trim(m_text.substr(start, m_pos - start), kStringBlanks);
        if (key.empty()) malformed(start, "a value without a key");
        ++m_pos;  // '='
        return std::string(key);
    }

    // A quote counts only as the first character after the blanks. Otherwise the value runs to the
    // next ';', further '=' signs included: "a=b=c" gives "b=c", and "a=;" gives an empty value.
    std::string readValue(const std::string& key) {
        skipBlanks();
        if (m_pos < m_text.size() && (m_text[m_pos] == '"' || m_text[m_pos] == '\'')) return readQuotedValue(key);
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != ';') ++m_pos;
        std::string value(Trim(m_text.substr(start, m_pos - start), kStringBlanks));
        if (m_pos < m_text.size()) ++m_pos;  // ';'
        return value;
    }

    // Blanks and the other kind of quote are kept as they stand between the quotes: 'it''s "x" '
    // gives it's "x" with its final blank.
    std::string readQuotedValue(const std::string& key) {
        const char quote = m_text[m_pos];
        // Kept so that an unclosed quote is reported where it opens, not at the end of the text.
        const std::size_t start = m_pos++;
        std::string value;
        for (;;) {
            if (m_pos >= m_text.size()) malformed(start, "the quoted value of '" + key + "' is not closed");
            const char c = m_text[m_pos++];
            if (c != quote) {
                value += c;
                continue;
            }
            if (m_pos < m_text.size() && m_text[m_pos] == quote) {  // doubled: one quote character
                value += quote;
                ++m_pos;
                continue;
            }
            break;
        }
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] != ';')
            malformed(m_pos, "text after the closing quote of the value of '" + key + "'");
        if (m_pos < m_text.size()) ++m_pos;  // ';'
        return value;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

}  // namespace

// An absent key and an empty value both give ""; where the difference matters, as for Host in
// Servers, ask Has first.
std::string TConnectionString::Value(std::string_view key) const {
    for (const auto& [name, value] : properties) {
        if (SameText(name, key)) return value;
    }
    return {};
}

bool TConnectionString::Has(std::string_view key) const {
    for (const auto& property : properties) {
        if (SameText(property.first, key)) return true;
    }
    return false;
}

namespace {

// The whole number of key's value within [low, high]; fallback when the key is absent. Leading
// zeros are allowed ("0005" is 5); a number of more than nine digits besides them is out of range
// before it is added up, so no value can overflow. The message names the key and the range, never
// the value.
int BoundedNumberText(const std::string& text, const std::string& what, int low, int high) {
    const TResourceText error =
        FormatResourceString(SConnectionNumberRange, {what, std::to_string(low), std::to_string(high)});
    for (char c : text) {
        if (c < '0' || c > '9') throw EDatabaseError(error);
    }
    // Text of zeros only, or none at all, leaves no digits and counts as 0, which the range check
    // below then judges. So the "a:" of a Host fails as a port out of range.
    const std::string_view digits = std::string_view(text).substr(std::min(text.find_first_not_of('0'), text.size()));
    if (digits.size() > 9) throw EDatabaseError(error);
    int number = 0;
    for (char c : digits) number = number * 10 + (c - '0');
    if (number < low || number > high) throw EDatabaseError(error);
    return number;
}

int BoundedNumber(const TConnectionString& settings, std::string_view key, const char* what, int low, int high,
                  int fallback) {
    const std::string text = settings.Value(key);
    // The fallback is not checked against the range, which lets Port use 0, outside 1 to 65535, to
    // mean that none was given.
    if (text.empty()) return fallback;
    return BoundedNumberText(text, what, low, high);
}

}  // namespace

int TConnectionString::Port() const { return BoundedNumber(*this, "Port", "port", 1, 65535, 0); }

int TConnectionString::CommandTimeout() const {
    return BoundedNumber(*this, "Command Timeout", "Command Timeout (seconds)", 1, 3600, kDefaultCommandTimeout);
}

int TConnectionString::ConnectTimeout() const {
    return BoundedNumber(*this, "Connect Timeout", "Connect Timeout (seconds)", 1, 3600, 0);
}

std::string TConnectionString::TargetSessionAttrs() const {
    static const char* const kinds[] = {"any", "read-write", "read-only", "primary", "standby", "prefer-standby"};
    const std::string text = Value("Target Session Attrs");
    if (text.empty()) return {};
    for (const char* kind : kinds) {
        // Returns the table's spelling, not the caller's: "Read-Write" comes back as "read-write".
        if (SameText(text, kind)) return kind;
    }
    throw EDatabaseError(LoadResourceString(SConnectionTargetSessionAttrs));
}

namespace {

// Empty items are kept for the caller to refuse: "a,,b" gives three items and "" gives one empty
// item. After the last comma the length passed to substr is larger than the rest, and substr cuts
// it to the end.
std::vector<std::string> commaItems(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        items.emplace_back(Trim(std::string_view(text).substr(start, comma - start), kStringBlanks));
        if (comma == std::string::npos) return items;
        start = comma + 1;
    }
}

// One item of Host: "name", "name:port", "[address]" or "[address]:port", an IPv6 address without
// brackets (more than one ':', no port), or a socket folder ("/...", no port).
TServerAddress serverOf(const std::string& item, std::size_t index) {
    const std::string number = std::to_string(index + 1);
    if (item.empty()) throw EDatabaseError(LoadResourceString(SConnectionHostEmpty));
    const auto portOf = [&](const std::string& text) {
        return BoundedNumberText(text, "port of server " + number, 1, 65535);
    };
    if (item.front() == '[') {
        const std::size_t close = item.find(']');
        // A position of 1 means "[]", brackets without an address.
        if (close == std::string::npos || close == 1)
            throw EDatabaseError(FormatResourceString(SConnectionHostBracket, {number}));
        const std::string rest = item.substr(close + 1);
        if (rest.empty()) return {item.substr(1, close - 1), 0};
        if (rest.front() != ':') throw EDatabaseError(FormatResourceString(SConnectionHostBracket, {number}));
        return {item.substr(1, close - 1), portOf(rest.substr(1))};
    }
    const std::size_t colon = item.find(':');
    // A second ':' marks a bare IPv6 address, so "::1" is all host, while "db:5433" splits into
    // host "db" and port 5433.
    if (item.front() == '/' || colon == std::string::npos || item.find(':', colon + 1) != std::string::npos)
        return {item, 0};
    if (colon == 0) throw EDatabaseError(LoadResourceString(SConnectionHostEmpty));
    return {item.substr(0, colon), portOf(item.substr(colon + 1))};
}

}  // namespace

// Hosts are read first and ports are then laid over them. A present but empty Host is an error,
// whereas an absent one stands for the local server.
std::vector<TServerAddress> TConnectionString::Servers() const {
    std::vector<TServerAddress> servers;
    if (Has("Host")) {
        const std::vector<std::string> items = commaItems(Host());
        for (std::size_t i = 0; i < items.size(); ++i) servers.push_back(serverOf(items[i], i));
    } else {
        servers.push_back({});
    }
    const std::string portText = Value("Port");
    if (portText.empty()) return servers;
    const std::vector<std::string> portItems = commaItems(portText);
    std::vector<int> ports;
    for (std::size_t i = 0; i < portItems.size(); ++i)
        ports.push_back(
            BoundedNumberText(portItems[i], portItems.size() > 1 ? "port " + std::to_string(i + 1) : "port", 1, 65535));
    // A single port fills only the gaps: Host "a:5433,b" with Port "5432" gives a:5433 and b:5432.
    if (ports.size() == 1) {
        for (TServerAddress& server : servers) {
            if (!server.port) server.port = ports.front();
        }
        return servers;
    }
    if (ports.size() != servers.size())
        throw EDatabaseError(
            FormatResourceString(SConnectionPortCount, {std::to_string(ports.size()), std::to_string(servers.size())}));
    for (std::size_t i = 0; i < servers.size(); ++i) {
        // One port in Host is enough to refuse a list: "a:1,b" with Port "2,3" fails, as it would
        // be unclear which port a should take.
        if (servers[i].port) throw EDatabaseError(LoadResourceString(SConnectionPortTwice));
        servers[i].port = ports[i];
    }
    return servers;
}

TConnectionString ParseConnectionString(std::string_view text) { return Parser(text).parse(); }

std::string RedactSecret(std::string text, std::string_view secret) {
    // An empty secret would be found at every position, so the loop below would never end.
    if (secret.empty()) return text;
    static constexpr std::string_view mask = "****";
    std::size_t at = 0;
    while ((at = text.find(secret, at)) != std::string::npos) {
        text.replace(at, secret.size(), mask);
        // The search goes on behind the mask; with the secret "*" it would otherwise find the
        // mask's own stars for ever.
        at += mask.size();
    }
    return text;
}

std::string ShownValue(const std::string& value, std::string_view secret) {
    return secret.empty() || value.find(secret) == std::string::npos ? value : std::string("****");
}

std::string DescribePostgresServers(const std::vector<TServerAddress>& servers, const TConnectionString& settings) {
    const std::string password = settings.Password();
    std::string where;
    // A server without a port is shown without one, since 0 only stands for the default. Each
    // value is masked by itself, so one that holds the password does not hide the others.
    for (const TServerAddress& server : servers) {
        if (!where.empty()) where += ", ";
        where += server.host.empty() ? std::string("the local server") : ShownValue(server.host, password);
        if (server.port) where += ":" + std::to_string(server.port);
    }
    return std::string(servers.size() > 1 ? "the PostgreSQL servers " : "the PostgreSQL server ") + where +
           " (database '" + ShownValue(settings.InitialCatalog(), password) + "', user '" +
           ShownValue(settings.UserId(), password) + "')";
}

std::string DescribeDatabase(const TConnectionString& settings, std::string_view provider) {
    // A Provider key in the string wins even when its value is empty; the argument serves only
    // when the key is absent.
    const std::string used = settings.Has("Provider") ? settings.Provider() : std::string(provider);
    if (SameText(used, "SQLite"))
        return "the database file '" + ShownValue(settings.DataSource(), settings.Password()) + "'";
    if (!SameText(used, "PostgreSQL")) return {};
    try {
        return DescribePostgresServers(settings.Servers(), settings);
    } catch (const EDatabaseError&) {
        // The description only decorates messages, so a bad server list gives "" here instead of
        // raising a second error in place of the one being reported.
        return {};
    }
}
