// cds against the file system as it is met in use: several edits of one file at once, another
// user's links and files when run as root, and files made to need far more memory than their size.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data/PacketBinary.h"
#include "platform/data/PacketXml.h"
#include "tests/data/PacketSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A cds run started and not yet waited for; its standard output and error go to files.
struct Child {
    pid_t pid = -1;
    fs::path err;
};

struct Finished {
    int exitCode = -1;
    std::string err;
    long peakKb = 0;  // the program's largest resident set, when measured
};

class CdsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("tav-cds-files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }
    void Put(const std::string& path, const std::string& bytes) const {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // measured: through peak_memory, which writes the peak to the file named after err.
    Child Start(const std::vector<std::string>& args, bool measured = false) {
        Child child;
        child.err = m_dir / ("err-" + std::to_string(m_started++));
        std::vector<std::string> argv{CDS_PROGRAM};
        if (measured) argv = {PEAK_MEMORY_PROGRAM, child.err.string() + ".peak", CDS_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (auto& arg : argv) pointers.push_back(arg.data());
        pointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, child.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&child.pid, pointers[0], &actions, nullptr, pointers.data(), environ) != 0) child.pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return child;
    }

    static Finished Wait(const Child& child) {
        Finished finished;
        int status = 0;
        if (child.pid < 0 || ::waitpid(child.pid, &status, 0) != child.pid) return finished;
        finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        finished.err = Contents(child.err);
        const std::string peak = Contents(child.err.string() + ".peak");
        if (!peak.empty()) finished.peakKb = std::stol(peak);
        return finished;
    }

    Finished Run(const std::vector<std::string>& args) { return Wait(Start(args)); }
    Finished RunMeasured(const std::vector<std::string>& args) { return Wait(Start(args, true)); }

    fs::path m_dir;
    int m_started = 0;
};

std::string FourFieldList() {
    return "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
           "<FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"8\"/><FIELD attrname=\"B\" fieldtype=\"string\" "
           "WIDTH=\"8\"/><FIELD attrname=\"C\" fieldtype=\"string\" WIDTH=\"8\"/><FIELD attrname=\"D\" "
           "fieldtype=\"string\" WIDTH=\"8\"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW A=\"-\" B=\"-\" C=\"-\" "
           "D=\"-\"/></ROWDATA></DATAPACKET>";
}

// Four sets of four fields of one record at once, two hundred times: every one that reports
// success is in the file, and the only failure allowed is the file being busy.
TEST_F(CdsFiles, setsAtOnceLoseNoUpdate) {
    const char* fields[] = {"A", "B", "C", "D"};
    for (const std::string name : {"list.xml", "list.cds"}) {
        for (int run = 0; run < 100; ++run) {
            SCOPED_TRACE(name + " run " + std::to_string(run));
            SavePacketFile(*ReadPacketXml(FourFieldList()), PathOf(name));
            std::vector<Child> children;
            for (const char* field : fields)
                children.push_back(Start({"set", PathOf(name), std::string(field) + "=" + std::to_string(run)}));
            std::vector<bool> succeeded;
            for (const Child& child : children) {
                const Finished finished = Wait(child);
                succeeded.push_back(finished.exitCode == 0);
                if (finished.exitCode != 0) {
                    ASSERT_NE(finished.err.find("is busy"), std::string::npos) << finished.err;
                }
            }
            const TDataPacketPtr packet = LoadPacketFile(PathOf(name));
            for (std::size_t f = 0; f < 4; ++f)
                if (succeeded[f]) {
                    ASSERT_EQ(packet->rows.Value(0, f).TextView(), std::to_string(run)) << fields[f];
                }
            for (const auto& entry : fs::directory_iterator(m_dir))
                ASSERT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << "left behind";
            for (int i = 0; i < m_started; ++i) fs::remove(m_dir / ("err-" + std::to_string(i)));
            m_started = 0;
        }
    }
}

// A file with a change log keeps it: the edit is one more modification, and the rows the log
// holds stay as they were.
TEST_F(CdsFiles, setKeepsTheChangeLogAndAddsTheEditToIt) {
    Put(PathOf("log.xml"),
        "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"8\"/></FIELDS><PARAMS CHANGE_LOG=\"1 0 4 2 0 4 3 1 8\"/>"
        "</METADATA><ROWDATA><ROW RowState=\"5\" N=\"a\"/><ROW RowState=\"4\" N=\"b\"/><ROW RowState=\"12\" "
        "N=\"a2\"/></ROWDATA></DATAPACKET>");
    const Finished first = Run({"set", PathOf("log.xml"), "N=b2", "--row", "2"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const Finished second = Run({"set", PathOf("log.xml"), "N=a3"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const TStoredRows stored = LoadStoredRows(PathOf("log.xml"));
    EXPECT_EQ(stored.changeLog, "1 0 4 2 0 4 3 1 8 4 2 8 5 3 8");
    EXPECT_EQ(stored.states, (std::vector<int>{5, 5, 13, 12, 12}));
    std::vector<std::string> texts;
    for (std::size_t r = 0; r < stored.packet->rows.size(); ++r)
        texts.emplace_back(stored.packet->rows.Value(r, 0).TextView());
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "a2", "b2", "a3"}));
    const TDataPacketPtr current = LoadPacketFile(PathOf("log.xml"));
    ASSERT_EQ(current->rows.size(), 2u);
    EXPECT_EQ(current->rows.Value(0, 0).TextView(), "a3");
    EXPECT_EQ(current->rows.Value(1, 0).TextView(), "b2");
}

TEST_F(CdsFiles, setKeepsTheCorpusChangeLog) {
    const fs::path corpus = fs::path(TAV_SOURCE_DIR) / "../shared/interop/datapackets/changelog/country-changelog.xml";
    if (!fs::exists(corpus)) GTEST_SKIP() << "no interoperability corpus at " << corpus;
    fs::copy_file(corpus, PathOf("country.xml"));
    const TStoredRows before = LoadStoredRows(PathOf("country.xml"));
    const Finished set = Run({"set", PathOf("country.xml"), "Capital=Sucre", "--row", "2"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const TStoredRows after = LoadStoredRows(PathOf("country.xml"));
    ASSERT_EQ(after.states.size(), before.states.size() + 1);
    EXPECT_EQ(after.changeLog, before.changeLog + " 20 2 8");
    EXPECT_EQ(after.states[1], 5);
    EXPECT_EQ(after.states.back(), 12);
    const TDataPacketPtr current = LoadPacketFile(PathOf("country.xml"));
    EXPECT_EQ(current->rows.Value(1, 1).TextView(), "Sucre");
    EXPECT_EQ(current->rows.size(), 18u);
}

// ---- As root, beside another user ---------------------------------------------------------

// A user id that no process or file of the machine has: the second user of these tests.
uid_t OtherUser() { return 54'321; }

class CdsAsRoot : public CdsFiles {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root, to act beside a second user";
        CdsFiles::SetUp();
    }
};

// Another user's link in a shared sticky folder (as in /tmp) is not followed; the caller's own,
// and the folder owner's, are.
TEST_F(CdsAsRoot, aSaveFollowsNoOtherUsersLinkInASharedFolder) {
    fs::create_directory(PathOf("secret"));
    ::chmod(PathOf("secret").c_str(), 0700);
    Put(PathOf("secret/secret.conf"), "root's own");
    Put(PathOf("list.xml"), FourFieldList());
    fs::create_directory(PathOf("shared"));
    ::chmod(PathOf("shared").c_str(), 01777);
    fs::create_symlink(PathOf("secret/secret.conf"), PathOf("shared/evil.cds"));
    ASSERT_EQ(::lchown(PathOf("shared/evil.cds").c_str(), OtherUser(), OtherUser()), 0);

    const Finished refused = Run({"convert", PathOf("list.xml"), PathOf("shared/evil.cds")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "cds: Cannot write '" + PathOf("shared/evil.cds") + "': '" + PathOf("shared/evil.cds") +
                               "' is a link that another user (uid 54321) put in the shared folder '" +
                               PathOf("shared") + "'; it is not followed\n");
    EXPECT_EQ(Contents(PathOf("secret/secret.conf")), "root's own");

    // The folder's owner may link there, and so may the caller.
    ASSERT_EQ(::chown(PathOf("shared").c_str(), OtherUser(), OtherUser()), 0);
    EXPECT_EQ(Run({"convert", PathOf("list.xml"), PathOf("shared/evil.cds")}).exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(PathOf("shared/evil.cds")));
    EXPECT_EQ(ReadPacket(Contents(PathOf("secret/secret.conf")))->rows.size(), 1u);
    ASSERT_EQ(::chown(PathOf("shared").c_str(), 0, 0), 0);
    fs::create_symlink(PathOf("secret/secret.conf"), PathOf("shared/own.cds"));
    EXPECT_EQ(Run({"convert", PathOf("list.xml"), PathOf("shared/own.cds")}).exitCode, 0);
}

// A file root changes stays its owner's, with its group and permissions.
TEST_F(CdsAsRoot, aSaveKeepsTheOwnerGroupAndModeOfTheFileReplaced) {
    for (const std::string name : {"owned.cds", "owned.xml"}) {
        SavePacketFile(*ReadPacketXml(FourFieldList()), PathOf(name));
        ASSERT_EQ(::chown(PathOf(name).c_str(), OtherUser(), OtherUser() + 1), 0);
        ASSERT_EQ(::chmod(PathOf(name).c_str(), 0640), 0);
        const Finished set = Run({"set", PathOf(name), "A=root"});
        ASSERT_EQ(set.exitCode, 0) << set.err;
        struct stat info {};
        ASSERT_EQ(::stat(PathOf(name).c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, OtherUser()) << name;
        EXPECT_EQ(info.st_gid, OtherUser() + 1) << name;
        EXPECT_EQ(info.st_mode & 07777, 0640u) << name;
        EXPECT_EQ(LoadPacketFile(PathOf(name))->rows.Value(0, 0).TextView(), "root");
    }
}

// ---- Memory bounded by the input ----------------------------------------------------------

std::string SparseXml(int fields, int rows) {
    std::string xml = "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    for (int f = 0; f < fields; ++f) xml += "<FIELD attrname=\"F" + std::to_string(f) + "\" fieldtype=\"i4\"/>";
    xml += "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    for (int r = 0; r < rows; ++r) xml += "<ROW/>";
    return xml + "</ROWDATA></DATAPACKET>";
}

std::string SparseBinary(int fields, int rows, bool firstValueSet) {
    TDataPacket packet;
    for (int f = 0; f < fields; ++f)
        packet.fields.push_back(packettest::Field("F" + std::to_string(f), TFieldType::ftInteger, "i4"));
    packet.rows.SetWidth(packet.fields.size());
    for (int r = 0; r < rows; ++r) {
        auto row = packet.rows.AppendRow();
        if (firstValueSet) row.Set(0, TPacketValue::OfInteger(r));
    }
    return WritePacketBinary(packet);
}

// Files made to need far more memory than their size: cds show either shows them within a small
// multiple of their size, or refuses them at once. The peak is that of the cds process alone.
TEST_F(CdsFiles, showNeedsMemoryBoundedByTheFileOrRefusesAtOnce) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer a program's peak is its shadow memory and quarantine, not its own";
#endif
    struct Case {
        const char* what;
        std::string name;
        std::string bytes;
        bool refused;
    };
    const Case cases[] = {
        {"10,000 fields, 10,000 empty rows (459 KB)", "wide.xml", SparseXml(10'000, 10'000), true},
        {"20,000 fields, 30,000 empty rows (989 KB)", "wider.xml", SparseXml(20'000, 30'000), true},
        {"13 fields, 200,000 empty rows", "narrow.xml", SparseXml(13, 200'000), false},
        {"1,000 fields, 1,000 empty rows", "square.xml", SparseXml(1'000, 1'000), false},
        {"2,000 null fields, 4,000 rows in the binary form", "nulls.cds", SparseBinary(2'000, 4'000, false), false},
        {"2,000 fields, one set, 4,000 rows in the binary form", "one.cds", SparseBinary(2'000, 4'000, true), false},
    };
    Put(PathOf("tiny.xml"), SparseXml(1, 1));
    const long baselineKb = RunMeasured({"show", PathOf("tiny.xml")}).peakKb;
    ASSERT_GT(baselineKb, 0);
    for (const Case& c : cases) {
        Put(PathOf(c.name), c.bytes);
        const Finished shown = RunMeasured({"show", PathOf(c.name)});
        const long inputKb = static_cast<long>(c.bytes.size() / 1024);
        EXPECT_EQ(shown.exitCode, c.refused ? 1 : 0) << c.what << ": " << shown.err;
        if (c.refused) {
            EXPECT_NE(shown.err.find("make more values than a list read from"), std::string::npos) << shown.err;
        }
        // A refused file costs its bytes and their parse; a shown one its values too (9 bytes each,
        // at most four to a byte of the file) and their text.
        const long allowedKb = baselineKb + (c.refused ? 24 : 64) * inputKb + 8 * 1024;
        EXPECT_LE(shown.peakKb, allowedKb)
            << c.what << ": " << shown.peakKb / 1024 << " MB at the peak for " << inputKb << " KB";
    }
}

}  // namespace
