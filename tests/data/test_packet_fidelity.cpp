// What each form carries through the other, what a writer refuses rather than change, and the
// bound on the values a packet read from so many bytes may hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PacketSupport.h"
#include "platform/data/PacketBinary.h"
#include "platform/data/PacketXml.h"
#include "platform/data/PacketXml_p.h"
#include "platform/rtl/Exception.h"

using packettest::Field;
using packettest::SamePacket;

namespace {

std::string Joined(std::initializer_list<std::string> parts) {
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty()) joined.push_back('\0');
        joined += part;
    }
    return joined;
}

TDataPacket WithParams(std::vector<std::pair<std::string, std::string>> params, std::vector<std::string> fieldParams) {
    TDataPacket packet;
    packet.fields = {Field("CODE", TFieldType::ftString, "string", 6)};
    packet.fields[0].params = std::move(fieldParams);
    packet.params = std::move(params);
    packet.rows = {{std::string("A1")}};
    return packet;
}

// Parameters of the packet and of its fields come back from the binary form as they were: an
// attribute as an attribute, an element as an element, one without a Value without one.
TEST(PacketFidelity, parametersComeBackFromTheBinaryFormAsTheyWere) {
    const std::string text = Joined({"Name", "TABLE_NAME", "Value", "PRODUTO", "Type", "string", "Roundtrip", "True"});
    const std::string number = Joined({"Name", "PROVFLAGS", "Value", "3", "Type", "i4", "Roundtrip", "True"});
    const std::string valueless = Joined({"Name", "ORIGIN", "Type", "string", "Roundtrip", "True"});
    const std::string empty = Joined({"Name", "ORIGIN", "Value", "", "Type", "string", "Roundtrip", "True"});
    const TDataPacket cases[] = {
        WithParams({{"LCID", "1046"}, {"<PARAM>", text}}, {}),
        WithParams({{"DEFAULT_ORDER", "1"}, {"<PARAM>", number}}, {}),
        WithParams({{"<PARAM>", valueless}, {"<PARAM>", empty}}, {valueless, empty, number}),
        WithParams({{"OWNER", "42"}, {"NOTE", ""}}, {}),
    };
    for (const TDataPacket& packet : cases) {
        const TDataPacketPtr again = ReadPacketBinary(WritePacketBinary(packet));
        EXPECT_EQ(again->params, packet.params);
        EXPECT_EQ(again->fields[0].params, packet.fields[0].params);
        EXPECT_TRUE(SamePacket(*ReadPacketXml(WritePacketXml(*again)), packet));
    }
}

// A writer refuses what its reader would refuse or read as something else, naming the cause.
TEST(PacketFidelity, theBinaryWriterRefusesWhatWouldComeBackChanged) {
    struct Case {
        const char* what;
        TDataPacket packet;
        const char* expected;
    };
    TDataPacket colliding;
    colliding.fields = {Field("CODE", TFieldType::ftString, "string", 6),
                        Field("NAME", TFieldType::ftString, "string", 6)};
    colliding.fields[0].realName = "NAME";
    const Case cases[] = {
        {"real names that collide", colliding, "its real name 'NAME' would be read back as the field 'NAME'"},
        {"a PARAM without Roundtrip", WithParams({}, {Joined({"Name", "PROVFLAGS", "Value", "3", "Type", "i4"})}),
         "carries a PARAM element as Name, Value, Type and Roundtrip=\"True\" only"},
        {"a PARAM whose Value is not of its Type",
         WithParams({{"<PARAM>", Joined({"Name", "N", "Value", "x", "Type", "i4", "Roundtrip", "True"})}}, {}),
         "carries a PARAM element as Name"},
        {"a packet's PARAM named as an attribute",
         WithParams({{"<PARAM>", Joined({"Name", "LCID", "Value", "1046", "Type", "i4", "Roundtrip", "True"})}}, {}),
         "PARAM 'LCID'"},
    };
    for (const Case& c : cases) {
        try {
            WritePacketBinary(c.packet);
            ADD_FAILURE() << c.what << ": written";
        } catch (const EDatabaseError& error) {
            EXPECT_NE(error.Message().find(c.expected), std::string::npos) << c.what << ": " << error.Message();
        }
    }
}

// A packet holds its rows in one ROWDATA: a second is refused by both readings, not ignored.
TEST(PacketFidelity, aSecondRowDataIsRefused) {
    const std::string xml =
        "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW A=\"1\"/></ROWDATA>"
        "<ROWDATA><ROW A=\"2\"/></ROWDATA></DATAPACKET>";
    for (const auto& read : {ReadPacketXml, packetxml::ReadPacketXmlWithParser}) {
        try {
            read(xml, "two.xml");
            ADD_FAILURE() << "read";
        } catch (const EDatabaseError& error) {
            EXPECT_EQ(error.Message(),
                      "two.xml: the packet has a second ROWDATA element; a packet holds its rows in one");
        }
    }
}

std::string SparseXml(int fields, int rows) {
    std::string xml = "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    for (int f = 0; f < fields; ++f) xml += "<FIELD attrname=\"F" + std::to_string(f) + "\" fieldtype=\"i4\"/>";
    xml += "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    for (int r = 0; r < rows; ++r) xml += "<ROW/>";
    return xml + "</ROWDATA></DATAPACKET>";
}

// Null values cost a row its whole width in memory: a list that declares more values than four to
// a byte of its text (and a million) is refused before a row is read.
TEST(PacketFidelity, aListOfMoreValuesThanItsBytesMayHoldIsRefusedAtOnce) {
    const std::string wide = SparseXml(10'000, 10'000);
    for (const auto& read : {ReadPacketXml, packetxml::ReadPacketXmlWithParser}) {
        try {
            read(wide, "wide.xml");
            ADD_FAILURE() << "read";
        } catch (const EDatabaseError& error) {
            EXPECT_EQ(error.Message().rfind("wide.xml: ROWDATA: the packet's 10000 fields and 10000 records", 0), 0u)
                << error.Message();
            EXPECT_NE(error.Message().find("make more values than a list read from " + std::to_string(wide.size()) +
                                           " bytes may hold"),
                      std::string::npos)
                << error.Message();
        }
    }
    // Within the bound: many empty rows of a narrow list, a wide list of few rows.
    EXPECT_EQ(ReadPacketXml(SparseXml(13, 100'000))->rows.size(), 100'000u);
    EXPECT_EQ(ReadPacketXml(SparseXml(1'000, 1'000))->rows.size(), 1'000u);
}

// The binary form spends two bits on a null, so every file of it stays within the bound.
TEST(PacketFidelity, everyBinaryListStaysWithinTheBound) {
    TDataPacket packet;
    for (int f = 0; f < 4'000; ++f)
        packet.fields.push_back(Field("F" + std::to_string(f), TFieldType::ftInteger, "i4"));
    packet.rows.SetWidth(packet.fields.size());
    for (int r = 0; r < 2'000; ++r) packet.rows.AppendRow();
    const std::string bytes = WritePacketBinary(packet);
    ASSERT_GT(packet.rows.size() * packet.fields.size(), std::size_t{1} << 20);
    EXPECT_LE(packet.rows.size() * packet.fields.size(), packetxml::ValueBudget(bytes.size()));
    EXPECT_EQ(ReadPacketBinary(bytes)->rows.size(), 2'000u);
}

}  // namespace
