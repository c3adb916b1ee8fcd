// Writing the XML packet form, byte for byte, and reading it back unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "PacketSupport.h"
#include "platform/data/PacketXml.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

using packettest::Field;
using packettest::SamePacket;

namespace {

// The writer's output starts with this text, including the two blanks after the prolog and the
// root's opening tag.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\">";

// A packet with one field for each format the layout test covers, used there and as the base of
// the round trip. Both tests rely on the field order, since the values of a row are matched to the
// fields by position.
TDataPacket EveryKind() {
    TDataPacket packet;
    packet.fields = {Field("N", TFieldType::ftString, "string", 20),
                     Field("Q", TFieldType::ftInteger, "i4"),
                     Field("P", TFieldType::ftCurrency, "r8", 0, "Money"),
                     Field("B", TFieldType::ftBoolean, "boolean"),
                     Field("D", TFieldType::ftDate, "date"),
                     Field("T", TFieldType::ftTime, "time"),
                     Field("W", TFieldType::ftDateTime, "dateTime"),
                     Field("M", TFieldType::ftMemo, "bin.hex", 0, "Text"),
                     Field("X", TFieldType::ftBlob, "bin.hex", 0, "Graphics")};
    packet.params = {{"LCID", "1033"}};
    // The text holds characters that must be escaped in an attribute, the memo adds a carriage
    // return, a line feed and a tab, and the blob's explicit length keeps its leading NUL byte.
    packet.rows.push_back({std::string("O'Brien & <Co>\""), std::int64_t{-7}, 0.1, true, EncodeDate(1996, 6, 15),
                           EncodeTime(10, 0, 0, 0), EncodeDate(1995, 2, 2) + EncodeTime(1, 5, 3, 0),
                           std::string("a\r\nb\tc"), std::string("\x00\x01\xFF\x80", 4)});
    // A row built from a size alone holds nulls. Setting just the first cell to empty text shows
    // the difference in the output: N is written as N="" and the null cells have no attribute at
    // all.
    TDataPacket::Row empty(packet.fields.size());
    empty[0] = std::string();
    packet.rows.push_back(empty);
    return packet;
}

TEST(PacketXmlWrite, writesTheLayoutByteForByte) {
    // Tabs and line breaks are expected as character references because an XML parser may turn raw
    // ones in an attribute into blanks, which would change the memo on reading.
    EXPECT_EQ(WritePacketXml(EveryKind()),
              kHead +
                  "<METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"20\"/>"
                  "<FIELD attrname=\"Q\" fieldtype=\"i4\"/><FIELD attrname=\"P\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
                  "<FIELD attrname=\"B\" fieldtype=\"boolean\"/><FIELD attrname=\"D\" fieldtype=\"date\"/>"
                  "<FIELD attrname=\"T\" fieldtype=\"time\"/><FIELD attrname=\"W\" fieldtype=\"dateTime\"/>"
                  "<FIELD attrname=\"M\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
                  "<FIELD attrname=\"X\" fieldtype=\"bin.hex\" SUBTYPE=\"Graphics\"/></FIELDS><PARAMS LCID=\"1033\"/>"
                  "</METADATA><ROWDATA><ROW N=\"O&apos;Brien &amp; &lt;Co&gt;&quot;\" Q=\"-7\" P=\"0.1\" B=\"TRUE\" "
                  "D=\"19960615\" T=\"10:00:00000\" W=\"19950202T01:05:03000\" M=\"a&#013;&#010;b&#009;c\" "
                  "X=\"AAH/gA==\"/><ROW N=\"\"/></ROWDATA></DATAPACKET>");
}

TEST(PacketXmlWrite, writesFieldAttributesInTheLibrarysOrder) {
    TDataPacket packet;
    // The width is held in characters, and string.uni writes two bytes for each, so 20 comes out
    // as WIDTH="40".
    TPacketField wide = Field("Real_Name", TFieldType::ftString, "string.uni", 20);
    wide.realName = "Real Name";
    wide.required = wide.readonly = wide.hidden = true;
    TPacketField bcd = Field("P", TFieldType::ftBCD, "fixed", 12);
    bcd.decimals = 2;
    packet.fields = {wide, bcd};
    // CHANGE_LOG does not appear in the expected text: the writer drops it. This packet has no
    // rows, and the reader refuses a log that names a row the document lacks. The length of 20
    // keeps the NUL bytes that separate the PARAM's names and values.
    packet.params = {
        {"DEFAULT_ORDER", "1"}, {"<PARAM>", std::string("Name\0Owner\0Value\0a\"b", 20)}, {"CHANGE_LOG", "1 0 4"}};
    EXPECT_EQ(WritePacketXml(packet),
              kHead +
                  "<METADATA><FIELDS><FIELD fieldname=\"Real Name\" attrname=\"Real_Name\" fieldtype=\"string.uni\" "
                  "required=\"true\" readonly=\"true\" hidden=\"true\" WIDTH=\"40\"/>"
                  "<FIELD attrname=\"P\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"12\"/></FIELDS>"
                  "<PARAMS DEFAULT_ORDER=\"1\"><PARAM Name=\"Owner\" Value=\"a&quot;b\"/></PARAMS>"
                  "</METADATA><ROWDATA></ROWDATA></DATAPACKET>");
}

// A list built in memory gives no fieldtype token; the type decides it.
TEST(PacketXmlWrite, fieldsWithoutTokenTakeTheirTypesToken) {
    struct Case {
        TFieldType type;
        const char* written;
    };
    // Subtypes matter for the way back: r8 without Money would read as ftFloat, and i4 without
    // Autoinc as ftInteger.
    const Case cases[] = {{TFieldType::ftString, "fieldtype=\"string\" WIDTH=\"5\""},
                          {TFieldType::ftSmallint, "fieldtype=\"i2\""},
                          {TFieldType::ftInteger, "fieldtype=\"i4\""},
                          {TFieldType::ftLargeint, "fieldtype=\"i8\""},
                          {TFieldType::ftFloat, "fieldtype=\"r8\""},
                          {TFieldType::ftCurrency, "fieldtype=\"r8\" SUBTYPE=\"Money\""},
                          {TFieldType::ftBCD, "fieldtype=\"fixed\""},
                          {TFieldType::ftBoolean, "fieldtype=\"boolean\""},
                          {TFieldType::ftDate, "fieldtype=\"date\""},
                          {TFieldType::ftTime, "fieldtype=\"time\""},
                          {TFieldType::ftDateTime, "fieldtype=\"dateTime\""},
                          {TFieldType::ftAutoInc, "fieldtype=\"i4\" SUBTYPE=\"Autoinc\""},
                          {TFieldType::ftMemo, "fieldtype=\"bin.hex\" SUBTYPE=\"Text\""},
                          {TFieldType::ftBlob, "fieldtype=\"bin.hex\" SUBTYPE=\"Binary\""}};
    for (const Case& c : cases) {
        TDataPacket packet;
        // The empty token makes the writer choose one from the type. A width of 0 writes no WIDTH
        // attribute, so the string case alone is given one.
        packet.fields = {Field("V", c.type, "", c.type == TFieldType::ftString ? 5 : 0)};
        const std::string xml = WritePacketXml(packet);
        // The search includes the closing "/>", so an unexpected further attribute would fail the
        // case.
        EXPECT_NE(xml.find(std::string("<FIELD attrname=\"V\" ") + c.written + "/>"), std::string::npos) << xml;
        EXPECT_EQ(ReadPacketXml(xml)->fields[0].type, c.type) << c.written;
    }
}

struct FloatCase {
    double value;
    const char* text;
};

class PacketXmlFloat : public ::testing::TestWithParam<FloatCase> {};

TEST_P(PacketXmlFloat, writesTheShortestTextThatReadsBackExactly) {
    TDataPacket packet;
    packet.fields = {Field("V", TFieldType::ftFloat, "r8")};
    packet.rows = {{GetParam().value}};
    const std::string xml = WritePacketXml(packet);
    EXPECT_NE(xml.find(std::string("<ROW V=\"") + GetParam().text + "\"/>"), std::string::npos) << xml;
    const double back = std::get<double>(ReadPacketXml(xml)->rows[0][0]);
    // Comparing the bytes is stricter than ==, which treats 0.0 and -0.0 as equal.
    EXPECT_EQ(std::memcmp(&back, &GetParam().value, sizeof back), 0) << GetParam().text;
}

// The sum 0.1 + 0.2 needs 17 significant digits to differ from 0.3, while 0.1 needs one. Whole
// numbers have no decimal point, and large ones change to an exponent somewhere between 1e16 and
// 1e20. The last two cases are the smallest and the largest positive double.
INSTANTIATE_TEST_SUITE_P(Digits, PacketXmlFloat,
                         ::testing::Values(FloatCase{0.0, "0"}, FloatCase{3.0, "3"}, FloatCase{45.5, "45.5"},
                                           FloatCase{0.1, "0.1"}, FloatCase{0.1 + 0.2, "0.30000000000000004"},
                                           FloatCase{1.0 / 3, "0.3333333333333333"},
                                           FloatCase{19.6850393700787, "19.6850393700787"},
                                           FloatCase{-2777815.0, "-2777815"}, FloatCase{1e16, "10000000000000000"},
                                           FloatCase{1e20, "1e+20"}, FloatCase{5e-324, "5e-324"},
                                           FloatCase{std::numeric_limits<double>::max(), "1.7976931348623157e+308"}));

TEST(PacketXmlRoundTrip, aPacketWrittenAndReadIsUnchanged) {
    TDataPacket packet = EveryKind();
    // The width of 3 is filled exactly by three characters below that take ten bytes in UTF-8; the
    // last would need two units in UTF-16 but counts as one character.
    packet.fields.push_back(Field("U", TFieldType::ftString, "string.uni", 3));
    packet.fields.push_back(Field("L", TFieldType::ftLargeint, "i8"));
    packet.fields.push_back(Field("S", TFieldType::ftSmallint, "i1"));
    TPacketField named = Field("R", TFieldType::ftFloat, "r8");
    named.realName = "R value";
    packet.fields.push_back(named);
    packet.params.emplace_back("<PARAM>", std::string("Name\0X\0Value\0\xC3\xA9\r\n", 17));
    std::string bytes;
    // The counter is an int because a char could not reach 256 and the loop would not end. The
    // result holds every byte value, NUL included, for the blob field.
    for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<char>(c));
    // The thirteen values follow the order of the nine original and four added fields. The memo
    // contains the literal text &amp;, which comes back unchanged only if its ampersand is escaped
    // again.
    const TDataPacket::Row extremes = {std::string("caf\xC3\xA9 \xE2\x82\xAC \t\r\n"),
                                       std::int64_t{std::numeric_limits<std::int32_t>::min()},
                                       1.0 / 3,
                                       false,
                                       EncodeDate(1, 1, 1),
                                       EncodeTime(23, 59, 59, 999),
                                       EncodeDate(9999, 12, 31) + EncodeTime(12, 0, 0, 1),
                                       std::string("multi\nline &amp; \"memo\" \xE4\xB8\xAD"),
                                       bytes,
                                       std::string("\xE4\xB8\xAD\xE6\x96\x87\xF0\x9F\x98\x80"),
                                       std::int64_t{std::numeric_limits<std::int64_t>::min()},
                                       std::int64_t{-128},
                                       -1e-300};
    std::vector<TDataPacket::Row> rows = packet.rows.Owned();
    // The rows from EveryKind hold 9 values while the packet now has 13 fields, and the writer
    // refuses a row of the wrong length. The four new cells become null.
    for (auto& row : rows) row.resize(packet.fields.size());
    packet.rows = rows;
    packet.rows.push_back(extremes);
    TDataPacket::Row beforeEpoch(packet.fields.size());
    // Index 6 is the dateTime field W, and index 8 below is the blob X.
    beforeEpoch[6] = -1.25;  // 1899-12-29 06:00
    beforeEpoch[8] = std::string();
    packet.rows.push_back(beforeEpoch);

    const std::string xml = WritePacketXml(packet);
    EXPECT_TRUE(SamePacket(packet, *ReadPacketXml(xml))) << xml;
}

struct WriteRefusal {
    const char* what;
    TDataPacket packet;
    const char* place;
};

// One field and one row, so a refusal of the value is reported at row 1.
TDataPacket OneValuePacket(TPacketField field, TFieldValue value) {
    TDataPacket packet;
    packet.fields = {std::move(field)};
    packet.rows = {{std::move(value)}};
    return packet;
}

class PacketXmlWriteRefusal : public ::testing::TestWithParam<WriteRefusal> {};

TEST_P(PacketXmlWriteRefusal, refusesWhatCouldNotBeReadBack) {
    try {
        WritePacketXml(GetParam().packet);
        FAIL() << GetParam().what << " was written";
    } catch (const EDatabaseError& error) {
        // The message is searched anywhere, with no source name expected, because WritePacketXml
        // is given none.
        EXPECT_NE(error.Message().find(GetParam().place), std::string::npos) << error.Message();
    }
}

// There are no rows, so the duplicate name must be found from the field list itself.
TDataPacket TwoFields(const char* a, const char* b) {
    TDataPacket packet;
    packet.fields = {Field(a, TFieldType::ftInteger, "i4"), Field(b, TFieldType::ftInteger, "i4")};
    return packet;
}

TDataPacket ShortRow() {
    TDataPacket packet = TwoFields("A", "B");
    packet.rows = {{std::int64_t{1}}};
    return packet;
}

// The character outside Windows-1252 is refused for the token string, although the round trip
// writes the same one through string.uni. NUL is refused because XML has no way to carry it. The
// date 1e7 lies about 27000 years after day zero. The bad name is refused even though its value is
// null.
INSTANTIATE_TEST_SUITE_P(
    BadPackets, PacketXmlWriteRefusal,
    ::testing::Values(
        WriteRefusal{"text too long",
                     OneValuePacket(Field("N", TFieldType::ftString, "string", 3), std::string("four")),
                     "row 1, field 'N': the text is longer than the field's width of 3"},
        WriteRefusal{"outside Windows-1252",
                     OneValuePacket(Field("N", TFieldType::ftString, "string", 3), std::string("\xE4\xB8\xAD")),
                     "row 1, field 'N': the text holds a character outside Windows-1252"},
        WriteRefusal{"NUL in text",
                     OneValuePacket(Field("M", TFieldType::ftMemo, "bin.hex", 0, "Text"), std::string("a\0b", 3)),
                     "NUL"},
        WriteRefusal{"not a number", OneValuePacket(Field("F", TFieldType::ftFloat, "r8"), std::string("1")),
                     "not a number"},
        WriteRefusal{"infinite",
                     OneValuePacket(Field("F", TFieldType::ftFloat, "r8"), std::numeric_limits<double>::infinity()),
                     "not a finite number"},
        WriteRefusal{"out of range", OneValuePacket(Field("S", TFieldType::ftSmallint, "i2"), std::int64_t{40000}),
                     "out of the field's range"},
        WriteRefusal{"fraction in an integer", OneValuePacket(Field("I", TFieldType::ftInteger, "i4"), 1.5),
                     "not an integer"},
        WriteRefusal{"date beyond 9999", OneValuePacket(Field("D", TFieldType::ftDate, "date"), 1e7),
                     "years 1 to 9999"},
        WriteRefusal{"bad name", OneValuePacket(Field("two words", TFieldType::ftInteger, "i4"), TFieldValue{}),
                     "'two words' is not a valid field name"},
        WriteRefusal{"duplicate name", TwoFields("A", "a"), "duplicate field name 'a'"},
        WriteRefusal{"short row", ShortRow(), "row 1 holds 1 values for 2 fields"}));

}  // namespace
