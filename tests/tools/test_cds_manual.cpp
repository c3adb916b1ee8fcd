// The manual page of cds says what `cds --help` and `cds help COMMAND` say: the same name line,
// the same synopsis, and each command's text word for word, read from the page as man shows it
// (`man -l`). TAV_CDS_PROGRAM and TAV_CDS_MANUAL name an installed cds and page instead of the
// build's, so that the same cases check a package.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Setting(const char* variable, const char* built) {
    const char* value = std::getenv(variable);
    return value && *value ? value : built;
}

std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Standard output of a shell command; the test fails where it does not end with status 0.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << " failed:\n" << out;
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The words of a text with one space between them: the page's filling and indentation, and the
// help's line breaks, do not count.
std::string Words(const std::string& text) {
    std::string words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words += (words.empty() ? "" : " ") + word;
    return words;
}

std::string Cds(const std::string& arguments) {
    return Output(Quote(Setting("TAV_CDS_PROGRAM", CDS_PROGRAM)) + " " + arguments);
}

// The page as man shows it, plain text (no overstriking), by section ("NAME", "SYNOPSIS", ...).
std::map<std::string, std::string> ManualSections() {
    const std::string page = Setting("TAV_CDS_MANUAL", CDS_MANUAL);
    const std::string shown = Output("LC_ALL=C MANWIDTH=200 MANPAGER=cat PAGER=cat man -l " + Quote(page) + " 2>&1");
    std::string plain;
    for (char c : shown) {
        if (c == '\b') {
            if (!plain.empty()) plain.pop_back();
        } else {
            plain += c;
        }
    }
    std::map<std::string, std::string> sections;
    std::string current;
    for (const std::string& line : Lines(plain)) {
        if (!line.empty() && line[0] != ' ' && line.find('(') == std::string::npos) {
            current = line;
            continue;
        }
        if (!current.empty()) sections[current] += line + "\n";
    }
    return sections;
}

// The synopsis lines of `cds --help` ("cds show FILE [...]"), in its order.
std::vector<std::string> HelpSynopses(const std::string& help) {
    std::vector<std::string> synopses;
    for (const std::string& line : Lines(help))
        if (line.rfind("  cds ", 0) == 0) synopses.push_back(Words(line));
    return synopses;
}

TEST(CdsManual, namesTheToolInTheWordsOfItsHelp) {
    const std::string help = Lines(Cds("--help")).at(0);
    ASSERT_EQ(help.rfind("cds: ", 0), 0u) << help;
    std::string summary = help.substr(5);
    if (!summary.empty() && summary.back() == '.') summary.pop_back();
    EXPECT_EQ(Words(ManualSections()["NAME"]), "cds - " + Words(summary));
}

TEST(CdsManual, synopsisListsTheCommandsOfTheHelpInItsOrder) {
    const std::vector<std::string> synopses = HelpSynopses(Cds("--help"));
    ASSERT_FALSE(synopses.empty());
    std::vector<std::string> page;
    for (const std::string& line : Lines(ManualSections()["SYNOPSIS"]))
        if (!Words(line).empty()) page.push_back(Words(line));
    EXPECT_EQ(page, synopses);
}

TEST(CdsManual, describesEachCommandInTheWordsOfItsHelp) {
    const std::string commands = Words(ManualSections()["COMMANDS"]);
    ASSERT_FALSE(commands.empty()) << "the page has no COMMANDS section";
    for (const std::string& synopsis : HelpSynopses(Cds("--help"))) {
        const std::string rest = synopsis.substr(4);  // after "cds "
        const std::string name = rest.substr(0, rest.find(' '));
        if (name.rfind("--", 0) == 0) continue;  // an option of cds itself (--version), not a command
        std::string text = Cds("help " + name);
        ASSERT_EQ(text.rfind("usage: ", 0), 0u) << text;
        text.erase(0, 7);
        EXPECT_NE(commands.find(Words(text)), std::string::npos)
            << "the page does not say what `cds help " << name << "` says:\n"
            << text;
    }
}

}  // namespace
