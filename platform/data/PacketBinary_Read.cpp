// Reading the binary packet form. Every count and length is checked against the bytes left before
// it is used, so no input makes the reader look past its buffer or allocate more than the input
// could hold. The packet is built aside and returned only when the whole input has been read.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/data/DataStrings.h"
#include "platform/data/FieldKinds_p.h"
#include "platform/data/NameSet_p.h"
#include "platform/data/PacketBinary.h"
#include "platform/data/PacketBinary_p.h"
#include "platform/data/PacketXml_p.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

using namespace packetbinary;

namespace {

std::string Hex(unsigned value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x0000";
    for (int i = 5; i >= 2; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return text;
}

// What a read is for, in error messages only: a text, or a callable that makes one, so that the
// rows' reading builds no message unless it fails.
inline std::string Described(const std::string& what) { return what; }
inline std::string Described(const char* what) { return what; }
template <typename Describe>
auto Described(const Describe& describe) -> decltype(describe()) {
    return describe();
}

// Text bytes as UTF-8; most are ASCII, which needs no conversion.
std::string TextOf(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return Win1252ToUtf8(bytes);
    return std::string(bytes);
}

// The unsigned number of the size bytes at at, least significant byte first.
inline std::uint64_t LittleEndianAt(const char* at, std::size_t size) {
    const auto byte = [at](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])); };
    if constexpr (std::endian::native == std::endian::little) {
        switch (size) {
            case 1:
                return byte(0);
            case 2: {
                std::uint16_t value;
                std::memcpy(&value, at, 2);
                return value;
            }
            case 4: {
                std::uint32_t value;
                std::memcpy(&value, at, 4);
                return value;
            }
            case 8: {
                std::uint64_t value;
                std::memcpy(&value, at, 8);
                return value;
            }
            default:
                break;
        }
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= byte(i) << (8 * i);
    return value;
}

class ByteReader {
public:
    // source is held by reference: it outlives the reader (a temporary does not compile).
    ByteReader(std::string_view bytes, TResourceText&& source) = delete;
    ByteReader(std::string_view bytes, const TResourceText& source) : m_bytes(bytes), m_source(source) {}

    std::size_t Offset() const { return m_offset; }
    std::size_t Left() const { return m_bytes.size() - m_offset; }
    // The bytes from the offset on, for a reader that checks every length itself, and the offset
    // moved past what it read.
    std::string_view Rest() const { return m_bytes.substr(m_offset); }
    void Skip(std::size_t count) { m_offset += count; }

    [[noreturn]] void FailAt(std::size_t offset, const std::string& problem) const {
        throw EDatabaseError(m_source.Original() + ": at byte offset " + std::to_string(offset) + ": " + problem,
                             FormatResourceString(SPacketUnreadable, {m_source}));
    }

    // Inline, the check alone: the message is made out of line, only when it fails.
    template <typename What>
    void Need(std::uint64_t count, const What& what) const {
        if (count > Left()) [[unlikely]]
            FailShort(count, what);
    }

    template <typename What>
    std::uint64_t Unsigned(std::size_t size, const What& what) {
        Need(size, what);
        const std::uint64_t value = LittleEndianAt(m_bytes.data() + m_offset, size);
        m_offset += size;
        return value;
    }

    template <typename What>
    std::int64_t Signed(std::size_t size, const What& what) {
        const std::uint64_t raw = Unsigned(size, what);
        if (size == 8) return static_cast<std::int64_t>(raw);
        const std::uint64_t sign = std::uint64_t{1} << (8 * size - 1);
        return static_cast<std::int64_t>((raw ^ sign) - sign);
    }

    template <typename What>
    double Double(const What& what) {
        const std::uint64_t raw = Unsigned(8, what);
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }

    template <typename What>
    std::string_view Bytes(std::uint64_t count, const What& what) {
        Need(count, what);
        const std::string_view bytes = m_bytes.substr(m_offset, static_cast<std::size_t>(count));
        m_offset += static_cast<std::size_t>(count);
        return bytes;
    }

    // A name: one length byte and that many Windows-1252 bytes.
    std::string Name(const std::string& what) {
        const std::size_t start = m_offset;
        const auto length = Unsigned(1, what);
        const std::string_view bytes = Bytes(length, what);
        if (bytes.empty()) FailAt(start, what + " is empty");
        if (bytes.find('\0') != std::string_view::npos) FailAt(start, what + " holds a NUL character");
        return TextOf(bytes);
    }

private:
    template <typename What>
    [[noreturn, gnu::noinline, gnu::cold]] void FailShort(std::uint64_t count, const What& what) const {
        FailAt(m_offset, "the file ends inside " + Described(what) + " (" + std::to_string(count) + " bytes needed, " +
                             std::to_string(Left()) + " left)");
    }

    std::string_view m_bytes;
    const TResourceText& m_source;
    std::size_t m_offset = 0;
};

// One property of a field or of the packet, as it stands in the file.
struct Property {
    std::size_t offset;  // of its name
    std::string name;
    std::uint16_t code;
    std::uint16_t size;
    std::string_view value;               // a scalar's bytes, a varying value's bytes
    std::vector<std::uint64_t> elements;  // an array's values
};

std::vector<Property> ReadProperties(ByteReader& in, const std::string& where) {
    const auto count = in.Unsigned(2, where + ": the property count");
    std::vector<Property> properties;
    for (std::uint64_t i = 0; i < count; ++i) {
        Property property;
        property.offset = in.Offset();
        property.name = in.Name(where + ": a property name");
        const std::string what = where + ": property '" + property.name + "'";
        const auto word = in.Unsigned(4, what + " type");
        property.size = static_cast<std::uint16_t>(word & 0xFFFF);
        property.code = static_cast<std::uint16_t>(word >> 16);
        const bool varying = (property.code & kVarying) != 0, array = (property.code & kArray) != 0;
        const bool sizeOk = property.size == 1 || property.size == 2 || property.size == 4 || property.size == 8;
        if ((varying && array) || !sizeOk || (property.code & ~(kBaseMask | kVarying | kArray)) != 0)
            in.FailAt(property.offset,
                      what + " has the unknown type word " + Hex(property.code) + "/" + std::to_string(property.size));
        if (varying) {
            const auto length = in.Unsigned(property.size, what + " length");
            property.value = in.Bytes(length, what + " value");
        } else if (array) {
            const auto elements = in.Unsigned(4, what + " element count");
            in.Need(elements * property.size, what + " elements");
            for (std::uint64_t k = 0; k < elements; ++k) property.elements.push_back(in.Unsigned(property.size, what));
        } else {
            property.value = in.Bytes(property.size, what + " value");
        }
        properties.push_back(std::move(property));
    }
    return properties;
}

std::uint64_t LittleEndian(std::string_view bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return value;
}

// A text property: Windows-1252 bytes ended by one NUL.
std::string PropertyText(const ByteReader& in, const Property& property, const std::string& where) {
    std::string_view text = property.value;
    if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    if (text.find('\0') != std::string_view::npos) in.FailAt(property.offset, where + " holds a NUL character");
    return TextOf(text);
}

bool IsText(const Property& property) { return property.code == (kZString | kVarying); }
bool IsInteger(const Property& property) { return property.code == kUInt || property.code == kInt; }

// An integer property's value in decimal, signed or not as its code says.
std::string IntegerText(const Property& property) {
    const std::uint64_t raw = LittleEndian(property.value);
    if (property.code == kUInt || property.size == 8)
        return property.code == kUInt ? std::to_string(raw) : std::to_string(static_cast<std::int64_t>(raw));
    const std::uint64_t sign = std::uint64_t{1} << (8 * property.size - 1);
    return std::to_string(static_cast<std::int64_t>((raw ^ sign) - sign));
}

// ---- Fields -------------------------------------------------------------------------------

using dataset_detail::ValueKind;

struct FieldLayout {
    ValueKind kind;
    std::size_t size;  // a value's bytes, or those of the length before a varying value
};

// Any other property of a field is a parameter the writer marked to travel with the list: it
// becomes a <PARAM> element with its Type and Roundtrip="True", as XML carries one. A text of no
// bytes at all (not even the closing NUL) is a PARAM without a Value.
std::string ParamElement(const ByteReader& in, const Property& property, const std::string& what) {
    std::string type = "string", value;
    bool hasValue = true;
    if (IsText(property)) {
        hasValue = !property.value.empty();
        value = PropertyText(in, property, what);
    } else if (const auto token = XmlTypeOf(property.code, property.size); token && IsInteger(property)) {
        type = std::string(*token);
        value = IntegerText(property);
        if (property.code == kUInt &&
            LittleEndian(property.value) > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            in.FailAt(property.offset, what + " is larger than a list can hold");
    } else {
        in.FailAt(property.offset, what + " with type word " + Hex(property.code) + "/" +
                                       std::to_string(property.size) + " is not known");
    }
    if (!packetxml::IsXmlName(property.name)) in.FailAt(property.offset, what + ": the name is not a valid name");
    std::vector<std::pair<std::string, std::string>> attributes{{"Name", property.name}};
    if (hasValue) attributes.emplace_back("Value", value);
    attributes.emplace_back("Type", type);
    attributes.emplace_back("Roundtrip", "True");
    return packetxml::JoinParamElement(attributes);
}

void ApplyFieldProperty(const ByteReader& in, const Property& property, const std::string& where, TPacketField& field) {
    const std::string what = where + ": property '" + property.name + "'";
    if (property.name == "SUBTYPE" && IsText(property)) {
        field.subtype = PropertyText(in, property, what);
    } else if ((property.name == "WIDTH" || property.name == "DECIMALS") && IsInteger(property)) {
        const std::uint64_t value = LittleEndian(property.value);
        if (value > 1'000'000'000)
            in.FailAt(property.offset, what + " " + std::to_string(value) + " is not a valid count");
        (property.name == "WIDTH" ? field.width : field.decimals) = static_cast<int>(value);
    } else if (property.name == "SUBTYPE" || property.name == "WIDTH" || property.name == "DECIMALS") {
        in.FailAt(property.offset, what + " with type word " + Hex(property.code) + "/" +
                                       std::to_string(property.size) + " is not known");
    } else {
        field.params.push_back(ParamElement(in, property, what));
    }
}

TPacketField ReadField(ByteReader& in, int number, FieldLayout& layout) {
    const std::string where = "field " + std::to_string(number);
    const std::size_t start = in.Offset();
    const std::string realName = in.Name(where + " name");
    const std::string named = where + " '" + realName + "'";
    TPacketField field;
    field.name = AttrNameOf(realName);
    if (field.name != realName) field.realName = realName;

    const std::size_t typeOffset = in.Offset();
    const auto word = in.Unsigned(4, named + " type");
    const auto size = static_cast<std::uint16_t>(word & 0xFFFF), code = static_cast<std::uint16_t>(word >> 16);
    const auto xmlType = XmlTypeOf(code, size);
    if (!xmlType)
        in.FailAt(typeOffset, named + ": unknown type code " + Hex(code) + " with size " + std::to_string(size));
    field.xmlType = std::string(*xmlType);

    const std::size_t attrOffset = in.Offset();
    const auto attributes = in.Unsigned(2, named + " attributes");
    if ((attributes & ~std::uint64_t{kAttrHidden | kAttrReadonly | kAttrRequired}) != 0)
        in.FailAt(attrOffset, named + ": unknown attribute bits " + Hex(static_cast<unsigned>(attributes)));
    field.hidden = (attributes & kAttrHidden) != 0;
    field.readonly = (attributes & kAttrReadonly) != 0;
    field.required = (attributes & kAttrRequired) != 0;

    for (const Property& property : ReadProperties(in, named)) ApplyFieldProperty(in, property, named, field);
    const auto type = packetxml::FieldTypeOf(field.xmlType, field.subtype);
    if (!type) in.FailAt(start, named + ": unknown field type '" + field.xmlType + "'");
    field.type = *type;
    if (field.subtype == "WideText")
        in.FailAt(start, named + ": wide memos (SUBTYPE WideText) are not known in the binary form");
    layout = {dataset_detail::ValueKindOf(field), size};
    return field;
}

// ---- Parameters ---------------------------------------------------------------------------

std::string ParamValue(const ByteReader& in, const Property& property) {
    const std::string what = "parameter '" + property.name + "'";
    if (IsText(property)) return PropertyText(in, property, what);
    if (property.code == (kArray | kUInt)) {
        std::string text;
        for (const std::uint64_t element : property.elements) {
            if (!text.empty()) text.push_back(' ');
            text += std::to_string(element);
        }
        return text;
    }
    if (IsInteger(property)) return IntegerText(property);
    in.FailAt(property.offset,
              what + " with type word " + Hex(property.code) + "/" + std::to_string(property.size) + " is not known");
}

// A packet's parameter: a PARAMS attribute, or a <PARAM> element where the writer marked it as one
// (see IsParamElementProperty).
std::pair<std::string, std::string> Param(const ByteReader& in, const Property& property) {
    if (IsParamElementProperty(property.name, property.code, property.size))
        return {std::string(packetxml::kParamElementKey),
                ParamElement(in, property, "parameter '" + property.name + "'")};
    return {property.name, ParamValue(in, property)};
}

// ---- Rows ---------------------------------------------------------------------------------

// What a text holds that the rows must know of: a NUL (refused) or a byte past ASCII (converted).
// A word at a time and without a branch for the short texts of most rows: the word test for a NUL
// is exact when no byte is past ASCII, and a text with such a byte is looked through again.
struct TextBytes {
    bool nul = false;
    bool ascii = true;
};
// The bytes up to readable may be read past the text's end (and are then not counted).
TextBytes Scan(std::string_view bytes, const char* readable) {
    constexpr std::uint64_t kLow = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    std::uint64_t high = 0, zero = 0;
    const auto add = [&](std::uint64_t word) {
        high |= word;
        zero |= (word - kLow) & kHigh;
    };
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) add(LittleEndianAt(bytes.data() + i, 8));
    if (const std::size_t last = size - i; last > 0) {
        // The last bytes in one word, the rest of it taken as 0x01: neither a NUL nor past ASCII.
        const std::uint64_t kept = (std::uint64_t{1} << (8 * last)) - 1;
        std::uint64_t word = 0;
        if (readable - (bytes.data() + i) >= 8) {
            word = LittleEndianAt(bytes.data() + i, 8);
        } else {
            for (std::size_t k = 0; k < last; ++k)
                word |= std::uint64_t{static_cast<unsigned char>(bytes[i + k])} << (8 * k);
        }
        add((word & kept) | (kLow & ~kept));
    }
    TextBytes found;
    found.ascii = (high & kHigh) == 0;
    found.nul = found.ascii ? zero != 0 : bytes.find('\0') != std::string_view::npos;
    return found;
}

// The sign of a number of size bytes (at most 8) carried into all 64 bits.
inline std::int64_t SignExtended(std::uint64_t raw, std::size_t size) {
    if (size == 8) return static_cast<std::int64_t>(raw);
    const std::uint64_t sign = std::uint64_t{1} << (8 * size - 1);
    return static_cast<std::int64_t>((raw ^ sign) - sign);
}

// How the quiet reader reads a field's values: its kind and its size (of the value, or of the
// length before a text) in one code, so that one jump finds the work.
enum class QuickRead : std::uint8_t {
    Integer1,
    Integer2,
    Integer4,
    Integer8,
    Unsigned1,
    Unsigned2,
    Unsigned4,
    Unsigned8,
    Boolean1,
    Boolean2,
    Boolean4,
    Boolean8,
    Float,
    Text1,
    Text2,
    Text4,
    Other,  // read by the describing reader only
};

QuickRead QuickReadOf(const FieldLayout& layout) {
    // The code for one byte; those for 2, 4 and 8 follow it.
    const auto sized = [&layout](QuickRead oneByte, std::size_t largest) {
        if (layout.size > largest || !std::has_single_bit(layout.size)) return QuickRead::Other;
        return static_cast<QuickRead>(static_cast<int>(oneByte) + std::countr_zero(layout.size));
    };
    switch (layout.kind) {
        case ValueKind::Integer:
            return sized(QuickRead::Integer1, 8);
        case ValueKind::Unsigned:
            return sized(QuickRead::Unsigned1, 8);
        case ValueKind::Boolean:
            return sized(QuickRead::Boolean1, 8);
        case ValueKind::Float:
            return layout.size == 8 ? QuickRead::Float : QuickRead::Other;
        case ValueKind::Text:
        case ValueKind::WideText:
        case ValueKind::Memo:
            return sized(QuickRead::Text1, 4);
        default:
            return QuickRead::Other;
    }
}

// A text copied straight into the store holds at most this many bytes, as the store's cells hold
// a short text's length; a longer one is stored alone.
constexpr std::size_t kLongestInPlace = 0xFFFF;

// Texts are copied a block at a time: the store's room holds kCopyBlock - 1 bytes past each.
constexpr std::size_t kCopyBlock = 16;

// A word of text bytes with those from the first n on taken as 0x01: neither a NUL nor past ASCII.
inline std::uint64_t FirstBytes(std::uint64_t word, std::size_t n) {
    constexpr std::uint64_t kLow = 0x0101010101010101u;
    if (n >= 8) return word;
    const std::uint64_t kept = (std::uint64_t{1} << (8 * n)) - 1;
    return (word & kept) | (kLow & ~kept);
}

// Copies a text's bytes to to, which has kCopyBlock - 1 bytes of room past them, and tells what
// they hold, in one pass of 16-byte blocks where the source may be read that far (up to
// readable); otherwise a plain copy and Scan.
inline TextBytes CopyScanned(char* to, std::string_view bytes, const char* readable) {
    const std::size_t size = bytes.size();
    const char* const from = bytes.data();
    if (readable - from < static_cast<std::ptrdiff_t>(size + kCopyBlock)) {
        std::memcpy(to, from, size);
        return Scan(bytes, readable);
    }
    constexpr std::uint64_t kLow = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    std::uint64_t high = 0, zero = 0;
    for (std::size_t i = 0; i < size; i += kCopyBlock) {
        std::memcpy(to + i, from + i, kCopyBlock);
        std::uint64_t first = LittleEndianAt(from + i, 8), second = LittleEndianAt(from + i + 8, 8);
        if (const std::size_t left = size - i; left < kCopyBlock) {
            first = FirstBytes(first, left);
            second = FirstBytes(second, left > 8 ? left - 8 : 0);
        }
        high |= first | second;
        zero |= ((first - kLow) | (second - kLow)) & kHigh;
    }
    TextBytes found;
    found.ascii = (high & kHigh) == 0;
    found.nul = found.ascii ? zero != 0 : bytes.find('\0') != std::string_view::npos;
    return found;
}

struct QuickField {
    QuickRead read;
    std::uint32_t longest;  // the most bytes a text may have: a string field's width
};

// Each row is read twice only when it is not as it should be: first by a reader that checks what
// the second checks but says nothing, then, when it finds anything amiss, by the one that names
// the row, field and byte offset of the fault.
class RowReader {
public:
    RowReader(ByteReader& in, const std::vector<TPacketField>& fields, const std::vector<FieldLayout>& layouts)
        : m_in(in), m_fields(fields), m_layouts(layouts), m_nullBytes(NullBytes(fields.size())) {
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const bool widthBound = layouts[f].kind == ValueKind::Text && fields[f].width > 0;
            m_quick.push_back({QuickReadOf(layouts[f]), widthBound ? static_cast<std::uint32_t>(fields[f].width)
                                                                   : std::numeric_limits<std::uint32_t>::max()});
            if (m_quick.back().read == QuickRead::Other) m_quiet = false;
        }
    }

    // Reads count rows. A list with a field the quiet reader does not read (a date, a blob, ...)
    // is read as before, by the describing reader alone: the quiet one would give up on every row.
    void Read(std::size_t count, TPacketRows& rows) {
        for (std::size_t r = 0; r < count;) {
            if (m_quiet) r += ReadQuietly(count - r, rows);
            if (r == count) break;
            ReadDescribing(static_cast<int>(r + 1), rows);
            ++r;
        }
    }

private:
    // Reads rows while they are as ReadDescribing accepts them, at most count: how many it read
    // and added. The offset is left at the first row it did not read. What it uses is held in
    // locals: the rows' bytes are written through a char pointer, which may alias any member.
    std::size_t ReadQuietly(std::size_t count, TPacketRows& rows) {
        const std::string_view rest = m_in.Rest();
        const char* const begin = rest.data();
        const char* const end = begin + rest.size();
        const std::size_t fieldCount = m_quick.size(), nullBytes = m_nullBytes;
        const QuickField* const quick = m_quick.data();
        // The rows' plain texts are copied straight into the store's room, and kept once the
        // rows are read; a text stored otherwise (long, or converted) keeps those before it first.
        char* room = nullptr;
        std::size_t roomSize = 0, used = 0, kept = 0;  // kept: used by the rows read whole
        const auto keepRoom = [&] {
            rows.KeepText(used);
            room = nullptr;
            roomSize = used = kept = 0;
        };
        const char* at = begin;
        // One row read from at and added, at moved past it; false when any of its bytes is not
        // as ReadDescribing accepts them (the row then added is dropped below).
        const auto readRow = [&] {
            TPacketRows::RowWriter row = rows.AppendRow();
            if (static_cast<std::size_t>(end - at) < 1 + nullBytes || *at != 0) return false;
            const char* const nulls = at + 1;
            at = nulls + nullBytes;
            std::uint64_t markers = 0;  // two bits a field, the first field's lowest; refilled every 32 fields
            for (std::size_t f = 0; f < fieldCount; ++f, markers >>= 2) {
                if (f % 32 == 0) markers = LittleEndianAt(nulls + f / 4, std::min<std::size_t>(8, nullBytes - f / 4));
                const unsigned marker = markers & 3;
                if (marker == kValueNull) continue;
                const std::size_t left = static_cast<std::size_t>(end - at);
                const QuickField field = quick[f];
                // Reads a number of n bytes, which set stores; false when the row is to be read
                // again by ReadDescribing.
                const auto number = [&](std::size_t n, auto set) {
                    if (left < n) return false;
                    if (!set(LittleEndianAt(at, n), n)) return false;
                    at += n;
                    return true;
                };
                const auto integer = [&](std::uint64_t raw, std::size_t n) {
                    row.SetInteger(f, SignExtended(raw, n));
                    return true;
                };
                const auto natural = [&](std::uint64_t raw, std::size_t) {
                    if (raw > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
                    row.SetInteger(f, static_cast<std::int64_t>(raw));
                    return true;
                };
                const auto truth = [&](std::uint64_t raw, std::size_t) {
                    row.SetBoolean(f, raw != 0);
                    return true;
                };
                // A text after a length of n bytes.
                const auto text = [&](std::size_t n) {
                    if (left < n) return false;
                    const std::uint64_t length = LittleEndianAt(at, n);
                    if (length > left - n || length > field.longest) return false;
                    const std::string_view bytes(at + n, static_cast<std::size_t>(length));
                    at += n + bytes.size();
                    if (bytes.empty()) {
                        row.SetShortText(f, "", 0);
                        return true;
                    }
                    if (bytes.size() > kLongestInPlace) {
                        const TextBytes found = Scan(bytes, end);
                        if (found.nul) return false;
                        keepRoom();
                        row.Set(f, found.ascii ? rows.StoreText(bytes) : rows.StoreText(Win1252ToUtf8(bytes)));
                        return true;
                    }
                    if (roomSize - used < bytes.size() + kCopyBlock) {
                        keepRoom();
                        room = rows.TextRoom(bytes.size() + kCopyBlock);
                        roomSize = rows.TextRoomSize();
                    }
                    const TextBytes found = CopyScanned(room + used, bytes, end);
                    if (found.nul) return false;
                    if (!found.ascii) {
                        keepRoom();
                        row.Set(f, rows.StoreText(Win1252ToUtf8(bytes)));
                        return true;
                    }
                    row.SetShortText(f, room + used, static_cast<std::uint16_t>(bytes.size()));
                    used += bytes.size();
                    return true;
                };
                bool read = false;
                switch (marker == kValuePresent ? field.read : QuickRead::Other) {
                    case QuickRead::Integer1:
                        read = number(1, integer);
                        break;
                    case QuickRead::Integer2:
                        read = number(2, integer);
                        break;
                    case QuickRead::Integer4:
                        read = number(4, integer);
                        break;
                    case QuickRead::Integer8:
                        read = number(8, integer);
                        break;
                    case QuickRead::Unsigned1:
                        read = number(1, natural);
                        break;
                    case QuickRead::Unsigned2:
                        read = number(2, natural);
                        break;
                    case QuickRead::Unsigned4:
                        read = number(4, natural);
                        break;
                    case QuickRead::Unsigned8:
                        read = number(8, natural);
                        break;
                    case QuickRead::Boolean1:
                        read = number(1, truth);
                        break;
                    case QuickRead::Boolean2:
                        read = number(2, truth);
                        break;
                    case QuickRead::Boolean4:
                        read = number(4, truth);
                        break;
                    case QuickRead::Boolean8:
                        read = number(8, truth);
                        break;
                    case QuickRead::Float:
                        read = number(8, [&](std::uint64_t raw, std::size_t) {
                            const double real = std::bit_cast<double>(raw);
                            if (!std::isfinite(real)) return false;
                            row.SetNumber(f, real);
                            return true;
                        });
                        break;
                    case QuickRead::Text1:
                    case QuickRead::Text2:
                    case QuickRead::Text4:
                        // One call, so that the text's reading is inlined here.
                        read =
                            text(std::size_t{1} << (static_cast<int>(field.read) - static_cast<int>(QuickRead::Text1)));
                        break;
                    case QuickRead::Other:
                        break;
                }
                if (!read) return false;
            }
            return true;
        };
        std::size_t r = 0;
        for (; r < count; ++r, kept = used) {
            const char* const rowStart = at;
            if (readRow()) continue;
            rows.DropLastRow();
            used = kept;
            at = rowStart;
            break;
        }
        rows.KeepText(used);
        m_in.Skip(static_cast<std::size_t>(at - begin));
        return r;
    }

    void ReadDescribing(int rowNumber, TPacketRows& rows) {
        const auto where = [rowNumber] { return "row " + std::to_string(rowNumber); };
        const std::size_t start = m_in.Offset();
        const auto state = m_in.Unsigned(1, [&] { return where() + " state"; });
        if (state != 0)
            m_in.FailAt(start,
                        where() + " has the state " + std::to_string(state) +
                            ": lists with a change log in the binary form are not read; save the list without one");
        const std::string_view nulls =
            m_in.Bytes(NullBytes(m_fields.size()), [&] { return where() + " null markers"; });
        TPacketRows::RowWriter row = rows.AppendRow();
        for (std::size_t f = 0; f < m_fields.size(); ++f) {
            const unsigned marker = static_cast<unsigned char>(nulls[f / 4]) >> (f % 4 * 2) & 3;
            if (marker == kValueNull) continue;
            if (marker != kValuePresent)
                m_in.FailAt(start + 1 + f / 4,
                            Where(rowNumber, f) + ": unknown value marker " + std::to_string(marker));
            TPacketValue value;
            ReadValue(rowNumber, f, rows, value);
            row.Set(f, value);
        }
    }

    std::string Where(int rowNumber, std::size_t f) const {
        return "row " + std::to_string(rowNumber) + ", field '" + m_fields[f].name + "'";
    }

    void ReadValue(int rowNumber, std::size_t f, TPacketRows& rows, TPacketValue& out) {
        const FieldLayout& layout = m_layouts[f];
        const TPacketField& field = m_fields[f];
        const std::size_t start = m_in.Offset();
        const auto where = [this, rowNumber, f] { return Where(rowNumber, f); };
        switch (layout.kind) {
            case ValueKind::Integer:
                out = TPacketValue::OfInteger(m_in.Signed(layout.size, where));
                return;
            case ValueKind::Unsigned: {
                const std::uint64_t value = m_in.Unsigned(layout.size, where);
                if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    m_in.FailAt(start, where() + ": " + std::to_string(value) + " is larger than a list can hold");
                out = TPacketValue::OfInteger(static_cast<std::int64_t>(value));
                return;
            }
            case ValueKind::Boolean:
                out = TPacketValue::OfBoolean(m_in.Unsigned(layout.size, where) != 0);
                return;
            case ValueKind::Float: {
                const double value = m_in.Double(where);
                if (!std::isfinite(value)) m_in.FailAt(start, where() + ": the number is not finite");
                out = TPacketValue::OfNumber(value);
                return;
            }
            case ValueKind::Date: {
                const std::int64_t day = m_in.Signed(layout.size, where);
                if (day < 1 || day > kLastDay)
                    m_in.FailAt(start, where() + ": day " + std::to_string(day) + " is outside the years 1 to 9999");
                out = TPacketValue::OfNumber(static_cast<double>(day - kDateOffset));
                return;
            }
            case ValueKind::Time: {
                const std::uint64_t ms = m_in.Unsigned(layout.size, where);
                if (ms >= static_cast<std::uint64_t>(packetxml::kMsPerDay))
                    m_in.FailAt(start, where() + ": " + std::to_string(ms) + " milliseconds is not a time of day");
                out = TPacketValue::OfNumber(packetxml::Compose(0, static_cast<std::int64_t>(ms)));
                return;
            }
            case ValueKind::DateTime: {
                const double total = m_in.Double(where);
                constexpr double kEnd = (kLastDay + 1.0) * packetxml::kMsPerDay;
                if (!(total >= packetxml::kMsPerDay && total < kEnd) || total != std::floor(total))
                    m_in.FailAt(start,
                                where() + ": the time stamp is not a whole millisecond within the years 1 to 9999");
                const auto ms = static_cast<std::int64_t>(total);
                out = TPacketValue::OfNumber(
                    packetxml::Compose(ms / packetxml::kMsPerDay - kDateOffset, ms % packetxml::kMsPerDay));
                return;
            }
            case ValueKind::Detail:  // no type word stands for one (XmlTypeOf)
                m_in.FailAt(start, where() + ": nested lists are not known in the binary form");
            case ValueKind::Text:
            case ValueKind::WideText:
            case ValueKind::Memo:
            case ValueKind::Blob:
                break;
        }
        const auto length = m_in.Unsigned(layout.size, [&] { return where() + " length"; });
        const std::string_view bytes = m_in.Bytes(length, where);
        if (layout.kind == ValueKind::Blob) {
            out = rows.StoreText(bytes);
            return;
        }
        if (layout.kind == ValueKind::Text && field.width > 0 && bytes.size() > static_cast<std::size_t>(field.width))
            m_in.FailAt(start, where() + ": the text is " + std::to_string(bytes.size()) +
                                   " characters long, more than the field's width of " + std::to_string(field.width));
        unsigned char seen = 0, nul = 0;  // one pass: any byte past ASCII, any NUL
        for (const char c : bytes) {
            seen |= static_cast<unsigned char>(c);
            nul |= c == '\0';
        }
        if (nul) m_in.FailAt(start, where() + ": the text holds a NUL character");
        if (seen < 0x80)
            out = rows.StoreText(bytes);
        else
            out = rows.StoreText(Win1252ToUtf8(bytes));
    }

    ByteReader& m_in;
    const std::vector<TPacketField>& m_fields;
    const std::vector<FieldLayout>& m_layouts;
    std::size_t m_nullBytes;
    std::vector<QuickField> m_quick;
    bool m_quiet = true;  // every field one the quiet reader reads
};

}  // namespace

TDataPacketPtr ReadPacketBinary(std::string_view bytes, const TResourceText& sourceName) {
    ByteReader in(bytes, sourceName);
    if (!packetxml::IsBinaryPacket(bytes)) in.FailAt(0, "the data does not start like a binary packet (96 19 E0 BD)");
    in.Unsigned(4, "the header");
    auto expect = [&](std::uint32_t known, const char* what) {
        const std::size_t at = in.Offset();
        const auto value = in.Unsigned(4, "the header");
        if (value != known)
            in.FailAt(at, std::string("the header's ") + what + " is " + std::to_string(value) + ", not " +
                              std::to_string(known) + ": a variant of the form that is not known");
    };
    expect(kHeaderFirst, "first word");
    expect(kHeaderSize, "length");
    const auto fieldCount = in.Unsigned(2, "the header");
    const std::size_t recordsAt = in.Offset();
    const auto recordCount = in.Unsigned(4, "the header");
    expect(kHeaderThird, "third word");
    const auto rowsOffset = in.Unsigned(2, "the header");

    TDataPacket packet;
    std::vector<FieldLayout> layouts(fieldCount);
    TNameSet names;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const std::size_t start = in.Offset();
        TPacketField field = ReadField(in, static_cast<int>(i + 1), layouts[i]);
        if (!names.Insert(field.name))
            in.FailAt(start, "field " + std::to_string(i + 1) + ": duplicate field name '" + field.name + "'");
        packet.fields.push_back(std::move(field));
    }
    for (const Property& property : ReadProperties(in, "the packet parameters")) {
        if (property.name == packetxml::kChangeLogParam)
            in.FailAt(
                property.offset,
                "the packet carries a change log, which is not read in the binary form; save the list without one");
        if (!packetxml::IsXmlName(property.name))
            in.FailAt(property.offset, "'" + property.name + "' is not a valid parameter name");
        packet.params.push_back(Param(in, property));
    }
    // As the XML form holds them: the attributes, then the elements.
    std::stable_partition(packet.params.begin(), packet.params.end(),
                          [](const auto& param) { return param.first != packetxml::kParamElementKey; });
    if (in.Offset() != rowsOffset)
        in.FailAt(in.Offset(), "the header places the rows at byte offset " + std::to_string(rowsOffset) +
                                   ", but the field definitions end here");

    // Each row takes at least its state byte and null markers: a count beyond that is a lie.
    const std::size_t rowMinimum = 1 + NullBytes(packet.fields.size());
    if (recordCount > in.Left() / rowMinimum)
        in.FailAt(recordsAt, "the record count " + std::to_string(recordCount) + " is more than the " +
                                 std::to_string(in.Left()) + " bytes left can hold");
    packet.rows.SetWidth(packet.fields.size());
    packet.rows.reserve(recordCount);
    RowReader reader(in, packet.fields, layouts);
    reader.Read(recordCount, packet.rows);
    if (in.Left() != 0)
        in.FailAt(in.Offset(), std::to_string(in.Left()) + " bytes follow the last of the " +
                                   std::to_string(recordCount) + " records");
    return MakePacket(std::move(packet));
}
