#include "CdsCommands.h"

#include "TextTable.h"
#include "platform/data/TClientDataSet.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

namespace {

constexpr std::size_t kLongestCell = 60;  // characters; longer memos are cut and marked

bool IsNumeric(TFieldType type) {
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftAutoInc: return true;
    default: return false;
    }
}

// One line per record: line breaks and tabs of memos become blanks.
std::string CellText(const TClientDataSet& list, int row, const TField& field) {
    if (field.DataType() == TFieldType::ftBlob) {
        const TFieldValue& value = list.ViewValue(row, field.Index());
        const std::string* bytes = std::get_if<std::string>(&value);
        return bytes ? "(" + std::to_string(bytes->size()) + " bytes)" : "";
    }
    std::string text = list.ViewText(row, field.Index());
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    if (Utf8Length(text) <= kLongestCell) return text;
    std::size_t cut = 0, characters = 0;
    while (cut < text.size() && characters < kLongestCell - 3) {
        ++cut;
        while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
        ++characters;
    }
    return text.substr(0, cut) + "...";
}

std::string TypeText(const TPacketField& field) {
    std::string text = field.xmlType.empty() ? "?" : field.xmlType;
    if (!field.subtype.empty()) text += " (" + field.subtype + ")";
    return text;
}

}  // namespace

void ShowFields(const std::string& fileName, std::ostream& out) {
    TClientDataSet list;
    list.LoadFromFile(fileName);
    TextTable table({"#", "Name", "Type", "Width", "Decimals", "Flags", "Field name"},
                    {true, false, false, true, true, false, false});
    const TDataPacketPtr packet = list.Data();
    int number = 0;
    for (const TPacketField& field : packet->fields) {
        std::string flags;
        for (const auto& [set, word] : {std::pair{field.required, "required"}, std::pair{field.readonly, "readonly"},
                                        std::pair{field.hidden, "hidden"}})
            if (set) flags += flags.empty() ? word : std::string(" ") + word;
        table.AddRow({std::to_string(++number), field.name, TypeText(field),
                      field.width > 0 ? std::to_string(field.width) : "", field.decimals > 0 ? std::to_string(field.decimals) : "",
                      flags, field.realName});
    }
    table.Print(out);
}

void ShowRecords(const std::string& fileName, const std::string& filter, const std::string& indexFields,
                 std::ostream& out) {
    TClientDataSet list;
    list.LoadFromFile(fileName);
    if (!filter.empty()) {
        list.SetFilter(filter);
        list.SetFiltered(true);
    }
    if (!indexFields.empty()) list.SetIndexFieldNames(indexFields);

    std::vector<std::string> headers;
    std::vector<bool> right;
    for (int i = 0; i < list.FieldCount(); ++i) {
        headers.push_back(list.Fields(i).FieldName());
        right.push_back(IsNumeric(list.Fields(i).DataType()));
    }
    TextTable table(headers, right);
    const int records = list.RecordCount();
    for (int row = 0; row < records; ++row) {
        std::vector<std::string> cells;
        for (int i = 0; i < list.FieldCount(); ++i) cells.push_back(CellText(list, row, list.Fields(i)));
        table.AddRow(std::move(cells));
    }
    table.Print(out);
    out << records << (records == 1 ? " record\n" : " records\n");
}

void ConvertFile(const std::string& inputName, const std::string& outputName) {
    TClientDataSet list;
    list.LoadFromFile(inputName);
    list.SaveToFile(outputName);
}
