// The contract is written down twice, for the two kinds of reader: in the C header a host
// includes and in the host guide. What a callback may call must be one list in both.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string FileText(const std::string& name) {
    std::ifstream file(std::string(TAV_SOURCE_DIR) + "/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The tav52817_ functions named in a line.
void AddNames(const std::string& line, std::set<std::string>& names) {
    const std::string prefix = "tav52817_";
    for (std::size_t at = line.find(prefix); at != std::string::npos; at = line.find(prefix, at + 1)) {
        std::size_t end = at + prefix.size();
        while (end < line.size() && ((line[end] >= 'a' && line[end] <= 'z') || line[end] == '_')) ++end;
        names.insert(line.substr(at, end - at));
    }
}

// The functions named in the lines that follow the one opening the list (blank lines first are
// skipped), up to the first line that does not start as its items do.
std::set<std::string> NamesInList(const std::string& text, const std::string& opening, const std::string& item) {
    std::set<std::string> names;
    const std::size_t start = text.find(opening);
    if (start == std::string::npos) return names;
    std::istringstream lines(text.substr(text.find('\n', start) + 1));
    std::string line;
    while (std::getline(lines, line) && line.empty()) {
    }
    for (; lines && line.rfind(item, 0) == 0; std::getline(lines, line)) AddNames(line, names);
    return names;
}

TEST(ContractDocs, whatACallbackMayCallIsOneListInTheHeaderAndTheGuide) {
    const std::string opening = "Inside a callback the host may call only these";
    const std::set<std::string> header = NamesInList(FileText("client/tav52817.h"), opening, " *     tav52817_");
    const std::set<std::string> guide = NamesInList(FileText("docs/host-guide.md"), opening, "- `tav52817_");
    EXPECT_GE(header.size(), 4u) << "the header's list was not found";
    EXPECT_EQ(header, guide);
}

}  // namespace
