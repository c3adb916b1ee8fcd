// The cds tool, run as a program: its tables, its conversion, and one line on standard error with
// a non-zero exit for every bad input, with nothing written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data/PacketXml.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class CdsTool : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("tav-cds-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        Put("menu.xml",
            "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
            "<FIELD attrname=\"NRBUTTON\" fieldtype=\"string\" WIDTH=\"5\"/>"
            "<FIELD attrname=\"DSBUTTON\" fieldtype=\"string\" WIDTH=\"50\" required=\"true\"/>"
            "<FIELD attrname=\"NRLIMPRODCOM\" fieldtype=\"r8\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
            "<ROW NRBUTTON=\"02\" DSBUTTON=\"Pizzas M\xE9" "dias\" NRLIMPRODCOM=\"2\"/>"
            "<ROW NRBUTTON=\"01\" DSBUTTON=\"Calzones\" NRLIMPRODCOM=\"12.5\"/>"
            "<ROW NRBUTTON=\"03\" DSBUTTON=\"Bebidas\"/></ROWDATA></DATAPACKET>");
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }

    Outcome Run(const std::vector<std::string>& args) const {
        std::string command = Quote(CDS_PROGRAM);
        for (const auto& arg : args) command += " " + Quote(arg);
        const std::string errFile = PathOf("stderr.txt");
        command += " 2>" + Quote(errFile);
        Outcome outcome;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return outcome;
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.out.append(buffer, got);
        const int status = ::pclose(pipe);
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.err = Contents(errFile);
        std::filesystem::remove(errFile);
        return outcome;
    }

    std::filesystem::path m_dir;
};

TEST_F(CdsTool, fieldsListsTheDefinitions) {
    const Outcome outcome = Run({"fields", PathOf("menu.xml")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "#  Name          Type    Width  Decimals  Flags     Field name\n"
              "-  ------------  ------  -----  --------  --------  ----------\n"
              "1  NRBUTTON      string      5\n"
              "2  DSBUTTON      string     50            required\n"
              "3  NRLIMPRODCOM  r8\n");
}

TEST_F(CdsTool, showPrintsTheViewFilteredAndSorted) {
    Outcome outcome = Run({"show", PathOf("menu.xml")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "NRBUTTON  DSBUTTON       NRLIMPRODCOM\n"
              "--------  -------------  ------------\n"
              "02        Pizzas M\xC3\xA9" "dias             2\n"
              "01        Calzones               12.5\n"
              "03        Bebidas\n"
              "3 records\n");

    outcome = Run({"show", PathOf("menu.xml"), "--index", "NRBUTTON", "--filter", "NRBUTTON<>'03'"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "NRBUTTON  DSBUTTON       NRLIMPRODCOM\n"
              "--------  -------------  ------------\n"
              "01        Calzones               12.5\n"
              "02        Pizzas M\xC3\xA9" "dias             2\n"
              "2 records\n");
}

TEST_F(CdsTool, convertRewritesInTheXmlForm) {
    const Outcome outcome = Run({"convert", PathOf("menu.xml"), PathOf("out.xml")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(Contents(m_dir / "out.xml"), WritePacketXml(*LoadPacketFile(PathOf("menu.xml"))));
    EXPECT_NE(Contents(m_dir / "out.xml").find("encoding=\"UTF-8\""), std::string::npos);
}

struct BadCase {
    std::vector<std::string> args;  // "@" stands for the test's folder
    int exitCode;
    std::string message;  // what the one line on standard error holds
};

class CdsBadInput : public CdsTool, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CdsBadInput, saysWhatIsWrongOnOneLineAndWritesNothing) {
    Put("binary.cds", std::string("\x96\x19\xE0\xBD\x00\x00", 6));
    Put("broken.xml", "<DATAPACKET><METADATA>");
    Put("kept.xml", "old");
    std::vector<std::string> args;
    for (std::string arg : GetParam().args) {
        if (arg.starts_with("@")) arg = PathOf(arg.substr(1));
        args.push_back(arg);
    }
    const auto before = std::distance(std::filesystem::directory_iterator(m_dir), {});

    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.exitCode, GetParam().exitCode);
    EXPECT_EQ(outcome.out, "");
    ASSERT_FALSE(outcome.err.empty());
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    EXPECT_EQ(outcome.err.rfind("cds: ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find(GetParam().message), std::string::npos) << outcome.err;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), before);
    EXPECT_EQ(Contents(m_dir / "kept.xml"), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CdsBadInput,
    ::testing::Values(
        BadCase{{}, 2, "no command given"},
        BadCase{{"list", "@menu.xml"}, 2, "unknown command 'list'"},
        BadCase{{"fields"}, 2, "fields takes one file"},
        BadCase{{"show", "@menu.xml", "--filter"}, 2, "--filter needs a value"},
        BadCase{{"show", "@menu.xml", "--sort", "A"}, 2, "unexpected argument '--sort'"},
        BadCase{{"convert", "@menu.xml"}, 2, "convert takes an input and an output file"},
        BadCase{{"fields", "@absent.xml"}, 1, "Cannot open"},
        BadCase{{"show", "@binary.cds"}, 1, "binary.cds: at byte offset 4: the file ends inside the header"},
        BadCase{{"show", "@broken.xml"}, 1, "broken.xml: malformed XML at offset"},
        BadCase{{"show", "@menu.xml", "--filter", "NRBUTTON=='1'"}, 1, "position 10"},
        BadCase{{"show", "@menu.xml", "--filter", "NOFIELD='1'"}, 1, "NOFIELD"},
        BadCase{{"show", "@menu.xml", "--index", "NOFIELD"}, 1, "NOFIELD"},
        BadCase{{"convert", "@broken.xml", "@kept.xml"}, 1, "malformed XML"},
        BadCase{{"convert", "@binary.cds", "@new.xml"}, 1, "binary.cds: at byte offset 4"},
        BadCase{{"convert", "@menu.xml", "@missing/new.xml"}, 1, "Cannot write"}));

}  // namespace
