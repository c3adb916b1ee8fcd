#pragma once
// What the packet fuzzers check of every input a reader accepts: the writer of the same form
// writes it, the reader reads that back as the same packet, and writing again gives the same
// bytes. A fault aborts with what went wrong, so that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/data/DataPacket.h"
#include "platform/data/PacketXml_p.h"
#include "platform/rtl/Exception.h"

namespace packetfuzz {

inline bool SameFields(const std::vector<TPacketField>& a, const std::vector<TPacketField>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const TPacketField& x = a[i];
        const TPacketField& y = b[i];
        if (x.name != y.name || x.realName != y.realName || x.type != y.type || x.xmlType != y.xmlType ||
            x.subtype != y.subtype || x.width != y.width || x.decimals != y.decimals || x.required != y.required ||
            x.readonly != y.readonly || x.hidden != y.hidden || x.params != y.params ||
            x.detailParams != y.detailParams || !SameFields(x.detailFields, y.detailFields))
            return false;
    }
    return true;
}

// Rows compare value by value, detail records record by record.
inline bool SamePacket(const TDataPacket& a, const TDataPacket& b) {
    return a.params == b.params && a.rows == b.rows && SameFields(a.fields, b.fields);
}

[[noreturn]] inline void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

// The packet read from bytes, or null when the reader refused them (which is allowed); aborts
// when the round trip through the writer fails. showWritten: put the written bytes in a fault's
// report (text forms only).
// A packet read from so many bytes holds no more values than the readers allow, so that its memory
// stays a small multiple of the input.
inline void CheckValueBound(const TDataPacket& packet, std::size_t inputBytes) {
    const std::size_t values = packet.rows.size() * packet.fields.size();
    if (values > packetxml::ValueBudget(inputBytes))
        Fault("a packet holds more values than its input may stand for",
              std::to_string(values) + " values from " + std::to_string(inputBytes) + " bytes");
}

// A packet that one form read travels through the other form's writer and reader unchanged,
// unless that writer refuses it where the other form may carry less (mayRefuse): no writer writes
// what its reader then refuses or reads as something else.
template <class Read, class Write>
void CheckThroughOtherForm(const TDataPacket& packet, Read read, Write write, const char* form, bool mayRefuse) {
    std::string written;
    try {
        written = write(packet);
    } catch (const Exception& error) {
        if (mayRefuse) return;
        Fault((std::string("a packet cannot be written in the ") + form + " form").c_str(), error.Message());
    }
    TDataPacketPtr again;
    try {
        again = read(written, "other form");
    } catch (const Exception& error) {
        Fault((std::string("a packet written in the ") + form + " form cannot be read").c_str(), error.Message());
    }
    if (!SamePacket(packet, *again))
        Fault((std::string("a packet changed on its way through the ") + form + " form").c_str(), "");
}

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
    CheckValueBound(*packet, bytes.size());
    return packet;
}

}  // namespace packetfuzz
