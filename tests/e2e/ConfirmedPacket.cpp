#include "ConfirmedPacket.h"

#include <stdexcept>

#include "platform/data/DataPacket.h"
#include "platform/data/PacketXml.h"

namespace {
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}
}  // namespace

std::optional<std::map<std::string, int>> confirmedCodes(const std::string& output) {
    const std::string text = trimmed(output);
    if (text == "null") return std::nullopt;
    auto begin = text.find("<?xml");
    if (begin == std::string::npos) begin = text.find("<DATAPACKET");
    const auto end = text.rfind("</DATAPACKET>");
    if (begin == std::string::npos || end == std::string::npos) {
        throw std::runtime_error("pos --once printed neither a packet nor null: " + output);
    }
    const auto packet = ReadPacketXml(text.substr(begin, end + 13 - begin), "pos output");
    const int column = packet->FieldIndex("CDPRODINTE");
    if (column < 0) throw std::runtime_error("the confirmed packet has no CDPRODINTE: " + output);
    std::map<std::string, int> codes;
    for (const auto& row : packet->rows) {
        const TFieldValue value = row[column];
        const auto* code = std::get_if<std::string>(&value);
        ++codes[code != nullptr ? *code : std::string()];
    }
    return codes;
}
