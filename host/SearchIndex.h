#pragma once
// What the search dialog narrows: the visible text of every record of a list's current view,
// folded once (case and accents ignored), and the records that hold every word typed. The list
// itself is never filtered or moved, so the caller's filter and cursor stay as they were.

#include <QString>
#include <vector>

#pragma GCC visibility push(default)

class TClientDataSet;

class SearchIndex {
public:
    // The visible fields (by position) and the folded text of each record of the view.
    explicit SearchIndex(TClientDataSet& list);

    const std::vector<int>& fields() const { return m_fields; }
    int recordCount() const { return static_cast<int>(m_texts.size()); }
    // The view rows (from 0, in view order) whose visible fields hold every word of the query;
    // all rows for a blank query.
    std::vector<int> matching(const QString& query) const;

    static QString fold(const QString& text);

private:
    std::vector<int> m_fields;
    std::vector<QString> m_texts;
};

#pragma GCC visibility pop
