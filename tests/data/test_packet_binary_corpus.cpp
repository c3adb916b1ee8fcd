// The interoperability corpus in the binary form: every .cds file read equal to its XML twin,
// every XML twin written as the binary twin's bytes, and both forms converted into each other.
// Where a twin's XML does not hold what its binary file holds, the table names each place.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PacketSupport.h"
#include "platform/data/PacketBinary.h"
#include "platform/data/PacketXml.h"

using packettest::SamePacket;

namespace {

const std::filesystem::path kCorpus{TAV_INTEROP_DIR};

#define SKIP_WITHOUT_CORPUS() \
    if (!std::filesystem::is_directory(kCorpus)) GTEST_SKIP() << "no interop corpus at " << kCorpus

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Shown(const TFieldValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return "null";
    if (const auto* text = std::get_if<std::string>(&value))
        return text->size() <= 20 ? "'" + *text + "'" : std::to_string(text->size()) + " bytes";
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    if (const auto* truth = std::get_if<bool>(&value)) return *truth ? "true" : "false";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", std::get<double>(value));
    return buffer;
}

// Every place where two packets differ, one line each.
std::vector<std::string> Differences(const TDataPacket& binary, const TDataPacket& xml) {
    std::vector<std::string> found;
    if (binary.fields.size() != xml.fields.size()) return {"field counts differ"};
    for (std::size_t i = 0; i < binary.fields.size(); ++i) {
        const TPacketField& a = binary.fields[i];
        const TPacketField& b = xml.fields[i];
        if (a.realName != b.realName)
            found.push_back("field " + a.name + " real name '" + a.realName + "' / '" + b.realName + "'");
        TPacketField same = b;
        same.realName = a.realName;
        if (!packettest::SameField(a, same)) found.push_back("field " + a.name + " definition");
    }
    if (binary.params != xml.params) found.push_back("parameters");
    if (binary.rows.size() != xml.rows.size()) return found.push_back("row counts"), found;
    for (std::size_t r = 0; r < binary.rows.size(); ++r)
        for (std::size_t f = 0; f < binary.fields.size(); ++f)
            if (binary.rows[r][f] != xml.rows[r][f])
                found.push_back("row " + std::to_string(r + 1) + " " + binary.fields[f].name + ": " +
                                Shown(binary.rows[r][f]) + " / " + Shown(xml.rows[r][f]));
    return found;
}

struct Twin {
    const char* name;
    // Places where the XML twin does not hold the binary file's content.
    std::vector<std::string> differences;
};

const std::vector<Twin> kTwins = {
    {"animals", {}},
    // The XML twin was not written from the same content: its first category reads
    // "Triggerfishy", its lengths in inches have 15 significant digits, and its first seven memos
    // break lines with CR LF where the binary file has LF, and end in lines of blanks.
    {"biolife",
     {"row 1 Category: 'Triggerfish' / 'Triggerfishy'",
      "row 1 Length_In: 19.685039370078741 / 19.685039370078702",
      "row 1 Notes: 701 bytes / 798 bytes",
      "row 2 Length_In: 23.622047244094489 / 23.6220472440945",
      "row 2 Notes: 334 bytes / 411 bytes",
      "row 3 Length_In: 90.157480314960623 / 90.157480314960594",
      "row 3 Notes: 309 bytes / 368 bytes",
      "row 4 Length_In: 11.811023622047244 / 11.8110236220472",
      "row 4 Notes: 350 bytes / 411 bytes",
      "row 5 Length_In: 31.496062992125985 / 31.496062992125999",
      "row 5 Notes: 365 bytes / 424 bytes",
      "row 6 Length_In: 14.960629921259843 / 14.9606299212598",
      "row 6 Notes: 362 bytes / 406 bytes",
      "row 7 Length_In: 7.4803149606299213 / 7.4803149606299204",
      "row 7 Notes: 220 bytes / 243 bytes",
      "row 12 Length_In: 38.976377952755904 / 38.976377952755897",
      "row 14 Length_In: 157.48031496062993 / 157.4803149606299",
      "row 17 Length_In: 11.023622047244094 / 11.023622047244089",
      "row 19 Length_In: 11.811023622047244 / 11.811023622047241",
      "row 21 Length_In: 35.826771653543304 / 35.826771653543297",
      "row 24 Length_In: 15.748031496062993 / 15.748031496062991"}},
    {"clients", {}},
    {"country", {}},
    // The XML twin names the field "State_Prov" without the real name the binary file keeps.
    {"custoly", {"field State_Prov real name 'State/Prov' / ''"}},
    {"customer", {}},
    {"employee", {}},
    {"events", {}},
    {"holdings", {}},
    {"industry", {}},
    {"items", {}},
    {"master", {}},
    {"nextcust", {}},
    {"nextitem", {}},
    {"nextord", {}},
    // The XML form writes 16 significant digits: these doubles lose their last bit in the twin.
    {"orders",
     {"row 12 ItemsTotal: 134.85000000000002 / 134.84999999999999",
      "row 100 ItemsTotal: 51673.149999999994 / 51673.149999999987",
      "row 143 ItemsTotal: 13226.800000000001 / 13226.799999999999",
      "row 148 ItemsTotal: 102453.59999999999 / 102453.60000000001",
      "row 158 ItemsTotal: 13814.050000000001 / 13814.049999999999",
      "row 179 ItemsTotal: 45160.100000000006 / 45160.100000000013",
      "row 184 ItemsTotal: 158922.65000000002 / 158922.64999999999"}},
    {"parts", {}},
    {"reservat", {}},
    {"vendors", {}},
    {"venues", {}},
};

class BinaryTwin : public ::testing::TestWithParam<Twin> {
protected:
    std::filesystem::path Cds() const { return kCorpus / (std::string(GetParam().name) + ".cds"); }
    std::filesystem::path Xml() const { return kCorpus / (std::string(GetParam().name) + ".xml"); }
};

TEST_P(BinaryTwin, readsEqualToItsXmlTwin) {
    SKIP_WITHOUT_CORPUS();
    const TDataPacketPtr binary = LoadPacketFile(Cds().string());
    const TDataPacketPtr xml = LoadPacketFile(Xml().string());
    EXPECT_EQ(Differences(*binary, *xml), GetParam().differences);
}

TEST_P(BinaryTwin, writtenAgainGivesTheSameBytes) {
    SKIP_WITHOUT_CORPUS();
    const std::string bytes = Contents(Cds());
    EXPECT_EQ(WritePacketBinary(*ReadPacketBinary(bytes, Cds().string())), bytes);
}

TEST_P(BinaryTwin, theXmlTwinWrittenInTheBinaryFormGivesTheBinaryTwin) {
    SKIP_WITHOUT_CORPUS();
    const std::string written = WritePacketBinary(*LoadPacketFile(Xml().string()));
    if (GetParam().differences.empty()) {
        EXPECT_EQ(written, Contents(Cds()));
        return;
    }
    // What the XML lacks differs; the bytes read back as the XML twin.
    EXPECT_NE(written, Contents(Cds()));
    EXPECT_TRUE(SamePacket(*ReadPacketBinary(written), *LoadPacketFile(Xml().string())));
}

TEST_P(BinaryTwin, convertsIntoXmlAndBack) {
    SKIP_WITHOUT_CORPUS();
    const TDataPacketPtr binary = LoadPacketFile(Cds().string());
    const TDataPacketPtr throughXml = ReadPacketXml(WritePacketXml(*binary));
    EXPECT_TRUE(SamePacket(*binary, *throughXml));
    EXPECT_EQ(WritePacketBinary(*throughXml), Contents(Cds()));
}

INSTANTIATE_TEST_SUITE_P(EveryTwin, BinaryTwin, ::testing::ValuesIn(kTwins),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BinaryTwinSet, everyBinaryFileIsInTheTable) {
    SKIP_WITHOUT_CORPUS();
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus))
        files += entry.path().extension() == ".cds";
    EXPECT_EQ(files, kTwins.size());
}

}  // namespace
