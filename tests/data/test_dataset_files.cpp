// Lists saved to and loaded from files in the XML packet form.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DataSetSupport.h"

namespace {

using namespace dataset_test;
namespace fs = std::filesystem;

// Gives each test a scratch directory named after the process, so that test processes running side
// by side do not touch each other's files. Tests of one process reuse the same path one after
// another, which is why TearDown removes it whole.
class DataSetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tav_dataset_files_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    // Binary mode writes the bytes as given, and the temporary stream closes at the end of the
    // statement, so the file is complete when a test loads it.
    void Write(const char* name, const std::string& text) const { std::ofstream(dir / name, std::ios::binary) << text; }

    fs::path dir;
};

TEST_F(DataSetFiles, savedListsLoadBackUnchanged) {
    TClientDataSet list;
    // The second item has quotes, an ampersand and angle brackets, which XML has to escape, and no
    // quantity, which must come back as no text rather than as zero.
    MakeItemList(list, {{"A", "Pão de queijo", 0.333}, {"B", "Açaí \"gr\" & <frio>", std::nullopt, "2"}});
    list.SaveToFile(Path("items.xml"));

    TClientDataSet loaded;  // takes the file's fields
    loaded.LoadFromFile(Path("items.xml"));
    EXPECT_TRUE(loaded.Active());
    EXPECT_EQ(loaded.FieldCount(), 4);
    EXPECT_EQ(loaded.FieldByName("NAME").Size(), 20);
    EXPECT_EQ(ViewColumn(loaded, "NAME"), ViewColumn(list, "NAME"));
    EXPECT_EQ(ViewColumn(loaded, "QTY"), (Codes{"0.333", ""}));
}

TEST_F(DataSetFiles, aFailedLoadLeavesTheListAsItWas) {
    TClientDataSet list("cdsParametrosZel");
    MakeItemList(list, {{"A", "a", 1}});
    // Holding the packet lets the loop compare pointers: a failed load must leave the very same
    // content, not an equal one.
    const TDataPacketPtr before = list.Data();
    Write("broken.xml", "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA>");
    // The length is given because the last of the six bytes is zero, where a plain C string would
    // end.
    Write("binary.cds", std::string("\x96\x19\xE0\xBD\x01\x00", 6));
    for (const char* name : {"absent.xml", "broken.xml", "binary.cds"}) {
        try {
            list.LoadFromFile(Path(name));
            ADD_FAILURE() << name;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(name), std::string::npos) << e.Message();
        }
        EXPECT_EQ(list.Data(), before) << name;
    }
}

TEST_F(DataSetFiles, ownFieldsMustBeInTheFile) {
    TClientDataSet narrow;
    narrow.SetFieldDefs({Def("CODE", TFieldType::ftString, 10)});
    narrow.CreateDataSet();
    narrow.SaveToFile(Path("narrow.xml"));
    TClientDataSet list;
    list.SetFieldDefs(ItemDefs());
    // The file holds only CODE, while the list's own definitions also ask for fields such as NAME.
    EXPECT_THROW(list.LoadFromFile(Path("narrow.xml")), EDatabaseError);
    EXPECT_FALSE(list.Active());
}

TEST_F(DataSetFiles, closedListsCannotBeSaved) {
    TClientDataSet list;
    list.SetFieldDefs(ItemDefs());
    EXPECT_THROW(list.SaveToFile(Path("closed.xml")), EDatabaseError);
    // The refusal has to come before the file is made, or an empty one would stay behind.
    EXPECT_FALSE(fs::exists(Path("closed.xml")));
}

TEST(DataSetCorpus, countryListLoadsAndSorts) {
    const fs::path file = fs::path(TAV_INTEROP_DIR) / "country.xml";
    if (!fs::exists(file)) GTEST_SKIP() << "no interoperability corpus at " << file;
    TClientDataSet list;
    list.LoadFromFile(file.string());
    EXPECT_EQ(list.RecordCount(), 18);
    EXPECT_EQ(list.FieldByName("Name").AsString(), "Argentina");
    EXPECT_EQ(list.FieldByName("Area").DataType(), TFieldType::ftFloat);
    list.SetIndexFieldNames("Population");
    list.Last();
    EXPECT_EQ(list.FieldByName("Name").AsString(), "United States of America");
    list.SetFilter("Continent = 'South America'");
    list.SetFiltered(true);
    EXPECT_EQ(list.RecordCount(), 11);
    ASSERT_TRUE(list.Locate("Capital", "Brasilia"));
    EXPECT_EQ(list.FieldByName("Name").AsString(), "Brazil");
}

}  // namespace
