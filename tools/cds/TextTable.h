#pragma once
// A table printed in aligned columns: a header line, a rule, then one line per row. Widths count
// characters (UTF-8), numbers are aligned to the right. Rows are either kept (AddRow, then Print)
// or, for tables too large to keep, measured in a first pass and printed in a second.

#include <ostream>
#include <string>
#include <vector>

class TextTable {
public:
    explicit TextTable(std::vector<std::string> headers, std::vector<bool> rightAligned = {});
    void AddRow(std::vector<std::string> cells);
    void Print(std::ostream& out) const;

    // The two passes over rows that are not kept: every row measured, then the header, then each
    // row printed.
    void Measure(const std::vector<std::string>& cells);
    // Each line starts with indent (a detail table under its master record).
    void PrintHeader(std::ostream& out, const std::string& indent = {}) const;
    void PrintRow(const std::vector<std::string>& cells, std::ostream& out, const std::string& indent = {}) const;

private:
    std::vector<std::string> m_headers;
    std::vector<bool> m_right;
    std::vector<std::size_t> m_widths;
    std::vector<std::vector<std::string>> m_rows;
};
