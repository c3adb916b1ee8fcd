#pragma once
// What the search dialog narrows: the records of a list's current view that hold every word
// typed in their visible fields, case and accents ignored, or whose code (CDPRODUTO,
// CDBARPRODUTO, CDARVPROD or CDPRODINTE, where the list has them) is the whole text typed, so
// that a bar code scanned into the search finds its product. The list itself is never filtered
// or moved, so the caller's filter and cursor stay as they were.
//
// The folded texts are made at the first text typed, not when the dialog opens, and kept with
// the list's content: the next search over the same content and view (the same group, in this
// call or the next) finds them made.

#include <QString>
#include <memory>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

class TClientDataSet;

class SearchIndex {
public:
    // The visible fields (by position) of the list's view.
    explicit SearchIndex(TClientDataSet& list);
    ~SearchIndex();

    const std::vector<int>& fields() const { return m_fields; }
    int recordCount() const { return m_recordCount; }
    // The view rows (from 0, in view order) that match the query; all rows for a blank query.
    std::vector<int> matching(const QString& query) const;

    // Case folded, accents and other non-spacing marks removed.
    static QString fold(const QString& text);
    // The same for UTF-8, the bytes of plain ASCII only lowered.
    static std::string fold(const std::string& text);

    struct Texts;

private:
    const Texts& texts() const;

    TClientDataSet& m_list;
    std::vector<int> m_fields;
    std::vector<int> m_codeFields;
    int m_recordCount = 0;
    mutable std::shared_ptr<const Texts> m_texts;
};

#pragma GCC visibility pop
