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
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TDataPacketPtr packet = packetfuzz::CheckRoundTrip(
        bytes, [](std::string_view input, const char* source) { return ReadPacketBinary(input, source); },
        [](const TDataPacket& read) { return WritePacketBinary(read); }, false);
    if (!packet) return 0;
    packetfuzz::CheckThroughOtherForm(
        *packet, [](std::string_view input, const char* source) { return ReadPacketXml(input, source); },
        [](const TDataPacket& read) { return WritePacketXml(read); }, "XML", false);
    return 0;
}
