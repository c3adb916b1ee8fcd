#pragma once
// What the packet fuzzers check of every input a reader accepts: the writer of the same form
// writes it, the reader reads that back as the same packet, and writing again gives the same
// bytes. A fault aborts with what went wrong, so that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/data/DataPacket.h"
#include "platform/rtl/Exception.h"

namespace packetfuzz {

inline bool SamePacket(const TDataPacket& a, const TDataPacket& b) {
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

[[noreturn]] inline void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

// The packet read from bytes, or null when the reader refused them (which is allowed); aborts
// when the round trip through the writer fails. showWritten: put the written bytes in a fault's
// report (text forms only).
template <class Read, class Write>
TDataPacketPtr CheckRoundTrip(std::string_view bytes, Read read, Write write, bool showWritten) {
    TDataPacketPtr packet;
    try {
        packet = read(bytes, "fuzz");
    } catch (const Exception&) {
        return nullptr;
    }
    std::string written;
    try {
        written = write(*packet);
    } catch (const Exception& error) {
        Fault("a packet that was read cannot be written", error.Message());
    }
    const std::string shown = showWritten ? written : std::string();
    TDataPacketPtr again;
    try {
        again = read(written, "rewritten");
    } catch (const Exception& error) {
        Fault("a written packet cannot be read", error.Message() + "\n" + shown);
    }
    if (!SamePacket(*packet, *again)) Fault("a packet changed on its way through the writer", shown);
    if (write(*again) != written) Fault("writing is not stable", shown);
    return packet;
}

}  // namespace packetfuzz
