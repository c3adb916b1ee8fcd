#pragma once
// The binary data packet form: what the component library writes for list files whose names do
// not end in ".xml". Its layout is laid out in docs/binary-packets.md. Reading is all or nothing,
// as for XML: a truncated file, a count or length pointing past the end, an unknown type code, a
// repeated field name or a value too wide raises an EDatabaseError naming the source and the byte
// offset, and nothing is returned.

#include <string>
#include <string_view>

#include "platform/data/DataPacket.h"
#include "platform/rtl/ResourceStrings.h"

#pragma GCC visibility push(default)

TDataPacketPtr ReadPacketBinary(std::string_view bytes, const TResourceText& sourceName = "packet");

// A packet without a change log; the same packet read back, value for value. A packet the form
// cannot carry (a field type whose binary encoding is not known, a text outside Windows-1252)
// raises an EDatabaseError and nothing is written.
std::string WritePacketBinary(const TDataPacket& packet);

#pragma GCC visibility pop
