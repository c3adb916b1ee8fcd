// cds: the list files of the point of sale, for hosts and support staff. `cds --help` lists the
// commands, `cds help COMMAND` explains one. Bad input gives one line on standard error and exit
// code 1, a wrong command line exit code 2; nothing is written then.
#include <algorithm>
#include <charconv>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CdsCommands.h"
#include "platform/data/PacketXml.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/TextCase.h"

namespace {

constexpr int kBadInput = 1;
constexpr int kBadUsage = 2;

// The synopsis is a single line without a line break, as the printing code adds one; the details
// bring their own, including the last.
struct CommandHelp {
    const char* name;
    const char* synopsis;
    const char* details;
};

// Serves the help texts only, in the order the overview lists them. Run picks the command by its
// own comparisons, so a new command needs an entry here and a branch there.
const CommandHelp kCommands[] = {
    {"fields", "cds fields FILE", "  The field definitions of a list file: name, type, width, decimals, flags.\n"},
    {"show",
     "cds show FILE [--filter EXPR] [--index FIELDS] [--format table|csv|json] [--limit N] [--full] [--log] "
     "[--detail FIELD]",
     "  The records of a list file.\n"
     "  --filter EXPR    only the records the expression accepts, e.g. \"NRBUTTON<>'03'\"\n"
     "  --index FIELDS   in the order of these fields, e.g. \"CDGRUPO;NMPRODUTO\"\n"
     "  --format F       table (aligned, for reading; the default), csv (RFC 4180) or json (an array of\n"
     "                   objects: numbers as numbers, null as null, blobs in base64)\n"
     "  --limit N        the first N records only\n"
     "  --full           memos whole in the table (otherwise cut at 60 characters)\n"
     "  --log            every row the file stores with its change-log state (inserted, modified,\n"
     "                   original, deleted, unchanged); goes without --filter and --index\n"
     "  --detail FIELD   the detail records of a nested field as one table, each after its master\n"
     "                   record's key; --filter, --index and --limit then apply to them\n"
     "  A nested field's detail records are shown under their record (indented in the table, arrays\n"
     "  in JSON, a count in CSV).\n"},
    {"convert", "cds convert IN OUT [--format xml|binary]",
     "  Rewrites a list file in the other form. The form follows OUT's extension (.xml XML, .cds the\n"
     "  binary form); any other name needs --format.\n"},
    {"set", "cds set FILE FIELD=VALUE... [--row N] [--detail FIELD [--detail-row M]]",
     "  Gives fields of one record (the first, or record N in the file's order) new values and saves\n"
     "  the file in the form it had, through a temporary file renamed over it. A value that does not\n"
     "  fit its field is an error and the file stays as it was. The file is held from the reading to\n"
     "  the saving: another change of it waits (or, after 10 seconds, fails saying the file is\n"
     "  busy). A file with a change log keeps it, the change being one more modification.\n"
     "  --detail FIELD --detail-row M changes detail record M (the first without it) of the nested\n"
     "  field FIELD of the record instead. Example:\n"
     "    cds set PARAMETROSZEL.CDS IDTIPCOBRA=M\n"},
    {"help", "cds help [COMMAND]", "  What a command does and takes.\n"},
};

// A wrong command line, as opposed to bad input: main turns it into exit code 2 and adds the
// pointer to --help, so the problem text needs neither a prefix nor a full stop.
class UsageError : public std::exception {
public:
    explicit UsageError(std::string problem) : m_problem(std::move(problem)) {}
    const char* what() const noexcept override { return m_problem.c_str(); }

private:
    std::string m_problem;
};

// Keeps an error message on the single line the tool promises. Each line-break character becomes
// one blank, so a CR LF pair leaves two.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// The match is exact, case included. The result points into the static table and is null for an
// unknown name.
const CommandHelp* FindCommand(const std::string& name) {
    for (const CommandHelp& command : kCommands)
        if (name == command.name) return &command;
    return nullptr;
}

void PrintOverview(std::ostream& out) {
    out << "cds: look into and change the list files of the point of sale (XML or binary form).\n"
           "usage:\n";
    for (const CommandHelp& command : kCommands) out << "  " << command.synopsis << '\n';
    out << "  cds --version\n"
           "Run 'cds help COMMAND' for what a command does.\n";
}

// The arguments after the command: options with or without a value, and the rest in order.
class Arguments {
public:
    // Sorts the words in one pass, starting at 1 because args[0] is the command. With --limit as a
    // valued option and --full as a flag, "show a.cds --limit 5 --full" gives the positional a.cds
    // and the options --limit = "5" and --full = "". Options may stand before, between or after
    // the positionals.
    Arguments(const std::vector<std::string>& args, std::vector<std::string> valued, std::vector<std::string> flags) {
        for (std::size_t i = 1; i < args.size(); ++i) {
            const std::string& arg = args[i];
            const bool isValued = std::find(valued.begin(), valued.end(), arg) != valued.end();
            const bool isFlag = std::find(flags.begin(), flags.end(), arg) != flags.end();
            if (!isValued && !isFlag) {
                // Options must match a listed name exactly, so "--limit=5" is refused here. A word
                // with a single dash is no option and becomes a positional.
                if (arg.starts_with("--")) throw UsageError("unexpected argument '" + arg + "'");
                m_positional.push_back(arg);
                continue;
            }
            // Without this check the map would silently keep only the later value.
            if (m_options.count(arg) != 0) throw UsageError(arg + " is given twice");
            if (isFlag) {
                m_options[arg] = "";
                continue;
            }
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            // The increment consumes the value, so the loop does not read it again as an argument.
            // It is taken whatever it looks like: after --filter, even "--full" is the filter's
            // text.
            m_options[arg] = args[++i];
        }
    }
    const std::vector<std::string>& Positional() const { return m_positional; }
    bool Has(const std::string& option) const { return m_options.count(option) != 0; }
    // An option that is absent and one given an empty value both yield an empty text; where the
    // difference counts, callers ask Has first.
    std::string Value(const std::string& option) const { return Has(option) ? m_options.at(option) : std::string(); }

private:
    std::vector<std::string> m_positional;
    std::map<std::string, std::string> m_options;
};

// The whole text must be digits: "12x" stops before the x and fails the end check, "-3" and " 3"
// do not parse at all, and a number too large for size_t sets the error. Zero is refused as well,
// since rows are counted from 1 and a limit of none makes no sense.
std::size_t PositiveNumber(const std::string& option, const std::string& text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty() || value == 0)
        throw UsageError(option + " needs a positive whole number, not '" + text + "'");
    return value;
}

int RunShow(const std::vector<std::string>& args) {
    const Arguments arguments(args, {"--filter", "--index", "--format", "--limit", "--detail"}, {"--full", "--log"});
    if (arguments.Positional().size() != 1) throw UsageError("show takes one file");
    ShowOptions options;
    options.filter = arguments.Value("--filter");
    options.indexFields = arguments.Value("--index");
    options.full = arguments.Has("--full");
    options.log = arguments.Has("--log");
    options.detail = arguments.Value("--detail");
    // Conflicts are tested with Has and not by the value, so an option given with an empty value
    // is refused too.
    if (options.log && arguments.Has("--detail")) throw UsageError("--log goes without --detail");
    if (options.log && (arguments.Has("--filter") || arguments.Has("--index")))
        throw UsageError("--log shows every stored row; it goes without --filter and --index");
    // Without the option the limit stays unset, which stands for all records, and not 0.
    if (arguments.Has("--limit")) options.limit = PositiveNumber("--limit", arguments.Value("--limit"));
    const std::string format = arguments.Has("--format") ? arguments.Value("--format") : "table";
    if (format == "table")
        options.format = OutputFormat::Table;
    else if (format == "csv")
        options.format = OutputFormat::Csv;
    else if (format == "json")
        options.format = OutputFormat::Json;
    else
        throw UsageError("--format is table, csv or json, not '" + format + "'");
    // The output is built whole before anything is printed, so an error prints only itself.
    std::ostringstream text;
    ShowRecords(arguments.Positional()[0], options, text);
    std::cout << text.str();
    return 0;
}

int RunConvert(const std::vector<std::string>& args) {
    const Arguments arguments(args, {"--format"}, {});
    if (arguments.Positional().size() != 2) throw UsageError("convert takes an input and an output file");
    const std::string& output = arguments.Positional()[1];
    // Has no starting value: each branch below either sets it or throws, and a new branch must do
    // the same.
    TDataPacketFormat format;
    if (arguments.Has("--format")) {
        const std::string name = arguments.Value("--format");
        if (name == "xml")
            format = TDataPacketFormat::dfXML;
        else if (name == "binary")
            format = TDataPacketFormat::dfBinary;
        else
            throw UsageError("--format is xml or binary, not '" + name + "'");
    } else {
        // Looking for the last dot or slash, whichever comes later, keeps a dot in a directory
        // name from passing as an extension: "lists/out.xml" gives ".xml", while "backup.d/list"
        // stops at the slash and gives none, so --format is needed.
        const std::size_t dot = output.find_last_of("./");
        const std::string extension = dot == std::string::npos || output[dot] == '/' ? "" : output.substr(dot);
        if (SameText(extension, ".xml"))
            format = TDataPacketFormat::dfXML;
        else if (SameText(extension, ".cds"))
            format = TDataPacketFormat::dfBinary;
        else
            throw UsageError("the form of '" + output +
                             "' is not known from its name; give --format xml or --format binary");
    }
    // Reached only with a known form, so a mistake in the command line ends before any file is
    // touched.
    ConvertFile(arguments.Positional()[0], output, format);
    return 0;
}

int RunSet(const std::vector<std::string>& args) {
    const Arguments arguments(args, {"--row", "--detail", "--detail-row"}, {});
    if (arguments.Positional().size() < 2) throw UsageError("set takes a file and at least one FIELD=VALUE");
    std::vector<std::pair<std::string, std::string>> assignments;
    for (std::size_t i = 1; i < arguments.Positional().size(); ++i) {
        const std::string& assignment = arguments.Positional()[i];
        // Splits at the first equals sign, so the value may contain more of them: "A=b=c" sets A
        // to "b=c". "A=" gives an empty value, while "=b" has no field name and is refused.
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos || equals == 0) throw UsageError("'" + assignment + "' is not FIELD=VALUE");
        assignments.emplace_back(assignment.substr(0, equals), assignment.substr(equals + 1));
    }
    // Rows are 1-based, and the first one is the default. The number is capped at 2^30 before the
    // cast, because a larger one might not fit an int and could turn into a different row:
    // 5000000000 becomes 1073741824.
    const int row =
        arguments.Has("--row")
            ? static_cast<int>(std::min<std::size_t>(PositiveNumber("--row", arguments.Value("--row")), 1u << 30))
            : 1;
    DetailAddress detail;
    // A detail row alone would otherwise be ignored and the assignments would go to the master
    // record.
    if (arguments.Has("--detail-row") && !arguments.Has("--detail"))
        throw UsageError("--detail-row needs --detail FIELD");
    // Stays empty without --detail, which DetailAddress takes as the record itself.
    detail.field = arguments.Value("--detail");
    if (arguments.Has("--detail-row"))
        detail.record = static_cast<int>(
            std::min<std::size_t>(PositiveNumber("--detail-row", arguments.Value("--detail-row")), 1u << 30));
    SetFields(arguments.Positional()[0], assignments, row, detail);
    return 0;
}

// Takes the arguments without the program's name and returns the exit code for success; every
// failure leaves as an exception, which main turns into a message and a code.
int Run(const std::vector<std::string>& args) {
    if (args.empty()) throw UsageError("no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        PrintOverview(std::cout);
        return 0;
    }
    if (command == "--version") {
        std::cout << "cds " << TAV_VERSION << '\n';
        return 0;
    }
    if (command == "help") {
        if (args.size() == 1) {
            PrintOverview(std::cout);
            return 0;
        }
        // A null here stands for two mistakes, too many words or an unknown name; the message
        // below tells them apart by the number of arguments.
        const CommandHelp* help = args.size() == 2 ? FindCommand(args[1]) : nullptr;
        if (!help) throw UsageError(args.size() == 2 ? "unknown command '" + args[1] + "'" : "help takes one command");
        std::cout << "usage: " << help->synopsis << '\n' << help->details;
        return 0;
    }
    if (command == "fields") {
        // With no options listed, any word starting with "--" is refused as unexpected.
        const Arguments arguments(args, {}, {});
        if (arguments.Positional().size() != 1) throw UsageError("fields takes one file");
        ShowFields(arguments.Positional()[0], std::cout);
        return 0;
    }
    if (command == "show") return RunShow(args);
    if (command == "convert") return RunConvert(args);
    if (command == "set") return RunSet(args);
    throw UsageError("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
    // The order of the handlers matters: UsageError derives from std::exception, so after the
    // general handler it would never be reached, and a wrong command line would end with code 1.
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "cds: " << error.what() << "; run 'cds --help' for the commands\n";
        return kBadUsage;
    } catch (const Exception& error) {
        // The whole text: in the user's language, or, where the short text would leave out the
        // reader's detail (a byte offset, a position), the technical one.
        std::cerr << "cds: " << OneLine(error.Summarised() ? error.Message() : error.Summary()) << '\n';
        return kBadInput;
    } catch (const std::exception& error) {
        // Catches what the standard library throws, such as a failed allocation, so that this too
        // ends in one line and an exit code.
        std::cerr << "cds: " << OneLine(error.what()) << '\n';
        return kBadInput;
    }
}
