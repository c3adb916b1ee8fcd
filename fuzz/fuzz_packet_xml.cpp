// The XML packet reader on arbitrary bytes: it either refuses them with an Exception or returns a
// packet that the writer writes and the reader reads back unchanged, and that the binary form
// carries unchanged too where its writer takes it; and the reading whose rows are scanned in one
// pass agrees with the document parser's reading, accepting what it accepts.
#include <cstddef>
#include <string>
#include <string_view>

#include "PacketRoundTrip.h"
#include "platform/data/PacketBinary.h"
#include "platform/data/PacketXml.h"
#include "platform/data/PacketXml_p.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const TDataPacketPtr packet = packetfuzz::CheckRoundTrip(
        xml, [](std::string_view bytes, const char* source) { return ReadPacketXml(bytes, source); },
        [](const TDataPacket& packet) { return WritePacketXml(packet); }, true);
    if (packet)
        packetfuzz::CheckThroughOtherForm(
            *packet, [](std::string_view bytes, const char* source) { return ReadPacketBinary(bytes, source); },
            [](const TDataPacket& read) { return WritePacketBinary(read); }, "binary", true);
    TDataPacketPtr parsed;
    try {
        parsed = packetxml::ReadPacketXmlWithParser(xml, "fuzz");
    } catch (const Exception&) {
    }
    if (!packet != !parsed)
        packetfuzz::Fault("the one-pass reading and the parser's disagree",
                          packet ? "only the one-pass reading accepts it" : "only the parser accepts it");
    if (packet && !packetfuzz::SamePacket(*packet, *parsed))
        packetfuzz::Fault("the one-pass reading and the parser's give different packets", std::string(xml));
    return 0;
}
