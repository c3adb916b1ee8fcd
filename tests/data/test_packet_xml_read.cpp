// Reading the XML packet form: encodings, value formats, row states, and every refusal.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/PacketXml.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

namespace {

// With no encoding named, the reader takes the bytes as Windows-1252. The two trailing blanks are
// part of the length, 40 bytes, so offsets in documents built on this prolog include them.
const std::string kPrologAnsi = "<?xml version=\"1.0\" standalone=\"yes\"?>  ";
// This is the default prolog of Packet. It is 57 bytes long with its trailing blanks, and the
// fixed offset expected in the refusal table depends on that length.
const std::string kPrologUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  ";

// The arguments are pasted into the document as they are, without escaping, so a caller can pass
// broken markup on purpose and must write entities out when it wants valid text. The prolog comes
// last, so a test that changes it has to pass the params too.
std::string Packet(const std::string& fields, const std::string& rows, const std::string& params = "<PARAMS/>",
                   const std::string& prolog = kPrologUtf8) {
    return prolog + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields + "</FIELDS>" + params +
           "</METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

// Both lookups use at(), so a packet without rows or fields ends the test with an exception
// instead of reading past the end.
TFieldValue Only(const TDataPacketPtr& packet) { return packet->rows.at(0).at(0); }

// The extra text lands directly behind the closing quote of fieldtype, so it must begin with a
// blank, as in " WIDTH=\"20\"". The value goes between double quotes unescaped and must already be
// valid attribute text.
std::string OneValueXml(const std::string& fieldtype, const std::string& value, const std::string& extra = "") {
    return Packet("<FIELD attrname=\"V\" fieldtype=\"" + fieldtype + "\"" + extra + "/>", "<ROW V=\"" + value + "\"/>");
}

TDataPacketPtr OneValue(const std::string& fieldtype, const std::string& value, const std::string& extra = "") {
    return ReadPacketXml(OneValueXml(fieldtype, value, extra));
}

// The same seven characters take seven bytes in the source and ten in the result: byte E9 becomes
// C3 A9, and byte 80, the euro sign in Windows-1252, becomes E2 82 AC.
TEST(PacketXmlEncoding, ansiPrologMeansWindows1252Bytes) {
    // The literal is split before the 5 because a hex escape takes in every hex digit that
    // follows; joined, \x80 and 5 would form a single escape too large for a char.
    const TDataPacketPtr packet = ReadPacketXml(Packet("<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"10\"/>",
                                                       "<ROW N=\"Caf\xE9 \x80"
                                                       "5\"/>",
                                                       "<PARAMS/>", kPrologAnsi));
    EXPECT_EQ(std::get<std::string>(Only(packet)),
              "Caf\xC3\xA9 \xE2\x82\xAC"
              "5");
}

TEST(PacketXmlEncoding, utf8PrologMeansUtf8) {
    // In UTF-8 this name has five bytes but four characters, so a width check that counted bytes
    // would refuse it.
    const TDataPacketPtr packet =
        ReadPacketXml(Packet("<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"4\"/>", "<ROW N=\"Caf\xC3\xA9\"/>"));
    EXPECT_EQ(std::get<std::string>(Only(packet)), "Caf\xC3\xA9");  // four characters fit a width of 4
}

// The reader reports offsets in the bytes it was given, not in text converted to UTF-8. Each E9
// grows to two bytes on conversion, so an offset into the converted text would be too high by up
// to two here.
TEST(PacketXmlEncoding, offsetOfAFaultCountsTheSourceBytes) {
    const std::string xml = kPrologAnsi + "<DATAPACKET>\xE9\xE9<</DATAPACKET>";
    try {
        ReadPacketXml(xml, "ansi.xml");
        // FAIL leaves the test at once; without it a reader that accepted the document would pass,
        // since the checks stand in the catch block.
        FAIL() << "read";
    } catch (const EDatabaseError& error) {
        EXPECT_NE(error.Message().find("ansi.xml: malformed XML at offset"), std::string::npos) << error.Message();
        // The 7 skips the word "offset" and its blank, and stoul stops at the first character that
        // is not a digit, so text after the number does no harm.
        const std::size_t offset = std::stoul(error.Message().substr(error.Message().find("offset ") + 7));
        EXPECT_LE(offset, xml.size());
        // The search starts one past the root's own '<' at 40 and so finds the stray '<' at 54,
        // behind the two accented bytes. With a document of 68 bytes, the reported offset must lie
        // between 54 and 68.
        EXPECT_GE(offset, xml.find('<', kPrologAnsi.size() + 1));
    }
}

// One value and the field it is read through. The text is raw XML, so entities in it are decoded
// by the reader before the comparison. A default TFieldValue{} as the expected value stands for
// null.
struct ValueCase {
    const char* fieldtype;
    const char* extra;  // further FIELD attributes
    const char* text;
    TFieldValue expected;
};

class PacketXmlValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(PacketXmlValue, readsInItsFormat) {
    const ValueCase& c = GetParam();
    // The comparison covers the kind of value held as well as the value, so an integer does not
    // match an equal double. Doubles are compared without tolerance, which means an expected
    // expression must give exactly the bits the reader computes.
    EXPECT_EQ(Only(OneValue(c.fieldtype, c.text, c.extra)), c.expected) << c.fieldtype << " " << c.text;
}

// Dates count days from 1899-12-30, which reads as 0.0, and times are fractions of a day. The last
// five digits of a time are seconds and milliseconds: 01:05:03000 is 3600 + 303 seconds. Before
// day zero the fraction still counts forward from midnight, so 1899-12-29 06:00 is -1.25, not
// -0.75. A bin.hex field with subtype Text holds plain text, the others base64: AAH/gA== gives
// bytes 00 01 FF 80, built with an explicit length because the first is NUL.
INSTANTIATE_TEST_SUITE_P(
    Formats, PacketXmlValue,
    ::testing::Values(
        ValueCase{"string", " WIDTH=\"20\"", "a &amp; b &lt;&gt; &quot;&apos;", std::string("a & b <> \"'")},
        ValueCase{"string", " WIDTH=\"20\"", "x&#013;&#010;y&#009;z", std::string("x\r\ny\tz")},
        ValueCase{"string", " WIDTH=\"20\"", "", std::string()},  // empty text, not null
        ValueCase{"string.uni", " WIDTH=\"4\"", "ab", std::string("ab")},
        ValueCase{"bin.hex", " SUBTYPE=\"Text\"", "line 1&#013;&#010;line 2", std::string("line 1\r\nline 2")},
        ValueCase{"bin.hex", " SUBTYPE=\"Graphics\"", "AAH/gA==", std::string("\x00\x01\xFF\x80", 4)},
        ValueCase{"bin.hex", "", "QUJD", std::string("ABC")}, ValueCase{"i1", "", "-128", std::int64_t{-128}},
        ValueCase{"i2", "", "32767", std::int64_t{32767}},
        ValueCase{"i4", "", "-2147483648", std::int64_t{-2147483648LL}},
        ValueCase{"i8", "", "9223372036854775807", std::int64_t{9223372036854775807LL}},
        ValueCase{"ui4", "", "4294967295", std::int64_t{4294967295LL}},
        ValueCase{"i4", "", "", TFieldValue{}},  // an empty number is null
        ValueCase{"r8", "", "45.5", 45.5}, ValueCase{"r8", "", "-0.001", -0.001},
        ValueCase{"r8", " SUBTYPE=\"Money\"", "3999.95", 3999.95}, ValueCase{"r4", "", "1E10", 1e10},
        ValueCase{"fixed", " DECIMALS=\"2\" WIDTH=\"10\"", "12.34", 12.34}, ValueCase{"boolean", "", "TRUE", true},
        ValueCase{"boolean", "", "FALSE", false}, ValueCase{"date", "", "19960615", EncodeDate(1996, 6, 15)},
        ValueCase{"date", "", "18991230", 0.0}, ValueCase{"date", "", "", TFieldValue{}},
        ValueCase{"time", "", "10:00:00000", 10.0 / 24}, ValueCase{"time", "", "00:00:00001", 1.0 / 86'400'000},
        ValueCase{"dateTime", "", "19950202T01:05:03000", EncodeDate(1995, 2, 2) + (3600.0 + 303) / 86400},
        ValueCase{"dateTime", "", "19881228", EncodeDate(1988, 12, 28)},
        ValueCase{"SQLdateTime", "", "20000229T23:59:59999", EncodeDate(2000, 2, 29) + 86'399'999.0 / 86'400'000},
        ValueCase{"dateTime", "", "18991229T06:00:00000", -1.25}));

// An empty subtype means that the attribute is absent. It must be "" and not a null pointer,
// because the test reads its first character.
struct TypeCase {
    const char* fieldtype;
    const char* subtype;
    TFieldType type;
};

class PacketXmlFieldType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(PacketXmlFieldType, mapsTheToken) {
    const TypeCase& c = GetParam();
    const std::string subtype = *c.subtype ? std::string(" SUBTYPE=\"") + c.subtype + "\"" : "";
    // The packet has no rows, so the field's type must come from its definition alone.
    const TDataPacketPtr packet = ReadPacketXml(
        Packet("<FIELD attrname=\"V\" fieldtype=\"" + std::string(c.fieldtype) + "\"" + subtype + "/>", ""));
    EXPECT_EQ(packet->fields[0].type, c.type);
    // Several tokens share one type, such as i4 and ui2 for ftInteger, so the token is kept beside
    // the type to tell them apart.
    EXPECT_EQ(packet->fields[0].xmlType, c.fieldtype);
    EXPECT_EQ(packet->fields[0].subtype, c.subtype);
}

// Small unsigned tokens map to a wider signed type that can hold their largest value: ui2 reaches
// 65535, too much for ftSmallint, and becomes ftInteger. The subtype can change the result, as r8
// alone is ftFloat but with Money ftCurrency, and bin.hex is ftBlob unless its subtype is Text or
// WideText.
INSTANTIATE_TEST_SUITE_P(
    EveryToken, PacketXmlFieldType,
    ::testing::Values(TypeCase{"string", "", TFieldType::ftString}, TypeCase{"string.uni", "", TFieldType::ftString},
                      TypeCase{"string", "FixedChar", TFieldType::ftString}, TypeCase{"i1", "", TFieldType::ftSmallint},
                      TypeCase{"i2", "", TFieldType::ftSmallint}, TypeCase{"ui1", "", TFieldType::ftSmallint},
                      TypeCase{"i4", "", TFieldType::ftInteger}, TypeCase{"ui2", "", TFieldType::ftInteger},
                      TypeCase{"i4", "Autoinc", TFieldType::ftAutoInc}, TypeCase{"i8", "", TFieldType::ftLargeint},
                      TypeCase{"ui4", "", TFieldType::ftLargeint}, TypeCase{"ui8", "", TFieldType::ftLargeint},
                      TypeCase{"r4", "", TFieldType::ftFloat}, TypeCase{"r8", "", TFieldType::ftFloat},
                      TypeCase{"r10", "", TFieldType::ftFloat}, TypeCase{"r8", "Money", TFieldType::ftCurrency},
                      TypeCase{"fixed", "", TFieldType::ftBCD}, TypeCase{"boolean", "", TFieldType::ftBoolean},
                      TypeCase{"date", "", TFieldType::ftDate}, TypeCase{"time", "", TFieldType::ftTime},
                      TypeCase{"dateTime", "", TFieldType::ftDateTime},
                      TypeCase{"SQLdateTime", "", TFieldType::ftDateTime},
                      TypeCase{"bin.hex", "Text", TFieldType::ftMemo},
                      TypeCase{"bin.hex", "WideText", TFieldType::ftMemo},
                      TypeCase{"bin.hex", "Graphics", TFieldType::ftBlob},
                      TypeCase{"bin.hex", "Binary", TFieldType::ftBlob}, TypeCase{"bin.hex", "", TFieldType::ftBlob}));

TEST(PacketXmlFields, readsEveryAttributeAndFlag) {
    // The pieces join into one string, so the blank at the end of a piece is what separates two
    // attributes. The first field sets all three flags, the second leaves them out to show that an
    // absent flag reads as false.
    const TDataPacketPtr packet = ReadPacketXml(Packet(
        "<FIELD fieldname=\"Real Name\" attrname=\"Real_Name\" fieldtype=\"string.uni\" required=\"true\" "
        "readonly=\"true\" hidden=\"true\" WIDTH=\"40\"/><FIELD attrname=\"P\" fieldtype=\"fixed\" DECIMALS=\"2\" "
        "WIDTH=\"12\"/><FIELD fieldname=\"Same\" attrname=\"Same\" fieldtype=\"i4\"/>",
        ""));
    const TPacketField& text = packet->fields[0];
    EXPECT_EQ(text.name, "Real_Name");
    EXPECT_EQ(text.realName, "Real Name");
    EXPECT_EQ(text.width, 20);  // characters: string.uni counts two bytes each
    EXPECT_TRUE(text.required);
    EXPECT_TRUE(text.readonly);
    EXPECT_TRUE(text.hidden);
    EXPECT_EQ(packet->fields[1].decimals, 2);
    EXPECT_EQ(packet->fields[1].width, 12);
    EXPECT_FALSE(packet->fields[1].required);
    EXPECT_EQ(packet->fields[2].realName, "");  // a fieldname equal to attrname adds nothing
}

TEST(PacketXmlParams, keepsAttributesAndParamElementsInOrder) {
    // Attributes of PARAMS become pairs of name and value, and PARAM elements follow them in the
    // same list, so two attributes and one element give three entries.
    const TDataPacketPtr packet = ReadPacketXml(Packet("<FIELD attrname=\"V\" fieldtype=\"i4\"/>", "",
                                                       "<PARAMS DEFAULT_ORDER=\"1 2\" LCID=\"1033\"><PARAM "
                                                       "Name=\"Owner\" Value=\"a&amp;b\" Type=\"string\"/></PARAMS>"));
    ASSERT_EQ(packet->params.size(), 3u);
    EXPECT_EQ(packet->params[0], (std::pair<std::string, std::string>{"DEFAULT_ORDER", "1 2"}));
    EXPECT_EQ(packet->params[1], (std::pair<std::string, std::string>{"LCID", "1033"}));
    // An attribute name cannot contain '<', so this key cannot clash with a real parameter's name.
    EXPECT_EQ(packet->params[2].first, "<PARAM>");
    // The element's attributes are packed as names and values in turn with a NUL between them,
    // entities already decoded. The length of 32 is needed because a plain literal would end at
    // the first NUL.
    EXPECT_EQ(packet->params[2].second, std::string("Name\0Owner\0Value\0a&b\0Type\0string", 32));
}

TEST(PacketXmlRows, missingAttributeIsNullAndRowStateDropsOriginalsAndDeletions) {
    const TDataPacketPtr packet = ReadPacketXml(Packet(
        "<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"5\"/><FIELD attrname=\"Q\" fieldtype=\"i4\"/>",
        "<ROW N=\"a\" Q=\"1\"/><ROW RowState=\"2\" N=\"gone\"/><ROW Q=\"3\" N=\"c\"/><ROW RowState=\"1\" N=\"old\"/>"
        "<ROW RowState=\"8\" N=\"new\"/><ROW RowState=\"4\"/>"));
    // Six ROW elements give four rows: those with RowState 2 and 1 are dropped, and those with 8,
    // 4 or no state stay. ASSERT stops the test here if the count is wrong, before the rows are
    // indexed.
    ASSERT_EQ(packet->rows.size(), 4u);
    EXPECT_EQ(packet->rows[0][0], TFieldValue(std::string("a")));
    EXPECT_EQ(packet->rows[1][0], TFieldValue(std::string("c")));  // attributes in any order
    EXPECT_EQ(packet->rows[1][1], TFieldValue(std::int64_t{3}));
    EXPECT_EQ(packet->rows[2][0], TFieldValue(std::string("new")));
    // The new version of a changed row does not inherit anything from the dropped original; Q is
    // absent, so it is null.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(packet->rows[2][1]));
    // A row element that carries nothing but its state still yields a row, filled with nulls.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(packet->rows[3][0]));
}

TEST(PacketXmlRows, emptyRowDataAndMissingRowDataGiveNoRows) {
    // An empty FIELDS element is accepted, as the second document shows, whereas a METADATA
    // without FIELDS is among the refusals below.
    EXPECT_TRUE(ReadPacketXml(Packet("<FIELD attrname=\"V\" fieldtype=\"i4\"/>", ""))->rows.empty());
    EXPECT_TRUE(ReadPacketXml(kPrologUtf8 + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS/></METADATA></DATAPACKET>")
                    ->rows.empty());
}

// The document is a std::string because one case has a NUL byte in it and others are assembled at
// run time.
struct BadCase {
    const char* what;
    std::string xml;
    const char* place;  // text the message must hold besides the source's name
};

class PacketXmlRefusal : public ::testing::TestWithParam<BadCase> {};

TEST_P(PacketXmlRefusal, namesTheSourceAndThePlace) {
    try {
        ReadPacketXml(GetParam().xml, "bad.xml");
        FAIL() << GetParam().what << " was read";
    } catch (const EDatabaseError& error) {
        // rfind with position 0 can match at the start alone, so this checks that the message
        // begins with the source's name.
        EXPECT_EQ(error.Message().rfind("bad.xml: ", 0), 0u) << error.Message();
        EXPECT_NE(error.Message().find(GetParam().place), std::string::npos) << error.Message();
    }
}

// N takes three characters at most and Q is an i2, up to 32767. Their lengths count towards the
// offset of 247 expected in the refusal table, so a change here moves it.
const std::string kTwoFields =
    "<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"3\"/><FIELD attrname=\"Q\" fieldtype=\"i2\"/>";

// A good row comes first so that the fault lies in row 2, which shows that rows are counted from 1
// and that the count moves on.
std::string Row2(const std::string& attributes) {
    return Packet(kTwoFields, "<ROW N=\"ok\"/><ROW " + attributes + "/>");
}

// Offset 247 is the zero-based position of the '&' in a&#0;b: 225 bytes up to the end of the
// ROWDATA tag, 13 for the good row, 8 for <ROW N=" and 1 for the a. The character outside
// Windows-1252 would fit the width of 3, so the refusal is due to the encoding. February 30 is
// tried in 2000, a leap year whose 29th is accepted above. CHANGE_LOG "2 1 8" is a whole triple,
// but the document has one row.
INSTANTIATE_TEST_SUITE_P(
    BadInput, PacketXmlRefusal,
    ::testing::Values(
        BadCase{"unclosed element", kPrologUtf8 + "<DATAPACKET><METADATA>", "malformed XML at offset"},
        BadCase{"not XML", "hello", "malformed XML at offset"}, BadCase{"empty text", "", "malformed XML at offset"},
        BadCase{"binary form", std::string("\x96\x19\xE0\xBD\x01\x00", 6), "binary packet form"},
        BadCase{"another root", kPrologUtf8 + "<LIST/>", "no DATAPACKET"},
        BadCase{"no fields", kPrologUtf8 + "<DATAPACKET><METADATA/></DATAPACKET>", "METADATA/FIELDS"},
        BadCase{"unsupported encoding", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><DATAPACKET/>", "'UTF-16'"},
        BadCase{"unknown field type", Packet("<FIELD attrname=\"V\" fieldtype=\"r16\"/>", ""),
                "field 1 'V': unknown field type 'r16'"},
        BadCase{"nested list without fields", Packet("<FIELD attrname=\"V\" fieldtype=\"nested\"/>", ""),
                "field 1 'V': the nested list has no field definitions (FIELDS) at offset"},
        BadCase{"no fieldtype", Packet("<FIELD attrname=\"V\"/>", ""), "field 1 'V': the field has no fieldtype"},
        BadCase{"no name", Packet("<FIELD fieldtype=\"i4\"/>", ""), "field 1: the field has no name"},
        BadCase{"bad width", Packet("<FIELD attrname=\"V\" fieldtype=\"string\" WIDTH=\"-1\"/>", ""),
                "field 1 'V': WIDTH '-1'"},
        BadCase{"duplicate field", Packet(kTwoFields + "<FIELD attrname=\"n\" fieldtype=\"i4\"/>", ""),
                "field 3: duplicate field name 'n'"},
        BadCase{"stranger in FIELDS", Packet("<COLUMN/>", ""), "unexpected element 'COLUMN'"},
        BadCase{"stranger in ROWDATA", Packet(kTwoFields, "<ROW/><RECORD/>"), "unexpected element 'RECORD' at row 2"},
        BadCase{"text too long", Row2("N=\"four\""),
                "row 2, field 'N': the text is 4 characters long, more than the field's width of 3"},
        BadCase{"outside Windows-1252", Row2("N=\"\xE4\xB8\xAD\""), "row 2, field 'N': the character"},
        BadCase{"malformed UTF-8", Row2("N=\"\xC3\""), "row 2, field 'N': the text is not valid UTF-8"},
        BadCase{"bad integer", Row2("Q=\"12x\""), "row 2, field 'Q': '12x' is not a valid integer"},
        BadCase{"integer out of range", Row2("Q=\"40000\""), "row 2, field 'Q': '40000'"},
        BadCase{"integer with decimals", Row2("Q=\"1.5\""), "row 2, field 'Q'"},
        BadCase{"unknown attribute", Row2("X=\"1\""), "row 2: 'X' is not a field"},
        BadCase{"value twice", Row2("Q=\"1\" Q=\"2\""), "row 2, field 'Q': the value is given twice"},
        BadCase{"character zero", Row2("N=\"a&#0;b\""),
                "malformed XML at offset 247: the character reference &#0; stands for no character"},
        BadCase{"character zero in hex", Row2("N=\"&#x00;\""), "the character reference &#x00; stands"},
        BadCase{"a long value quoted short", Row2("Q=\"" + std::string(100000, '7') + "\""),
                "'7777777777777777777777777777777777777777...' is not a valid integer"},
        BadCase{"a repeated name after many",
                Packet(
                    [] {
                        // The last name, f7, differs from F7 in case alone, so names are compared
                        // without regard to case. Comparing every pair among 20000 names would
                        // take about 200 million comparisons, so a check that did so would show in
                        // the running time.
                        std::string fields;
                        for (int i = 0; i < 20000; ++i)
                            fields += "<FIELD attrname=\"F" + std::to_string(i) + "\" fieldtype=\"i4\"/>";
                        return fields + "<FIELD attrname=\"f7\" fieldtype=\"i4\"/>";
                    }(),
                    ""),
                "field 20001: duplicate field name 'f7'"},
        BadCase{"a bad first row before many good ones",
                Packet(kTwoFields,
                       [] {
                           std::string rows = "<ROW Q=\"x\"/>";
                           for (int i = 0; i < 50000; ++i)
                               rows += "<ROW N=\"ok\" Q=\"" + std::to_string(i % 1000) + "\"/>";
                           return rows;
                       }()),
                "row 1, field 'Q': 'x' is not a valid integer"},
        BadCase{"bad row state", Row2("RowState=\"x\""), "row 2: RowState 'x'"},
        BadCase{"decimal comma", OneValueXml("r8", "1,5"), "row 1, field 'V': '1,5' is not a valid number"},
        BadCase{"not a number", OneValueXml("r8", "nan"), "'nan' is not a valid number"},
        BadCase{"infinity", OneValueXml("r8", "inf"), "'inf' is not a valid number"},
        BadCase{"boolean word", OneValueXml("boolean", "yes"), "'yes' is not a valid truth value"},
        BadCase{"month 13", OneValueXml("date", "19951302"), "'19951302' is not a valid date"},
        BadCase{"February 30", OneValueXml("date", "20000230"), "'20000230' is not a valid date"},
        BadCase{"short date", OneValueXml("date", "1995021"), "'1995021' is not a valid date"},
        BadCase{"hour 24", OneValueXml("time", "24:00:00000"), "'24:00:00000' is not a valid time"},
        BadCase{"time without milliseconds", OneValueXml("time", "10:00:00"), "'10:00:00' is not a valid time"},
        BadCase{"date and time with a blank", OneValueXml("dateTime", "19950202 01:05:03000"),
                "is not a valid date and time"},
        BadCase{"bad base64", OneValueXml("bin.hex", "QU@D"), "'QU@D' is not a valid base64 value"},
        BadCase{"truncated base64", OneValueXml("bin.hex", "QUJ"), "'QUJ' is not a valid base64 value"},
        BadCase{"change log not numbers", Packet(kTwoFields, "<ROW/>", "<PARAMS CHANGE_LOG=\"1 a 4\"/>"),
                "CHANGE_LOG 'a'"},
        BadCase{"change log not triples", Packet(kTwoFields, "<ROW/>", "<PARAMS CHANGE_LOG=\"1 0\"/>"),
                "CHANGE_LOG does not hold whole"},
        BadCase{"change log names a missing row", Packet(kTwoFields, "<ROW/>", "<PARAMS CHANGE_LOG=\"2 1 8\"/>"),
                "CHANGE_LOG names row 2"}));

}  // namespace
