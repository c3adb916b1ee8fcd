// Index definitions: named orders a list can be switched to by IndexName.

#include "platform/data/DataStrings.h"
#include "platform/data/TClientDataSet_p.h"

// Keeps the index definitions of a list in the order they were added and resets the owner's active
// index when its definition is removed. Names are compared exactly, case included, so Add accepts
// two that differ only in case. Add makes all its checks before storing, so a refused definition
// changes nothing. Delete looks its item up through Items, so a bad position raises before
// anything is erased.
void TIndexDefs::Add(const std::string& name, const std::string& fields) {
    const std::string prefix = m_owner.m_impl->Prefix();
    if (name.empty()) throw EDatabaseError(FormatResourceString(SIndexNameMissing, {prefix}));
    if (IndexOf(name) >= 0) throw EDatabaseError(FormatResourceString(SDuplicateIndexName, {prefix, name}));
    if (dataset_detail::SplitFieldNames(fields).empty())
        throw EDatabaseError(FormatResourceString(SIndexWithoutFields, {prefix, name}));
    m_items.push_back(TIndexDef{name, fields});
}

// Deleting the active index returns the list to its natural order.
void TIndexDefs::Delete(int index) {
    const TIndexDef& item = Items(index);
    // Must be settled before the erase, as item refers to the element that is about to be removed.
    const bool wasActive = item.Name == m_owner.IndexName();
    m_items.erase(m_items.begin() + index);
    if (wasActive) m_owner.SetIndexName("");
}

void TIndexDefs::Clear() {
    const bool hadActive = !m_owner.IndexName().empty();
    m_items.clear();
    if (hadActive) m_owner.SetIndexName("");
}

const TIndexDef& TIndexDefs::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EDatabaseError(FormatResourceString(
            SIndexDefOutOfBounds, {m_owner.m_impl->Prefix(), std::to_string(index), std::to_string(Count())}));
    return m_items[static_cast<std::size_t>(index)];
}

int TIndexDefs::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}
