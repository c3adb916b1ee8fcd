// Reading the XML packet form. All or nothing: the packet is built aside and returned only when
// the whole document has been read; the first fault raises an EDatabaseError naming the source and
// the place.
#include "platform/data/PacketXml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/data/DataStrings.h"
#include "platform/data/NameSet_p.h"
#include "platform/data/PacketXml_p.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

using namespace packetxml;

namespace {

[[noreturn]] void Fail(const TResourceText& source, const std::string& problem) {
    throw EDatabaseError(source + ": " + problem, FormatResourceString(SPacketUnreadable, {source}));
}

std::string Quoted(std::string_view text) { return QuotedValue(text); }

// ---- Encoding of the document -------------------------------------------------------------

enum class Encoding { Utf8, Windows1252 };

// The writer's prolog says which bytes follow: with encoding="UTF-8" the text is UTF-8; without an
// encoding it is the writer's ANSI code page, Windows-1252. A document without a prolog is UTF-8,
// as XML has it.
Encoding DetectEncoding(std::string_view xml, const TResourceText& source) {
    if (xml.starts_with("\xEF\xBB\xBF")) return Encoding::Utf8;
    if (!xml.starts_with("<?xml")) return Encoding::Utf8;
    const std::size_t close = xml.find("?>");
    if (close == std::string_view::npos) Fail(source, "malformed XML at offset 0: the XML declaration is not closed");
    const std::string_view prolog = xml.substr(0, close);
    const std::size_t key = prolog.find("encoding");
    if (key == std::string_view::npos) return Encoding::Windows1252;
    std::size_t pos = prolog.find_first_of("\"'", key);
    if (pos == std::string_view::npos) Fail(source, "malformed XML at offset 0: bad encoding in the XML declaration");
    const std::size_t end = prolog.find(prolog[pos], pos + 1);
    if (end == std::string_view::npos) Fail(source, "malformed XML at offset 0: bad encoding in the XML declaration");
    const std::string name = LowerCase(prolog.substr(pos + 1, end - pos - 1));
    if (name == "utf-8" || name == "utf8") return Encoding::Utf8;
    if (name == "windows-1252" || name == "cp1252" || name == "iso-8859-1" || name == "latin1" || name == "us-ascii")
        return Encoding::Windows1252;
    Fail(source, "the XML encoding '" + std::string(prolog.substr(pos + 1, end - pos - 1)) +
                     "' is not supported (UTF-8 or Windows-1252 only)");
}

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// ---- Fields -------------------------------------------------------------------------------

enum class ValueKind { Text, WideText, Memo, Blob, Integer, Float, Boolean, Date, Time, DateTime };

struct FieldReader {
    ValueKind kind;
    int width;  // characters a text may hold; 0: no limit
};

ValueKind KindOf(const TPacketField& field) {
    switch (field.type) {
        case TFieldType::ftString:
            return IsWideString(field.xmlType) ? ValueKind::WideText : ValueKind::Text;
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftLargeint:
        case TFieldType::ftAutoInc:
            return ValueKind::Integer;
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
        case TFieldType::ftBCD:
            return ValueKind::Float;
        case TFieldType::ftBoolean:
            return ValueKind::Boolean;
        case TFieldType::ftDate:
            return ValueKind::Date;
        case TFieldType::ftTime:
            return ValueKind::Time;
        case TFieldType::ftDateTime:
            return ValueKind::DateTime;
        case TFieldType::ftMemo:
            return ValueKind::Memo;
        case TFieldType::ftBlob:
            return ValueKind::Blob;
    }
    return ValueKind::Text;
}

int ReadCount(const pugi::xml_attribute& attribute, const TResourceText& source, const std::string& where) {
    if (!attribute) return 0;
    std::int64_t value;
    if (!ParseInteger(attribute.value(), value) || value < 0 || value > 1'000'000'000)
        Fail(source, where + ": " + attribute.name() + " " + Quoted(attribute.value()) + " is not a valid count");
    return static_cast<int>(value);
}

bool ReadFlag(const pugi::xml_node& node, const char* name) { return SameText(node.attribute(name).value(), "true"); }

std::string JoinParamElement(const pugi::xml_node& node) {
    std::string joined;
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        if (!joined.empty()) joined.push_back('\0');
        joined.append(attribute.name());
        joined.push_back('\0');
        joined.append(attribute.value());
    }
    return joined;
}

TPacketField ReadField(const pugi::xml_node& node, int number, const TResourceText& source) {
    const std::string where = "field " + std::to_string(number);
    TPacketField field;
    const pugi::xml_attribute attrName = node.attribute("attrname");
    const pugi::xml_attribute fieldName = node.attribute("fieldname");
    field.name = attrName ? attrName.value() : fieldName.value();
    if (field.name.empty()) Fail(source, where + ": the field has no name (attrname)");
    if (!IsXmlName(field.name)) Fail(source, where + ": " + Quoted(field.name) + " is not a valid field name");
    if (fieldName && field.name != fieldName.value()) field.realName = fieldName.value();
    const std::string fieldWhere = where + " '" + field.name + "'";

    field.xmlType = node.attribute("fieldtype").value();
    field.subtype = node.attribute("SUBTYPE").value();
    if (field.xmlType.empty()) Fail(source, fieldWhere + ": the field has no fieldtype");
    if (field.xmlType == "nested") Fail(source, fieldWhere + ": nested lists (fieldtype 'nested') are not supported");
    const auto type = FieldTypeOf(field.xmlType, field.subtype);
    if (!type) Fail(source, fieldWhere + ": unknown field type " + Quoted(field.xmlType));
    field.type = *type;

    field.width = ReadCount(node.attribute("WIDTH"), source, fieldWhere);
    if (IsWideString(field.xmlType)) field.width /= 2;
    field.decimals = ReadCount(node.attribute("DECIMALS"), source, fieldWhere);
    field.required = ReadFlag(node, "required");
    field.readonly = ReadFlag(node, "readonly");
    field.hidden = ReadFlag(node, "hidden");
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "PARAM") != 0)
            Fail(source, fieldWhere + ": unexpected element " + Quoted(child.name()));
        field.params.push_back(JoinParamElement(child));
    }
    return field;
}

// ---- Values -------------------------------------------------------------------------------

// Reads the ROW elements into the packet's rows, one attribute at a time, keeping the current
// ones (or, with storedRows, every one with its RowState) and the file position of each.
class RowReader : public TRowSink {
public:
    RowReader(const std::vector<TPacketField>& fields, const TResourceText& source, TPacketRows& rows,
              std::vector<int>* storedRows)
        : m_fields(fields), m_source(source), m_rows(rows), m_storedRows(storedRows) {
        m_readers.reserve(fields.size());
        for (const auto& field : fields) {
            const ValueKind kind = KindOf(field);
            const bool isText = kind == ValueKind::Text || kind == ValueKind::WideText;
            m_readers.push_back({kind, isText ? field.width : 0});
            m_byName.emplace(field.name, static_cast<int>(m_readers.size() - 1));
        }
        m_stamp.assign(fields.size(), 0);
        m_rows.SetWidth(fields.size());
    }

    // While scanning, an attribute that names no field is refused instead of reported: the full
    // parser then reads the document and says what is wrong with it.
    void SetScanning(bool scanning) { m_scanning = scanning; }
    int RowCount() const { return m_rowNumber; }
    // The file positions are kept only for a change log to order the rows by.
    void KeepRowNumbers(bool keep) { m_keepRowNumbers = keep; }
    const std::vector<int>& RowNumbers() const { return m_rowNumbers; }

    void BeginRow() override {
        ++m_rowNumber;
        m_state = 0;
        m_guess = 0;
        m_row = m_rows.AppendRow();
    }

    bool Attribute(std::string_view name, std::string_view value) override {
        int index = -1;
        if (m_guess < m_fields.size() && (name.data() == m_fields[m_guess].name.data() ||
                                          m_fields[m_guess].name == name)) {  // rows name fields in order
            index = static_cast<int>(m_guess);
        } else if (auto found = m_byName.find(name); found != m_byName.end()) {
            index = found->second;
        } else if (name == "RowState") {
            m_state = ReadRowState(value, m_rowNumber);
            return true;
        } else {
            if (m_scanning) return false;
            Fail(m_source,
                 "row " + std::to_string(m_rowNumber) + ": " + Quoted(name) + " is not a field of the packet");
        }
        if (m_stamp[index] == m_rowNumber) Fail(m_source, Where(m_rowNumber, index) + ": the value is given twice");
        m_stamp[index] = m_rowNumber;
        TPacketValue converted;
        Convert(value, index, m_rowNumber, m_rows, converted);
        m_row.Set(static_cast<std::size_t>(index), converted);
        m_guess = static_cast<std::size_t>(index) + 1;
        return true;
    }

    std::string_view ExpectedName() const override {
        return m_guess < m_fields.size() ? std::string_view(m_fields[m_guess].name) : std::string_view();
    }

    // Never more values than the content has bytes: a short first row says little of the rest.
    void ExpectRows(std::size_t rows, std::size_t contentBytes) override {
        if (m_fields.empty()) return;
        const std::size_t most = contentBytes / (sizeof(TPacketValue) * m_fields.size()) + 1;
        m_rows.reserve(std::min(rows + rows / 32, most));
    }

    void EndRow() override {
        if (m_storedRows) {
            m_storedRows->push_back(m_state);
        } else if ((m_state & 3) != 0) {  // 1: original of a modified row, 2: deleted
            m_rows.DropLastRow();
            return;
        }
        if (m_keepRowNumbers) m_rowNumbers.push_back(m_rowNumber);
    }

private:
    std::string Where(int rowNumber, int index) const {
        return "row " + std::to_string(rowNumber) + ", field '" + m_fields[index].name + "'";
    }

    int ReadRowState(std::string_view text, int rowNumber) const {
        std::int64_t state;
        if (!ParseInteger(text, state) || state < 0 || state > 0xFFFF)
            Fail(m_source, "row " + std::to_string(rowNumber) + ": RowState " + Quoted(text) + " is not valid");
        return static_cast<int>(state);
    }

    [[noreturn]] void BadValue(std::string_view text, int rowNumber, int index) const {
        const char* what = "value";
        switch (m_readers[index].kind) {
            case ValueKind::Integer:
                what = "integer";
                break;
            case ValueKind::Float:
                what = "number";
                break;
            case ValueKind::Boolean:
                what = "truth value (TRUE or FALSE)";
                break;
            case ValueKind::Date:
                what = "date (YYYYMMDD)";
                break;
            case ValueKind::Time:
                what = "time (HH:MM:SSmmm)";
                break;
            case ValueKind::DateTime:
                what = "date and time (YYYYMMDDTHH:MM:SSmmm)";
                break;
            case ValueKind::Blob:
                what = "base64 value";
                break;
            default:
                break;
        }
        Fail(m_source, Where(rowNumber, index) + ": " + Quoted(text) + " is not a valid " + what + " for " +
                           m_fields[index].xmlType);
    }

    void CheckText(std::string_view text, int rowNumber, int index) const {
        const FieldReader& reader = m_readers[index];
        if (reader.kind == ValueKind::Text && !IsAscii(text)) {
            if (!IsValidUtf8(text)) Fail(m_source, Where(rowNumber, index) + ": the text is not valid UTF-8");
            for (std::size_t i = 0; i < text.size();) {
                const std::size_t start = i;
                char32_t cp = static_cast<unsigned char>(text[i++]);
                if (cp >= 0x80) {
                    const int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : 1;
                    cp &= 0x3F >> extra;
                    for (int k = 0; k < extra; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i++]) & 0x3F);
                    if (Utf8CharToWin1252(cp) == 0)
                        Fail(m_source, Where(rowNumber, index) + ": the character " +
                                           Quoted(text.substr(start, i - start)) +
                                           " is not in the Windows-1252 code page");
                }
            }
        } else if (reader.kind != ValueKind::Text && !IsValidUtf8(text)) {
            Fail(m_source, Where(rowNumber, index) + ": the text is not valid UTF-8");
        }
        if (reader.width > 0 && text.size() > static_cast<std::size_t>(reader.width)) {
            const std::size_t length = CountUtf8Chars(text);
            if (length > static_cast<std::size_t>(reader.width))
                Fail(m_source, Where(rowNumber, index) + ": the text is " + std::to_string(length) +
                                   " characters long, more than the field's width of " + std::to_string(reader.width));
        }
    }

    void Convert(std::string_view text, int index, int rowNumber, TPacketRows& rows, TPacketValue& out) const {
        const FieldReader& reader = m_readers[index];
        switch (reader.kind) {
            case ValueKind::Text:
            case ValueKind::WideText:
            case ValueKind::Memo:
                CheckText(text, rowNumber, index);
                out = rows.StoreText(text);
                return;
            case ValueKind::Blob: {
                std::string bytes;
                if (!DecodeBase64(text, bytes)) BadValue(text, rowNumber, index);
                out = rows.StoreText(bytes);
                return;
            }
            default:
                break;
        }
        if (text.empty()) return;  // an empty number or date is null
        switch (reader.kind) {
            case ValueKind::Integer: {
                std::int64_t value;
                if (!ParseInteger(text, value) || !IntegerFits(m_fields[index].xmlType, value))
                    BadValue(text, rowNumber, index);
                out = TPacketValue::OfInteger(value);
                return;
            }
            case ValueKind::Boolean: {
                bool value;
                if (!ParseBoolean(text, value)) BadValue(text, rowNumber, index);
                out = TPacketValue::OfBoolean(value);
                return;
            }
            default:
                break;
        }
        double value;
        bool ok = false;
        switch (reader.kind) {
            case ValueKind::Float:
                ok = ParseFloat(text, value);
                break;
            case ValueKind::Date:
                ok = ParseDate(text, value);
                break;
            case ValueKind::Time:
                ok = ParseTime(text, value);
                break;
            case ValueKind::DateTime:
                ok = ParseDateTime(text, value);
                break;
            default:
                break;
        }
        if (!ok) BadValue(text, rowNumber, index);
        out = TPacketValue::OfNumber(value);
    }

    const std::vector<TPacketField>& m_fields;
    const TResourceText& m_source;
    TPacketRows& m_rows;
    std::vector<int>* m_storedRows;
    std::vector<FieldReader> m_readers;
    std::unordered_map<std::string_view, int> m_byName;
    std::vector<int> m_stamp;       // the row that last gave a value for each field
    std::vector<int> m_rowNumbers;  // file position (1-based) of each row kept
    bool m_keepRowNumbers = true;
    int m_rowNumber = 0;
    int m_state = 0;
    std::size_t m_guess = 0;
    TPacketRows::RowWriter m_row;
    bool m_scanning = false;
};

// ---- Parameters and the change log --------------------------------------------------------

// CHANGE_LOG triples (row, earlier row or 0, action). A current row that modified an earlier one
// takes that row's place in the natural order; the order key of each row is the row it replaces.
std::vector<int> NaturalOrderKeys(std::string_view changeLog, int rowCount, const TResourceText& source) {
    std::vector<int> key(static_cast<std::size_t>(rowCount) + 1);
    for (int i = 0; i <= rowCount; ++i) key[i] = i;
    std::vector<std::int64_t> numbers;
    std::size_t pos = 0;
    while (pos < changeLog.size()) {
        if (changeLog[pos] == ' ' || changeLog[pos] == '\t' || changeLog[pos] == '\n' || changeLog[pos] == '\r') {
            ++pos;
            continue;
        }
        const std::size_t end = std::min(changeLog.find_first_of(" \t\r\n", pos), changeLog.size());
        std::int64_t number;
        if (!ParseInteger(changeLog.substr(pos, end - pos), number) || number < 0)
            Fail(source, "PARAMS: CHANGE_LOG " + Quoted(changeLog.substr(pos, end - pos)) + " is not a row number");
        numbers.push_back(number);
        pos = end;
    }
    if (numbers.size() % 3 != 0)
        Fail(source, "PARAMS: CHANGE_LOG does not hold whole (row, earlier row, action) triples");
    for (std::size_t i = 0; i < numbers.size(); i += 3) {
        const std::int64_t row = numbers[i], earlier = numbers[i + 1];
        if (row < 1 || row > rowCount || earlier > rowCount)
            Fail(source, "PARAMS: CHANGE_LOG names row " + std::to_string(row > rowCount ? row : earlier) +
                             ", which the packet does not hold");
        if (earlier != 0 && earlier != row) key[row] = key[earlier];
    }
    return key;
}

// XML has no character zero, and the parser would cut the text at it ("a&#0;b" read as "a"): a
// reference to it is refused as malformed, at its offset in the source.
void RefuseNulReferences(std::string_view xml, const TResourceText& source) {
    for (std::size_t at = xml.find("&#"); at != std::string_view::npos; at = xml.find("&#", at + 2)) {
        std::size_t pos = at + 2;
        const bool hex = pos < xml.size() && (xml[pos] == 'x' || xml[pos] == 'X');
        if (hex) ++pos;
        const std::size_t digits = pos;
        while (pos < xml.size() && xml[pos] == '0') ++pos;
        if (pos > digits && pos < xml.size() && xml[pos] == ';')
            Fail(source, "malformed XML at offset " + std::to_string(at) + ": the character reference " +
                             std::string(xml.substr(at, pos + 1 - at)) + " stands for no character");
    }
}

}  // namespace

namespace {

// The field definitions and parameters of a parsed document, and where its rows are.
struct Header {
    TDataPacket packet;
    std::string changeLog;
    pugi::xml_node rowData;
};

Header ReadHeader(const pugi::xml_document& document, const TResourceText& sourceName) {
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "DATAPACKET") != 0)
        Fail(sourceName, "the document is not a data packet (no DATAPACKET element)");
    const pugi::xml_node metadata = root.child("METADATA");
    const pugi::xml_node fieldsNode = metadata.child("FIELDS");
    if (!fieldsNode) Fail(sourceName, "the packet has no METADATA/FIELDS element");

    Header header;
    header.rowData = root.child("ROWDATA");
    TDataPacket& packet = header.packet;
    TNameSet names;
    for (const pugi::xml_node& node : fieldsNode.children()) {
        if (node.type() != pugi::node_element) continue;
        const int number = static_cast<int>(packet.fields.size()) + 1;
        if (std::strcmp(node.name(), "FIELD") != 0)
            Fail(sourceName,
                 "FIELDS: unexpected element " + Quoted(node.name()) + " after field " + std::to_string(number - 1));
        TPacketField field = ReadField(node, number, sourceName);
        if (!names.Insert(field.name))
            Fail(sourceName, "field " + std::to_string(number) + ": duplicate field name " + Quoted(field.name));
        packet.fields.push_back(std::move(field));
    }

    const pugi::xml_node params = metadata.child("PARAMS");
    for (pugi::xml_attribute attribute = params.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        if (attribute.name() == kChangeLogParam)
            header.changeLog = attribute.value();
        else
            packet.params.emplace_back(attribute.name(), attribute.value());
    }
    for (const pugi::xml_node& node : params.children()) {
        if (node.type() != pugi::node_element) continue;
        if (std::strcmp(node.name(), "PARAM") != 0)
            Fail(sourceName, "PARAMS: unexpected element " + Quoted(node.name()));
        packet.params.emplace_back(std::string(kParamElementKey), JoinParamElement(node));
    }
    return header;
}

// The rows of a ROWDATA element the parser read.
void ReadRowElements(const pugi::xml_node& rowData, RowReader& reader, const TResourceText& sourceName) {
    for (const pugi::xml_node& node : rowData.children()) {
        if (node.type() != pugi::node_element) continue;
        if (std::strcmp(node.name(), "ROW") != 0)
            Fail(sourceName, "ROWDATA: unexpected element " + Quoted(node.name()) + " at row " +
                                 std::to_string(reader.RowCount() + 1));
        reader.BeginRow();
        for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
             attribute = attribute.next_attribute()) {
            const char* value = attribute.value();
            reader.Attribute(attribute.name(), std::string_view(value, std::strlen(value)));
        }
        reader.EndRow();
    }
}

// A CHANGE_LOG puts the current rows in their natural order.
TDataPacketPtr Finish(Header& header, const RowReader& reader, const TResourceText& sourceName, bool storedRows) {
    TDataPacket& packet = header.packet;
    if (!header.changeLog.empty() && !storedRows) {
        const std::vector<int> key = NaturalOrderKeys(header.changeLog, reader.RowCount(), sourceName);
        const std::vector<int>& rowNumbers = reader.RowNumbers();
        std::vector<std::size_t> order(packet.rows.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return key[rowNumbers[a]] < key[rowNumbers[b]]; });
        packet.rows.Reorder(order);
    }
    return MakePacket(std::move(packet));
}

// The usual shape read in one pass: the parser takes the document without its rows, and the
// rows are scanned into the packet as they come, so a bad row stops the reading where it stands.
// Null when the document is not of that shape or its header has a fault: the full reading then
// reports the document's first fault as it always has.
TDataPacketPtr ReadInOnePass(std::string_view xml, const TResourceText& sourceName, std::vector<int>* storedRows) {
    constexpr std::string_view kOpen = "<ROWDATA>", kClose = "</ROWDATA>", kStandIn = "<ROWDATA/>";
    const std::size_t open = xml.find(kOpen);
    const std::size_t close = xml.rfind(kClose);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open + kOpen.size())
        return nullptr;
    std::string text;
    text.reserve(open + kStandIn.size() + (xml.size() - close - kClose.size()));
    text.append(xml.substr(0, open)).append(kStandIn).append(xml.substr(close + kClose.size()));
    pugi::xml_document document;
    if (!document.load_buffer_inplace(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
        return nullptr;
    Header header;
    try {
        header = ReadHeader(document, sourceName);
    } catch (const EDatabaseError&) {
        return nullptr;
    }
    // The stand-in must be the packet's one ROWDATA: otherwise the text found was not it.
    if (!header.rowData || header.rowData.first_child() || header.rowData.next_sibling("ROWDATA")) return nullptr;

    std::vector<int> states;
    RowReader reader(header.packet.fields, sourceName, header.packet.rows, storedRows ? &states : nullptr);
    reader.KeepRowNumbers(!header.changeLog.empty() && !storedRows);
    reader.SetScanning(true);
    if (!ScanRows(xml.substr(open + kOpen.size(), close - open - kOpen.size()), reader)) return nullptr;
    if (storedRows) *storedRows = std::move(states);
    return Finish(header, reader, sourceName, storedRows != nullptr);
}

// The whole reading, parsing the bytes in place; with storedRows, every ROW is kept in file order
// with its state.
TDataPacketPtr ReadXml(char* bytes, std::size_t size, const TResourceText& sourceName, std::vector<int>* storedRows,
                       bool onePass = true) {
    const std::string_view xml(bytes, size);
    if (IsBinaryPacket(xml))
        Fail(sourceName, "the list is in the binary packet form, not XML (ReadPacket reads either form)");

    RefuseNulReferences(xml, sourceName);
    std::string converted;
    if (DetectEncoding(xml, sourceName) == Encoding::Windows1252 && !IsAscii(xml)) converted = Win1252ToUtf8(xml);
    const bool wasConverted = !converted.empty();
    if (onePass) {
        const std::string_view text = wasConverted ? std::string_view(converted) : xml;
        if (TDataPacketPtr packet = ReadInOnePass(text, sourceName, storedRows)) return packet;
    }

    pugi::xml_document document;
    const unsigned options = pugi::parse_default;
    const pugi::xml_parse_result parsed =
        wasConverted ? document.load_buffer_inplace(converted.data(), converted.size(), options, pugi::encoding_utf8)
                     : document.load_buffer_inplace(bytes, size, options, pugi::encoding_utf8);
    if (!parsed) {
        // Offsets name the source's own bytes; each Windows-1252 byte became one character.
        std::size_t offset = static_cast<std::size_t>(parsed.offset);
        if (wasConverted) offset = CountUtf8Chars(std::string_view(converted).substr(0, offset));
        Fail(sourceName, "malformed XML at offset " + std::to_string(offset) + ": " + parsed.description());
    }
    Header header = ReadHeader(document, sourceName);
    RowReader reader(header.packet.fields, sourceName, header.packet.rows, storedRows);
    reader.KeepRowNumbers(!header.changeLog.empty() && !storedRows);
    ReadRowElements(header.rowData, reader, sourceName);
    return Finish(header, reader, sourceName, storedRows != nullptr);
}

}  // namespace

TDataPacketPtr ReadPacketXml(std::string_view xml, const TResourceText& sourceName) {
    std::string text(xml);
    return ReadXml(text.data(), text.size(), sourceName, nullptr);
}

TDataPacketPtr ReadPacketXml(std::string_view xml, const std::string& sourceName) {
    return ReadPacketXml(xml, TResourceText(sourceName));
}

TDataPacketPtr packetxml::ReadPacketXmlWithParser(std::string_view xml, const std::string& sourceName) {
    std::string text(xml);
    return ReadXml(text.data(), text.size(), TResourceText(sourceName), nullptr, false);
}

TDataPacketPtr packetxml::ReadPacketXmlInPlace(char* bytes, std::size_t size, const std::string& sourceName) {
    return ReadXml(bytes, size, TResourceText(sourceName), nullptr);
}

TStoredRows ReadStoredRowsXml(std::string_view xml, const std::string& sourceName) {
    std::string text(xml);
    TStoredRows stored;
    stored.packet = ReadXml(text.data(), text.size(), TResourceText(sourceName), &stored.states);
    return stored;
}
