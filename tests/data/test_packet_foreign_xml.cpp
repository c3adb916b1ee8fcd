// XML packets as other programs and other versions of the component library write them: the
// wide BCD type, parameters on fields, line breaks and indentation between elements.
#include <gtest/gtest.h>

#include <string>

#include "PacketSupport.h"
#include "platform/data/PacketBinary.h"
#include "platform/data/PacketXml.h"

using packettest::SamePacket;

namespace {

// Reads one indented packet and follows its parameters out again through the XML writer and the
// binary form. Each test parses the text anew, so changes one makes to its packet do not reach
// another. The second row has no PRICE, and its name holds a letter outside ASCII. The text must
// begin right after the opening parenthesis, because an XML declaration may stand only at the very
// start.
const char* const kIndented = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<DATAPACKET Version="2.0">
  <METADATA>
    <FIELDS>
      <FIELD attrname="CODE" fieldtype="string" WIDTH="6">
        <PARAM Name="PROVFLAGS" Value="3" Type="i4" Roundtrip="True"/>
      </FIELD>
      <FIELD attrname="PRICE" fieldtype="fixedFMT" DECIMALS="4" WIDTH="24"/>
      <FIELD attrname="NAME" fieldtype="string" WIDTH="20">
        <PARAM Name="ORIGIN" Value="PRODUTO.NMPRODUTO" Type="string" Roundtrip="True"/>
      </FIELD>
    </FIELDS>
    <PARAMS LCID="1046">
      <PARAM Name="TABLE_NAME" Value="PRODUTO" Type="string" Roundtrip="True"/>
    </PARAMS>
  </METADATA>
  <ROWDATA>
    <ROW CODE="000123" PRICE="12.3456" NAME="Suco"/>
    <ROW CODE="000124" NAME="Pão"/>
  </ROWDATA>
</DATAPACKET>
)";

TEST(ForeignXml, indentedPacketsWithFieldParametersAndTheWideBcdAreRead) {
    const TDataPacketPtr packet = ReadPacketXml(kIndented);
    // Line breaks and indentation must not count as fields or rows; both checks are fatal because
    // the elements are indexed below.
    ASSERT_EQ(packet->fields.size(), 3u);
    ASSERT_EQ(packet->rows.size(), 2u);
    EXPECT_EQ(packet->fields[1].type, TFieldType::ftBCD);
    // The type's spelling in the file is kept beside the general ftBCD, and the next test expects
    // it written back.
    EXPECT_EQ(packet->fields[1].xmlType, "fixedFMT");
    EXPECT_EQ(packet->fields[1].decimals, 4);
    EXPECT_EQ(packet->fields[1].width, 24);
    EXPECT_EQ(std::get<double>(packet->rows[0][1]), 12.3456);
    EXPECT_EQ(std::get<std::string>(packet->rows[1][2]), "Pão");
    ASSERT_EQ(packet->fields[0].params.size(), 1u);
    // A PARAM is stored as its attribute names and values in turn, joined by zero bytes, 45 bytes
    // here. The literal is split before the 3 because "\03" would be read as one octal escape.
    EXPECT_EQ(packet->fields[0].params[0], std::string("Name\0PROVFLAGS\0Value\0"
                                                       "3\0Type\0i4\0Roundtrip\0True",
                                                       45));
}

TEST(ForeignXml, parametersMarkedRoundtripAreWrittenBack) {
    const TDataPacketPtr packet = ReadPacketXml(kIndented);
    const std::string xml = WritePacketXml(*packet);
    // The fragments have no white space between elements: the writer does not reproduce the
    // indentation.
    for (
        const char* written :
        {R"(<FIELD attrname="CODE" fieldtype="string" WIDTH="6"><PARAM Name="PROVFLAGS" Value="3" Type="i4" Roundtrip="True"/></FIELD>)",
         R"(<FIELD attrname="PRICE" fieldtype="fixedFMT" DECIMALS="4" WIDTH="24"/>)",
         R"(<PARAMS LCID="1046"><PARAM Name="TABLE_NAME" Value="PRODUTO" Type="string" Roundtrip="True"/></PARAMS>)"})
        EXPECT_NE(xml.find(written), std::string::npos) << written << "\n" << xml;
    EXPECT_TRUE(SamePacket(*ReadPacketXml(xml), *packet));
}

TEST(ForeignXml, fieldParametersTravelInTheBinaryFormToo) {
    TDataPacket packet = *ReadPacketXml(kIndented);
    packet.fields.erase(packet.fields.begin() + 1);  // the wide BCD has no known binary encoding
    // The cells at index 1 must go along with the field, or the rows would be wider than the field
    // list. They are changed in an owned copy and assigned back whole.
    std::vector<TDataPacket::Row> rows = packet.rows.Owned();
    for (auto& row : rows) row.erase(row.begin() + 1);
    packet.rows = rows;
    const TDataPacketPtr again = ReadPacketBinary(WritePacketBinary(packet));
    EXPECT_EQ(again->fields[0].params, packet.fields[0].params);
    // With PRICE gone, index 1 is NAME and its ORIGIN parameter.
    EXPECT_EQ(again->fields[1].params, packet.fields[1].params);
    // A packet's PARAM element comes back as the element it was, beside the attributes.
    EXPECT_EQ(again->params, packet.params);
    EXPECT_EQ(again->rows, packet.rows);
}

}  // namespace
