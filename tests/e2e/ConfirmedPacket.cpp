/*
 * Turns the packet a program printed into rows of two strings that tests can compare directly.
 * Both entry points end in rowsOf, which reads the two columns it needs from a parsed packet.
 * confirmedRows first looks for null, then cuts the XML out of whatever else was printed, while
 * packetRows hands its whole argument to the packet reader.
 */
#include "ConfirmedPacket.h"

#include <stdexcept>

#include "platform/data/DataPacket.h"
#include "platform/data/PacketXml.h"
#include "platform/rtl/Conversions.h"

namespace {
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Blank text ends here, because substr would throw on a start of npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

ConfirmedRows rowsOf(const TDataPacket& packet) {
    const int codeColumn = packet.FieldIndex("CDPRODINTE");
    const int shareColumn = packet.FieldIndex("VRQUANT");
    if (codeColumn < 0 || shareColumn < 0)
        throw std::runtime_error("the confirmed packet has no CDPRODINTE or VRQUANT");
    ConfirmedRows rows;
    for (const auto& row : packet.rows) {
        const TFieldValue code = row[codeColumn];
        const TFieldValue share = row[shareColumn];
        const auto* text = std::get_if<std::string>(&code);
        const auto* number = std::get_if<double>(&share);
        // A field of another type becomes an empty string instead of dropping the row, so rows
        // keep the packet's count and order.
        rows.push_back({text != nullptr ? *text : std::string(),
                        number != nullptr ? FormatFloat("0.000", *number) : std::string()});
    }
    return rows;
}
}  // namespace

std::ostream& operator<<(std::ostream& out, const ConfirmedRow& row) {
    return out << "{" << row.code << ", " << row.share << "}";
}

std::optional<ConfirmedRows> confirmedRows(const std::string& output) {
    const std::string text = trimmed(output);
    if (text == "null") return std::nullopt;
    auto begin = text.find("<?xml");
    if (begin == std::string::npos) begin = text.find("<DATAPACKET");
    const auto end = text.rfind("</DATAPACKET>");
    if (begin == std::string::npos || end == std::string::npos) {
        throw std::runtime_error("pos --once printed neither a packet nor null: " + output);
    }
    // 13 is the length of </DATAPACKET>, so the slice keeps the closing tag and drops anything
    // printed after it.
    return rowsOf(*ReadPacketXml(text.substr(begin, end + 13 - begin), "pos output"));
}

ConfirmedRows packetRows(const std::string& packet) { return rowsOf(*ReadPacket(packet, "host output")); }
