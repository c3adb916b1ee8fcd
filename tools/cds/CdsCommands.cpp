#include "CdsCommands.h"

#include <algorithm>

#include "RecordOutput.h"
#include "TextTable.h"
#include "platform/data/PacketXml.h"
#include "platform/data/TClientDataSet.h"
#include "platform/rtl/Exception.h"

namespace {

std::string TypeText(const TPacketField& field) {
    std::string text = field.xmlType.empty() ? "?" : field.xmlType;
    if (!field.subtype.empty()) text += " (" + field.subtype + ")";
    return text;
}

// A row state in words: what a change log says happened to the row.
std::string StateText(int state) {
    if (state == 0) return "unchanged";
    std::string words;
    for (const auto& [bit, word] :
         {std::pair{4, "inserted"}, std::pair{8, "modified"}, std::pair{1, "original"}, std::pair{2, "deleted"}})
        if (state & bit) words += words.empty() ? word : std::string(" ") + word;
    return words.empty() ? "state " + std::to_string(state) : words;
}

}  // namespace

void ShowFields(const std::string& fileName, std::ostream& out) {
    const TDataPacketPtr packet = LoadPacketFile(fileName);
    TextTable table({"#", "Name", "Type", "Width", "Decimals", "Flags", "Field name"},
                    {true, false, false, true, true, false, false});
    int number = 0;
    for (const TPacketField& field : packet->fields) {
        std::string flags;
        for (const auto& [set, word] : {std::pair{field.required, "required"}, std::pair{field.readonly, "readonly"},
                                        std::pair{field.hidden, "hidden"}})
            if (set) flags += flags.empty() ? word : std::string(" ") + word;
        table.AddRow({std::to_string(++number), field.name, TypeText(field),
                      field.width > 0 ? std::to_string(field.width) : "",
                      field.decimals > 0 ? std::to_string(field.decimals) : "", flags, field.realName});
    }
    table.Print(out);
}

void ShowRecords(const std::string& fileName, const ShowOptions& options, std::ostream& out) {
    TClientDataSet list;
    RecordSelection records;
    if (options.log) {
        // Every stored row, as the file has them: a list that holds them all as its records.
        const TStoredRows stored = LoadStoredRows(fileName);
        list.SetData(stored.packet);
        for (const int state : stored.states) records.states.push_back(StateText(state));
    } else {
        list.SetData(LoadPacketFile(fileName));
        if (!options.filter.empty()) {
            list.SetFilter(options.filter);
            list.SetFiltered(true);
        }
        if (!options.indexFields.empty()) list.SetIndexFieldNames(options.indexFields);
    }
    records.count = static_cast<std::size_t>(list.RecordCount());
    if (options.limit && *options.limit < records.count) records.count = *options.limit;
    switch (options.format) {
        case OutputFormat::Table:
            PrintTable(list, records, options.full, out);
            return;
        case OutputFormat::Csv:
            PrintCsv(list, records, out);
            return;
        case OutputFormat::Json:
            PrintJson(list, records, out);
            return;
    }
}

void ConvertFile(const std::string& inputName, const std::string& outputName, TDataPacketFormat format) {
    SavePacketFile(*LoadPacketFile(inputName), outputName, format);
}

void SetFields(const std::string& fileName, const std::vector<std::pair<std::string, std::string>>& assignments,
               int recordNumber) {
    // Held from the load to the save: another change of the file waits for this one, or fails
    // saying the file is busy, and none is lost.
    TPacketFileLock file(fileName);
    const TDataPacketFormat form = file.Form();
    TClientDataSet list;
    list.SetData(file.Load());
    if (recordNumber < 1 || recordNumber > list.RecordCount())
        throw EDatabaseError(fileName + " has " + std::to_string(list.RecordCount()) + " records; there is no record " +
                             std::to_string(recordNumber));
    list.SetRecNo(recordNumber);
    list.Edit();
    for (const auto& [field, value] : assignments) {
        try {
            list.FieldByName(field).SetAsString(value);
        } catch (const Exception& error) {
            throw EDatabaseError(fileName + ": " + field + "=" + value + ": " + error.Message() +
                                 "; the file is unchanged");
        }
    }
    list.Post();
    // A file with a change log keeps it: the change is one more modification in it.
    if (form == TDataPacketFormat::dfXML) {
        const TStoredRows stored = file.LoadStoredRows();
        const bool hasLog = !stored.changeLog.empty() ||
                            std::any_of(stored.states.begin(), stored.states.end(), [](int s) { return s != 0; });
        if (hasLog) {
            const TPacketRow values = list.Data()->rows[static_cast<std::size_t>(recordNumber - 1)].Owned();
            file.SaveStoredRows(WithModification(stored, static_cast<std::size_t>(recordNumber - 1), values));
            return;
        }
    }
    file.Save(*list.Data(), form);
}
