// cds: the list files of the point of sale, for hosts and support staff.
//   cds fields FILE
//   cds show FILE [--filter EXPR] [--index FIELDS]
//   cds convert IN OUT
// Bad input gives one line on standard error and a non-zero exit; nothing is written then.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "CdsCommands.h"
#include "platform/rtl/Exception.h"

namespace {

constexpr int kBadInput = 1;
constexpr int kBadUsage = 2;

const char* const kUsage =
    "usage: cds fields FILE | cds show FILE [--filter EXPR] [--index FIELDS] | cds convert IN OUT";

class UsageError : public std::exception {
public:
    explicit UsageError(std::string problem) : m_problem(std::move(problem)) {}
    const char* what() const noexcept override { return m_problem.c_str(); }

private:
    std::string m_problem;
};

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) throw UsageError("no command given");
    const std::string& command = args[0];
    if (command == "fields") {
        if (args.size() != 2) throw UsageError("fields takes one file");
        ShowFields(args[1], std::cout);
        return 0;
    }
    if (command == "show") {
        if (args.size() < 2) throw UsageError("show takes a file");
        std::string filter, index;
        bool hasFilter = false, hasIndex = false;
        for (std::size_t i = 2; i < args.size(); i += 2) {
            if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
            if (args[i] == "--filter" && !hasFilter) {
                filter = args[i + 1];
                hasFilter = true;
            } else if (args[i] == "--index" && !hasIndex) {
                index = args[i + 1];
                hasIndex = true;
            } else {
                throw UsageError("unexpected argument '" + args[i] + "'");
            }
        }
        // The table is built whole before anything is printed, so an error prints only itself.
        std::ostringstream table;
        ShowRecords(args[1], filter, index, table);
        std::cout << table.str();
        return 0;
    }
    if (command == "convert") {
        if (args.size() != 3) throw UsageError("convert takes an input and an output file");
        ConvertFile(args[1], args[2]);
        return 0;
    }
    throw UsageError("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "cds: " << error.what() << "; " << kUsage << '\n';
        return kBadUsage;
    } catch (const Exception& error) {
        std::cerr << "cds: " << OneLine(error.Message()) << '\n';
        return kBadInput;
    } catch (const std::exception& error) {
        std::cerr << "cds: " << OneLine(error.what()) << '\n';
        return kBadInput;
    }
}
