// libFuzzer target for the connection-string parser: any input either parses or raises
// EDatabaseError, and a parsed string answers every lookup.
#include <cstddef>
#include <cstdint>
#include <string>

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
    } catch (const EDatabaseError&) {
    }
    return 0;
}
