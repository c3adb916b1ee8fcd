#pragma once
// The commands of the cds tool. Each raises an Exception on bad input; nothing is written then.

#include <ostream>
#include <string>

// The field definitions of a list file.
void ShowFields(const std::string& fileName, std::ostream& out);
// The records of a list file as an aligned table, in the view's order: filtered by an expression
// and sorted by field names ("A;B") when given.
void ShowRecords(const std::string& fileName, const std::string& filter, const std::string& indexFields,
                 std::ostream& out);
// Rewrites a list file in the XML packet form.
void ConvertFile(const std::string& inputName, const std::string& outputName);
