// Packet files: loading, and saving that never leaves a half-written or lost file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "PacketSupport.h"
#include "platform/data/PacketXml.h"
#include "platform/rtl/Exception.h"

using packettest::Field;
using packettest::SamePacket;

namespace {

// Saves and loads small lists in a temporary folder that is made afresh for each test, then
// inspects the disk as well as the result. Put plants files, Contents reads them back raw, and
// FileCount shows whether a save left anything beside its target. Refusals are checked by their
// message, and where a save is refused, by what was there before it still being there. The last
// test holds a file's lock while another thread tries to save the same file.
class PacketFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's, so different tests running in parallel
        // processes do not disturb each other.
        m_dir = std::filesystem::temp_directory_path() /
                ("tav-packet-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, which would otherwise upset FileCount.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    // Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string,
    // so a check against expected text still fails for it.
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    static void Put(const std::string& path, const std::string& bytes) {
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before the next line runs. The folder must exist already; a failed open is not reported.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Counts the entries directly in the folder: a link, pipe or subfolder is one, and what lies
    // inside a subfolder is not counted.
    std::size_t FileCount() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(m_dir), {}));
    }

    static TDataPacket Sample(const std::string& name) {
        TDataPacket packet;
        // The width of 5 is used by the tests: "pizza" just fits, while "too long" has 8
        // characters and cannot be written.
        packet.fields = {Field("NAME", TFieldType::ftString, "string", 5)};
        packet.rows = {{name}};
        return packet;
    }

    std::filesystem::path m_dir;
};

TEST_F(PacketFile, savedFileLoadsAsTheSamePacket) {
    const TDataPacket packet = Sample("pizza");
    SavePacketFile(packet, PathOf("list.xml"));
    EXPECT_EQ(Contents(PathOf("list.xml")), WritePacketXml(packet));
    EXPECT_TRUE(SamePacket(packet, *LoadPacketFile(PathOf("list.xml"))));
    EXPECT_EQ(FileCount(), 1u);  // no temporary file left beside it
}

TEST_F(PacketFile, savingReplacesTheOldFile) {
    // "old" is no list, so a save must not depend on being able to read the file it replaces.
    Put(PathOf("list.xml"), "old");
    SavePacketFile(Sample("new"), PathOf("list.xml"));
    EXPECT_EQ(std::get<std::string>(LoadPacketFile(PathOf("list.xml"))->rows[0][0]), "new");
}

TEST_F(PacketFile, aPacketThatCannotBeWrittenLeavesTheOldFile) {
    Put(PathOf("list.xml"), "old");
    EXPECT_THROW(SavePacketFile(Sample("too long"), PathOf("list.xml")), EDatabaseError);
    EXPECT_EQ(Contents(PathOf("list.xml")), "old");
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(PacketFile, anUnwritableFolderIsAnErrorNamingTheFile) {
    // The parent folder does not exist, which stops the write even for root, whom permission bits
    // would not.
    const std::string target = PathOf("missing/list.xml");
    try {
        SavePacketFile(Sample("a"), target);
        FAIL() << "saved";
    } catch (const EDatabaseError& error) {
        EXPECT_NE(error.Message().find("Cannot write '" + target + "'"), std::string::npos) << error.Message();
    }
}

TEST_F(PacketFile, loadingRefusesWhatIsNoPacketFile) {
    struct Case {
        std::string name;
        std::string expected;
    };
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    // The file stops after 8 bytes, hence offset 8 in the message.
    Put(PathOf("binary.cds"), std::string("\x96\x19\xE0\xBD\x01\x00\x00\x00", 8));
    Put(PathOf("broken.xml"), "<DATAPACKET><METADATA>");
    Put(PathOf("pos.db"), std::string("SQLite format 3\0\x10\x00\x01\x01", 20));
    std::filesystem::create_directory(PathOf("folder.xml"));
    // Opening a pipe for reading normally blocks until a writer comes, so the loader has to
    // recognise it without waiting. Likewise /dev/zero would never reach an end.
    ASSERT_EQ(::mkfifo(PathOf("pipe.xml").c_str(), 0600), 0);
    const Case cases[] = {
        {PathOf("pipe.xml"), "Cannot open '" + PathOf("pipe.xml") + "': it is a pipe, not a list file"},
        {"/dev/zero", "Cannot open '/dev/zero': it is a device, not a list file"},
        {PathOf("binary.cds"), PathOf("binary.cds") + ": at byte offset 8: the file ends inside the header"},
        {PathOf("pos.db"), PathOf("pos.db") + " is not a list file"},
        {PathOf("broken.xml"), PathOf("broken.xml") + ": malformed XML at offset"},
        {PathOf("absent.xml"), "Cannot open '" + PathOf("absent.xml") + "'"},
        {PathOf("folder.xml"), "Cannot open '" + PathOf("folder.xml") + "': it is a folder, not a list file"},
    };
    for (const Case& c : cases) {
        try {
            LoadPacketFile(c.name);
            ADD_FAILURE() << c.name << " was loaded";
        } catch (const EDatabaseError& error) {
            // rfind from position 0 matches only at the start, so the rest of a message, such as
            // the offset, is left open.
            EXPECT_EQ(error.Message().rfind(c.expected, 0), 0u) << error.Message();
        }
    }
}

// A list saved through a symbolic link (absolute or relative, in a chain) replaces the file the
// link leads to; the links stay links.
TEST_F(PacketFile, savingThroughALinkWritesItsTargetAndKeepsTheLink) {
    std::filesystem::create_directory(PathOf("real"));
    Put(PathOf("real/list.xml"), "old");
    // A relative target counts from the link's own folder, not from the working directory. The
    // chain is chain.xml, relative.xml, real/list.xml.
    std::filesystem::create_symlink("real/list.xml", PathOf("relative.xml"));
    std::filesystem::create_symlink(PathOf("relative.xml"), PathOf("chain.xml"));
    SavePacketFile(Sample("new"), PathOf("chain.xml"));
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("chain.xml")));
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("relative.xml")));
    EXPECT_EQ(Contents(PathOf("real/list.xml")), WritePacketXml(Sample("new")));
    // Looks in the target's folder, where a leftover temporary would not show in FileCount.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(PathOf("real")), {}), 1);
}

// Only a regular file is replaced: a pipe, a folder or a device stays what it was.
TEST_F(PacketFile, savingRefusesATargetThatIsNoRegularFile) {
    ASSERT_EQ(::mkfifo(PathOf("pipe.xml").c_str(), 0600), 0);
    std::filesystem::create_directory(PathOf("folder.xml"));
    std::filesystem::create_symlink("/dev/null", PathOf("null.xml"));
    const std::pair<std::string, std::string> cases[] = {{PathOf("pipe.xml"), "it is a pipe"},
                                                         {PathOf("folder.xml"), "it is a folder"},
                                                         {PathOf("null.xml"), "it is a device"}};
    for (const auto& [name, kind] : cases) {
        try {
            SavePacketFile(Sample("a"), name);
            ADD_FAILURE() << name << " was replaced";
        } catch (const EDatabaseError& error) {
            // The message carries the name the caller gave, so for null.xml the link and not
            // /dev/null.
            EXPECT_EQ(error.Message(), "Cannot write '" + name + "': " + kind + ", not a list file");
        }
    }
    EXPECT_EQ(std::filesystem::status(PathOf("pipe.xml")).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(std::filesystem::status("/dev/null").type(), std::filesystem::file_type::character);
    // The pipe, the folder and the link, with no temporary beside them.
    EXPECT_EQ(FileCount(), 3u);
}

// A temporary left by a save that was killed goes with the next save of the same file; one that a
// running save still holds stays.
TEST_F(PacketFile, aSaveRemovesTemporariesThatKilledSavesLeft) {
    Put(PathOf("list.xml.partial-Ab12Cd"), "half");
    Put(PathOf("list.xml.partial-Ef34Gh"), "in use");
    Put(PathOf("list.xml.keep"), "a file of the user's");
    const int held = ::open(PathOf("list.xml.partial-Ef34Gh").c_str(), O_RDONLY);
    // Plays the running save. A flock belongs to the open file description, so it conflicts with a
    // second open even within this process.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    SavePacketFile(Sample("a"), PathOf("list.xml"));
    ::close(held);
    EXPECT_FALSE(std::filesystem::exists(PathOf("list.xml.partial-Ab12Cd")));
    EXPECT_TRUE(std::filesystem::exists(PathOf("list.xml.partial-Ef34Gh")));
    EXPECT_TRUE(std::filesystem::exists(PathOf("list.xml.keep")));
}

}  // namespace

namespace {

// A holder of a file keeps every other save of it waiting; past the wait the other is told the
// file is busy, and the holder's own save goes through.
TEST_F(PacketFile, aHeldFileKeepsOtherSavesWaitingOrBusy) {
    SavePacketFile(Sample("a"), PathOf("list.xml"));
    // The optional allows the lock to be released in mid-test by reset().
    std::optional<TPacketFileLock> held(std::in_place, PathOf("list.xml"));
    try {
        // Even the same thread gets no second hold; it gives up after 50 ms.
        TPacketFileLock second(PathOf("list.xml"), std::chrono::milliseconds(50));
        ADD_FAILURE() << "a second holder";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(),
                  "'" + PathOf("list.xml") + "' is busy: another program is saving it; try again in a moment");
    }
    std::atomic<bool> saved{false};
    std::thread other([&] {
        // This save's own wait must outlast the sleeps below: an exception leaving the thread
        // would end the whole test program.
        SavePacketFile(Sample("c"), PathOf("list.xml"));
        saved = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(saved);  // waiting for the holder
    // Saving goes through the lock object, since SavePacketFile would wait for the hold this
    // thread already has.
    held->Save(Sample("b"), TDataPacketFormat::dfXML);
    EXPECT_EQ(held->Load()->rows.Value(0, 0).TextView(), "b");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(saved);  // the holder holds the new file too
    held.reset();
    // Joined only after the release, as the thread cannot finish before it. Its save comes last,
    // so "c" remains.
    other.join();
    EXPECT_EQ(LoadPacketFile(PathOf("list.xml"))->rows.Value(0, 0).TextView(), "c");
}

}  // namespace
