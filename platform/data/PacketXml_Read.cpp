// Reading the XML packet form. All or nothing: the packet is built aside and returned only when
// the whole document has been read; the first fault raises an EDatabaseError naming the source and
// the place.
#include "platform/data/PacketXml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/data/DataStrings.h"
#include "platform/data/FieldKinds_p.h"
#include "platform/data/NameSet_p.h"
#include "platform/data/PacketXml_p.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MessageText.h"
#include "platform/rtl/TextCase.h"

using namespace packetxml;

namespace {

[[noreturn]] void Fail(const TResourceText& source, const std::string& problem) {
    throw EDatabaseError(source.Original() + ": " + problem, FormatResourceString(SPacketUnreadable, {source}));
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

using dataset_detail::ValueKind;

struct FieldReader {
    ValueKind kind;
    int width;  // characters a text may hold; 0: no limit
};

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

std::vector<TPacketField> ReadFields(const pugi::xml_node& fieldsNode, const TResourceText& source,
                                     const std::string& prefix);
std::vector<std::pair<std::string, std::string>> ReadParams(const pugi::xml_node& params, const TResourceText& source,
                                                            const std::string& prefix, std::string* changeLog);

// prefix: where the field stands, for a detail list's fields ("field 3 'ITEMS': ").
TPacketField ReadField(const pugi::xml_node& node, int number, const TResourceText& source, const std::string& prefix) {
    const std::string where = prefix + "field " + std::to_string(number);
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
    const auto type = FieldTypeOf(field.xmlType, field.subtype);
    if (!type) Fail(source, fieldWhere + ": unknown field type " + Quoted(field.xmlType));
    field.type = *type;

    field.width = ReadCount(node.attribute("WIDTH"), source, fieldWhere);
    if (IsWideString(field.xmlType)) field.width /= 2;
    field.decimals = ReadCount(node.attribute("DECIMALS"), source, fieldWhere);
    field.required = ReadFlag(node, "required");
    field.readonly = ReadFlag(node, "readonly");
    field.hidden = ReadFlag(node, "hidden");
    const bool nested = field.type == TFieldType::ftDataSet;
    bool hasFields = false, hasParams = false;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "PARAM") == 0) {
            field.params.push_back(JoinParamElement(child));
        } else if (nested && std::strcmp(child.name(), "FIELDS") == 0 && !hasFields) {
            hasFields = true;
            field.detailFields = ReadFields(child, source, fieldWhere + ": ");
        } else if (nested && std::strcmp(child.name(), "PARAMS") == 0 && !hasParams) {
            hasParams = true;
            field.detailParams = ReadParams(child, source, fieldWhere + ": ", nullptr);
        } else {
            Fail(source, fieldWhere + ": unexpected element " + Quoted(child.name()) + " at offset " +
                             std::to_string(child.offset_debug()));
        }
    }
    if (nested && !hasFields)
        Fail(source, fieldWhere + ": the nested list has no field definitions (FIELDS) at offset " +
                         std::to_string(node.offset_debug()));
    return field;
}

std::vector<TPacketField> ReadFields(const pugi::xml_node& fieldsNode, const TResourceText& source,
                                     const std::string& prefix) {
    std::vector<TPacketField> fields;
    TNameSet names;
    for (const pugi::xml_node& node : fieldsNode.children()) {
        if (node.type() != pugi::node_element) continue;
        const int number = static_cast<int>(fields.size()) + 1;
        if (std::strcmp(node.name(), "FIELD") != 0)
            Fail(source, prefix + "FIELDS: unexpected element " + Quoted(node.name()) + " after field " +
                             std::to_string(number - 1));
        TPacketField field = ReadField(node, number, source, prefix);
        if (!names.Insert(field.name))
            Fail(source, prefix + "field " + std::to_string(number) + ": duplicate field name " + Quoted(field.name));
        fields.push_back(std::move(field));
    }
    return fields;
}

// PARAMS attributes and <PARAM> elements; the packet's CHANGE_LOG goes to changeLog where one is
// given (a detail list keeps its own with its parameters).
std::vector<std::pair<std::string, std::string>> ReadParams(const pugi::xml_node& params, const TResourceText& source,
                                                            const std::string& prefix, std::string* changeLog) {
    std::vector<std::pair<std::string, std::string>> read;
    for (pugi::xml_attribute attribute = params.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        if (changeLog && attribute.name() == kChangeLogParam)
            *changeLog = attribute.value();
        else
            read.emplace_back(attribute.name(), attribute.value());
    }
    for (const pugi::xml_node& node : params.children()) {
        if (node.type() != pugi::node_element) continue;
        if (std::strcmp(node.name(), "PARAM") != 0)
            Fail(source, prefix + "PARAMS: unexpected element " + Quoted(node.name()));
        read.emplace_back(std::string(kParamElementKey), JoinParamElement(node));
    }
    return read;
}

// ---- Values -------------------------------------------------------------------------------

// The values (nulls included) read so far at every level of a packet, against the budget its
// input allows (ValueBudget).
struct ValueCount {
    explicit ValueCount(std::size_t bytes) : budget(ValueBudget(bytes)), inputBytes(bytes) {}
    std::size_t used = 0;
    std::size_t budget;
    std::size_t inputBytes;
};

// Reads the ROW elements into the packet's rows, one attribute at a time, keeping the current
// ones (or, with storedRows, every one with its RowState) and the file position of each.
class RowReader : public TRowSink {
public:
    // source is held by reference: it outlives the reader (a temporary does not compile).
    RowReader(const std::vector<TPacketField>& fields, TResourceText&& source, TPacketRows& rows,
              std::vector<int>* storedRows, ValueCount& count) = delete;
    RowReader(const std::vector<TPacketField>& fields, const TResourceText& source, TPacketRows& rows,
              std::vector<int>* storedRows, ValueCount& count)
        : m_fields(fields), m_source(source), m_rows(rows), m_storedRows(storedRows), m_count(count) {
        m_readers.reserve(fields.size());
        for (const auto& field : fields) {
            const ValueKind kind = dataset_detail::ValueKindOf(field);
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
        m_count.used += m_fields.size();
        if (m_count.used > m_count.budget)
            Fail(m_source, "row " + std::to_string(m_rowNumber + 1) + ": " +
                               ValueBudgetProblem(m_rows.size() + 1, m_fields.size(), m_count.inputBytes));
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

    // The index of the nested field of this name, or -1; refused when its records came already.
    int DetailField(std::string_view name) const {
        const auto found = m_byName.find(name);
        if (found == m_byName.end() || m_readers[found->second].kind != ValueKind::Detail) return -1;
        if (m_stamp[found->second] == m_rowNumber)
            Fail(m_source, Where(m_rowNumber, found->second) + ": the detail records are given twice");
        return found->second;
    }
    const TPacketField& Field(int index) const { return m_fields[static_cast<std::size_t>(index)]; }
    int RowNumber() const { return m_rowNumber; }
    bool KeepsStates() const { return m_storedRows != nullptr; }
    ValueCount& Count() const { return m_count; }

    void SetDetail(int index, TDetailPtr detail) {
        m_stamp[index] = m_rowNumber;
        m_row.Set(static_cast<std::size_t>(index), m_rows.StoreDetail(std::move(detail)));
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
            case ValueKind::Unsigned:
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
            case ValueKind::Detail:
                Fail(m_source,
                     Where(rowNumber, index) +
                         ": the detail records of a nested field are an element of the row, not an attribute");
            default:
                break;
        }
        if (text.empty()) return;  // an empty number or date is null
        switch (reader.kind) {
            case ValueKind::Integer:
            case ValueKind::Unsigned: {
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
    ValueCount& m_count;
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
    if (header.rowData && header.rowData.next_sibling("ROWDATA"))
        Fail(sourceName, "the packet has a second ROWDATA element; a packet holds its rows in one");
    TDataPacket& packet = header.packet;
    packet.fields = ReadFields(fieldsNode, sourceName, "");
    packet.params = ReadParams(metadata.child("PARAMS"), sourceName, "", &header.changeLog);
    return header;
}

// The rows of a ROWDATA element the parser read, or those of a detail list (rowName "ROW" and the
// nested field's name), each with its detail lists as child elements named after their fields.
void ReadRowElements(const pugi::xml_node& parent, const char* rowName, RowReader& reader,
                     const TResourceText& sourceName) {
    for (const pugi::xml_node& node : parent.children()) {
        if (node.type() != pugi::node_element) continue;
        if (std::strcmp(node.name(), rowName) != 0)
            Fail(sourceName, std::string(parent.name()) + ": unexpected element " + Quoted(node.name()) + " at row " +
                                 std::to_string(reader.RowCount() + 1) + " (offset " +
                                 std::to_string(node.offset_debug()) + ")");
        reader.BeginRow();
        for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
             attribute = attribute.next_attribute()) {
            const char* value = attribute.value();
            reader.Attribute(attribute.name(), std::string_view(value, std::strlen(value)));
        }
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            const int index = reader.DetailField(child.name());
            if (index < 0)
                Fail(sourceName, "row " + std::to_string(reader.RowNumber()) + ": unexpected element " +
                                     Quoted(child.name()) + " (offset " + std::to_string(child.offset_debug()) +
                                     "): no nested field has its name");
            const TPacketField& field = reader.Field(index);
            const std::string where = ": row " + std::to_string(reader.RowNumber()) + ", field '" + field.name +
                                      "' (offset " + std::to_string(child.offset_debug()) + ")";
            // Held by reference in the detail's reader: a value of its own, not a temporary.
            const TResourceText detailSource(sourceName + where, sourceName.Original() + where);
            TDetailRows detail;
            {
                RowReader detailReader(field.detailFields, detailSource, detail.rows,
                                       reader.KeepsStates() ? &detail.states : nullptr, reader.Count());
                detailReader.KeepRowNumbers(false);
                ReadRowElements(child, ("ROW" + field.name).c_str(), detailReader, detailSource);
            }
            reader.SetDetail(index, MakeDetail(std::move(detail)));
        }
        reader.EndRow();
    }
}

// The ROW elements a ROWDATA content may hold: its "<ROW" tags (more where comments hold some, so
// only ever a reason to count exactly).
std::size_t CountRowTags(std::string_view rows) {
    std::size_t count = 0;
    for (std::size_t at = rows.find("<ROW"); at != std::string_view::npos; at = rows.find("<ROW", at + 4)) {
        const char next = at + 4 < rows.size() ? rows[at + 4] : '\0';
        count += next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '/' || next == '>';
    }
    return count;
}

// Refuses, before a row is read, a packet whose rows hold more values than its bytes may stand for
// (ValueBudget): every row takes the whole width of the packet, nulls included.
void RefuseTooSparse(const Header& header, std::size_t inputBytes, const TResourceText& sourceName) {
    const std::size_t fields = header.packet.fields.size();
    const std::size_t budget = ValueBudget(inputBytes);
    if (WithinValueBudget(inputBytes / 6, fields, budget)) return;  // not even a row of "<ROW/>" each
    std::size_t rows = 0;
    for (const pugi::xml_node& row : header.rowData.children("ROW")) {
        (void)row;
        ++rows;
    }
    if (!WithinValueBudget(rows, fields, budget))
        Fail(sourceName, "ROWDATA: " + ValueBudgetProblem(rows, fields, inputBytes));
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
TDataPacketPtr ReadInOnePass(std::string_view xml, const TResourceText& sourceName, TStoredRows* stored) {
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

    const std::string_view rows = xml.substr(open + kOpen.size(), close - open - kOpen.size());
    // A list too sparse for its bytes goes to the parser, which counts its rows exactly and
    // refuses it before reading one.
    const std::size_t fields = header.packet.fields.size(), budget = ValueBudget(xml.size());
    if (!WithinValueBudget(rows.size() / 6, fields, budget) && !WithinValueBudget(CountRowTags(rows), fields, budget))
        return nullptr;
    std::vector<int> states;
    ValueCount count(xml.size());
    RowReader reader(header.packet.fields, sourceName, header.packet.rows, stored ? &states : nullptr, count);
    reader.KeepRowNumbers(!header.changeLog.empty() && !stored);
    reader.SetScanning(true);
    if (!ScanRows(rows, reader)) return nullptr;
    if (stored) {
        stored->states = std::move(states);
        stored->changeLog = header.changeLog;
    }
    return Finish(header, reader, sourceName, stored != nullptr);
}

// The whole reading, parsing the bytes in place; with storedRows, every ROW is kept in file order
// with its state.
TDataPacketPtr ReadXml(char* bytes, std::size_t size, const TResourceText& sourceName, TStoredRows* stored,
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
        if (TDataPacketPtr packet = ReadInOnePass(text, sourceName, stored)) return packet;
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
    RefuseTooSparse(header, size, sourceName);
    ValueCount count(size);
    RowReader reader(header.packet.fields, sourceName, header.packet.rows, stored ? &stored->states : nullptr, count);
    reader.KeepRowNumbers(!header.changeLog.empty() && !stored);
    ReadRowElements(header.rowData, "ROW", reader, sourceName);
    if (stored) stored->changeLog = header.changeLog;
    return Finish(header, reader, sourceName, stored != nullptr);
}

}  // namespace

TDataPacketPtr ReadPacketXml(std::string_view xml, const TResourceText& sourceName) {
    std::string text(xml);
    return ReadXml(text.data(), text.size(), sourceName, nullptr);
}

TDataPacketPtr packetxml::ReadPacketXmlWithParser(std::string_view xml, const TResourceText& sourceName) {
    std::string text(xml);
    return ReadXml(text.data(), text.size(), sourceName, nullptr, false);
}

TDataPacketPtr packetxml::ReadPacketXmlInPlace(char* bytes, std::size_t size, const TResourceText& sourceName) {
    return ReadXml(bytes, size, sourceName, nullptr);
}

TStoredRows ReadStoredRowsXml(std::string_view xml, const TResourceText& sourceName) {
    std::string text(xml);
    TStoredRows stored;
    stored.packet = ReadXml(text.data(), text.size(), sourceName, &stored);
    return stored;
}
