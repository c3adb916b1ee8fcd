/*
 * Turns the records of a dataset's view into an aligned table, CSV or JSON, one public function
 * per form. All three walk the view rows from 0 up to records.count and put a STATE value first
 * when records.states is filled, so states then needs an entry for each printed row. The forms
 * differ on nested fields: the table prints detail records below their record and JSON puts them
 * in an array, both through OpenDetail and recursion, while CSV gives just their count. The table
 * goes over its rows twice, so the view must not change between the passes.
 */
#include "RecordOutput.h"

#include <charconv>
#include <cstdio>

#include "TextTable.h"
#include "platform/data/PacketBytes.h"
#include "platform/rtl/CodePage.h"

namespace {

constexpr std::size_t kLongestCell = 60;  // characters; longer memos are cut and marked

// Decides two things: which table columns are aligned to the right, and which JSON values may be
// written without quotes. A type left out here is shown to the left and, in JSON, as a string.
bool IsNumeric(TFieldType type) {
    switch (type) {
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftLargeint:
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
        case TFieldType::ftBCD:
        case TFieldType::ftAutoInc:
            return true;
        default:
            return false;
    }
}

std::string Base64(const TFieldValue& value) {
    std::string text;
    // A value that holds no bytes, such as null, gives an empty text.
    if (const auto* bytes = std::get_if<std::string>(&value)) packetxml::AppendBase64(text, *bytes);
    return text;
}

// The value as text, whole: blobs in base64, everything else as the list shows it.
std::string WholeText(const TClientDataSet& list, int row, const TField& field) {
    if (field.DataType() == TFieldType::ftBlob) return Base64(list.ViewValue(row, field.Index()));
    return list.ViewText(row, field.Index());
}

// One line per record: line breaks and tabs of memos become blanks; long texts are cut unless
// the whole of them is asked for.
std::string TableCell(const TClientDataSet& list, int row, const TField& field, bool full) {
    // A blob shows only its size, as in "(120 bytes)"; a null one gives an empty cell, which keeps
    // it apart from a blob of length zero, "(0 bytes)".
    if (field.DataType() == TFieldType::ftBlob) {
        const TFieldValue value = list.ViewValue(row, field.Index());
        const auto* bytes = std::get_if<std::string>(&value);
        return bytes ? "(" + std::to_string(bytes->size()) + " bytes)" : "";
    }
    std::string text = list.ViewText(row, field.Index());
    // The cast matters where char is signed: the bytes of a UTF-8 character from 0x80 up would be
    // negative there, count as below 0x20 and be blanked.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    if (full || Utf8Length(text) <= kLongestCell) return text;
    // The three dots count towards the limit: a text of 61 characters keeps its first 57 and ends
    // up 60 wide. The cut is a byte offset, found by stepping over whole characters.
    std::size_t cut = 0, characters = 0;
    while (cut < text.size() && characters < kLongestCell - 3) {
        // One step takes the lead byte and then its continuation bytes (binary 10xxxxxx), so the
        // cut never falls inside a character.
        ++cut;
        while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
        ++characters;
    }
    return text.substr(0, cut) + "...";
}

std::string CsvField(const std::string& text) {
    // Only a text with a comma, a quote or a line break needs quoting; the rest goes out
    // unchanged. Inside the quotes each quote is doubled: a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (char c : text) {
        // Compared as unsigned, so that bytes from 0x80 up miss the control-character branch and
        // UTF-8 text passes through as it is.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\n') {
            out.append("\\n");
        } else if (c == '\r') {
            out.append("\\r");
        } else if (c == '\t') {
            out.append("\\t");
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out.append(escape);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

// Declared ahead because objects and values call each other: a nested field's value is an array of
// objects, whose fields are values again.
void AppendJsonObject(std::string& out, TClientDataSet& list, int row, const std::string* state);
bool OpenDetail(const TClientDataSet& list, int row, const TField& field, TClientDataSet& detail);

void AppendJsonValue(std::string& out, TClientDataSet& list, int row, const TField& field) {
    const TFieldValue& value = list.ViewValue(row, field.Index());
    // Null is settled before the type is looked at, so a null nested field gives null and not an
    // empty array, and a null number or blob gives null and not an empty string.
    if (std::holds_alternative<std::monostate>(value)) return out.append("null"), void();
    if (field.DataType() == TFieldType::ftDataSet) {
        // The detail records as an array of objects in the record's object.
        TClientDataSet detail;
        OpenDetail(list, row, field, detail);
        out.push_back('[');
        for (int r = 0; r < detail.RecordCount(); ++r) {
            if (r > 0) out.append(", ");
            // Detail records carry no change-log state of their own here, hence no STATE key.
            AppendJsonObject(out, detail, r, nullptr);
        }
        out.push_back(']');
        return;
    }
    if (const auto* truth = std::get_if<bool>(&value)) return out.append(*truth ? "true" : "false"), void();
    if (field.DataType() == TFieldType::ftBlob) return AppendJsonString(out, Base64(value));
    if (IsNumeric(field.DataType())) {
        // 32 characters hold the longest result of either kind: 20 for a 64-bit integer, 24 for a
        // double in its shortest form that reads back to the same value.
        char buffer[32];
        // The pointer stays null when the value is neither an integer nor a double; such a value
        // falls through to the string below instead of being written as an empty number.
        std::to_chars_result end{};
        if (const auto* integer = std::get_if<std::int64_t>(&value))
            end = std::to_chars(buffer, buffer + sizeof buffer, *integer);
        else if (const auto* number = std::get_if<double>(&value))
            end = std::to_chars(buffer, buffer + sizeof buffer, *number);
        if (end.ptr != nullptr) return out.append(buffer, end.ptr), void();
    }
    AppendJsonString(out, list.ViewText(row, field.Index()));  // texts, dates and times
}

// The detail records of a view row's nested field, as a list of their own (without a master).
bool OpenDetail(const TClientDataSet& list, int row, const TField& field, TClientDataSet& detail) {
    const TFieldValue value = list.ViewValue(row, field.Index());
    const auto* records = std::get_if<TDetailPtr>(&value);
    // On false the caller's dataset is left untouched.
    if (!records) return false;
    // The layout of the detail records comes from the field definition in the master's packet, the
    // rows from the value itself. This relies on field.Index() being the position in the packet's
    // field list.
    const TPacketField& definition = list.Data()->fields[static_cast<std::size_t>(field.Index())];
    TDataPacket packet;
    packet.fields = definition.detailFields;
    packet.params = definition.detailParams;
    packet.rows = (*records)->rows;
    packet.rows.SetWidth(packet.fields.size());
    detail.SetData(MakePacket(std::move(packet)));
    return true;
}

std::string RecordCountText(std::size_t count) { return std::to_string(count) + (count == 1 ? " record" : " records"); }

// A nested field's cell: how many detail records it holds.
std::string DetailCell(const TClientDataSet& list, int row, const TField& field) {
    const TFieldValue value = list.ViewValue(row, field.Index());
    const auto* records = std::get_if<TDetailPtr>(&value);
    return records ? "(" + RecordCountText((*records)->rows.size()) + ")" : "";
}

void PrintTableIndented(TClientDataSet& list, const RecordSelection& records, bool fullMemos, std::ostream& out,
                        const std::string& indent);

// Each nested field's detail records, as a table under the record they belong to.
void PrintDetails(TClientDataSet& list, int row, bool fullMemos, std::ostream& out, const std::string& indent) {
    for (int i = 0; i < list.FieldCount(); ++i) {
        const TField& field = list.Fields(i);
        if (field.DataType() != TFieldType::ftDataSet) continue;
        TClientDataSet detail;
        // A null or empty nested field prints nothing, not even its name.
        if (!OpenDetail(list, row, field, detail) || detail.IsEmpty()) continue;
        out << indent << field.FieldName() << ":\n";
        // The states stay empty, so a detail table has no STATE column even under a master table
        // that has one.
        RecordSelection all;
        all.count = static_cast<std::size_t>(detail.RecordCount());
        // This recursion also prints nested fields of the detail records, and it ends at records
        // without any. Every level goes four blanks deeper: two for the field's name, two more for
        // its table.
        PrintTableIndented(detail, all, fullMemos, out, indent + "  ");
    }
}

}  // namespace

void PrintTable(TClientDataSet& list, const RecordSelection& records, bool fullMemos, std::ostream& out) {
    PrintTableIndented(list, records, fullMemos, out, "");
    const auto total = static_cast<std::size_t>(list.RecordCount());
    // A shortened selection reads "5 of 12 records", a complete one just "12 records". Detail
    // records are not counted.
    if (records.count < total) out << records.count << " of ";
    out << RecordCountText(total) << '\n';
}

namespace {

void PrintTableIndented(TClientDataSet& list, const RecordSelection& records, bool fullMemos, std::ostream& out,
                        const std::string& indent) {
    const bool withState = !records.states.empty();
    std::vector<std::string> headers;
    std::vector<bool> right;
    // Headers, alignments and the cells made below must have the same column order, so STATE comes
    // first in all of them.
    if (withState) headers.push_back("STATE"), right.push_back(false);
    for (int i = 0; i < list.FieldCount(); ++i) {
        headers.push_back(list.Fields(i).FieldName());
        right.push_back(IsNumeric(list.Fields(i).DataType()));
    }
    TextTable table(headers, right);
    // Measured, then printed: the cells are made twice rather than kept, so a table of many
    // records takes no more memory than one of its lines.
    std::vector<std::string> cells;
    // Returns the one shared vector, so a row's cells are good only until the next call.
    const auto cellsOf = [&](std::size_t row) -> const std::vector<std::string>& {
        cells.clear();
        if (withState) cells.push_back(records.states[row]);
        for (int i = 0; i < list.FieldCount(); ++i) {
            const TField& field = list.Fields(i);
            cells.push_back(field.DataType() == TFieldType::ftDataSet
                                ? DetailCell(list, static_cast<int>(row), field)
                                : TableCell(list, static_cast<int>(row), field, fullMemos));
        }
        return cells;
    };
    // Every row has to be measured before the header is printed, since header and rule already use
    // the final widths.
    for (std::size_t row = 0; row < records.count; ++row) table.Measure(cellsOf(row));
    table.PrintHeader(out, indent);
    for (std::size_t row = 0; row < records.count; ++row) {
        table.PrintRow(cellsOf(row), out, indent);
        // Detail tables come between the lines of this one but have their own TextTable, so their
        // widths do not affect these columns.
        PrintDetails(list, static_cast<int>(row), fullMemos, out, indent + "  ");
    }
}

}  // namespace

void PrintCsv(TClientDataSet& list, const RecordSelection& records, std::ostream& out) {
    const bool withState = !records.states.empty();
    // The STATE column takes the place before the first field, which is why a comma then goes
    // before field 0 too.
    std::string line = withState ? "STATE" : "";
    for (int i = 0; i < list.FieldCount(); ++i) {
        if (i > 0 || withState) line.push_back(',');
        line += CsvField(list.Fields(i).FieldName());
    }
    out << line << "\r\n";
    for (std::size_t row = 0; row < records.count; ++row) {
        line = withState ? CsvField(records.states[row]) : "";
        for (int i = 0; i < list.FieldCount(); ++i) {
            if (i > 0 || withState) line.push_back(',');
            const TField& field = list.Fields(i);
            // Texts go out whole, line breaks included, which CsvField puts in quotes. Only a
            // nested field is reduced to a count, such as "(3 records)".
            line += CsvField(field.DataType() == TFieldType::ftDataSet ? DetailCell(list, static_cast<int>(row), field)
                                                                       : WholeText(list, static_cast<int>(row), field));
        }
        out << line << "\r\n";
    }
}

namespace {

// One record as a JSON object: its STATE first where given, then every field.
void AppendJsonObject(std::string& text, TClientDataSet& list, int row, const std::string* state) {
    text.push_back('{');
    bool first = true;
    // Writes the separator before each key but the first, so the object needs no trailing comma
    // removed whether or not STATE is present.
    auto key = [&](std::string_view name) {
        if (!first) text.append(", ");
        first = false;
        AppendJsonString(text, name);
        text.append(": ");
    };
    if (state) {
        key("STATE");
        AppendJsonString(text, *state);
    }
    for (int i = 0; i < list.FieldCount(); ++i) {
        key(list.Fields(i).FieldName());
        AppendJsonValue(text, list, row, list.Fields(i));
    }
    text.push_back('}');
}

}  // namespace

void PrintJson(TClientDataSet& list, const RecordSelection& records, std::ostream& out) {
    // The text is collected whole and written once at the end, so memory grows with the number of
    // records, unlike in the table.
    std::string text = "[";
    for (std::size_t row = 0; row < records.count; ++row) {
        text += row == 0 ? "\n  " : ",\n  ";
        AppendJsonObject(text, list, static_cast<int>(row), records.states.empty() ? nullptr : &records.states[row]);
    }
    // No records give "[]" on one line; otherwise the closing bracket stands on a line of its own.
    text += records.count == 0 ? "]\n" : "\n]\n";
    out << text;
}
