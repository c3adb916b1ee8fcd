// The interoperability corpus: real list files written by the component library. Each XML file
// must load with the right field types, record counts and values; each binary twin loads too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PacketSupport.h"
#include "platform/data/PacketXml.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

using packettest::SamePacket;
using packettest::TypeWord;

namespace {

// Loads every list the table names from the folder TAV_INTEROP_DIR and compares field types and
// record counts with the table. The same table drives the XML loading and rewriting tests, the
// count of files on disk and the pass over the binary twins, so a new XML file needs a row there.
// The remaining tests look up single cells by field name through Value, which relies on Column.
// Each test first checks that the folder exists and skips itself when it does not.
const std::filesystem::path kCorpus{TAV_INTEROP_DIR};

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would run on.
#define SKIP_WITHOUT_CORPUS() \
    if (!std::filesystem::is_directory(kCorpus)) GTEST_SKIP() << "no interop corpus at " << kCorpus

// A missing name fails the test but does not stop it. The caller goes on with column 0, so a wrong
// value or type reported after "no field" may only be a consequence.
int Column(const TDataPacket& packet, const std::string& name) {
    for (std::size_t i = 0; i < packet.fields.size(); ++i)
        if (packet.fields[i].name == name) return static_cast<int>(i);
    ADD_FAILURE() << "no field " << name;
    return 0;
}

template <typename T>
T Value(const TDataPacket& packet, std::size_t row, const std::string& field) {
    // T is a check too: std::get throws std::bad_variant_access when the cell holds another kind
    // of value, a null included, and the test fails.
    return std::get<T>(packet.rows.at(row).at(static_cast<std::size_t>(Column(packet, field))));
}

struct CorpusFile {
    // Path relative to kCorpus, subfolder included. Its stem becomes the test's name, so two
    // entries must not share one.
    const char* name;
    // Rows after loading. For the change log that is the current data, where a modified row and
    // the one it replaces count once.
    std::size_t records;
    const char* types;  // one letter per field, see packettest::TypeLetter
};

// Types read off each file's FIELDS, counts off its ROW elements.
constexpr CorpusFile kFiles[] = {
    {"animals.xml", 7, "SssSX"},
    {"biolife.xml", 28, "FSSSFFmX"},
    {"clients.xml", 5, "SSFSSSSSDFSDSSSSX"},
    {"country.xml", 18, "SSSFF"},
    {"custoly.xml", 30, "ASSSSSSSSSSSSm"},
    {"customer.xml", 55, "FSSSSSSSSSFSM"},
    {"employee.xml", 42, "ISSSMF"},
    {"events.xml", 23, "AISDTmCX"},
    {"holdings.xml", 36, "FSFFD"},
    {"industry.xml", 7, "sSS"},
    {"items.xml", 945, "FFFIF"},
    {"master.xml", 109, "SSSFFFFFFsssSFsSS"},
    {"nextcust.xml", 1, "F"},
    {"nextitem.xml", 1, "F"},
    {"nextord.xml", 1, "F"},
    {"orders.xml", 205, "FFMMISSSSSSSSSSSSCFCC"},
    {"parts.xml", 59, "FFSFFCC"},
    {"reservat.xml", 100, "AIIICSSDmDb"},
    {"vendors.xml", 23, "FSSSSSSSSSb"},
    {"venues.xml", 10, "ASIXm"},
    {"changelog/country-changelog.xml", 18, "SSSFFm"},
};

class PacketCorpus : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(PacketCorpus, loadsWithItsTypesAndRecordCount) {
    SKIP_WITHOUT_CORPUS();
    const TDataPacketPtr packet = LoadPacketFile((kCorpus / GetParam().name).string());
    EXPECT_EQ(TypeWord(*packet), GetParam().types);
    EXPECT_EQ(packet->rows.size(), GetParam().records);
}

TEST_P(PacketCorpus, readsBackUnchangedAfterWriting) {
    SKIP_WITHOUT_CORPUS();
    const TDataPacketPtr packet = LoadPacketFile((kCorpus / GetParam().name).string());
    const std::string xml = WritePacketXml(*packet);
    // The comparison is with the text just written, not with the corpus file, whose layout may
    // differ. Writing the reread packet must then give the same bytes.
    const TDataPacketPtr again = ReadPacketXml(xml);
    EXPECT_TRUE(SamePacket(*packet, *again));
    EXPECT_EQ(WritePacketXml(*again), xml);
}

INSTANTIATE_TEST_SUITE_P(EveryXmlFile, PacketCorpus, ::testing::ValuesIn(kFiles), [](const auto& info) {
    // Test names may hold only letters, digits and underscores and must be unique. The stem drops
    // folder and extension: "changelog/country-changelog.xml" becomes "country_changelog",
    // distinct from "country".
    std::string name = std::filesystem::path(info.param.name).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(PacketCorpusSet, everyXmlFileIsInTheTable) {
    SKIP_WITHOUT_CORPUS();
    std::size_t files = 0;
    // Recursive because the change log lies in a subfolder. Only the number is compared; a table
    // name with no file behind it fails in the loading test instead.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus))
        files += entry.path().extension() == ".xml";
    EXPECT_EQ(files, std::size(kFiles));
}

TEST(PacketCorpusSet, everyBinaryFileLoadsWithItsTwinsTypesAndRecordCount) {
    SKIP_WITHOUT_CORPUS();
    int read = 0;
    for (const CorpusFile& file : kFiles) {
        std::filesystem::path binary = kCorpus / file.name;
        binary.replace_extension(".cds");
        // A list without a twin is passed over, so the count after the loop is what keeps missing
        // binaries from going unnoticed: 20 of the table's 21 entries must have one.
        if (!std::filesystem::exists(binary)) continue;
        ++read;
        const TDataPacketPtr packet = LoadPacketFile(binary.string());
        EXPECT_EQ(TypeWord(*packet), file.types) << binary;
        EXPECT_EQ(packet->rows.size(), file.records) << binary;
    }
    EXPECT_EQ(read, 20);
}

TEST(PacketCorpusValues, countryHoldsItsCountries) {
    SKIP_WITHOUT_CORPUS();
    const TDataPacketPtr packet = LoadPacketFile((kCorpus / "country.xml").string());
    EXPECT_EQ(Value<std::string>(*packet, 0, "Name"), "Argentina");
    EXPECT_EQ(Value<std::string>(*packet, 0, "Capital"), "Buenos Aires");
    // Whole numbers of this size are exact in a double, so plain equality is enough.
    EXPECT_EQ(Value<double>(*packet, 0, "Area"), 2777815);
    EXPECT_EQ(Value<double>(*packet, 0, "Population"), 32300003);
    EXPECT_EQ(Value<std::string>(*packet, 17, "Name"), "Venezuela");
    EXPECT_EQ(packet->fields[0].width, 24);
    const std::vector<std::pair<std::string, std::string>> params{
        {"DEFAULT_ORDER", "1"}, {"PRIMARY_KEY", "1"}, {"LCID", "2057"}};
    // Compares a vector of pairs, so the order of the parameters counts as well as their values.
    EXPECT_EQ(packet->params, params);
}

TEST(PacketCorpusValues, changeLogGivesTheCurrentDataInNaturalOrder) {
    SKIP_WITHOUT_CORPUS();
    const TDataPacketPtr packet = LoadPacketFile((kCorpus / "changelog/country-changelog.xml").string());
    // Fatal, because row 17 is read below.
    ASSERT_EQ(packet->rows.size(), 18u);
    // The modified Argentina takes the place of the original it replaces.
    EXPECT_EQ(Value<std::string>(*packet, 0, "Name"), "Argentina");
    EXPECT_EQ(Value<std::string>(*packet, 0, "Text"),
              "This is memo line 1\r\nThis is memo line 2\r\nThis is memo line 3\r\nThis is memo line 4\r\n");
    EXPECT_EQ(Value<std::string>(*packet, 1, "Name"), "Bolivia");
    EXPECT_EQ(Value<std::string>(*packet, 1, "Text"), "This is memo 2");
    EXPECT_EQ(Value<std::string>(*packet, 17, "Name"), "Venezuela");
    // The rows already have the changes applied, so the log must not stay among the parameters.
    for (const auto& [name, value] : packet->params) EXPECT_NE(name, "CHANGE_LOG");
}

TEST(PacketCorpusValues, valuesOfEveryFormat) {
    SKIP_WITHOUT_CORPUS();
    const TDataPacketPtr customer = LoadPacketFile((kCorpus / "customer.xml").string());
    // Date and time are one number, days plus a fraction of a day: 1:05:03 is 3903 of 86400
    // seconds, about 0.0452. The sum may round differently from the reader's, hence the tolerant
    // comparison.
    EXPECT_DOUBLE_EQ(Value<double>(*customer, 0, "LastInvoiceDate"), EncodeDate(1995, 2, 2) + EncodeTime(1, 5, 3, 0));
    EXPECT_EQ(Value<double>(*customer, 0, "TaxRate"), 8.5);

    const TDataPacketPtr employee = LoadPacketFile((kCorpus / "employee.xml").string());
    EXPECT_EQ(Value<double>(*employee, 0, "HireDate"), EncodeDate(1988, 12, 28));  // dateTime at midnight
    EXPECT_EQ(Value<std::int64_t>(*employee, 0, "EmpNo"), 2);

    const TDataPacketPtr events = LoadPacketFile((kCorpus / "events.xml").string());
    EXPECT_EQ(Value<std::string>(*events, 0, "Event_Name"), "Men's Track and Field");
    EXPECT_EQ(Value<double>(*events, 0, "Event_Date"), EncodeDate(1996, 6, 15));
    EXPECT_DOUBLE_EQ(Value<double>(*events, 0, "Event_Time"), 10.0 / 24);
    EXPECT_EQ(events->fields[Column(*events, "Ticket_price")].type, TFieldType::ftCurrency);
    EXPECT_TRUE(events->fields[Column(*events, "EventNo")].readonly);

    const TDataPacketPtr reservat = LoadPacketFile((kCorpus / "reservat.xml").string());
    EXPECT_EQ(Value<bool>(*reservat, 0, "Paid"), true);

    const TDataPacketPtr biolife = LoadPacketFile((kCorpus / "biolife.xml").string());
    // An XML attribute name cannot contain a space, so rows use the name with the underscore while
    // realName keeps the field's own.
    EXPECT_EQ(biolife->fields[0].name, "Species_No");
    EXPECT_EQ(biolife->fields[0].realName, "Species No");
    EXPECT_EQ(Value<double>(*biolife, 0, "Length_In"), 19.6850393700787);
    EXPECT_EQ(Value<std::string>(*biolife, 0, "Notes").substr(0, 26), "Also known as the big spot");
    // Both spaces after the full stop must survive, as must the blank line and the quotation mark
    // checked next.
    EXPECT_NE(Value<std::string>(*biolife, 0, "Notes").find("teeth.  They"), std::string::npos);
    EXPECT_NE(Value<std::string>(*biolife, 0, "Notes")
                  .find("\r\n\r\nDo not eat this fish.  According to an 1878 account, \"the"),
              std::string::npos);

    // Bitmaps: the blob's bytes after a short header are a BMP ("BM").
    const TDataPacketPtr animals = LoadPacketFile((kCorpus / "animals.xml").string());
    // Skips 8 bytes of header; substr would throw on a value shorter than that.
    EXPECT_EQ(Value<std::string>(*animals, 0, "BMP").substr(8, 2), "BM");

    const TDataPacketPtr orders = LoadPacketFile((kCorpus / "orders.xml").string());
    EXPECT_TRUE(orders->fields[Column(*orders, "CustNo")].required);
    // An absent value is a null, not an empty text.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(orders->rows[0][Column(*orders, "ShipToContact")]));
}

}  // namespace
