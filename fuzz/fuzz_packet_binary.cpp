// The binary packet reader on arbitrary bytes: it either refuses them with an Exception or returns
// a packet that the binary writer writes and the reader reads back unchanged, and that travels
// through the XML form unchanged too.
#include <cstddef>
#include <string>
#include <string_view>

#include "PacketRoundTrip.h"
#include "platform/data/PacketBinary.h"
#include "platform/data/PacketXml.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    using packetfuzz::Fault;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TDataPacketPtr packet = packetfuzz::CheckRoundTrip(
        bytes, [](std::string_view input, const char* source) { return ReadPacketBinary(input, source); },
        [](const TDataPacket& read) { return WritePacketBinary(read); }, false);
    if (!packet) return 0;
    TDataPacketPtr throughXml;
    try {
        throughXml = ReadPacketXml(WritePacketXml(*packet), "as XML");
    } catch (const Exception& error) {
        Fault("a binary packet does not travel as XML", error.Message());
    }
    if (!packetfuzz::SamePacket(*packet, *throughXml)) Fault("a packet changed on its way through the XML form", "");
    return 0;
}
