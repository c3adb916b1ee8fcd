// The contract is written down twice, for the two kinds of reader: in the C header a host
// includes and in the host guide. What a callback may call must be one list in both.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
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

// The tav52817_ functions named in the lines that follow the one opening the list (blank lines
// first are skipped), up to the first line that is not one of its items.
std::set<std::string> NamesInList(const std::string& text, const std::string& opening, const std::regex& itemLine) {
    std::set<std::string> names;
    const std::size_t start = text.find(opening);
    if (start == std::string::npos) return names;
    std::istringstream lines(text.substr(text.find('\n', start) + 1));
    std::string line;
    const std::regex name("tav52817_[a-z_]+");
    while (std::getline(lines, line) && line.empty()) {
    }
    for (; lines && std::regex_search(line, itemLine); std::getline(lines, line))
        for (std::sregex_iterator it(line.begin(), line.end(), name), end; it != end; ++it) names.insert(it->str());
    return names;
}

TEST(ContractDocs, whatACallbackMayCallIsOneListInTheHeaderAndTheGuide) {
    const std::string opening = "Inside a callback the host may call only these";
    const std::set<std::string> header =
        NamesInList(FileText("client/tav52817.h"), opening, std::regex(R"(^ \*     tav52817_)"));
    const std::set<std::string> guide =
        NamesInList(FileText("docs/host-guide.md"), opening, std::regex(R"(^- `tav52817_)"));
    EXPECT_GE(header.size(), 4u) << "the header's list was not found";
    EXPECT_EQ(header, guide);
}

}  // namespace
