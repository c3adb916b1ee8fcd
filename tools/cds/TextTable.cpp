#include "TextTable.h"

#include <algorithm>

#include "platform/rtl/CodePage.h"

TextTable::TextTable(std::vector<std::string> headers, std::vector<bool> rightAligned)
    : m_headers(std::move(headers)), m_right(std::move(rightAligned)) {
    m_right.resize(m_headers.size(), false);
}

void TextTable::AddRow(std::vector<std::string> cells) {
    cells.resize(m_headers.size());
    m_rows.push_back(std::move(cells));
}

void TextTable::Print(std::ostream& out) const {
    std::vector<std::size_t> widths;
    for (const auto& header : m_headers) widths.push_back(Utf8Length(header));
    for (const auto& row : m_rows)
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Utf8Length(row[i]));

    auto printLine = [&](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::string padding(widths[i] - Utf8Length(cells[i]), ' ');
            if (i > 0) line += "  ";
            line += m_right[i] ? padding + cells[i] : cells[i] + padding;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << '\n';
    };
    printLine(m_headers);
    std::vector<std::string> rule;
    for (std::size_t width : widths) rule.emplace_back(width, '-');
    printLine(rule);
    for (const auto& row : m_rows) printLine(row);
}
