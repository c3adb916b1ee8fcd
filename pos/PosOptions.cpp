/*
 * Turns the argument list into a PosOptions in one pass and checks the combinations afterwards,
 * when the final mode is known, so options may come in any order. A fault found on the way or in
 * the checks leaves as std::invalid_argument, and the partly filled options are dropped with it.
 * The password check works on the text of the connection string alone; no database is opened here.
 */
#include "pos/PosOptions.h"

#include <stdexcept>

#include "platform/ado/ConnectionString.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/TextCase.h"

// Adjacent literals join into one text. The program prints it for --help and after a parse fault,
// so it has to be kept in step with parsePosOptions; --help and --version are answered before the
// parse and are unknown to it.
const char* const kPosUsage =
    "usage: pos                     open the order window\n"
    "       pos --init [--connection STRING | --connection-file FILE] [--force]\n"
    "                               create the schema, seed the catalogue, write PARAMETROSZEL.CDS\n"
    "                               (an existing one is kept unless --force is given)\n"
    "       pos --once [--flag] [--text1 T] [--text2 T] [--screenshot FILE]\n"
    "                               run the combination screen once and print its result\n"
    "       pos --help | --version  print this text, or the program's version\n"
    "The database is POS_CONNECTION when set, else the SQLite file pos.db beside the program.\n"
    "A connection string with a password goes in POS_CONNECTION or in a file only its owner can\n"
    "read (--connection-file FILE, or - for standard input), never on the command line.\n";

namespace {

// A string that does not parse is taken to hold one when it names a password at all.
bool holdsPassword(const std::string& connection) {
    try {
        return !ParseConnectionString(connection).Password().empty();
    } catch (const EDatabaseError&) {
        // The search runs on lower-cased text, so a malformed string with "PASSWORD" in it counts
        // as holding one, while a malformed string without the word passes this check.
        return LowerCase(connection).find("password") != std::string::npos;
    }
}

// Window doubles as "no mode chosen yet", so a second mode is refused even when it repeats the
// first: --init --init fails just as --init --once does.
void setMode(PosOptions& options, PosOptions::Mode mode) {
    if (options.mode != PosOptions::Mode::Window)
        throw std::invalid_argument("only one of --init and --once may be given");
    options.mode = mode;
}

}  // namespace

PosOptions parsePosOptions(const std::vector<std::string>& arguments) {
    PosOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the next argument and moves the loop index past it, so that it is not read again
        // as an option. The value is taken as it stands: in --text1 --flag the text becomes
        // "--flag" and callerFlag stays false.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) throw std::invalid_argument(argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--init")
            setMode(options, PosOptions::Mode::Init);
        else if (argument == "--once")
            setMode(options, PosOptions::Mode::Once);
        else if (argument == "--connection")
            options.connection = value();
        else if (argument == "--force")
            options.force = true;
        else if (argument == "--connection-file")
            options.connectionFile = value();
        else if (argument == "--flag")
            options.callerFlag = true;
        else if (argument == "--text1")
            options.text1 = value();
        else if (argument == "--text2")
            options.text2 = value();
        else if (argument == "--screenshot")
            options.screenshot = value();
        else
            throw std::invalid_argument("unknown argument \"" + argument + "\"");
    }
    // The texts are tested for content, not presence, so an empty --text1 does not ask for --once.
    const bool onceOnly =
        options.callerFlag || !options.text1.empty() || !options.text2.empty() || !options.screenshot.empty();
    if (onceOnly && options.mode != PosOptions::Mode::Once)
        throw std::invalid_argument("--flag, --text1, --text2 and --screenshot go with --once");
    if (options.force && options.mode != PosOptions::Mode::Init)
        throw std::invalid_argument("--force goes with --init");
    // Both are optionals tested for presence, so even an empty string given to --connection needs
    // --init.
    if ((options.connection || options.connectionFile) && options.mode != PosOptions::Mode::Init)
        throw std::invalid_argument("--connection goes with --init; the other modes read POS_CONNECTION");
    if (options.connection && options.connectionFile)
        throw std::invalid_argument("give one of --connection and --connection-file");
    // A string named by --connection-file is not examined here; it is read later and may hold a
    // password.
    if (options.connection && holdsPassword(*options.connection))
        throw std::invalid_argument(
            "--connection would show the password to every user of this machine (in their process list); "
            "pass the string in POS_CONNECTION, or in a file only you can read with --connection-file FILE "
            "(or --connection-file - to read it from standard input)");
    return options;
}
