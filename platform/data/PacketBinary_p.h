#pragma once
// Layout constants of the binary packet form shared by its reader and writer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace packetbinary {

// Fixed header: magic, two constants, field count (16 bits), record count (32 bits), a third
// constant and the offset of the first row (16 bits).
inline constexpr std::uint32_t kHeaderFirst = 1;  // meaning unknown; 1 in every known file
inline constexpr std::uint32_t kHeaderSize = 24;  // the fixed header's own length
inline constexpr std::uint32_t kHeaderThird = 3;  // meaning unknown; 3 in every known file

// A type word: the value's size in the low 16 bits, the type code in the high 16 bits.
enum TypeCode : std::uint16_t {
    kInt = 1,
    kUInt = 2,
    kBool = 3,
    kFloat = 4,
    kDate = 6,
    kTime = 7,
    kTimeStamp = 8,
    kZString = 9,
    kBytes = 11,
};
inline constexpr std::uint16_t kBaseMask = 0x3F;
inline constexpr std::uint16_t kVarying = 0x40;  // a length of `size` bytes precedes the value
inline constexpr std::uint16_t kArray = 0x80;    // a 32-bit count precedes `count` values of `size`

// Field attribute bits.
inline constexpr std::uint16_t kAttrHidden = 0x1;
inline constexpr std::uint16_t kAttrReadonly = 0x2;
inline constexpr std::uint16_t kAttrRequired = 0x4;

// Each row: a state byte (0 for rows outside a change log), then two bits per field, four fields
// to a byte from the low bits up, then the values of the fields whose bits are 0.
inline constexpr unsigned kValuePresent = 0;
inline constexpr unsigned kValueNull = 1;
inline std::size_t NullBytes(std::size_t fieldCount) { return (fieldCount * 2 + 7) / 8; }

// Dates count days from 0001-01-01, which is day 1; TDateTime day 0 is 1899-12-30.
inline constexpr std::int64_t kDateOffset = 693594;
inline constexpr std::int64_t kLastDay = 3652059;  // 9999-12-31

// How one fieldtype token travels: its code and value size. Strings and blobs are varying, their
// size being that of the length before each value.
struct BinaryType {
    std::string_view xmlType;
    std::uint16_t code;
    std::uint16_t size;
};
// The binary type of a fieldtype token; none when the form's encoding of it is not known.
std::optional<BinaryType> BinaryTypeOf(std::string_view xmlType);
// The fieldtype token of a type word; none for an unknown one.
std::optional<std::string_view> XmlTypeOf(std::uint16_t code, std::uint16_t size);

// Packet parameters travel as properties like those of fields. XML has two kinds, PARAMS
// attributes and <PARAM> elements (with a Type and Roundtrip="True"); no file shows how the binary
// form tells them apart, so this writer marks an element: an integer property other than LCID, or
// a text whose length takes 4 bytes (an attribute's takes 2).
inline constexpr std::uint16_t kParamElementTextLength = 4;
inline bool IsParamElementProperty(std::string_view name, std::uint16_t code, std::uint16_t size) {
    if (code == (kZString | kVarying)) return size == kParamElementTextLength;
    return (code == kInt || code == kUInt) && name != "LCID";
}

// The name a field is known by in rows (attrname) when its real name is not a valid XML name:
// every character that cannot stand in one becomes '_'.
std::string AttrNameOf(std::string_view realName);

}  // namespace packetbinary
