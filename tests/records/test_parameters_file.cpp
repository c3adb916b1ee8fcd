// The parameters file as the writer leaves it: the host's layout, one record, the form asked for.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "records/ParametersFile.h"

namespace {

// Gives each test a path of its own in the temporary folder. The random number keeps runs at the
// same time apart, and the destructor removes the file; remove() accepts one that was never
// written.
class ParametersFile : public testing::Test {
protected:
    ParametersFile()
        : m_file(std::filesystem::temp_directory_path() /
                 ("tav-parameters-" + std::to_string(std::random_device()()) + ".cds")) {}
    ~ParametersFile() override { std::filesystem::remove(m_file); }

    // The first four bytes, which tell the binary form from the XML one. The buffer starts as
    // zeros, so a missing or shorter file cannot match the binary mark.
    std::string magic() const {
        std::ifstream file(m_file, std::ios::binary);
        std::string bytes(4, '\0');
        file.read(bytes.data(), 4);
        return bytes;
    }

    std::filesystem::path m_file;
};

TEST_F(ParametersFile, holdsOneRecordOfTheValuesInTheHostsLayoutInTheBinaryForm) {
    // The four texts differ from one another, as do the two flags, so values written to each
    // other's fields would show below.
    WriteParametersFile(m_file.string(), {"0001", "02", "005", "M", true, false});
    EXPECT_EQ(magic(), "\x96\x19\xE0\xBD");
    TClientDataSet list;
    list.LoadFromFile(m_file.string());
    // Must hold before the loop, which uses the same index in the file's fields and in the layout.
    ASSERT_EQ(list.FieldCount(), static_cast<int>(ParametersFields().size()));
    for (int i = 0; i < list.FieldCount(); ++i) {
        EXPECT_EQ(list.Fields(i).FieldName(), ParametersFields()[static_cast<std::size_t>(i)].name);
        EXPECT_EQ(list.Fields(i).DataType(), ParametersFields()[static_cast<std::size_t>(i)].type);
    }
    ASSERT_EQ(list.RecordCount(), 1);
    list.First();
    EXPECT_EQ(list.FieldByName(ParamCDFILIAL).AsString(), "0001");
    EXPECT_EQ(list.FieldByName(ParamCDLOJA).AsString(), "02");
    EXPECT_EQ(list.FieldByName(ParamIDESQUEMA).AsString(), "005");
    EXPECT_EQ(list.FieldByName(ParamIDTIPCOBRA).AsString(), "M");
    EXPECT_TRUE(list.FieldByName(ParamSISTEMAKOSTAVENDE).AsBoolean());
    EXPECT_FALSE(list.FieldByName(ParamSISTEMAZELNFCE).AsBoolean());
}

TEST_F(ParametersFile, isWrittenInTheXmlFormWhenAskedTo) {
    // The two flags are left out here; the check below shows the first of them defaulting to
    // false.
    WriteParametersFile(m_file.string(), {"0001", "01", "001", ""}, TDataPacketFormat::dfXML);
    EXPECT_NE(magic(), "\x96\x19\xE0\xBD");
    TClientDataSet list;
    // Loaded with the same call as the binary file: the reader is not told the form.
    list.LoadFromFile(m_file.string());
    list.First();
    EXPECT_EQ(list.FieldByName(ParamIDTIPCOBRA).AsString(), "");
    EXPECT_FALSE(list.FieldByName(ParamSISTEMAKOSTAVENDE).AsBoolean());
}

}  // namespace
