#pragma once
// The XML data packet form, and packet files in either form: how lists travel through files and
// to hosts that are not C++.
// Reading is all or nothing: a malformed document, an unknown field type, a value that does not
// parse for its type, a text longer than its width or a duplicate field name raises an
// EDatabaseError naming the source and the place, and nothing is returned.

#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataPacket.h"
#include "platform/rtl/ResourceStrings.h"

#pragma GCC visibility push(default)

// sourceName names the text in error messages (a file name, "packet"); a resource text (a list's
// role) is named in English in the English of the message.
TDataPacketPtr ReadPacketXml(std::string_view xml, const std::string& sourceName = "packet");
TDataPacketPtr ReadPacketXml(std::string_view xml, const TResourceText& sourceName);
// Every row a packet stores, change log included, in the order stored, each with its RowState
// (bits: 1 original of a modified row, 2 deleted, 4 inserted, 8 modified; 0 unchanged): what
// support tools show of a list's history. The binary form carries no change log here, so its rows
// are all unchanged.
struct TStoredRows {
    TDataPacketPtr packet;
    std::vector<int> states;  // one per row of packet
};
TStoredRows ReadStoredRowsXml(std::string_view xml, const std::string& sourceName = "packet");
TStoredRows LoadStoredRows(const std::string& fileName);

// Either form, told apart by the first bytes (96 19 E0 BD for the binary one); bytes that are
// neither are refused as "not a list file".
TDataPacketPtr ReadPacket(std::string_view bytes, const std::string& sourceName = "packet");
TDataPacketPtr ReadPacket(std::string_view bytes, const TResourceText& sourceName);
TDataPacketPtr LoadPacketFile(const std::string& fileName);

// UTF-8 prolog, one ROW per row, values in the packet's own formats. Written and read back, a
// packet is unchanged.
std::string WritePacketXml(const TDataPacket& packet);
// Writes to a temporary file beside the target and renames it, so a failure leaves the old file.
// Without a form, a name ending in ".xml" (any case) gives XML and every other name the binary
// form, as the component library chooses.
void SavePacketFile(const TDataPacket& packet, const std::string& fileName);
void SavePacketFile(const TDataPacket& packet, const std::string& fileName, TDataPacketFormat format);
TDataPacketFormat PacketFormatOfName(const std::string& fileName);

#pragma GCC visibility pop
