/*
 * Carries out the commands that show, convert and change client data set files. The showing
 * commands load a packet, turn it into a text table or a record list, and print that to the given
 * stream. A nested field can be shown as a table of its own, in which each detail record follows
 * the key of its master. Changing fields holds a lock on the file from load to save and edits a
 * single record, directly or through a detail list, so a failed assignment ends the command before
 * anything is written. Errors are thrown as exceptions that name the file.
 */
#include "CdsCommands.h"

#include <algorithm>
#include <sstream>

#include "RecordOutput.h"
#include "TextTable.h"
#include "platform/data/PacketXml.h"
#include "platform/data/TClientDataSet.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/TextCase.h"

namespace {

std::string TypeText(const TPacketField& field) {
    std::string text = field.xmlType.empty() ? "?" : field.xmlType;
    if (!field.subtype.empty()) text += " (" + field.subtype + ")";
    return text;
}

// A row state in words: what a change log says happened to the row.
std::string StateText(int state) {
    if (state == 0) return "unchanged";
    // The words follow the order of the list below, not the order of the bits: 12 gives "inserted
    // modified" and 9 gives "modified original". A state with none of the four bits, such as 16,
    // is printed as "state 16".
    std::string words;
    for (const auto& [bit, word] :
         {std::pair{4, "inserted"}, std::pair{8, "modified"}, std::pair{1, "original"}, std::pair{2, "deleted"}})
        if (state & bit) words += words.empty() ? word : std::string(" ") + word;
    return words.empty() ? "state " + std::to_string(state) : words;
}

// The nested field of that name, or an error naming the file and the field.
int NestedField(const TDataPacket& packet, const std::string& fileName, const std::string& name) {
    const int index = packet.FieldIndex(name);
    // The index is tested first, as a negative one turned into std::size_t would read far outside
    // the fields.
    if (index < 0 || packet.fields[static_cast<std::size_t>(index)].type != TFieldType::ftDataSet)
        throw EDatabaseError(fileName + " has no nested field '" + name + "'");
    return index;
}

// The master's key: the fields PRIMARY_KEY numbers, or else its first field that is not nested.
std::vector<std::size_t> MasterKey(const TDataPacket& master) {
    std::vector<std::size_t> key;
    for (const auto& [name, value] : master.params) {
        if (name != "PRIMARY_KEY") continue;
        std::istringstream numbers(value);
        // The numbers count from 1 and are separated by blanks, so "1 3" becomes the indexes 0 and
        // 2. Reading stops at the first part that is no number; numbers beyond the fields and
        // those of nested fields are passed over.
        for (std::size_t number; numbers >> number;)
            if (number >= 1 && number <= master.fields.size() &&
                master.fields[number - 1].type != TFieldType::ftDataSet)
                key.push_back(number - 1);
    }
    // Does nothing if a key was found above, and ends after the first field it adds, since `key`
    // is then no longer empty. A master with nested fields only keeps an empty key, and its detail
    // table then has no key columns.
    for (std::size_t i = 0; key.empty() && i < master.fields.size(); ++i)
        if (master.fields[i].type != TFieldType::ftDataSet) key.push_back(i);
    return key;
}

// Every detail record of a nested field, each after the key of its master record: one table.
TDataPacketPtr DetailTable(const TDataPacket& master, const std::string& fileName, const std::string& name) {
    const auto nested = static_cast<std::size_t>(NestedField(master, fileName, name));
    const TPacketField& definition = master.fields[nested];
    const std::vector<std::size_t> key = MasterKey(master);
    TDataPacket table;
    for (const std::size_t k : key) {
        TPacketField field = master.fields[k];
        // Names are compared without regard to case: a master key ID beside a detail field Id is
        // renamed MASTER_ID, so that the two columns can be told apart.
        for (const TPacketField& detail : definition.detailFields)
            if (SameText(detail.name, field.name)) field.name = "MASTER_" + field.name;
        table.fields.push_back(std::move(field));
    }
    table.fields.insert(table.fields.end(), definition.detailFields.begin(), definition.detailFields.end());
    // The width is the final number of columns, so it is set once all fields are in place and
    // before the first row is added.
    table.rows.SetWidth(table.fields.size());
    for (std::size_t r = 0; r < master.rows.size(); ++r) {
        const TPacketValue value = master.rows.Value(r, nested);
        // A master record without details adds no row, so its key does not appear in the table at
        // all.
        if (!value.IsDetail()) continue;
        const TPacketRows& details = value.DetailValue().rows;
        for (std::size_t d = 0; d < details.size(); ++d) {
            TPacketRow row;
            // The key values go in first and in the order of `key`, as the fields did above; any
            // other order would put values under the wrong headings.
            for (const std::size_t k : key) row.push_back(master.rows[r][k]);
            const TPacketRow values = details[d].Owned();
            row.insert(row.end(), values.begin(), values.end());
            table.rows.push_back(row);
        }
    }
    return MakePacket(std::move(table));
}

}  // namespace

namespace {

// One line per field; a nested field's detail fields follow it, numbered and named after it
// ("2.1", "LINES.ITEM").
void AddFieldRows(TextTable& table, const std::vector<TPacketField>& fields, const std::string& numberPrefix,
                  const std::string& namePrefix) {
    // Starts again for each nested field; the prefix keeps the numbers distinct, so a third level
    // reads "2.1.1".
    int number = 0;
    for (const TPacketField& field : fields) {
        std::string flags;
        for (const auto& [set, word] : {std::pair{field.required, "required"}, std::pair{field.readonly, "readonly"},
                                        std::pair{field.hidden, "hidden"}})
            if (set) flags += flags.empty() ? word : std::string(" ") + word;
        const std::string numbered = numberPrefix + std::to_string(++number);
        // A width or a number of decimals that is not above zero is left blank.
        table.AddRow({numbered, namePrefix + field.name, TypeText(field),
                      field.width > 0 ? std::to_string(field.width) : "",
                      field.decimals > 0 ? std::to_string(field.decimals) : "", flags, field.realName});
        if (field.type == TFieldType::ftDataSet)
            AddFieldRows(table, field.detailFields, numbered + ".", namePrefix + field.name + ".");
    }
}

}  // namespace

void ShowFields(const std::string& fileName, std::ostream& out) {
    const TDataPacketPtr packet = LoadPacketFile(fileName);
    TextTable table({"#", "Name", "Type", "Width", "Decimals", "Flags", "Field name"},
                    {true, false, false, true, true, false, false});
    AddFieldRows(table, packet->fields, "", "");
    table.Print(out);
}

void ShowRecords(const std::string& fileName, const ShowOptions& options, std::ostream& out) {
    TClientDataSet list;
    RecordSelection records;
    // The filter, the index and the detail field are not applied to a log. The states are matched
    // to the records by position, and leaving out or reordering rows would pair them wrongly.
    if (options.log) {
        // Every stored row, as the file has them: a list that holds them all as its records.
        const TStoredRows stored = LoadStoredRows(fileName);
        list.SetData(stored.packet);
        for (const int state : stored.states) records.states.push_back(StateText(state));
    } else {
        const TDataPacketPtr packet = LoadPacketFile(fileName);
        // The filter and the index set below work on whichever table is chosen here, so for a
        // detail table they can also use the master's key columns.
        list.SetData(options.detail.empty() ? packet : DetailTable(*packet, fileName, options.detail));
        if (!options.filter.empty()) {
            list.SetFilter(options.filter);
            list.SetFiltered(true);
        }
        if (!options.indexFields.empty()) list.SetIndexFieldNames(options.indexFields);
    }
    // Counted after the filter is on, so the limit applies to the records that pass it.
    records.count = static_cast<std::size_t>(list.RecordCount());
    // The limit only lowers the count: 10 on a list of 3 leaves 3, and 0 prints no records, unlike
    // a limit that was not given.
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
    // The input is loaded before the save is called, so if loading throws, the output file has not
    // been touched.
    SavePacketFile(*LoadPacketFile(inputName), outputName, format);
}

void SetFields(const std::string& fileName, const std::vector<std::pair<std::string, std::string>>& assignments,
               int recordNumber, const DetailAddress& detail) {
    // Held from the load to the save: another change of the file waits for this one, or fails
    // saying the file is busy, and none is lost.
    TPacketFileLock file(fileName);
    // Remembered so that the file is saved in the format it had.
    const TDataPacketFormat form = file.Form();
    TClientDataSet master;
    master.SetData(file.Load());
    // Record numbers count from 1, so an empty file has no valid one and ends here too.
    if (recordNumber < 1 || recordNumber > master.RecordCount())
        throw EDatabaseError(fileName + " has " + std::to_string(master.RecordCount()) +
                             " records; there is no record " + std::to_string(recordNumber));
    master.SetRecNo(recordNumber);
    // A detail record is changed through a detail list, which gives the master record its new
    // detail records when posted.
    TClientDataSet details;
    // The list that gets edited: the master, unless a detail record is addressed below.
    TClientDataSet* list = &master;
    std::string where = fileName;
    if (!detail.field.empty()) {
        // Called for its check alone: a wrong name gives an error that names the file before the
        // field is looked up.
        NestedField(*master.Data(), fileName, detail.field);
        // Shows the details of the master's current record, so the master must already stand on
        // the right one; the count below is that record's own.
        details.SetDataSetField(&master.FieldByName(detail.field));
        if (detail.record < 1 || detail.record > details.RecordCount())
            throw EDatabaseError(fileName + ": record " + std::to_string(recordNumber) + " has " +
                                 std::to_string(details.RecordCount()) + " " + detail.field +
                                 " records; there is no record " + std::to_string(detail.record));
        details.SetRecNo(detail.record);
        list = &details;
        where += ": " + detail.field + " " + std::to_string(detail.record);
    }
    // All assignments belong to one edit. If one of them fails, the exception leaves before Post
    // and before any save, which is why the message can say that the file is unchanged.
    list->Edit();
    for (const auto& [field, value] : assignments) {
        try {
            list->FieldByName(field).SetAsString(value);
        } catch (const Exception& error) {
            throw EDatabaseError(where + ": " + field + "=" + value + ": " + error.Message() +
                                 "; the file is unchanged");
        }
    }
    list->Post();
    // A file with a change log keeps it: the change is one more modification in it.
    if (form == TDataPacketFormat::dfXML) {
        // Nothing has been saved yet, so these are the rows and the log from before the change.
        const TStoredRows stored = file.LoadStoredRows();
        // Either sign is enough: an entry in the change log, or one row whose state is not 0.
        const bool hasLog = !stored.changeLog.empty() ||
                            std::any_of(stored.states.begin(), stored.states.end(), [](int s) { return s != 0; });
        if (hasLog) {
            // Read after Post, so it has the new values, including changed details. The master has
            // no filter or index here, so record 3 is row 2 of its data.
            const TPacketRow values = master.Data()->rows[static_cast<std::size_t>(recordNumber - 1)].Owned();
            file.SaveStoredRows(WithModification(stored, static_cast<std::size_t>(recordNumber - 1), values));
            return;
        }
    }
    // Reached by the other formats and by XML without a log; there the whole packet is written
    // with the changed record in it.
    file.Save(*master.Data(), form);
}
