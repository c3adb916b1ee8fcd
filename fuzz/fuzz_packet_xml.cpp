// The XML packet reader on arbitrary bytes: it either refuses them with an Exception or returns a
// packet that the writer writes and the reader reads back unchanged.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/data/PacketXml.h"
#include "platform/rtl/Exception.h"

namespace {

bool SamePacket(const TDataPacket& a, const TDataPacket& b) {
    if (a.params != b.params || a.rows != b.rows || a.fields.size() != b.fields.size()) return false;
    for (std::size_t i = 0; i < a.fields.size(); ++i) {
        const TPacketField& x = a.fields[i];
        const TPacketField& y = b.fields[i];
        if (x.name != y.name || x.realName != y.realName || x.type != y.type || x.xmlType != y.xmlType ||
            x.subtype != y.subtype || x.width != y.width || x.decimals != y.decimals || x.required != y.required ||
            x.readonly != y.readonly || x.hidden != y.hidden || x.params != y.params)
            return false;
    }
    return true;
}

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    TDataPacketPtr packet;
    try {
        packet = ReadPacketXml(xml, "fuzz");
    } catch (const Exception&) {
        return 0;  // refused: that is allowed
    }
    std::string written;
    try {
        written = WritePacketXml(*packet);
    } catch (const Exception& error) {
        Fault("a packet that was read cannot be written", error.Message());
    }
    TDataPacketPtr again;
    try {
        again = ReadPacketXml(written, "rewritten");
    } catch (const Exception& error) {
        Fault("a written packet cannot be read", error.Message() + "\n" + written);
    }
    if (!SamePacket(*packet, *again)) Fault("a packet changed on its way through the writer", written);
    if (WritePacketXml(*again) != written) Fault("writing is not stable", written);
    return 0;
}
