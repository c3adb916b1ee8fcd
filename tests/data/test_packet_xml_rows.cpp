// The rows of the XML form read in one pass give what the full parser gives, shape by shape.
#include <gtest/gtest.h>

#include <string>

#include "PacketSupport.h"
#include "platform/data/PacketXml.h"
#include "platform/rtl/Exception.h"

namespace {

using packettest::SamePacket;

const std::string kFields =
    "<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"40\"/>"
    "<FIELD attrname=\"Q\" fieldtype=\"i4\"/><FIELD attrname=\"B\" fieldtype=\"bin.hex\"/>";

std::string Packet(const std::string& rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA>"
           "<FIELDS>" +
           kFields + "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

struct RowShape {
    const char* what;
    std::string rows;
};

class PacketXmlRowShape : public ::testing::TestWithParam<RowShape> {};

// A comment in ROWDATA is a shape the one-pass reading leaves to the full parser.
TEST_P(PacketXmlRowShape, readsAsTheFullParserReadsIt) {
    const TDataPacketPtr scanned = ReadPacketXml(Packet(GetParam().rows));
    const TDataPacketPtr parsed = ReadPacketXml(Packet("<!-- read by the full parser -->" + GetParam().rows));
    EXPECT_TRUE(SamePacket(*scanned, *parsed));
    EXPECT_FALSE(scanned->rows.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PacketXmlRowShape,
    ::testing::Values(RowShape{"plain", "<ROW N=\"a\" Q=\"1\" B=\"QUJD\"/><ROW Q=\"2\"/>"},
                      RowShape{"single quotes and blanks around =", "<ROW N='single' Q = \"2\" />"},
                      RowShape{"entities", "<ROW N=\"&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#xe9;&#x20AC;\"/>"},
                      RowShape{"blanks in a value", "<ROW N=\"tab\there\r\nline\nnext\rend\"/>"},
                      RowShape{"closed by an end tag", "<ROW N=\"x\"></ROW><ROW N=\"y\" >  </ROW >"},
                      RowShape{"blanks between rows", "\n  <ROW/>\r\n\t<ROW N=\"z\"/>  "},
                      RowShape{"fields in another order", "<ROW B=\"\" Q=\"-5\" N=\"\"/>"},
                      RowShape{"row states",
                               "<ROW RowState=\"4\" N=\"x\"/><ROW RowState=\"2\" N=\"gone\"/><ROW N=\"kept\"/>"},
                      RowShape{"an ampersand the parser keeps", "<ROW N=\"a &amp b &foo; c\"/>"},
                      RowShape{"text between rows", "<ROW N=\"a\"/>loose<ROW N=\"b\"/>"}),
    [](const auto& info) {
        std::string name;
        for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A NUL byte in a value is left to the parser, which refuses the document at it as it always has:
// the scan never keeps one.
TEST(PacketXmlRows, aNulByteInAValueIsRefusedByTheParser) {
    const std::string xml = Packet(std::string("<ROW N=\"a\0b\"/>", 15));
    try {
        ReadPacketXml(xml, "nul.xml");
        FAIL() << "read";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message().rfind("nul.xml: malformed XML at offset ", 0), 0u) << error.Message();
        EXPECT_NE(error.Message().find(": Error parsing element attribute"), std::string::npos) << error.Message();
    }
}

// The reading stops at a bad first row: what follows it is not read, even where it is broken.
TEST(PacketXmlRows, aBadFirstRowIsReportedBeforeTheRestIsRead) {
    try {
        ReadPacketXml(Packet("<ROW Q=\"x\"/><ROW N=\"a\"B=\"broken\"/>"), "bad.xml");
        FAIL() << "read";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), "bad.xml: row 1, field 'Q': 'x' is not a valid integer for i4");
    }
}

}  // namespace
