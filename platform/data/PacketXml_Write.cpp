// Writing the XML packet form: the layout the component library writes (one line, two blanks
// after the prolog, attribute values in double quotes), in UTF-8. The writer refuses what its
// reader would refuse, so every document it writes reads back as the same packet.
#include "platform/data/PacketXml.h"

#include <cmath>

#include "platform/data/DataStrings.h"
#include "platform/data/NameSet_p.h"
#include "platform/data/PacketXml_p.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

using namespace packetxml;

namespace {

// Every refusal of the writer goes through here. As it never returns, code after a call may rely
// on the tested condition, and AsDouble can end without a return. Output built so far is lost with
// the exception.
[[noreturn]] void Fail(const std::string& problem) {
    throw EDatabaseError("Cannot write the packet: " + problem, LoadResourceString(SPacketNotWritten));
}

std::string FieldWhere(const TPacketField& field) { return "field '" + field.name + "'"; }

// Rows are counted from 0 in the code and from 1 in messages.
std::string RowWhere(std::size_t row, const TPacketField& field) {
    return "row " + std::to_string(row + 1) + ", " + FieldWhere(field);
}

// Runs before any output, because AppendRows writes field names unescaped as attribute and element
// names. A duplicate would also give a row the same attribute twice, which XML forbids.
void CheckFields(const std::vector<TPacketField>& fields) {
    TNameSet names;
    for (const TPacketField& field : fields) {
        if (!IsXmlName(field.name)) Fail("'" + field.name + "' is not a valid field name");
        if (!names.Insert(field.name)) Fail("duplicate field name '" + field.name + "'");
        if (field.type == TFieldType::ftDataSet) {
            // The detail records are elements named ROW and the field's name.
            if (!IsXmlName("ROW" + field.name)) Fail("'" + field.name + "' is not a valid nested field name");
            // Each level has its own name set, so a detail field may share its name with a field
            // of the master.
            CheckFields(field.detailFields);
        }
    }
}

// Declared ahead because AppendField, defined before it, writes the parameters of a nested field.
void AppendParams(std::string& out, const std::vector<std::pair<std::string, std::string>>& params,
                  std::string_view changeLog, bool keepChangeLog);

// Only the value is escaped. The name goes out as it is, so callers must pass a fixed name or one
// that IsXmlName accepts.
void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out.push_back(' ');
    out.append(name);
    out.append("=\"");
    AppendEscaped(out, value);
    out.push_back('"');
}

// A <PARAM> element from its attributes as name, value ... joined by NUL characters.
void AppendParamElement(std::string& out, std::string_view joined) {
    out.append("<PARAM");
    // The views point into joined, which the caller keeps alive during the loop. An empty string
    // gives an element without attributes.
    const auto attributes = SplitParamElement(joined);
    if (!attributes) Fail("a PARAM element does not hold name and value pairs");
    for (const auto& [name, value] : *attributes) {
        if (!IsXmlName(name)) Fail("'" + std::string(name) + "' is not a valid PARAM attribute name");
        AppendAttribute(out, name, value);
    }
    out.append("/>");
}

// Calls itself for the fields of a detail list, so the depth of the output follows the nesting of
// the fields.
void AppendField(std::string& out, const TPacketField& field) {
    // Token and subtype must come from here and not from the field, whose stored pair may no
    // longer match its type.
    const TypeToken token = TypeTokenOf(field);
    out.append("<FIELD");
    // The real name is written only if it differs from the name that the rows use.
    if (!field.realName.empty() && field.realName != field.name) AppendAttribute(out, "fieldname", field.realName);
    AppendAttribute(out, "attrname", field.name);
    AppendAttribute(out, "fieldtype", token.xmlType);
    if (field.required) out.append(" required=\"true\"");
    if (field.readonly) out.append(" readonly=\"true\"");
    if (field.hidden) out.append(" hidden=\"true\"");
    if (!token.subtype.empty()) AppendAttribute(out, "SUBTYPE", token.subtype);
    if (field.decimals > 0) AppendAttribute(out, "DECIMALS", std::to_string(field.decimals));
    if (field.width > 0) {
        // The field's width counts characters, as CheckText shows, but WIDTH of a wide string
        // counts two bytes for each: 20 characters are written as 40.
        const int width = IsWideString(token.xmlType) ? field.width * 2 : field.width;
        AppendAttribute(out, "WIDTH", std::to_string(width));
    }
    const bool nested = field.type == TFieldType::ftDataSet;
    // The short closing is possible only without children. A nested field needs the long form even
    // with no parameters, since its FIELDS element always follows.
    if (field.params.empty() && !nested) {
        out.append("/>");
        return;
    }
    out.push_back('>');
    if (nested) {
        out.append("<FIELDS>");
        for (const TPacketField& detail : field.detailFields) AppendField(out, detail);
        out.append("</FIELDS>");
        AppendParams(out, field.detailParams, {}, true);
    }
    for (const std::string& param : field.params) AppendParamElement(out, param);
    out.append("</FIELD>");
}

// A detail list keeps the CHANGE_LOG of its own PARAMS; the packet's is changeLog alone.
void AppendParams(std::string& out, const std::vector<std::pair<std::string, std::string>>& params,
                  std::string_view changeLog, bool keepChangeLog) {
    // The list is walked twice. Plain parameters are attributes and must be out before the start
    // tag closes, while the entries under kParamElementKey become child elements after it.
    out.append("<PARAMS");
    bool hasElements = false;
    for (const auto& [name, value] : params) {
        if (name == kParamElementKey) {
            hasElements = true;
            continue;
        }
        if (name == kChangeLogParam && !keepChangeLog) continue;  // belongs to rows a packet no longer carries
        if (!IsXmlName(name)) Fail("'" + name + "' is not a valid parameter name");
        AppendAttribute(out, name, value);
    }
    // No element gets two change logs: the packet's own call skips the one among its parameters,
    // and the call for a detail list passes an empty changeLog.
    if (!changeLog.empty()) AppendAttribute(out, kChangeLogParam, changeLog);
    if (!hasElements) {
        out.append("/>");
        return;
    }
    out.push_back('>');
    for (const auto& [name, value] : params)
        if (name == kParamElementKey) AppendParamElement(out, value);
    out.append("</PARAMS>");
}

void CheckText(std::string_view text, const TPacketField& field, std::size_t row) {
    if (text.find('\0') != std::string_view::npos) Fail(RowWhere(row, field) + ": the text holds a NUL character");
    // The token decides the character set. A plain string field is limited to Windows-1252, while
    // memos and string.uni fields may hold any valid UTF-8. A string field whose token was
    // replaced by the standard one counts as plain.
    if (field.type == TFieldType::ftString && !IsWideString(TypeTokenOf(field).xmlType)) {
        if (FirstNonWin1252(text)) Fail(RowWhere(row, field) + ": the text holds a character outside Windows-1252");
    } else if (!IsValidUtf8(text)) {
        Fail(RowWhere(row, field) + ": the text is not valid UTF-8");
    }
    // Text never has more characters than bytes, so counting is needed only if the bytes exceed
    // the width. Three two-byte letters are 6 bytes but still fit a width of 3. A width of 0 sets
    // no limit.
    if (field.type == TFieldType::ftString && field.width > 0 && text.size() > static_cast<std::size_t>(field.width) &&
        CountUtf8Chars(text) > static_cast<std::size_t>(field.width))
        Fail(RowWhere(row, field) + ": the text is longer than the field's width of " + std::to_string(field.width));
}

// Numbers kept as one kind while the field wants another convert where nothing is lost.
double AsDouble(const TPacketValue& value, const TPacketField& field, std::size_t row) {
    if (value.kind() == TPacketValue::Number) return value.NumberValue();
    if (value.kind() == TPacketValue::Integer) return static_cast<double>(value.IntegerValue());
    Fail(RowWhere(row, field) + ": the value is not a number");
}

// Writes the text between the quotes of an attribute. Nulls and lists of records don't arrive from
// AppendRows, which handles them itself. The kind of the value is checked against the field type,
// since a packet filled by code may hold a mismatch.
void AppendValue(std::string& out, const TPacketValue& value, const TPacketField& field, std::size_t row) {
    switch (field.type) {
        case TFieldType::ftString:
        case TFieldType::ftMemo: {
            if (!value.IsText()) Fail(RowWhere(row, field) + ": the value is not a text");
            CheckText(value.TextView(), field, row);
            AppendEscaped(out, value.TextView());
            return;
        }
        case TFieldType::ftBlob: {
            if (!value.IsText()) Fail(RowWhere(row, field) + ": the value is not a blob");
            // Blob bytes skip CheckText because Base64 can carry any byte, including NUL.
            AppendBase64(out, value.TextView());
            return;
        }
        case TFieldType::ftBoolean: {
            if (value.kind() != TPacketValue::Boolean) Fail(RowWhere(row, field) + ": the value is not a truth value");
            out.append(value.BooleanValue() ? "TRUE" : "FALSE");
            return;
        }
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftLargeint:
        case TFieldType::ftAutoInc: {
            std::int64_t number;
            if (value.kind() == TPacketValue::Integer) {
                number = value.IntegerValue();
            } else {
                const double d = AsDouble(value, field, row);
                // The range is tested first because converting a double beyond 64 bits to an
                // integer is undefined. The negated form also catches NaN, for which both
                // comparisons are false. Then 3.5 is refused, as it comes back from the cast as 3.
                if (!(d >= -9.2e18 && d <= 9.2e18) || d != static_cast<double>(static_cast<std::int64_t>(d)))
                    Fail(RowWhere(row, field) + ": the value is not an integer");
                number = static_cast<std::int64_t>(d);
            }
            // The range comes from the token that AppendField declares for the field. A ui1 field
            // takes 200 but refuses 300, although both fit its field type ftSmallint.
            if (!IntegerFits(TypeTokenOf(field).xmlType, number))
                Fail(RowWhere(row, field) + ": the value is out of the field's range");
            AppendInteger(out, number);
            return;
        }
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
        case TFieldType::ftBCD: {
            const double d = AsDouble(value, field, row);
            // Infinity and NaN are refused because ParseFloat would not read them back.
            if (!std::isfinite(d)) Fail(RowWhere(row, field) + ": the value is not a finite number");
            AppendFloat(out, d);
            return;
        }
        case TFieldType::ftDataSet:
            Fail(RowWhere(row, field) + ": a list of records is not an attribute value");
        case TFieldType::ftDate:
        case TFieldType::ftTime:
        case TFieldType::ftDateTime: {
            const double d = AsDouble(value, field, row);
            // The check must precede the writing, since a year outside four digits would break the
            // fixed eight-digit date.
            if (!IsWritableDateTime(d)) Fail(RowWhere(row, field) + ": the date is outside the years 1 to 9999");
            if (field.type == TFieldType::ftDate)
                AppendDate(out, d);
            else if (field.type == TFieldType::ftTime)
                AppendTime(out, d);
            else
                AppendDateTime(out, d);
            return;
        }
    }
}

// Rows as elements named rowName, each with its values as attributes (with states, its RowState
// first) and its detail records as an element named after their field. where names the rows in
// messages ("" for the packet's own, "row 2, field 'ITEMS': " for a detail list).
void AppendRows(std::string& out, const std::vector<TPacketField>& fields, const TPacketRows& rows,
                const std::vector<int>* states, std::string_view rowName, const std::string& where) {
    // A missing or an empty list of states both mean that no row has one. Otherwise there must be
    // exactly one state per row, because the loop below indexes the list by row.
    if (states && !states->empty()) {
        if (states->size() != rows.size()) Fail(where + "the rows and their states do not match");
        for (const int state : *states)
            if (state < 0 || state > 0xFFFF) Fail(where + "the row state " + std::to_string(state) + " is not valid");
        // The state is written as an attribute named RowState, so a field of that name would put
        // the same attribute into the element twice.
        for (const TPacketField& field : fields)
            if (field.name == "RowState") Fail(where + "a field named 'RowState' cannot stand beside the row states");
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TPacketRows::RowRef row = rows[r];
        // The row's values are matched to the fields by position, so the counts must agree before
        // fields[f] is read.
        if (row.size() != fields.size())
            Fail(where + "row " + std::to_string(r + 1) + " holds " + std::to_string(row.size()) + " values for " +
                 std::to_string(fields.size()) + " fields");
        out.push_back('<');
        out.append(rowName);
        // State 0 is left out, so a row without the attribute stands for 0.
        if (states && !states->empty() && (*states)[r] != 0)
            AppendAttribute(out, "RowState", std::to_string((*states)[r]));
        bool hasDetails = false;
        for (std::size_t f = 0; f < row.size(); ++f) {
            const TPacketValue value = row.Value(f);
            if (value.IsNull()) continue;  // null: left out
            if (fields[f].type == TFieldType::ftDataSet) {
                // A field of detail records is only checked and noted in this pass. Its records
                // are child elements and can't be written until the row's start tag is closed.
                if (!value.IsDetail()) Fail(where + RowWhere(r, fields[f]) + ": the value is not a list of records");
                hasDetails = true;
                continue;
            }
            out.push_back(' ');
            out.append(fields[f].name);
            out.append("=\"");
            AppendValue(out, value, fields[f], r);
            out.push_back('"');
        }
        if (!hasDetails) {
            out.append("/>");
            continue;
        }
        out.push_back('>');
        for (std::size_t f = 0; f < row.size(); ++f) {
            const TPacketValue value = row.Value(f);
            // Lists found here belong to ftDataSet fields. In a field of another type, the first
            // pass would have handed the list to AppendValue, which refuses it.
            if (!value.IsDetail()) continue;
            const TPacketField& field = fields[f];
            const TDetailRows& detail = value.DetailValue();
            // The width is compared only if there are records, so an empty list may come without a
            // matching width.
            if (detail.rows.size() > 0 && detail.rows.Width() != field.detailFields.size())
                Fail(where + RowWhere(r, field) + ": the detail records do not have the nested field's fields");
            out.push_back('<');
            out.append(field.name);
            // An empty list becomes an empty element such as <ITEMS/>, which keeps it distinct
            // from null, where the element is missing.
            if (detail.rows.empty()) {
                out.append("/>");
                continue;
            }
            out.push_back('>');
            // The records of a field ITEMS are elements named ROWITEMS, a name CheckFields has
            // already tested. The prefix grows with each level, so a message names the whole path
            // to the bad row.
            AppendRows(out, field.detailFields, detail.rows, &detail.states, "ROW" + field.name,
                       where + RowWhere(r, field) + ": ");
            out.append("</");
            out.append(field.name);
            out.push_back('>');
        }
        out.append("</");
        out.append(rowName);
        out.push_back('>');
    }
}

// The document; with states, every row with its RowState (none for 0) and the change log.
std::string WriteXml(const TDataPacket& packet, const std::vector<int>* states, std::string_view changeLog) {
    // Must come first, as the steps below put the names into the document without escaping them.
    CheckFields(packet.fields);
    std::string out;
    // Only an estimate to avoid repeated growth. The string still grows if the values are longer.
    out.reserve(256 + packet.fields.size() * 64 + packet.rows.size() * (16 + packet.fields.size() * 24));
    out.append(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  <DATAPACKET "
        "Version=\"2.0\"><METADATA><FIELDS>");
    for (const auto& field : packet.fields) AppendField(out, field);
    out.append("</FIELDS>");
    AppendParams(out, packet.params, changeLog, false);
    out.append("</METADATA><ROWDATA>");
    AppendRows(out, packet.fields, packet.rows, states, "ROW", "");
    out.append("</ROWDATA></DATAPACKET>");
    return out;
}

}  // namespace

// Without states no row gets a RowState, and the empty change log leaves a CHANGE_LOG among the
// packet's own parameters out of the document.
std::string WritePacketXml(const TDataPacket& packet) { return WriteXml(packet, nullptr, {}); }

std::string WriteStoredRowsXml(const TStoredRows& stored) {
    // This can't be left to AppendRows, which takes an empty list of states as none at all and
    // would write the rows without them. stored.packet is dereferenced at once and must be set.
    if (stored.states.size() != stored.packet->rows.size()) Fail("the rows and their states do not match");
    for (const int state : stored.states)
        if (state < 0 || state > 0xFFFF) Fail("the row state " + std::to_string(state) + " is not valid");
    for (const TPacketField& field : stored.packet->fields)
        if (field.name == "RowState") Fail("a field named 'RowState' cannot stand beside the row states");
    // The call is made only for its check and the result is dropped. A change log that doesn't
    // suit the number of rows throws, and the catch rewords the error so that it reads like the
    // writer's other refusals.
    try {
        NaturalOrderKeys(stored.changeLog, static_cast<int>(stored.states.size()), "the change log");
    } catch (const EDatabaseError& error) {
        Fail(error.Message());
    }
    return WriteXml(*stored.packet, &stored.states, stored.changeLog);
}
