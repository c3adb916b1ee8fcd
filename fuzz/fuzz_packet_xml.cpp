// The XML packet reader on arbitrary bytes: it either refuses them with an Exception or returns a
// packet that the writer writes and the reader reads back unchanged.
#include <cstddef>
#include <string>
#include <string_view>

#include "PacketRoundTrip.h"
#include "platform/data/PacketXml.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    packetfuzz::CheckRoundTrip(
        xml, [](std::string_view bytes, const char* source) { return ReadPacketXml(bytes, source); },
        [](const TDataPacket& packet) { return WritePacketXml(packet); }, true);
    return 0;
}
