// The cds tool, run as a program: help, tables, CSV and JSON, the change log, conversion in both
// forms, changing a record, and one line on standard error with a non-zero exit for every bad
// input, with nothing written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data/PacketXml.h"
#include "tests/data/PacketSupport.h"

namespace {

// Tests lay down small list files in a folder of their own, start the cds program through the
// shell, and compare its exit code, its two output streams and the files it leaves with exact
// expectations. Put writes the input bytes, Run quotes the arguments and gathers the result into
// an Outcome, and Contents or LoadPacketFile reads back what the tool wrote. Loading happens in
// this process through the packet library, so a converted file can be judged by its data as well
// as by its bytes. Command lines that must fail are rows of a table at the end, run by one
// parameterized test on the same fixture.
struct Outcome {
    // Stays -1 when popen fails or the command does not exit normally. A real exit code lies
    // between 0 and 255, so -1 cannot pass for an expected one.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of any argument. Inside single quotes only the quote itself is special, so
// it is written as close, escaped quote, reopen: NRBUTTON<>'03' becomes 'NRBUTTON<>'\''03'\'''.
// Unquoted, the <> of a filter would be read as a redirection.
std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Binary mode keeps the bytes as stored, which the signature and before-and-after comparisons rely
// on. A file that cannot be opened reads as an empty string, not as an error.
std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Gives a test its own folder, named after the test, holding a ready menu.xml. Tests may overwrite
// that file, since SetUp writes it anew for the next one.
class CdsTool : public ::testing::Test {
protected:
    void SetUp() override {
        // For a parameterized test the name ends in a slash and an index, such as ".../0", so the
        // path gains another level. That is why create_directories is used below and not
        // create_directory.
        m_dir = std::filesystem::temp_directory_path() /
                ("tav-cds-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An earlier run that was killed may have left files here; they would upset the tests that
        // count the folder's entries.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        // The rows are stored as 02, 01, 03 so that sorting is visible, and the last has no
        // NRLIMPRODCOM, which makes it null. The é is the single byte E9 with no encoding
        // declared, while the tests expect C3 A9, its UTF-8 form. The literal is split after \xE9
        // because a hex escape would otherwise swallow the "d" that follows.
        Put("menu.xml",
            "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
            "<FIELD attrname=\"NRBUTTON\" fieldtype=\"string\" WIDTH=\"5\"/>"
            "<FIELD attrname=\"DSBUTTON\" fieldtype=\"string\" WIDTH=\"50\" required=\"true\"/>"
            "<FIELD attrname=\"NRLIMPRODCOM\" fieldtype=\"r8\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
            "<ROW NRBUTTON=\"02\" DSBUTTON=\"Pizzas M\xE9"
            "dias\" NRLIMPRODCOM=\"2\"/>"
            "<ROW NRBUTTON=\"01\" DSBUTTON=\"Calzones\" NRLIMPRODCOM=\"12.5\"/>"
            "<ROW NRBUTTON=\"03\" DSBUTTON=\"Bebidas\"/></ROWDATA></DATAPACKET>");
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }
    // Binary mode writes zero bytes and line ends as given. The temporary stream closes at the end
    // of the statement, so the file is complete before the tool is started.
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }

    // locale: the user's language the program runs under (LANG), or "" to keep this process's.
    Outcome Run(const std::vector<std::string>& args, const std::string& locale = "") const {
        // The command grows from left to right: the optional env prefix, the program, its
        // arguments, then the redirection. Program, locale, arguments and error file all pass
        // through Quote.
        std::string command = Quote(CDS_PROGRAM);
        // LC_ALL and LC_MESSAGES take precedence over LANG, so they are removed first; otherwise a
        // setting in the caller's environment would hide the locale asked for.
        if (!locale.empty()) command = "env -u LC_ALL -u LC_MESSAGES LANG=" + Quote(locale) + " " + command;
        for (const auto& arg : args) command += " " + Quote(arg);
        const std::string errFile = PathOf("stderr.txt");
        // popen hands back one stream only. Sending standard error to a file keeps it apart from
        // standard output, so tests can check that one is empty while the other holds a message.
        command += " 2>" + Quote(errFile);
        Outcome outcome;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return outcome;
        char buffer[4096];
        // Reads to the end of the stream before pclose, because a program with more output than
        // the pipe holds would otherwise be stuck writing. Appending by count also keeps zero
        // bytes.
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.out.append(buffer, got);
        // pclose waits for the command and returns a wait status, not an exit code, so the code
        // has to be extracted. Only after this wait is the error file complete.
        const int status = ::pclose(pipe);
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.err = Contents(errFile);
        // The file lies in the test's folder, so it must be gone before a test counts the entries
        // there to prove that the tool wrote nothing.
        std::filesystem::remove(errFile);
        return outcome;
    }

    std::filesystem::path m_dir;
};

// Numbers and widths are right-aligned, and a line ends after its last value: NRBUTTON stops at
// its width, while DSBUTTON runs on to the Flags column.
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

// Without an index the records come in stored order. Column widths count characters, not bytes:
// "Pizzas Médias" takes 14 bytes in UTF-8 but its column is 13 wide. The null number of the last
// record leaves no trailing blanks.
TEST_F(CdsTool, showPrintsTheViewFilteredAndSorted) {
    Outcome outcome = Run({"show", PathOf("menu.xml")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "NRBUTTON  DSBUTTON       NRLIMPRODCOM\n"
              "--------  -------------  ------------\n"
              "02        Pizzas M\xC3\xA9"
              "dias             2\n"
              "01        Calzones               12.5\n"
              "03        Bebidas\n"
              "3 records\n");

    // The filter drops 03 and the index puts 01 before 02; the closing count is of the records
    // left, not of those stored.
    outcome = Run({"show", PathOf("menu.xml"), "--index", "NRBUTTON", "--filter", "NRBUTTON<>'03'"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "NRBUTTON  DSBUTTON       NRLIMPRODCOM\n"
              "--------  -------------  ------------\n"
              "01        Calzones               12.5\n"
              "02        Pizzas M\xC3\xA9"
              "dias             2\n"
              "2 records\n");
}

TEST_F(CdsTool, convertRewritesInTheXmlForm) {
    const Outcome outcome = Run({"convert", PathOf("menu.xml"), PathOf("out.xml")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    // The tool's file must match, byte for byte, what the library writes in this process for the
    // same packet.
    EXPECT_EQ(Contents(m_dir / "out.xml"), WritePacketXml(*LoadPacketFile(PathOf("menu.xml"))));
    EXPECT_NE(Contents(m_dir / "out.xml").find("encoding=\"UTF-8\""), std::string::npos);
}

TEST_F(CdsTool, helpAndVersionSayWhatTheToolDoes) {
    Outcome outcome = Run({"--help"});
    EXPECT_EQ(outcome.exitCode, 0);
    for (const char* command :
         {"cds fields FILE", "cds show FILE", "cds convert IN OUT", "cds set FILE FIELD=VALUE", "cds help"})
        EXPECT_NE(outcome.out.find(command), std::string::npos) << command << "\n" << outcome.out;
    outcome = Run({"help", "set"});
    EXPECT_EQ(outcome.exitCode, 0);
    // rfind with start position 0 can match only at the beginning, so a result of 0 means "starts
    // with". The same idiom serves the signature and prefix checks further down.
    EXPECT_EQ(outcome.out.rfind("usage: cds set FILE FIELD=VALUE... [--row N] [--detail FIELD [--detail-row M]]\n", 0),
              0u)
        << outcome.out;
    EXPECT_NE(outcome.out.find("cds set PARAMETROSZEL.CDS IDTIPCOBRA=M"), std::string::npos);
    outcome = Run({"--version"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out.rfind("cds ", 0), 0u);
    // "cds " and a line end make 5 characters, so a longer text has something between them.
    EXPECT_GT(outcome.out.size(), 5u);
}

TEST_F(CdsTool, convertChoosesTheFormByTheOutputsExtensionOrAsTold) {
    struct Case {
        std::vector<std::string> args;
        std::string output;
        bool binary;
    };
    // The order matters: the second and fourth cases read the menu.cds that the first one writes.
    // Upper-case .XML must count as XML, while .dat and .txt are given with --format to name the
    // form.
    const Case cases[] = {
        {{"convert", PathOf("menu.xml"), PathOf("menu.cds")}, "menu.cds", true},
        {{"convert", PathOf("menu.cds"), PathOf("back.XML")}, "back.XML", false},
        {{"convert", PathOf("menu.xml"), PathOf("menu.dat"), "--format", "binary"}, "menu.dat", true},
        {{"convert", PathOf("menu.cds"), PathOf("menu.txt"), "--format", "xml"}, "menu.txt", false},
    };
    const TDataPacketPtr menu = LoadPacketFile(PathOf("menu.xml"));
    for (const Case& c : cases) {
        const Outcome outcome = Run(c.args);
        // A fatal check, since a failed conversion would leave nothing to load below and nothing
        // for the later cases to read.
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        const std::string bytes = Contents(m_dir / c.output);
        // Binary files begin with these four bytes. The comparison yields true or false and must
        // agree with the case, so an XML result is also checked for not having them.
        EXPECT_EQ(bytes.rfind("\x96\x19\xE0\xBD", 0) == 0, c.binary) << c.output;
        EXPECT_TRUE(packettest::SamePacket(*LoadPacketFile(PathOf(c.output)), *menu)) << c.output;
    }
}

TEST_F(CdsTool, showWritesCsvAndTypedJson) {
    // The text of the first record holds a comma, quotes and a line feed, the characters that CSV
    // and JSON must quote or escape. The second record has only N, so its other five fields are
    // null.
    Put("notes.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"N\" fieldtype=\"i4\"/><FIELD attrname=\"T\" fieldtype=\"string\" WIDTH=\"20\"/>"
        "<FIELD attrname=\"P\" fieldtype=\"r8\"/><FIELD attrname=\"B\" fieldtype=\"boolean\"/>"
        "<FIELD attrname=\"D\" fieldtype=\"date\"/><FIELD attrname=\"G\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/>"
        "</FIELDS><PARAMS/></METADATA><ROWDATA>"
        "<ROW N=\"1\" T=\"a, &quot;b&quot;&#010;c\" P=\"2.5\" B=\"TRUE\" D=\"19960615\" G=\"AAH/\"/>"
        "<ROW N=\"2\"/></ROWDATA></DATAPACKET>");
    Outcome outcome = Run({"show", PathOf("notes.xml"), "--format", "csv"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // Records end in CR LF while the line feed inside the quoted text stays as it is, and inner
    // quotes are doubled. Nulls are empty fields: "2" followed by five commas.
    EXPECT_EQ(outcome.out, "N,T,P,B,D,G\r\n1,\"a, \"\"b\"\"\nc\",2.5,True,1996-06-15,AAH/\r\n2,,,,,\r\n");
    outcome = Run({"show", PathOf("notes.xml"), "--format", "json"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "[\n  {\"N\": 1, \"T\": \"a, \\\"b\\\"\\nc\", \"P\": 2.5, \"B\": true, \"D\": \"1996-06-15\", \"G\": "
              "\"AAH/\"},\n"
              "  {\"N\": 2, \"T\": null, \"P\": null, \"B\": null, \"D\": null, \"G\": null}\n]\n");
    // The filter works before the limit: N=2 is the second stored record, yet --limit 1 still
    // prints it.
    outcome = Run({"show", PathOf("notes.xml"), "--format", "json", "--limit", "1", "--filter", "N=2"});
    EXPECT_EQ(outcome.out, "[\n  {\"N\": 2, \"T\": null, \"P\": null, \"B\": null, \"D\": null, \"G\": null}\n]\n");
}

TEST_F(CdsTool, showCutsLongMemosUnlessFullAndLimitsTheRecords) {
    const std::string memo(100, 'm');
    Put("memo.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"M\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
        "<ROW M=\"" +
            memo + "\"/><ROW M=\"short\"/></ROWDATA></DATAPACKET>");
    Outcome outcome = Run({"show", PathOf("memo.xml")});
    // The shortened memo is 57 letters and three dots, 60 columns together, ending its line.
    EXPECT_NE(outcome.out.find(std::string(57, 'm') + "...\n"), std::string::npos) << outcome.out;
    outcome = Run({"show", PathOf("memo.xml"), "--full", "--limit", "1"});
    // With --full the rule under the heading grows to the memo's 100 characters. The closing line
    // becomes "1 of 2 records" because the limit held one back.
    EXPECT_EQ(outcome.out, "M\n" + std::string(100, '-') + "\n" + memo + "\n1 of 2 records\n");
}

TEST_F(CdsTool, showLogListsEveryStoredRowWithItsState) {
    // The expected states follow RowState: 1 is original, 2 deleted, 4 inserted, 8 modified, and a
    // row without it is unchanged. Deleted and replaced rows are listed and counted too.
    Put("log.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"C\" fieldtype=\"string\" WIDTH=\"5\"/></FIELDS><PARAMS CHANGE_LOG=\"3 0 4 4 1 8 5 2 2\"/>"
        "</METADATA><ROWDATA><ROW RowState=\"1\" C=\"old\"/><ROW RowState=\"2\" C=\"gone\"/><ROW C=\"kept\"/>"
        "<ROW RowState=\"4\" C=\"new\"/><ROW RowState=\"8\" C=\"newer\"/></ROWDATA></DATAPACKET>");
    const Outcome outcome = Run({"show", PathOf("log.xml"), "--log"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "STATE      C\n"
              "---------  -----\n"
              "original   old\n"
              "deleted    gone\n"
              "unchanged  kept\n"
              "inserted   new\n"
              "modified   newer\n"
              "5 records\n");
}

TEST_F(CdsTool, setChangesOneRecordAndKeepsTheFilesForm) {
    ASSERT_EQ(Run({"convert", PathOf("menu.xml"), PathOf("menu.cds")}).exitCode, 0);
    // --row counts from 1, so record 2 is rows[1] below. Its neighbour rows[0] is checked as well,
    // to show that it was left alone.
    Outcome outcome = Run({"set", PathOf("menu.cds"), "DSBUTTON=Massas", "NRLIMPRODCOM=3", "--row", "2"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    const TDataPacketPtr changed = LoadPacketFile(PathOf("menu.cds"));
    EXPECT_EQ(Contents(m_dir / "menu.cds").rfind("\x96\x19\xE0\xBD", 0), 0u);
    EXPECT_EQ(std::get<std::string>(changed->rows[1][1]), "Massas");
    EXPECT_EQ(std::get<double>(changed->rows[1][2]), 3);
    EXPECT_EQ(std::get<std::string>(changed->rows[0][1]),
              "Pizzas M\xC3\xA9"
              "dias");

    // Without --row the first record is changed, here 02 to 09. The file was XML and must still be
    // XML.
    outcome = Run({"set", PathOf("menu.xml"), "NRBUTTON=09"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(Contents(m_dir / "menu.xml").rfind("<?xml", 0), 0u);
    EXPECT_EQ(std::get<std::string>(LoadPacketFile(PathOf("menu.xml"))->rows[0][0]), "09");
}

// An invoice with its lines, each line with its payments: the nested lists other programs write.
const char* const kInvoices =
    "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
    "<FIELD attrname=\"DOC\" fieldtype=\"i4\"/><FIELD attrname=\"LINES\" fieldtype=\"nested\"><FIELDS>"
    "<FIELD attrname=\"ITEM\" fieldtype=\"string\" WIDTH=\"10\"/><FIELD attrname=\"PAID\" fieldtype=\"nested\">"
    "<FIELDS><FIELD attrname=\"AMOUNT\" fieldtype=\"r8\"/></FIELDS><PARAMS/></FIELD></FIELDS><PARAMS/></FIELD>"
    "</FIELDS><PARAMS PRIMARY_KEY=\"1\"/></METADATA><ROWDATA>"
    "<ROW DOC=\"7\"><LINES><ROWLINES ITEM=\"Pizza\"><PAID><ROWPAID AMOUNT=\"5\"/><ROWPAID AMOUNT=\"5.5\"/></PAID>"
    "</ROWLINES><ROWLINES ITEM=\"Soda\"/></LINES></ROW><ROW DOC=\"8\"><LINES/></ROW><ROW DOC=\"9\"/>"
    "</ROWDATA></DATAPACKET>";

// Detail records show under their master record: indented in the table, as arrays in JSON, and as
// one table of their own with their master's key; detail fields after their nested field.
TEST_F(CdsTool, showPrintsDetailRecordsUnderTheirMaster) {
    // The three documents cover three states of a nested field: DOC 7 has two lines, DOC 8 an
    // empty list and DOC 9 no list at all. The table shows them as "(2 records)", "(0 records)"
    // and a blank.
    Put("invoices.xml", kInvoices);
    Outcome outcome = Run({"show", PathOf("invoices.xml")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "DOC  LINES\n"
              "---  -----------\n"
              "  7  (2 records)\n"
              "  LINES:\n"
              "    ITEM   PAID\n"
              "    -----  -----------\n"
              "    Pizza  (2 records)\n"
              "      PAID:\n"
              "        AMOUNT\n"
              "        ------\n"
              "             5\n"
              "           5.5\n"
              "    Soda\n"
              "  8  (0 records)\n"
              "  9\n"
              "3 records\n");
    // JSON keeps an empty list, [], apart from a missing one, null. The limit of 2 counts master
    // records, not their details.
    outcome = Run({"show", PathOf("invoices.xml"), "--format", "json", "--limit", "2"});
    EXPECT_EQ(outcome.out,
              "[\n  {\"DOC\": 7, \"LINES\": [{\"ITEM\": \"Pizza\", \"PAID\": [{\"AMOUNT\": 5}, {\"AMOUNT\": 5.5}]}, "
              "{\"ITEM\": \"Soda\", \"PAID\": null}]},\n  {\"DOC\": 8, \"LINES\": []}\n]\n");
    // The DOC column comes from the master, whose PRIMARY_KEY names field 1. Documents 8 and 9
    // have no lines and so give no rows, and the deeper PAID list shrinks to its count.
    outcome = Run({"show", PathOf("invoices.xml"), "--detail", "LINES", "--format", "csv"});
    EXPECT_EQ(outcome.out, "DOC,ITEM,PAID\r\n7,Pizza,(2 records)\r\n7,Soda,\r\n");
    // With --detail the filter is applied to the detail's own fields, such as ITEM.
    outcome = Run({"show", PathOf("invoices.xml"), "--detail", "LINES", "--filter", "ITEM='Soda'", "--format", "csv"});
    EXPECT_EQ(outcome.out, "DOC,ITEM,PAID\r\n7,Soda,\r\n");
    outcome = Run({"fields", PathOf("invoices.xml")});
    EXPECT_EQ(outcome.out,
              "    #  Name               Type    Width  Decimals  Flags  Field name\n"
              "-----  -----------------  ------  -----  --------  -----  ----------\n"
              "    1  DOC                i4\n"
              "    2  LINES              nested\n"
              "  2.1  LINES.ITEM         string     10\n"
              "  2.2  LINES.PAID         nested\n"
              "2.2.1  LINES.PAID.AMOUNT  r8\n");
    // DOC does exist but is not nested. That can be known only from the file, hence exit code 1
    // and not the 2 of a wrong command line.
    outcome = Run({"show", PathOf("invoices.xml"), "--detail", "DOC"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "cds: " + PathOf("invoices.xml") + " has no nested field 'DOC'\n");
}

// convert keeps the detail records in XML and refuses the binary form, naming the field; set
// changes a detail record through its master.
TEST_F(CdsTool, convertAndSetKeepDetailRecords) {
    Put("invoices.xml", kInvoices);
    ASSERT_EQ(Run({"convert", PathOf("invoices.xml"), PathOf("copy.xml")}).exitCode, 0);
    // Both files are loaded and written again before comparing, so differences in layout drop out
    // and only the data counts.
    EXPECT_EQ(WritePacketXml(*LoadPacketFile(PathOf("copy.xml"))),
              WritePacketXml(*LoadPacketFile(PathOf("invoices.xml"))));
    Outcome outcome = Run({"convert", PathOf("invoices.xml"), PathOf("invoices.cds")});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("field 'LINES': the binary form of nested lists"), std::string::npos) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(m_dir / "invoices.cds"));

    // With no --row this is the first document, and detail row 2 is its Soda line, which becomes
    // Juice.
    outcome = Run({"set", PathOf("invoices.xml"), "ITEM=Juice", "--detail", "LINES", "--detail-row", "2"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // Record 2 is DOC 8 with its empty list. The detail row defaults to 1, which is the record the
    // message reports as absent.
    outcome = Run({"set", PathOf("invoices.xml"), "ITEM=Water", "--row", "2", "--detail", "LINES"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "cds: " + PathOf("invoices.xml") + ": record 2 has 0 LINES records; there is no record 1\n");
    outcome = Run({"set", PathOf("invoices.xml"), "ITEM=Water", "--detail-row", "1"});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.err.find("--detail-row needs --detail FIELD"), std::string::npos);
    // Juice is there and Water is not, so the two refused commands changed nothing.
    outcome = Run({"show", PathOf("invoices.xml"), "--detail", "LINES", "--format", "csv"});
    EXPECT_EQ(outcome.out, "DOC,ITEM,PAID\r\n7,Pizza,(2 records)\r\n7,Juice,\r\n");
    // The payments of the line not changed are still there.
    outcome = Run({"show", PathOf("invoices.xml"), "--format", "json", "--limit", "1"});
    EXPECT_NE(outcome.out.find("{\"AMOUNT\": 5.5}"), std::string::npos) << outcome.out;
}

TEST_F(CdsTool, setRefusesAValueThatDoesNotFitAndLeavesTheFile) {
    ASSERT_EQ(Run({"convert", PathOf("menu.xml"), PathOf("menu.cds")}).exitCode, 0);
    const std::string before = Contents(m_dir / "menu.cds");
    // Taken after the conversion, so menu.cds is included. Comparing this count later also reveals
    // a temporary file left beside an untouched list.
    const auto files = std::distance(std::filesystem::directory_iterator(m_dir), {});
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Exit code 1 means that the command was well formed but the file or its data refused it: six
    // characters in a field of width 5, or record 4 of 3. Exit code 2 means that the command line
    // itself is wrong.
    const Case cases[] = {
        {{"set", PathOf("menu.cds"), "NRBUTTON=123456"},
         1,
         "NRBUTTON=123456: Field 'NRBUTTON' holds at most 5 characters"},
        {{"set", PathOf("menu.cds"), "NRLIMPRODCOM=many"}, 1, "NRLIMPRODCOM=many"},
        {{"set", PathOf("menu.cds"), "NOFIELD=1"}, 1, "Field 'NOFIELD' not found"},
        {{"set", PathOf("menu.cds"), "NRBUTTON=1", "--row", "4"}, 1, "has 3 records; there is no record 4"},
        {{"set", PathOf("menu.cds"), "NRBUTTON"}, 2, "'NRBUTTON' is not FIELD=VALUE"},
        {{"set", PathOf("menu.cds")}, 2, "set takes a file and at least one FIELD=VALUE"},
        {{"set", PathOf("menu.cds"), "NRBUTTON=1", "--row", "0"}, 2, "--row needs a positive whole number"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.message;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_EQ(Contents(m_dir / "menu.cds"), before) << c.message;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), files) << c.message;
    }
}

// One command line that must fail, with the exit code and a fragment of the message it must give.
struct BadCase {
    std::vector<std::string> args;  // "@" stands for the test's folder
    int exitCode;
    std::string message;  // what the one line on standard error holds
};

// Joins the fixture's folder and Run with a BadCase parameter, so each row of the table runs as a
// separate test with fresh files.
class CdsBadInput : public CdsTool, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CdsBadInput, saysWhatIsWrongOnOneLineAndWritesNothing) {
    // The explicit length is needed because the string would otherwise end at its first zero byte.
    // The file has the four signature bytes and two more, so reading fails at offset 4, just after
    // the signature.
    Put("binary.cds", std::string("\x96\x19\xE0\xBD\x00\x00", 6));
    Put("broken.xml", "<DATAPACKET><METADATA>");
    // Serves as the output of a conversion that fails; its old content must survive.
    Put("kept.xml", "old");
    // The opening bytes of a PNG picture, neither XML nor the binary list form. The length, 16,
    // keeps the zero bytes.
    Put("picture.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    std::vector<std::string> args;
    for (std::string arg : GetParam().args) {
        // Paths are known only once the fixture exists, so the table writes "@menu.xml" and the
        // folder is filled in here. "@missing/new.xml" gives a path whose folder does not exist.
        if (arg.starts_with("@")) arg = PathOf(arg.substr(1));
        args.push_back(arg);
    }
    const auto before = std::distance(std::filesystem::directory_iterator(m_dir), {});

    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.exitCode, GetParam().exitCode);
    EXPECT_EQ(outcome.out, "");
    // Must stop the test: on an empty text, size() - 1 wraps round to npos, which is also what
    // find returns, and the one-line check below would pass.
    ASSERT_FALSE(outcome.err.empty());
    // The first line end is also the last character, so there is exactly one line and it is
    // finished.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    EXPECT_EQ(outcome.err.rfind("cds: ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find(GetParam().message), std::string::npos) << outcome.err;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), before);
    EXPECT_EQ(Contents(m_dir / "kept.xml"), "old");
}

// Every text of a file's error comes whole from the user's catalogue: the action, the kind of
// file, the system's reason; none of it stays English ("Não foi possível open").
TEST_F(CdsTool, aFilesErrorReadsWholeInTheUsersLanguage) {
    // A folder bearing a list's name exists but cannot be read as a list, which brings out a
    // different reason from that of a missing file.
    std::filesystem::create_directories(m_dir / "folder.xml");
    const struct {
        const char* locale;
        std::string file;
        std::string message;
    } cases[] = {
        {"pt_BR.UTF-8", "/nonexistent",
         "cds: Não foi possível abrir '/nonexistent': Arquivo ou diretório inexistente\n"},
        {"es_ES.UTF-8", "/nonexistent", "cds: No se pudo abrir '/nonexistent': No existe el archivo o el directorio\n"},
        {"en_US.UTF-8", "/nonexistent", "cds: Cannot open '/nonexistent': No such file or directory\n"},
        // No language at all reads the screen's own Portuguese, as every text of the system does.
        {"C", "/nonexistent", "cds: Não foi possível abrir '/nonexistent': Arquivo ou diretório inexistente\n"},
        {"pt_BR.UTF-8", PathOf("folder.xml"),
         "cds: Não foi possível abrir '" + PathOf("folder.xml") + "': é uma pasta, não um arquivo de lista\n"},
        {"es_ES.UTF-8", PathOf("folder.xml"),
         "cds: No se pudo abrir '" + PathOf("folder.xml") + "': es una carpeta, no un archivo de lista\n"},
    };
    // Messages are compared whole, so one untranslated part fails the case. The exit code must be
    // 1 whatever the language.
    for (const auto& c : cases) {
        const Outcome outcome = Run({"show", c.file}, c.locale);
        EXPECT_EQ(outcome.exitCode, 1) << c.locale;
        EXPECT_EQ(outcome.err, c.message) << c.locale;
    }
}

// The expected fragments are English, and Run is given no locale here, so the language set for the
// test process must yield English messages. "position 10" counts from 1: NRBUTTON takes 1 to 8,
// the first equals sign is 9, and the second, which is the error, is 10. The --log case filters on
// a field menu.xml lacks, yet expects the exit code 2 of a wrong command line.
INSTANTIATE_TEST_SUITE_P(
    Cases, CdsBadInput,
    ::testing::Values(BadCase{{}, 2, "no command given"}, BadCase{{"list", "@menu.xml"}, 2, "unknown command 'list'"},
                      BadCase{{"fields"}, 2, "fields takes one file"},
                      BadCase{{"show", "@menu.xml", "--filter"}, 2, "--filter needs a value"},
                      BadCase{{"show", "@menu.xml", "--sort", "A"}, 2, "unexpected argument '--sort'"},
                      BadCase{{"convert", "@menu.xml"}, 2, "convert takes an input and an output file"},
                      BadCase{{"fields", "@absent.xml"}, 1, "Cannot open"},
                      BadCase{
                          {"show", "@binary.cds"}, 1, "binary.cds: at byte offset 4: the file ends inside the header"},
                      BadCase{{"show", "@broken.xml"}, 1, "broken.xml: malformed XML at offset"},
                      BadCase{{"show", "@menu.xml", "--filter", "NRBUTTON=='1'"}, 1, "position 10"},
                      BadCase{{"show", "@menu.xml", "--filter", "NOFIELD='1'"}, 1, "NOFIELD"},
                      BadCase{{"show", "@menu.xml", "--index", "NOFIELD"}, 1, "NOFIELD"},
                      BadCase{{"convert", "@broken.xml", "@kept.xml"}, 1, "malformed XML"},
                      BadCase{{"convert", "@binary.cds", "@new.xml"}, 1, "binary.cds: at byte offset 4"},
                      BadCase{{"convert", "@menu.xml", "@missing/new.xml"}, 1, "Cannot write"},
                      BadCase{{"convert", "@menu.xml", "@out.csv"}, 2, "the form of '"},
                      BadCase{{"convert", "@menu.xml", "@out.xml", "--format", "csv"}, 2, "--format is xml or binary"},
                      BadCase{{"show", "@menu.xml", "--format", "html"}, 2, "--format is table, csv or json"},
                      BadCase{{"show", "@menu.xml", "--limit", "ten"}, 2, "--limit needs a positive whole number"},
                      BadCase{{"show", "@menu.xml", "--log", "--filter", "A='1'"}, 2, "--log shows every stored row"},
                      BadCase{{"show", "@menu.xml", "--full", "--full"}, 2, "--full is given twice"},
                      BadCase{{"help", "list"}, 2, "unknown command 'list'"},
                      BadCase{{"show", "@picture.png"}, 1, "picture.png is not a list file"}));

}  // namespace
