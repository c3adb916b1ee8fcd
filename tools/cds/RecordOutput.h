#pragma once
// Records of a list's view printed for people (an aligned table) or for programs: CSV as RFC 4180
// has it, JSON as an array of objects with typed values.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "platform/data/TClientDataSet.h"

struct RecordSelection {
    std::size_t count;                // the first records of the view
    std::vector<std::string> states;  // when not empty, a STATE column first, one per record
};

void PrintTable(TClientDataSet& list, const RecordSelection& records, bool fullMemos, std::ostream& out);
void PrintCsv(TClientDataSet& list, const RecordSelection& records, std::ostream& out);
void PrintJson(TClientDataSet& list, const RecordSelection& records, std::ostream& out);
