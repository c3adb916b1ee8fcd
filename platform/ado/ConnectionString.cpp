#include "platform/ado/ConnectionString.h"

#include "platform/ado/AdoStrings.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

namespace {

// A string read from a file may end its pairs with line ends: they are blanks here.
constexpr std::string_view kStringBlanks{" \t\r\n"};

bool isBlank(char c) { return kStringBlanks.find(c) != std::string_view::npos; }

[[noreturn]] void malformed(std::size_t position, const std::string& what) {
    const std::string character = std::to_string(position + 1);
    throw EDatabaseError("The connection string is malformed at character " + character + ": " + what,
                         FormatResourceString(SConnectionStringMalformed, {character}));
}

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
            for (const auto& [existing, ignored] : result.properties) {
                if (SameText(existing, key)) malformed(pairStart, "the key '" + key + "' is given more than once");
            }
            result.properties.emplace_back(std::move(key), std::move(value));
        }
        if (result.properties.empty()) throw EDatabaseError(LoadResourceString(SConnectionStringEmpty));
        return result;
    }

private:
    void skipBlanks() {
        while (m_pos < m_text.size() && isBlank(m_text[m_pos])) ++m_pos;
    }

    std::string readKey() {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '=' && m_text[m_pos] != ';') ++m_pos;
        if (m_pos >= m_text.size() || m_text[m_pos] != '=') malformed(start, "expected 'Key=Value'");
        const std::string_view key = Trim(m_text.substr(start, m_pos - start), kStringBlanks);
        if (key.empty()) malformed(start, "a value without a key");
        ++m_pos;  // '='
        return std::string(key);
    }

    std::string readValue(const std::string& key) {
        skipBlanks();
        if (m_pos < m_text.size() && (m_text[m_pos] == '"' || m_text[m_pos] == '\'')) return readQuotedValue(key);
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != ';') ++m_pos;
        std::string value(Trim(m_text.substr(start, m_pos - start), kStringBlanks));
        if (m_pos < m_text.size()) ++m_pos;  // ';'
        return value;
    }

    std::string readQuotedValue(const std::string& key) {
        const char quote = m_text[m_pos];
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

// The whole number of key's value within [low, high]; fallback when the key is absent. The
// message names the key and the range, never the value.
int BoundedNumber(const TConnectionString& settings, std::string_view key, const char* what, int low, int high,
                  int fallback) {
    const std::string text = settings.Value(key);
    if (text.empty()) return fallback;
    const TResourceText error =
        FormatResourceString(SConnectionNumberRange, {std::string(what), std::to_string(low), std::to_string(high)});
    if (text.size() > 9) throw EDatabaseError(error);
    int number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') throw EDatabaseError(error);
        number = number * 10 + (c - '0');
    }
    if (number < low || number > high) throw EDatabaseError(error);
    return number;
}

}  // namespace

int TConnectionString::Port() const { return BoundedNumber(*this, "Port", "port", 1, 65535, 0); }

int TConnectionString::CommandTimeout() const {
    return BoundedNumber(*this, "Command Timeout", "Command Timeout (seconds)", 1, 3600, kDefaultCommandTimeout);
}

TConnectionString ParseConnectionString(std::string_view text) { return Parser(text).parse(); }

std::string RedactSecret(std::string text, std::string_view secret) {
    if (secret.empty()) return text;
    static constexpr std::string_view mask = "****";
    std::size_t at = 0;
    while ((at = text.find(secret, at)) != std::string::npos) {
        text.replace(at, secret.size(), mask);
        at += mask.size();
    }
    return text;
}
