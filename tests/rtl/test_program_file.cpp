/*
 * Checks the path of the running program, which a test can replace for a scope, the split of a
 * path into its folder, the test for an existing file, and the basic exceptions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/rtl/Exception.h"
#include "platform/rtl/ProgramFile.h"
#include "tests/support/RtlSeams.h"

namespace {

TEST(ProgramFile, isTheRunningExecutableUnlessReplaced) {
    const std::string real = ProgramFileName();
    EXPECT_TRUE(FileExists(real)) << real;
    // This ties the test to the name of its own executable, so renaming that target means changing
    // the text here.
    EXPECT_NE(real.find("rtl_tests"), std::string::npos) << real;
    {
        testsupport::ScopedProgramFile replaced{"/opt/pos/bin/pos"};
        EXPECT_EQ(ProgramFileName(), "/opt/pos/bin/pos");
    }
    EXPECT_EQ(ProgramFileName(), real);
}

TEST(ProgramFile, extractFileDirDropsTheNameAndTrailingSeparator) {
    // The root keeps its slash, since "/pos" without it would give the same empty result as a bare
    // name. A run of separators is dropped whole, and a path that ends in one loses only that.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/pos/bin/pos", "/opt/pos/bin"},
        {"/pos", "/"},
        {"pos", ""},
        {"a//b", "a"},
        {"/opt/pos/", "/opt/pos"},
        {"", ""},
    };
    for (const auto& [path, dir] : cases) EXPECT_EQ(ExtractFileDir(path), dir) << path;
}

TEST(ProgramFile, fileExistsOnlyForFiles) {
    const auto dir = std::filesystem::temp_directory_path() / "tav_rtl_file_exists";
    std::filesystem::create_directories(dir);
    const auto file = dir / "present.txt";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is looked for.
    std::ofstream(file) << "x";
    EXPECT_TRUE(FileExists(file.string()));
    EXPECT_FALSE(FileExists((dir / "absent.txt").string()));
    // An existing folder does not count as a file.
    EXPECT_FALSE(FileExists(dir.string()));
    EXPECT_FALSE(FileExists(""));
    std::filesystem::remove_all(dir);
}

TEST(Exceptions, carryTheirTextAndAbortIsSilentAbort) {
    try {
        Abort();
        FAIL();
    } catch (const EAbort& e) {
        SUCCEED();
    }
    const EDatabaseError error("Field 'X' not found");
    // The text is read through the base class, as a general handler would do.
    const Exception& base = error;
    EXPECT_STREQ(base.what(), "Field 'X' not found");
}

}  // namespace
