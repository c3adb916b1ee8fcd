#pragma once
// The commands of the cds tool. Each raises an Exception on bad input; nothing is written then.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/DataPacket.h"

enum class OutputFormat { Table, Csv, Json };

struct ShowOptions {
    std::string filter;       // a filter expression; empty: every record
    std::string indexFields;  // "A;B": the order; empty: the file's order
    OutputFormat format = OutputFormat::Table;
    std::optional<std::size_t> limit;  // the first records only
    bool full = false;                 // memos whole in the table
    bool log = false;                  // every stored row with its change-log state
    std::string detail;                // a nested field: its detail records as one table
};

// A detail record to change: record detailRecord (1-based) of the nested field of the record.
struct DetailAddress {
    std::string field;  // empty: the record itself
    int record = 1;
};

// The field definitions of a list file.
void ShowFields(const std::string& fileName, std::ostream& out);
void ShowRecords(const std::string& fileName, const ShowOptions& options, std::ostream& out);
// Rewrites a list file in the given form.
void ConvertFile(const std::string& inputName, const std::string& outputName, TDataPacketFormat format);
// Gives fields of one record (1-based, in the file's order) new values and saves the file in the
// form it had, through a temporary file renamed over it: a value that does not fit leaves the file
// as it was.
void SetFields(const std::string& fileName, const std::vector<std::pair<std::string, std::string>>& assignments,
               int recordNumber, const DetailAddress& detail = {});
