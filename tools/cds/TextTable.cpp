/*
 * Lays out text cells in columns whose widths start at the headers and grow with each measured
 * row. Printing only reads the widths, so measuring has to be finished before the header goes out.
 */
#include "TextTable.h"

#include <algorithm>

#include "platform/rtl/CodePage.h"

TextTable::TextTable(std::vector<std::string> headers, std::vector<bool> rightAligned)
    : m_headers(std::move(headers)), m_right(std::move(rightAligned)) {
    // A shorter alignment list leaves the remaining columns left-aligned, and PrintRow can index
    // m_right for each column.
    m_right.resize(m_headers.size(), false);
    for (const auto& header : m_headers) m_widths.push_back(Utf8Length(header));
}

void TextTable::AddRow(std::vector<std::string> cells) {
    cells.resize(m_headers.size());
    Measure(cells);
    m_rows.push_back(std::move(cells));
}

void TextTable::Measure(const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size() && i < m_widths.size(); ++i)
        if (!cells[i].empty()) m_widths[i] = std::max(m_widths[i], Utf8Length(cells[i]));
}

void TextTable::PrintRow(const std::vector<std::string>& cells, std::ostream& out, const std::string& indent) const {
    std::string line = indent;
    for (std::size_t i = 0; i < m_widths.size(); ++i) {
        const std::string& cell = i < cells.size() ? cells[i] : std::string();
        // Lengths are unsigned, so a row must have gone through Measure first: a wider cell would
        // wrap to a huge padding. With width 5, a right-aligned "42" gets three blanks before it.
        const std::string padding(m_widths[i] - Utf8Length(cell), ' ');
        if (i > 0) line += "  ";
        line += m_right[i] ? padding + cell : cell + padding;
    }
    while (line.size() > indent.size() && line.back() == ' ') line.pop_back();
    // A row of empty cells becomes a bare line break, without the indent.
    if (line.size() == indent.size()) line.clear();
    out << line << '\n';
}

void TextTable::PrintHeader(std::ostream& out, const std::string& indent) const {
    PrintRow(m_headers, out, indent);
    std::vector<std::string> rule;
    for (std::size_t width : m_widths) rule.emplace_back(width, '-');
    PrintRow(rule, out, indent);
}

void TextTable::Print(std::ostream& out) const {
    PrintHeader(out);
    for (const auto& row : m_rows) PrintRow(row, out);
}
