// Type words of the binary packet form and the fieldtype tokens they stand for.
#include <array>

#include "platform/data/PacketBinary_p.h"

namespace packetbinary {
namespace {

// Only encodings seen in real files, and the other sizes of the same integer encodings. BCD,
// wide strings and the other float sizes are absent on purpose: no known file shows their bytes.
constexpr std::array<BinaryType, 15> kTypes{{
    {"i1", kInt, 1},
    {"i2", kInt, 2},
    {"i4", kInt, 4},
    {"i8", kInt, 8},
    {"ui1", kUInt, 1},
    {"ui2", kUInt, 2},
    {"ui4", kUInt, 4},
    {"ui8", kUInt, 8},
    {"boolean", kBool, 2},
    {"r8", kFloat, 8},
    {"date", kDate, 4},
    {"time", kTime, 4},
    {"dateTime", kTimeStamp, 8},
    {"string", kZString | kVarying, 1},
    {"bin.hex", kBytes | kVarying, 4},
}};

bool IsNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}
bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

}  // namespace

std::optional<BinaryType> BinaryTypeOf(std::string_view xmlType) {
    for (const BinaryType& type : kTypes)
        if (type.xmlType == xmlType) return type;
    return std::nullopt;
}

std::optional<std::string_view> XmlTypeOf(std::uint16_t code, std::uint16_t size) {
    for (const BinaryType& type : kTypes) {
        if (type.code != code) continue;
        // A varying value's length may take one, two or four bytes.
        if ((code & kVarying) != 0 ? (size == 1 || size == 2 || size == 4) : size == type.size) return type.xmlType;
    }
    return std::nullopt;
}

std::string AttrNameOf(std::string_view realName) {
    std::string name(realName);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (i == 0 ? !IsNameStart(c) : !IsNameChar(c)) name[i] = '_';
    }
    return name;
}

}  // namespace packetbinary
