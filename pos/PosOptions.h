#pragma once
// The command line of the demo point of sale.

#include <optional>
#include <string>
#include <vector>

struct PosOptions {
    enum class Mode { Window, Init, Once };
    Mode mode = Mode::Window;
    std::optional<std::string> connection;      // --connection (with --init; never with a password)
    std::optional<std::string> connectionFile;  // --connection-file FILE, "-" for standard input
    bool force = false;                         // --force (with --init): rewrite the parameters file
    bool callerFlag = false;                    // --flag
    std::string text1, text2;                   // --text1, --text2
    std::string screenshot;                     // --screenshot FILE
};

// Raises std::invalid_argument with a message saying what is wrong.
PosOptions parsePosOptions(const std::vector<std::string>& arguments);
extern const char* const kPosUsage;
