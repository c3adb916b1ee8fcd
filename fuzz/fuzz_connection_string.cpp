// libFuzzer target for the connection-string parser: any input either parses or raises
// EDatabaseError, and a parsed string answers every lookup: numbers within their ranges, a server
// list with a named server for each item of Host and a port within range for each, a target
// kind of libpq's, and a description that never holds the password.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/ado/ConnectionString.h"
#include "platform/rtl/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const TConnectionString parsed = ParseConnectionString(text);
        if (parsed.properties.empty()) __builtin_trap();  // an empty string must be refused
        for (const auto& [key, value] : parsed.properties) {
            if (!parsed.Has(key)) __builtin_trap();
            (void)RedactSecret(text, value);
        }
        (void)parsed.Provider();
        (void)parsed.Password();
        try {
            const int port = parsed.Port();
            if (port < 0 || port > 65535) __builtin_trap();
        } catch (const EDatabaseError&) {
        }
        try {
            const int seconds = parsed.CommandTimeout();
            if (seconds < 1 || seconds > 3600) __builtin_trap();
        } catch (const EDatabaseError&) {
        }
        try {
            const int seconds = parsed.ConnectTimeout();
            if (seconds < 0 || seconds > 3600) __builtin_trap();
        } catch (const EDatabaseError&) {
        }
        try {
            const std::vector<TServerAddress> servers = parsed.Servers();
            if (servers.empty()) __builtin_trap();
            for (const TServerAddress& server : servers) {
                if (server.port < 0 || server.port > 65535) __builtin_trap();
                if (server.host.empty() && parsed.Has("Host")) __builtin_trap();
                if (server.host.find(',') != std::string::npos) __builtin_trap();
            }
        } catch (const EDatabaseError&) {
        }
        try {
            const std::string kind = parsed.TargetSessionAttrs();
            static const std::set<std::string> kinds = {"",        "any",     "read-write",    "read-only",
                                                        "primary", "standby", "prefer-standby"};
            if (kinds.count(kind) == 0) __builtin_trap();
        } catch (const EDatabaseError&) {
        }
        // A password of letters alone can stand in the description only inside one value (blanks
        // and punctuation part the values from the description's own words): masked, it does not.
        const std::string password = parsed.Password();
        const bool letters = !password.empty() && std::all_of(password.begin(), password.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        });
        const std::string words = "the PostgreSQL servers the local server database user file";
        if (letters && words.find(password) == std::string::npos &&
            DescribeDatabase(parsed, "PostgreSQL").find(password) != std::string::npos)
            __builtin_trap();
    } catch (const EDatabaseError&) {
    }
    return 0;
}
