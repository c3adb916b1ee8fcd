// Writing the binary packet form, byte for byte as the component library lays out the same
// content. The writer refuses what its reader would refuse, so every packet it writes reads back
// as the same packet.
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/data/DataStrings.h"
#include "platform/data/NameSet_p.h"
#include "platform/data/PacketBinary.h"
#include "platform/data/PacketBinary_p.h"
#include "platform/data/PacketXml_p.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

using namespace packetbinary;

namespace {

// Every refusal in this writer ends here as an exception, so callers need no error path. Being
// noreturn, it also lets AsDouble finish on a call to it without returning a value.
[[noreturn]] void Fail(const std::string& problem) {
    throw EDatabaseError("Cannot write the packet: " + problem, LoadResourceString(SPacketNotWritten));
}

// Rows are counted from 0 in the code but from 1 in messages, so index 0 reads "row 1".
std::string RowWhere(std::size_t row, const TPacketField& field) {
    return "row " + std::to_string(row + 1) + ", field '" + field.name + "'";
}

bool IsAscii(std::string_view text) {
    // The cast matters where char is signed: a byte such as 0xE9 would be negative there and never
    // compare as 0x80 or more.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// ASCII bytes are the same in UTF-8 and Windows-1252, so such text is copied as it is. Other text
// is checked before it is converted, and it can shrink: "é" is two bytes in UTF-8 and one here.
// Callers therefore measure length limits on the result.
std::string Ansi(std::string_view text, const std::string& where) {
    if (IsAscii(text)) return std::string(text);
    if (FirstNonWin1252(text)) Fail(where + ": the text holds a character outside Windows-1252");
    return Utf8ToWin1252(text);
}

class ByteWriter {
public:
    std::string& Out() { return m_out; }

    // Lowest byte first: 0x1234 in two bytes gives 34 12. A negative number cast to 64 bits keeps
    // its two's complement form, so -2 in two bytes gives FE FF. Higher bytes are dropped without
    // notice, so callers check the range first.
    void Unsigned(std::uint64_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) m_out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    }
    void Double(double value) {
        std::uint64_t raw;
        std::memcpy(&raw, &value, sizeof raw);
        Unsigned(raw, 8);
    }
    // The code fills the upper half of the 32-bit word, so with the low byte first the two size
    // bytes precede the two code bytes in the output.
    void Word(std::uint16_t code, std::uint16_t size) { Unsigned(std::uint32_t{code} << 16 | size, 4); }

    void Name(std::string_view utf8, const std::string& where) {
        const std::string bytes = Ansi(utf8, where);
        // The length goes into a single byte, hence the limit of 255, counted after conversion to
        // Windows-1252.
        if (bytes.empty() || bytes.size() > 255) Fail(where + ": a name must hold 1 to 255 characters");
        if (bytes.find('\0') != std::string::npos) Fail(where + ": the name holds a NUL character");
        Unsigned(bytes.size(), 1);
        m_out.append(bytes);
    }

    // A text property: its Windows-1252 bytes and a closing NUL, after a length of lengthSize
    // bytes; with no value, not even the NUL.
    void TextProperty(std::string_view name, const std::optional<std::string_view>& value, const std::string& where,
                      std::uint16_t lengthSize = 2) {
        const std::string bytes = value ? Ansi(*value, where) : std::string();
        if (bytes.find('\0') != std::string::npos) Fail(where + ": the value holds a NUL character");
        // The closing NUL counts in the length, so the longest value is 65534 bytes, which gives
        // 65535 and still fits two bytes.
        if (bytes.size() >= 0xFFFF) Fail(where + ": the value is too long");
        Name(name, where);
        Word(kZString | kVarying, lengthSize);
        // Absent and empty stay distinct: no value writes length 0 and nothing more, an empty text
        // writes length 1 and its NUL, and "abc" writes length 4.
        Unsigned(value ? bytes.size() + 1 : 0, lengthSize);
        if (!value) return;
        m_out.append(bytes);
        m_out.push_back('\0');
    }

    void CountProperty(std::string_view name, int value, const std::string& where) {
        if (value < 0 || value > 0xFFFF)
            Fail(where + ": " + std::string(name) + " " + std::to_string(value) + " does not fit");
        Name(name, where);
        Word(kUInt, 2);
        Unsigned(static_cast<std::uint64_t>(value), 2);
    }

private:
    std::string m_out;
};

// A <PARAM> element (of a field or of the packet) travels as a property named by its Name: a
// number when its Type is an integer type and its Value one of that type, text otherwise. The
// reader gives it back as Name, Value, Type and Roundtrip="True"; an element that would not come
// back so (another Type, no Roundtrip, further attributes) is refused rather than changed.
void WriteParamElement(ByteWriter& out, std::string_view joined, const std::string& where, bool ofPacket) {
    const auto attributes = packetxml::SplitParamElement(joined);
    if (!attributes) Fail(where + ": a PARAM element does not hold name and value pairs");
    std::string_view name, type;
    std::optional<std::string_view> value;
    // Other keys are passed over here. They are not lost silently, because the comparison with the
    // rebuilt element below refuses them.
    for (const auto& [key, text] : *attributes) {
        if (key == "Name")
            name = text;
        else if (key == "Value")
            value = text;
        else if (key == "Type")
            type = text;
    }
    const std::string what = where + ": PARAM '" + std::string(name) + "'";
    if (!packetxml::IsXmlName(name)) Fail(what + ": a PARAM element needs a Name that is a valid name");
    const auto binary = BinaryTypeOf(type);
    std::int64_t number;
    // The text must equal the number printed again, because only the number is stored: "007" would
    // come back as "7". Such a value counts as text, and if its Type was "i4" the element is then
    // refused, since it would come back as "string".
    const bool isNumber = value && binary && (binary->code == kInt || binary->code == kUInt) &&
                          packetxml::ParseInteger(*value, number) && std::to_string(number) == *value &&
                          packetxml::IntegerFits(type, number);
    std::vector<std::pair<std::string, std::string>> comesBack{{"Name", std::string(name)}};
    if (value) comesBack.emplace_back("Value", std::string(*value));
    comesBack.emplace_back("Type", isNumber ? std::string(*XmlTypeOf(binary->code, binary->size)) : "string");
    comesBack.emplace_back("Roundtrip", "True");
    // The element is rebuilt as the reader would return it and must match exactly, order of
    // attributes included. A numeric LCID of the packet is refused as well, because WriteParam
    // stores the packet's own LCID parameter as a number under that same name.
    if (packetxml::JoinParamElement(comesBack) != joined || (ofPacket && isNumber && name == "LCID"))
        Fail(what +
             ": the binary form carries a PARAM element as Name, Value, Type and Roundtrip=\"True\" only; "
             "save the list in the XML form");
    if (isNumber) {
        out.Name(name, what);
        out.Word(binary->code, binary->size);
        out.Unsigned(static_cast<std::uint64_t>(number), binary->size);
        return;
    }
    out.TextProperty(name, value, what, ofPacket ? kParamElementTextLength : 2);
}

// ---- Fields -------------------------------------------------------------------------------

struct FieldLayout {
    std::string_view xmlType;
    std::uint16_t size;  // a value's bytes, or those of the length before a varying value
};

// Writes one field definition: name, type word, flags, property count, then the properties. The
// returned layout must be used for this field's values in every row, since it fixes how many bytes
// each value or its length takes.
FieldLayout WriteField(ByteWriter& out, const TPacketField& field) {
    const std::string where = "field '" + field.name + "'";
    const packetxml::TypeToken token = packetxml::TypeTokenOf(field);
    const auto type = BinaryTypeOf(token.xmlType);
    if (field.type == TFieldType::ftDataSet)
        Fail(where +
             ": the binary form of nested lists (master and detail records in one file) is not known "
             "yet; save the list in the XML form");
    if (!type)
        Fail(where + ": the binary form of fieldtype '" + std::string(token.xmlType) +
             "' is not known; save the list in the XML form");
    if (token.subtype == "WideText")
        Fail(where + ": the binary form of wide memos is not known; save the list in the XML form");
    // The table gives strings a one-byte length, enough for widths 1 to 255. A string with no
    // width, or with 256 and more, gets a two-byte length instead.
    std::uint16_t size = type->size;
    if (token.xmlType == "string" && (field.width == 0 || field.width > 255)) size = 2;

    // The reader names the field after the name written; one it would name otherwise is refused.
    const std::string& written = field.realName.empty() ? field.name : field.realName;
    // For example, the real name "Order No" is read back as "Order_No" and "1st" as "_st", so the
    // field must already bear that name.
    if (AttrNameOf(written) != field.name)
        Fail(where + ": its real name '" + written + "' would be read back as the field '" + AttrNameOf(written) +
             "'; save the list in the XML form");
    out.Name(written, where);
    out.Word(type->code, size);
    out.Unsigned(
        (field.hidden ? kAttrHidden : 0) | (field.readonly ? kAttrReadonly : 0) | (field.required ? kAttrRequired : 0),
        2);
    // The reader relies on this count to find the end of the properties, so each term must match a
    // condition below. With no subtype, 2 decimals, width 10 and one PARAM element it is 0 + 1 + 1
    // + 1 = 3.
    const std::size_t properties =
        !token.subtype.empty() + (field.decimals > 0) + (field.width > 0) + field.params.size();
    if (properties > 0xFFFF) Fail(where + ": too many PARAM elements");
    out.Unsigned(properties, 2);
    if (!token.subtype.empty()) out.TextProperty("SUBTYPE", token.subtype, where);
    if (field.decimals > 0) out.CountProperty("DECIMALS", field.decimals, where);
    if (field.width > 0) out.CountProperty("WIDTH", field.width, where);
    for (const std::string& param : field.params) WriteParamElement(out, param, where, false);
    return {token.xmlType, size};
}

// ---- Parameters ---------------------------------------------------------------------------

// Field-number lists ("1 2") travel as arrays of 16-bit numbers, the locale as a 32-bit number;
// any other parameter, and these when their text is not in that shape, as text.
bool NumberList(std::string_view text, std::vector<std::uint64_t>& numbers) {
    // The list is printed again while it is parsed and must equal the text, so "01 2" is refused
    // as it would come back as "1 2". On false the vector may hold some numbers already, and the
    // caller must ignore them.
    std::string canonical;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        std::int64_t number;
        if (!packetxml::ParseInteger(text.substr(pos, end - pos), number) || number < 0 || number > 0xFFFF)
            return false;
        numbers.push_back(static_cast<std::uint64_t>(number));
        if (!canonical.empty()) canonical.push_back(' ');
        canonical += std::to_string(number);
        pos = end + 1;
    }
    return canonical == text;
}

void WriteParam(ByteWriter& out, const std::string& name, const std::string& value) {
    // Entries under this key hold a whole joined PARAM element as their value, not a plain
    // parameter text.
    if (name == packetxml::kParamElementKey) return WriteParamElement(out, value, "PARAMS", true);
    const std::string where = "parameter '" + name + "'";
    std::vector<std::uint64_t> numbers;
    if ((name == "DEFAULT_ORDER" || name == "PRIMARY_KEY") && NumberList(value, numbers)) {
        out.Name(name, where);
        // The size in the word is that of one element, and the count follows in four bytes. "1 2"
        // becomes 02 00 00 00, then 01 00 and 02 00.
        out.Word(kArray | kUInt, 2);
        out.Unsigned(numbers.size(), 4);
        for (const std::uint64_t number : numbers) out.Unsigned(number, 2);
        return;
    }
    std::int64_t number;
    // "1033" is stored as 09 04 00 00. Text that is not a plainly printed 32-bit number falls
    // through to the text form below, which keeps it unchanged.
    if (name == "LCID" && packetxml::ParseInteger(value, number) && std::to_string(number) == value &&
        number >= INT32_MIN && number <= INT32_MAX) {
        out.Name(name, where);
        out.Word(kInt, 4);
        out.Unsigned(static_cast<std::uint32_t>(number), 4);
        return;
    }
    out.TextProperty(name, std::string_view(value), where);
}

// ---- Rows ---------------------------------------------------------------------------------

double AsDouble(const TPacketValue& value, const TPacketField& field, std::size_t row) {
    if (value.kind() == TPacketValue::Number) return value.NumberValue();
    if (value.kind() == TPacketValue::Integer) return static_cast<double>(value.IntegerValue());
    Fail(RowWhere(row, field) + ": the value is not a number");
}

std::int64_t AsInteger(const TPacketValue& value, const TPacketField& field, std::size_t row) {
    // An integer is returned directly, without a detour through double that could round large
    // values.
    if (value.kind() == TPacketValue::Integer) return value.IntegerValue();
    const double d = AsDouble(value, field, row);
    // The negated test also catches NaN, for which every comparison is false. The bounds lie just
    // inside the 64-bit range, so the cast below is defined. 3.0 passes as 3, while 3.5 is
    // refused.
    if (!(d >= -9.2e18 && d <= 9.2e18) || d != std::trunc(d))
        Fail(RowWhere(row, field) + ": the value is not an integer");
    return static_cast<std::int64_t>(d);
}

std::string_view AsText(const TPacketValue& value, const TPacketField& field, std::size_t row) {
    if (!value.IsText()) Fail(RowWhere(row, field) + ": the value is not a text");
    return value.TextView();
}

// Writes one value that is not null; the caller handles nulls, which take no bytes here. Numbers,
// dates and truth values have a fixed size, while texts and blobs are preceded by their length.
void WriteValue(ByteWriter& out, const TPacketValue& value, const TPacketField& field, const FieldLayout& layout,
                std::size_t row) {
    const auto where = [&] { return RowWhere(row, field); };
    switch (field.type) {
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftLargeint:
        case TFieldType::ftAutoInc: {
            const std::int64_t number = AsInteger(value, field, row);
            // The check goes by the type token, as the size alone does not tell signed from
            // unsigned, and Unsigned would cut off an oversized number silently.
            if (!packetxml::IntegerFits(layout.xmlType, number))
                Fail(where() + ": the value is out of the field's range");
            out.Unsigned(static_cast<std::uint64_t>(number), layout.size);
            return;
        }
        case TFieldType::ftBoolean: {
            if (value.kind() != TPacketValue::Boolean) Fail(where() + ": the value is not a truth value");
            out.Unsigned(value.BooleanValue() ? 1 : 0, layout.size);
            return;
        }
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
        case TFieldType::ftBCD: {
            const double d = AsDouble(value, field, row);
            if (!std::isfinite(d)) Fail(where() + ": the value is not a finite number");
            out.Double(d);
            return;
        }
        case TFieldType::ftDate:
        case TFieldType::ftTime:
        case TFieldType::ftDateTime: {
            const double d = AsDouble(value, field, row);
            if (!packetxml::IsWritableDateTime(d)) Fail(where() + ": the date is outside the years 1 to 9999");
            std::int64_t days, ms;
            packetxml::Decompose(d, days, ms);
            // A date keeps only the shifted day number and a time only the milliseconds of the
            // day. A date with time is one count of milliseconds, shifted days included, stored as
            // a double and not as days with a fraction.
            if (field.type == TFieldType::ftDate)
                out.Unsigned(static_cast<std::uint64_t>(days + kDateOffset), layout.size);
            else if (field.type == TFieldType::ftTime)
                out.Unsigned(static_cast<std::uint64_t>(ms), layout.size);
            else
                out.Double(static_cast<double>((days + kDateOffset) * packetxml::kMsPerDay + ms));
            return;
        }
        case TFieldType::ftDataSet:
            Fail(where() + ": the binary form of nested lists is not known; save the list in the XML form");
        case TFieldType::ftString:
        case TFieldType::ftMemo:
        case TFieldType::ftBlob:
            break;
    }
    const std::string_view text = AsText(value, field, row);
    std::string ansi;
    std::string_view bytes = text;
    // Blobs are written byte for byte, NULs included. Strings and memos are converted, and the
    // width is checked on the converted bytes, for strings only.
    if (field.type != TFieldType::ftBlob) {
        if (text.find('\0') != std::string_view::npos) Fail(where() + ": the text holds a NUL character");
        if (!IsAscii(text)) {
            ansi = Ansi(text, where());
            bytes = ansi;
        }
        if (field.type == TFieldType::ftString && field.width > 0 &&
            bytes.size() > static_cast<std::size_t>(field.width))
            Fail(where() + ": the text is longer than the field's width of " + std::to_string(field.width));
    }
    // A one-byte length admits 255 bytes, as 255 >> 8 is 0, but not 256. Sizes of 8 skip the test
    // because shifting by 64 bits would be undefined.
    if (layout.size < 8 && bytes.size() >> (8 * layout.size) != 0)
        Fail(where() + ": the value is too long for the form");
    // Unlike a text property, a row value has no closing NUL, so an empty text is just a zero
    // length.
    out.Unsigned(bytes.size(), layout.size);
    out.Out().append(bytes);
}

}  // namespace

// Builds the packet in memory in file order: header, field definitions, parameters, rows. Any
// refusal throws, so the caller gets a complete packet or none.
std::string WritePacketBinary(const TDataPacket& packet) {
    if (packet.fields.size() > 0xFFFF) Fail("the form holds at most 65535 fields");
    if (packet.rows.size() > 0xFFFFFFFFu) Fail("the form holds at most 4294967295 records");
    TNameSet names;
    for (const TPacketField& field : packet.fields)
        if (!names.Insert(field.name)) Fail("duplicate field name '" + field.name + "'");

    ByteWriter out;
    out.Out().append(packetxml::kBinaryMagic);
    out.Unsigned(kHeaderFirst, 4);
    out.Unsigned(kHeaderSize, 4);
    out.Unsigned(packet.fields.size(), 2);
    out.Unsigned(packet.rows.size(), 4);
    out.Unsigned(kHeaderThird, 4);
    // A position is kept, not a pointer, because the buffer may move as it grows.
    const std::size_t rowsOffsetAt = out.Out().size();
    out.Unsigned(0, 2);  // the offset of the first row, known once the definitions are written

    std::vector<FieldLayout> layouts;
    layouts.reserve(packet.fields.size());
    for (const TPacketField& field : packet.fields) layouts.push_back(WriteField(out, field));

    std::size_t paramCount = 0;
    // The change log is left out, so this count must use the same test as the loop that writes the
    // parameters.
    for (const auto& [name, value] : packet.params) paramCount += name != packetxml::kChangeLogParam;
    if (paramCount > 0xFFFF) Fail("the form holds at most 65535 parameters");
    out.Unsigned(paramCount, 2);
    for (const auto& [name, value] : packet.params)
        if (name != packetxml::kChangeLogParam) WriteParam(out, name, value);

    // The offset counts from the very start of the output, magic included, and must fit the two
    // bytes reserved in the header.
    const std::size_t rowsOffset = out.Out().size();
    if (rowsOffset > 0xFFFF) Fail("the field definitions and parameters take more than the form's 65535 bytes");
    out.Out()[rowsOffsetAt] = static_cast<char>(rowsOffset & 0xFF);
    out.Out()[rowsOffsetAt + 1] = static_cast<char>(rowsOffset >> 8);

    const std::size_t nullBytes = NullBytes(packet.fields.size());
    for (std::size_t r = 0; r < packet.rows.size(); ++r) {
        const TPacketRows::RowRef row = packet.rows[r];
        if (row.size() != packet.fields.size())
            Fail("row " + std::to_string(r + 1) + " holds " + std::to_string(row.size()) + " values for " +
                 std::to_string(packet.fields.size()) + " fields");
        out.Unsigned(0, 1);  // the row state: no change log
        // The null markers come before the values, so zeroed bytes are reserved first and filled
        // in as nulls turn up.
        const std::size_t markersAt = out.Out().size();
        out.Out().append(nullBytes, '\0');
        for (std::size_t f = 0; f < row.size(); ++f) {
            if (row.Value(f).IsNull()) {
                // Each field has two bits, four fields to a byte, lowest first: field index 5
                // lands in byte 1, shifted by 2.
                out.Out()[markersAt + f / 4] =
                    static_cast<char>(out.Out()[markersAt + f / 4] | kValueNull << (f % 4 * 2));
                continue;
            }
            WriteValue(out, row.Value(f), packet.fields[f], layouts[f], r);
        }
    }
    // Out returns a reference, so without the move the whole packet would be copied.
    return std::move(out.Out());
}
