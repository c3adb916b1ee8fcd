// The binary packet form: what it carries round trip, what it refuses to read and to write.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PacketSupport.h"
#include "platform/data/PacketBinary.h"
#include "platform/data/PacketXml.h"
#include "platform/rtl/Exception.h"

using packettest::Field;
using packettest::SamePacket;

namespace {

// Every type the form carries, flags, a real name, a text parameter, nulls and an empty text.
const char* const kEveryType =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
    "<FIELD fieldname=\"Cust No\" attrname=\"Cust_No\" fieldtype=\"i4\" readonly=\"true\" SUBTYPE=\"Autoinc\"/>"
    "<FIELD attrname=\"S\" fieldtype=\"i2\" required=\"true\"/><FIELD attrname=\"Y\" fieldtype=\"i1\"/>"
    "<FIELD attrname=\"L\" fieldtype=\"i8\"/><FIELD attrname=\"H\" fieldtype=\"ui4\" hidden=\"true\"/>"
    "<FIELD attrname=\"V\" fieldtype=\"ui1\"/><FIELD attrname=\"M\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
    "<FIELD attrname=\"B\" fieldtype=\"boolean\"/><FIELD attrname=\"D\" fieldtype=\"date\"/>"
    "<FIELD attrname=\"T\" fieldtype=\"time\"/><FIELD attrname=\"W\" fieldtype=\"dateTime\"/>"
    "<FIELD attrname=\"Name\" fieldtype=\"string\" WIDTH=\"5\"/><FIELD attrname=\"Long\" fieldtype=\"string\" "
    "WIDTH=\"300\"/>"
    "<FIELD attrname=\"N\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\" WIDTH=\"50\"/>"
    "<FIELD attrname=\"G\" fieldtype=\"bin.hex\" SUBTYPE=\"Graphics\"/></FIELDS>"
    "<PARAMS DEFAULT_ORDER=\"1 2\" PRIMARY_KEY=\"1\" LCID=\"1046\" OWNER=\"a&amp;b\"/></METADATA><ROWDATA>"
    "<ROW Cust_No=\"1\" S=\"-2\" Y=\"-128\" L=\"-9000000000\" H=\"4000000000\" V=\"255\" M=\"3999.95\" B=\"TRUE\" "
    "D=\"19960615\" T=\"23:59:59999\" W=\"18991229T06:00:00000\" Name=\"P&#227;o\" Long=\"x\" "
    "N=\"line 1&#013;&#010;a&#231;a&#237;\" G=\"AAH/gA==\"/>"
    "<ROW Name=\"\" B=\"FALSE\" D=\"00010101\" W=\"99991231T23:59:59999\"/></ROWDATA></DATAPACKET>";

TEST(PacketBinary, everyTypeItCarriesReadsBackTheSame) {
    const TDataPacketPtr packet = ReadPacketXml(kEveryType);
    const std::string bytes = WritePacketBinary(*packet);
    const TDataPacketPtr again = ReadPacketBinary(bytes);
    EXPECT_TRUE(SamePacket(*packet, *again));
    EXPECT_EQ(WritePacketBinary(*again), bytes);
    EXPECT_EQ(again->fields[0].realName, "Cust No");
    EXPECT_TRUE(again->fields[4].hidden);
    EXPECT_EQ(std::get<std::string>(again->rows[0][11]), "Pão");
    EXPECT_EQ(std::get<std::string>(again->rows[1][11]), "");  // an empty text stays a text
    EXPECT_TRUE(std::holds_alternative<std::monostate>(again->rows[1][0]));
}

TEST(PacketBinary, readingAndWritingRecogniseTheFormByItsFirstBytes) {
    const TDataPacketPtr packet = ReadPacketXml(kEveryType);
    EXPECT_TRUE(SamePacket(*ReadPacket(WritePacketBinary(*packet)), *packet));
    EXPECT_TRUE(SamePacket(*ReadPacket(WritePacketXml(*packet)), *packet));
    EXPECT_EQ(PacketFormatOfName("PARAMETROSZEL.CDS"), TDataPacketFormat::dfBinary);
    EXPECT_EQ(PacketFormatOfName("menu.XML"), TDataPacketFormat::dfXML);
    EXPECT_EQ(PacketFormatOfName("menu.xml"), TDataPacketFormat::dfXML);
    EXPECT_EQ(PacketFormatOfName("xml"), TDataPacketFormat::dfBinary);
    EXPECT_EQ(PacketFormatOfName("list.xml.bak"), TDataPacketFormat::dfBinary);
}

// Fields AB (string, WIDTH 5) and CD (i4), LCID 1033 and one row AB="abc" CD=7: 83 bytes whose
// offsets the cases below patch.
std::string Small() {
    TDataPacket packet;
    packet.fields = {Field("AB", TFieldType::ftString, "string", 5), Field("CD", TFieldType::ftInteger, "i4")};
    packet.params = {{"LCID", "1033"}};
    packet.rows = {{std::string("abc"), std::int64_t{7}}};
    return WritePacketBinary(packet);
}

TEST(PacketBinary, theSmallPacketIsLaidOutAsTheCasesExpect) {
    const std::string bytes = Small();
    ASSERT_EQ(bytes.size(), 83u);
    EXPECT_EQ(bytes.substr(24, 3),
              "\x02"
              "AB");
    EXPECT_EQ(bytes.substr(47, 3),
              "\x02"
              "CD");
    EXPECT_EQ(bytes.substr(60, 5),
              "\x04"
              "LCID");
    EXPECT_EQ(bytes.substr(73, 6), std::string("\0\0\x03"
                                               "abc",
                                               6));
    EXPECT_EQ(static_cast<unsigned char>(bytes[22]), 73);
}

// Each cut is a buffer of its own exact size: a reader that looked past its end would often find
// bytes that pass; the sanitizer build (AddressSanitizer) fails it on the overflow.
TEST(PacketBinaryRead, everyTruncationIsRefusedAtAnOffset) {
    const std::string bytes = Small();
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        try {
            ReadPacketBinary(bytes.substr(0, length), "cut.cds");
            ADD_FAILURE() << "read with " << length << " bytes";
        } catch (const EDatabaseError& error) {
            EXPECT_EQ(error.Message().rfind("cut.cds: at byte offset ", 0), 0u) << error.Message();
        }
    }
}

struct Patch {
    const char* what;
    std::size_t offset;
    std::string bytes;     // written over the small packet at offset; empty: append "x" at the end
    std::string expected;  // the message after "packet.cds: at byte offset "
};

class PacketBinaryBadInput : public ::testing::TestWithParam<Patch> {};

// The counts and lengths past the end (recordCountPastTheEnd, nameLengthPastTheEnd,
// textLengthPastTheEnd) are refused before any read; a reader that trusted them would overflow
// its buffer or its size arithmetic, which the sanitizer build (AddressSanitizer,
// UndefinedBehaviorSanitizer) fails even where the message came out right.
TEST_P(PacketBinaryBadInput, isRefusedNamingTheFileAndTheOffset) {
    std::string bytes = Small();
    if (GetParam().bytes.empty())
        bytes += "x";
    else
        bytes.replace(GetParam().offset, GetParam().bytes.size(), GetParam().bytes);
    try {
        ReadPacketBinary(bytes, "packet.cds");
        FAIL() << "read";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message().rfind("packet.cds: at byte offset " + GetParam().expected, 0), 0u) << error.Message();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PacketBinaryBadInput,
    ::testing::Values(
        Patch{"unknownHeaderWord", 4, std::string("\x02", 1), "4: the header's first word is 2, not 1"},
        Patch{"recordCountPastTheEnd", 14, std::string("\xFF\xFF\xFF\x7F", 4), "14: the record count 2147483647"},
        Patch{"oneRecordTooMany", 14, std::string("\x02", 1), "83: the file ends inside row 2 state"},
        Patch{"rowsOffsetWrong", 22, std::string("\x50", 1), "73: the header places the rows at byte offset 80"},
        Patch{"unknownTypeCode", 29, std::string("\x63\x00", 2), "27: field 1 'AB': unknown type code 0x0063"},
        Patch{"unknownAttribute", 31, std::string("\x10", 1), "31: field 1 'AB': unknown attribute bits 0x0010"},
        Patch{"repeatedFieldName", 48, "ab", "47: field 2: duplicate field name 'ab'"},
        Patch{"nameLengthPastTheEnd", 47, std::string("\xF0", 1),
              "48: the file ends inside field 2 name (240 bytes needed, 35 left)"},
        Patch{"valueTooWide", 45, std::string("\x02", 1),
              "75: row 1, field 'AB': the text is 3 characters long, more than the field's width of 2"},
        Patch{"textLengthPastTheEnd", 75, std::string("\xF0", 1), "76: the file ends inside row 1, field 'AB'"},
        Patch{"changeLogState", 73, std::string("\x04", 1), "73: row 1 has the state 4: lists with a change log"},
        Patch{"unknownValueMarker", 74, std::string("\x02", 1), "74: row 1, field 'AB': unknown value marker 2"},
        Patch{"bytesAfterTheLastRecord", 0, "", "83: 1 bytes follow the last of the 1 records"},
        Patch{"nulInAText", 77, std::string("\0", 1), "75: row 1, field 'AB': the text holds a NUL character"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PacketBinaryRead, aChangeLogParameterIsRefused) {
    TDataPacket packet;
    packet.fields = {Field("AB", TFieldType::ftString, "string", 5)};
    packet.params = {{"CHANGE_LOX", "1 0 4"}};
    std::string bytes = WritePacketBinary(packet);
    const std::size_t name = bytes.find("CHANGE_LOX");
    ASSERT_NE(name, std::string::npos);
    bytes[name + 9] = 'G';
    try {
        ReadPacketBinary(bytes, "log.cds");
        FAIL() << "read";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message().rfind(
                      "log.cds: at byte offset " + std::to_string(name - 1) + ": the packet carries a change log", 0),
                  0u)
            << error.Message();
    }
}

// Rows of texts only, as most lists are: read a word at a time, and each text copied straight into
// the store. The cases sit where such a reader errs: texts of every length around a word,
// a byte past ASCII or a NUL at each place, more than 32 fields (the null markers of one word), a
// row whose texts together pass 64 KiB, and the list's last text at the very end of its buffer
// (held in one of its exact size, so that the sanitizer build fails a read past it).
constexpr int kTextFields = 36;
constexpr int kTextWidth = 2000;

TDataPacket TextRows() {
    TDataPacket packet;
    for (int f = 0; f < kTextFields; ++f)
        packet.fields.push_back(Field("S" + std::to_string(f), TFieldType::ftString, "string", kTextWidth));
    packet.fields.push_back(Field("N", TFieldType::ftMemo, "bin.hex", 0, "Text"));
    packet.fields.push_back(Field("P", TFieldType::ftFloat, "r8"));
    std::vector<TPacketRow> rows;
    for (int r = 0; r < 40; ++r) {
        TPacketRow row;
        for (int f = 0; f < kTextFields; ++f) {
            const int length = (r + f) % 25;
            std::string text(static_cast<std::size_t>(length), static_cast<char>('a' + f % 26));
            if (r % 3 == 1 && length > 0) text.replace(static_cast<std::size_t>(r % length), 1, "ã");
            row.push_back((r + f) % 7 == 0 ? TFieldValue{} : TFieldValue{text});
        }
        row.push_back(r == 5 ? TFieldValue{std::string(70000, 'm')} : TFieldValue{std::string("memo")});
        row.push_back(TFieldValue{r * 1.25});
        rows.push_back(row);
    }
    TPacketRow full;  // 36 texts of 2000 bytes: 72000 in one row
    for (int f = 0; f < kTextFields; ++f) full.push_back(std::string(kTextWidth, static_cast<char>('A' + f % 26)));
    full.push_back(TFieldValue{});
    full.push_back(TFieldValue{0.5});
    rows.push_back(full);
    TPacketRow last(kTextFields + 2);  // ends with a text of 17 bytes, the file's last
    last[kTextFields] = std::string("abcdefghijklmnopq");
    rows.push_back(last);
    packet.rows = rows;
    return packet;
}

TDataPacketPtr ReadExactly(const std::string& bytes, const char* name) {
    const auto exact = std::make_unique<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), exact.get());
    return ReadPacketBinary(std::string_view(exact.get(), bytes.size()), name);
}

TEST(PacketBinaryRead, rowsOfTextsReadBackTheSame) {
    const TDataPacket packet = TextRows();
    const TDataPacketPtr again = ReadExactly(WritePacketBinary(packet), "texts.cds");
    EXPECT_TRUE(SamePacket(packet, *again));
}

// The texts are copied into the store's chunks 16 bytes at a time, reading and writing past each
// text's end: texts of every length from 0 to 200 fill several chunks, so that some end at each
// place near a chunk's end, and the last row's second text (0 to 20 bytes) puts the first one's end
// on either side of 16 bytes before the end of the buffer, where the reader stops reading ahead.
TEST(PacketBinaryRead, textsCopiedAheadStayInsideTheStoreAndTheBuffer) {
    for (std::size_t tail = 0; tail <= 20; ++tail) {
        TDataPacket packet;
        packet.fields = {Field("T", TFieldType::ftString, "string", 200),
                         Field("U", TFieldType::ftString, "string", 20)};
        std::vector<TPacketRow> rows;
        for (std::size_t r = 0; r < 600; ++r)
            rows.push_back({std::string(r * 37 % 201, static_cast<char>('a' + r % 26)), std::string(r % 3, 'u')});
        rows.push_back({std::string("0123456789abcdefghij"), std::string(tail, 'z')});
        packet.rows = rows;
        const TDataPacketPtr again = ReadExactly(WritePacketBinary(packet), "ahead.cds");
        EXPECT_TRUE(SamePacket(packet, *again)) << tail;
    }
}

TEST(PacketBinaryRead, aNulAnywhereInATextIsRefusedAtItsValue) {
    const std::string bytes = WritePacketBinary(TextRows());
    const std::size_t text = bytes.rfind("abcdefghijklmnopq");
    ASSERT_EQ(text + 17, bytes.size());
    for (std::size_t at = 0; at < 17; ++at) {
        std::string patched = bytes;
        patched[text + at] = '\0';
        try {
            ReadExactly(patched, "nul.cds");
            ADD_FAILURE() << "read with a NUL at " << at;
        } catch (const EDatabaseError& error) {
            EXPECT_EQ(error.Message(), "nul.cds: at byte offset " + std::to_string(text - 4) +
                                           ": row 42, field 'N': "
                                           "the text holds a NUL character")
                << at;
        }
    }
}

struct WriteRefusal {
    const char* what;
    TPacketField field;
    TFieldValue value;
    std::string expected;
};

class PacketBinaryWriteRefusal : public ::testing::TestWithParam<WriteRefusal> {};

TEST_P(PacketBinaryWriteRefusal, refusesWhatItCouldNotReadBack) {
    TDataPacket packet;
    packet.fields = {GetParam().field};
    packet.rows = {{GetParam().value}};
    try {
        WritePacketBinary(packet);
        FAIL() << "written";
    } catch (const EDatabaseError& error) {
        EXPECT_NE(error.Message().find(GetParam().expected), std::string::npos) << error.Message();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PacketBinaryWriteRefusal,
    ::testing::Values(
        WriteRefusal{"bcd", Field("P", TFieldType::ftBCD, "fixed", 10), 1.5,
                     "the binary form of fieldtype 'fixed' is not known"},
        WriteRefusal{"wideString", Field("U", TFieldType::ftString, "string.uni", 4), std::string("a"),
                     "fieldtype 'string.uni'"},
        WriteRefusal{"wideMemo", Field("N", TFieldType::ftMemo, "bin.hex", 0, "WideText"), std::string("a"),
                     "wide memos"},
        WriteRefusal{"tooWide", Field("S", TFieldType::ftString, "string", 2), std::string("abc"),
                     "longer than the field's width of 2"},
        WriteRefusal{"outsideTheCodePage", Field("S", TFieldType::ftString, "string", 5), std::string("\u20AC\u4E2D"),
                     "outside Windows-1252"},
        WriteRefusal{"outOfRange", Field("Y", TFieldType::ftSmallint, "i1", 0), std::int64_t{300},
                     "out of the field's range"},
        WriteRefusal{"notATruthValue", Field("B", TFieldType::ftBoolean, "boolean", 0), std::int64_t{1},
                     "not a truth value"},
        WriteRefusal{"notFinite", Field("F", TFieldType::ftFloat, "r8", 0), 1.0 / 0.0, "not a finite number"},
        WriteRefusal{"dateTooLate", Field("D", TFieldType::ftDate, "date", 0), 3e6, "outside the years 1 to 9999"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
