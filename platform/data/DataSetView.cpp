// The view: filter, then order, then the cursor; and the searches and reads made through it.

#include <algorithm>
#include <charconv>
#include <list>
#include <mutex>
#include <numeric>

#include "platform/data/ColumnHash_p.h"
#include "platform/data/DataStrings.h"
#include "platform/data/TClientDataSet_p.h"
#include "platform/rtl/Conversions.h"

using namespace dataset_detail;

bool TViewRule::Less(const TDataPacket& packet, int a, int b) const {
    const TPacketRows::RowRef rowA = packet.rows[static_cast<std::size_t>(a)];
    const TPacketRows::RowRef rowB = packet.rows[static_cast<std::size_t>(b)];
    for (const int column : sortColumns) {
        const int order =
            CompareValues(rowA.Value(static_cast<std::size_t>(column)), rowB.Value(static_cast<std::size_t>(column)));
        if (order != 0) return order < 0;
    }
    return a < b;
}

namespace dataset_detail {

std::vector<std::string> SplitFieldNames(const std::string& names) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= names.size()) {
        std::size_t end = names.find(';', start);
        if (end == std::string::npos) end = names.size();
        std::string name = names.substr(start, end - start);
        const auto first = name.find_first_not_of(' ');
        const auto last = name.find_last_not_of(' ');
        if (first != std::string::npos) out.push_back(name.substr(first, last - first + 1));
        start = end + 1;
    }
    return out;
}

TViewRule MakeViewRule(const TDataPacket& packet, const std::string& filterText, bool filtered,
                       const std::vector<std::string>& sortFields) {
    TViewRule rule;
    if (filtered && !filterText.empty()) {
        rule.filter = TFilterExpression::Parse(filterText).Bind(packet.fields);
        rule.filterText = filterText;
    }
    for (const std::string& name : sortFields) {
        const int column = packet.FieldIndex(name);
        if (column < 0) throw EDatabaseError(FormatResourceString(SFilterFieldNotFound, {name}));
        rule.sortColumns.push_back(column);
    }
    return rule;
}

namespace {

std::vector<int> AllRows(const TDataPacket& packet) {
    std::vector<int> rows(packet.rows.size());
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

const std::vector<int>& SortedAll(const TDataPacket& packet, const TViewRule& rule,
                                  std::optional<TSortedRows>& sorted) {
    if (!sorted || sorted->columns != rule.sortColumns) {
        TSortedRows all{rule.sortColumns, AllRows(packet)};
        SortRows(packet, all.columns, all.rows);
        sorted = std::move(all);
    }
    return sorted->rows;
}

// Lists of fewer records are filtered by testing them all, which is quicker than anything kept.
constexpr std::size_t kKeptFromRecords = 1024;

// The records of the filtered views made over a packet, by filter and order, the most recently
// used kept: a group's candidates in name order, shown again at the next opening of its search
// in this call or the next, are not filtered and sorted again.
class KeptViews {
public:
    std::shared_ptr<const std::vector<int>> Find(const std::string& key) {
        std::lock_guard lock(m_mutex);
        for (auto it = m_views.begin(); it != m_views.end(); ++it) {
            if (it->first != key) continue;
            m_views.splice(m_views.begin(), m_views, it);
            return it->second;
        }
        return nullptr;
    }
    void Keep(const std::string& key, std::vector<int> rows) {
        std::lock_guard lock(m_mutex);
        m_views.emplace_front(key, std::make_shared<const std::vector<int>>(std::move(rows)));
        if (m_views.size() > kKept) m_views.pop_back();
    }

private:
    static constexpr std::size_t kKept = 16;
    std::mutex m_mutex;
    std::list<std::pair<std::string, std::shared_ptr<const std::vector<int>>>> m_views;
};

KeptViews& ViewsOf(const TDataPacket& packet) {
    return *packet.derived.Get<KeptViews>("filtered views", [] { return std::make_shared<KeptViews>(); });
}

std::string ViewKey(const TViewRule& rule) {
    std::string key = rule.filterText;
    for (const int column : rule.sortColumns) key += '\0' + std::to_string(column);
    return key;
}

// The records the filter shows, in natural order, found through the packet's column hashes among
// those that hold one of the texts of a set the filter requires (the set that names the fewest
// records); nullopt when the filter requires no such texts or the hashes are not made yet.
std::optional<std::vector<int>> ShownThroughHashes(const TDataPacket& packet, const TViewRule& rule) {
    // Texts that a sample finds in more records than this are left to a scan: a hash would walk
    // nearly as many records, each read out of order.
    constexpr double kLookedUpToShare = 1.0 / 32;
    const std::vector<std::vector<TTextEquality>> sets = rule.filter->RequiredEqualities();
    if (sets.empty()) return std::nullopt;
    const std::vector<TTextEquality>* best = nullptr;
    double fewest = 0;
    for (const auto& set : sets) {
        double share = 0;
        for (const TTextEquality& equality : set) share += ShareHolding(packet, equality.column, equality.text);
        if (!best || share < fewest) {
            best = &set;
            fewest = share;
        }
    }
    if (fewest > kLookedUpToShare) return std::nullopt;
    std::vector<int> columns;
    for (const TTextEquality& equality : *best) columns.push_back(equality.column);
    const auto hashes = ColumnHashes(packet, columns);
    if (!hashes) return std::nullopt;
    std::vector<int> holding;
    for (std::size_t i = 0; i < best->size(); ++i) (*hashes)[i]->RowsHolding(packet, (*best)[i].text, holding);
    std::sort(holding.begin(), holding.end());
    holding.erase(std::unique(holding.begin(), holding.end()), holding.end());
    std::vector<int> shown;
    for (const int row : holding)
        if (rule.Accepts(packet.rows[static_cast<std::size_t>(row)])) shown.push_back(row);
    return shown;
}

// The filtered view made from the records the filter shows, given in natural order.
void OrderShown(const TDataPacket& packet, const TViewRule& rule, std::optional<TSortedRows>& sorted,
                std::vector<int> shown, TDataSetView& view) {
    const std::size_t count = packet.rows.size();
    const bool sortKnown = sorted && sorted->columns == rule.sortColumns;
    if (rule.sortColumns.empty() || (!sortKnown && shown.size() < count / 2)) {
        // A filter that shows few records sorts only those.
        view.rows = std::move(shown);
        if (!rule.sortColumns.empty()) SortRows(packet, rule.sortColumns, view.rows);
        return;
    }
    // One that shows most picks them from the whole content's order, kept for the next views.
    std::vector<char> accepted(count);
    for (const int row : shown) accepted[static_cast<std::size_t>(row)] = 1;
    view.rows.reserve(shown.size());
    for (const int row : SortedAll(packet, rule, sorted))
        if (accepted[static_cast<std::size_t>(row)]) view.rows.push_back(row);
}

}  // namespace

TDataSetView BuildView(const TDataPacket& packet, const TViewRule& rule, std::optional<TSortedRows>& sorted) {
    TDataSetView view;
    if (rule.IsIdentity()) return view;
    view.identity = false;
    const bool sortKnown = sorted && sorted->columns == rule.sortColumns;
    if (!rule.filter) {
        // Every record is shown: the order waits until a record is read in it.
        view.pending = !sortKnown;
        if (sortKnown) view.rows = sorted->rows;
        return view;
    }
    const std::size_t count = packet.rows.size();
    const bool keep = count >= kKeptFromRecords;
    const std::string key = keep ? ViewKey(rule) : std::string();
    if (keep) {
        if (const auto kept = ViewsOf(packet).Find(key)) {
            view.rows = *kept;
            return view;
        }
        if (std::optional<std::vector<int>> shown = ShownThroughHashes(packet, rule)) {
            OrderShown(packet, rule, sorted, std::move(*shown), view);
            // A few records are found again at once; many are worth keeping in their order.
            if (view.rows.size() >= kKeptFromRecords) ViewsOf(packet).Keep(key, view.rows);
            return view;
        }
    }
    // Records are tested in natural order (sequential memory).
    std::vector<int> shown;
    for (std::size_t row = 0; row < count; ++row)
        if (rule.Accepts(packet.rows[row])) shown.push_back(static_cast<int>(row));
    OrderShown(packet, rule, sorted, std::move(shown), view);
    if (keep) ViewsOf(packet).Keep(key, view.rows);
    return view;
}

void MakePendingView(const TDataPacket& packet, const TViewRule& rule, std::optional<TSortedRows>& sorted,
                     TDataSetView& view) {
    if (!view.pending) return;
    view.rows = SortedAll(packet, rule, sorted);
    view.pending = false;
}

}  // namespace dataset_detail

namespace {

// One text per value, equal exactly when the values are, for the search cache.
std::string LocateKey(const TPacketValue& value) {
    if (value.IsText()) return "s" + std::string(value.TextView());
    if (value.kind() == TPacketValue::Boolean) return value.BooleanValue() ? "b1" : "b0";
    double number = 0;
    if (value.kind() == TPacketValue::Integer) number = static_cast<double>(value.IntegerValue());
    if (value.kind() == TPacketValue::Number) number = value.NumberValue();
    if (number == 0.0) number = 0.0;  // one key for -0 and 0
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, number).ptr;
    return "n" + std::string(buf, end);
}

// The value a search compares with, in the field's own kind; false when no record can match
// (a text that is no number, sought in a number field).
bool LocateTarget(const Variant& value, const TField& field, TFieldValue& target) {
    const TFieldType type = field.DataType();
    switch (value.kind()) {
        case Variant::Kind::Unassigned:
        case Variant::Kind::Null:
            target = std::monostate{};
            return true;
        case Variant::Kind::Text: {
            if (IsTextType(type) || type == TFieldType::ftBlob) {
                target = value.AsString();
                return true;
            }
            double number = 0;
            if ((IsIntegerType(type) || IsFloatType(type)) && TryStrToFloat(value.AsString(), number)) {
                target = number;
                return true;
            }
            if (type != TFieldType::ftBoolean) return false;
            try {
                target = value.AsBoolean();
                return true;
            } catch (const EConvertError&) {
                return false;
            }
        }
        case Variant::Kind::Number:
            if (IsTextType(type))
                target = FloatToStr(value.AsFloat());
            else if (type == TFieldType::ftBoolean)
                target = value.AsFloat() != 0.0;
            else
                target = value.AsFloat();
            return true;
        case Variant::Kind::Boolean:
            if (IsTextType(type))
                target = std::string(value.AsBoolean() ? "True" : "False");
            else
                target = value.AsBoolean();
            return true;
        case Variant::Kind::Packet:
            break;
    }
    return false;
}

}  // namespace

void TClientDataSet::Impl::RebuildView(TViewRule newRule, bool keepRecord) {
    int keptRow = -1;
    if (keepRecord && ViewSize() > 0) keptRow = cursorRow >= 0 ? cursorRow : View().RowAt(cursor);
    TDataSetView newView = BuildView(*packet, newRule, sortedRows);
    rule = std::move(newRule);
    view = std::move(newView);
    PositionsChanged();
    PlaceCursorAtStart();
    if (keptRow < 0) return;
    if (view.pending) {
        // Every record is shown, the kept one too: its place is found when the order is made.
        cursorRow = keptRow;
        bof = eof = false;
        return;
    }
    const int size = ViewSize();
    for (int pos = 0; pos < size; ++pos) {
        if (view.RowAt(pos) == keptRow) {
            cursor = pos;
            bof = eof = false;
            break;
        }
    }
}

TDataSetView& TClientDataSet::Impl::View() const {
    if (!view.pending) return view;
    MakePendingView(*packet, rule, sortedRows, view);
    if (cursorRow >= 0) {
        cursor = static_cast<int>(std::find(view.rows.begin(), view.rows.end(), cursorRow) - view.rows.begin());
        cursorRow = -1;
    }
    return view;
}

int TClientDataSet::Impl::Cursor() const {
    if (cursorRow >= 0) View();
    return cursor;
}

std::vector<std::string> TClientDataSet::Impl::SortFieldNames() const {
    if (!indexName.empty()) {
        const int index = self.m_indexDefs.IndexOf(indexName);
        if (index < 0) throw EDatabaseError(FormatResourceString(SIndexNotFound, {Prefix(), indexName}));
        return SplitFieldNames(self.m_indexDefs.Items(index).Fields);
    }
    return SplitFieldNames(indexFieldNames);
}

const std::string& TClientDataSet::Filter() const { return m_impl->filterText; }
bool TClientDataSet::Filtered() const { return m_impl->filtered; }
const std::string& TClientDataSet::IndexName() const { return m_impl->indexName; }
const std::string& TClientDataSet::IndexFieldNames() const { return m_impl->indexFieldNames; }

// Each view setter makes the new rule first and changes nothing when that fails (an expression
// that does not parse, a field or index that does not exist).
void TClientDataSet::SetFilter(const std::string& expression) {
    Impl& d = *m_impl;
    if (expression == d.filterText) return;
    if (d.active && d.filtered) {
        d.CheckBrowseMode();
        TViewRule rule = MakeViewRule(*d.packet, expression, true, d.SortFieldNames());
        d.filterText = expression;
        d.RebuildView(std::move(rule), false);
        d.Notify(TDataEvent::ViewChanged);
        return;
    }
    if (!expression.empty()) TFilterExpression::Parse(expression);
    d.filterText = expression;
}

void TClientDataSet::SetFiltered(bool filtered) {
    Impl& d = *m_impl;
    if (filtered == d.filtered) return;
    if (d.active) {
        d.CheckBrowseMode();
        TViewRule rule = MakeViewRule(*d.packet, d.filterText, filtered, d.SortFieldNames());
        d.filtered = filtered;
        d.RebuildView(std::move(rule), false);
        d.Notify(TDataEvent::ViewChanged);
        return;
    }
    d.filtered = filtered;
}

void TClientDataSet::SetIndexName(const std::string& name) {
    Impl& d = *m_impl;
    if (!name.empty() && m_indexDefs.IndexOf(name) < 0)
        throw EDatabaseError(FormatResourceString(SIndexNotFound, {d.Prefix(), name}));
    if (d.active) {
        d.CheckBrowseMode();
        const auto fields = name.empty() ? std::vector<std::string>{}
                                         : SplitFieldNames(m_indexDefs.Items(m_indexDefs.IndexOf(name)).Fields);
        TViewRule rule = MakeViewRule(*d.packet, d.filterText, d.filtered, fields);
        d.indexName = name;
        d.indexFieldNames.clear();
        d.RebuildView(std::move(rule), true);
        d.Notify(TDataEvent::ViewChanged);
        return;
    }
    d.indexName = name;
    d.indexFieldNames.clear();
}

void TClientDataSet::SetIndexFieldNames(const std::string& fields) {
    Impl& d = *m_impl;
    if (d.active) {
        d.CheckBrowseMode();
        TViewRule rule = MakeViewRule(*d.packet, d.filterText, d.filtered, SplitFieldNames(fields));
        d.indexFieldNames = fields;
        d.indexName.clear();
        d.RebuildView(std::move(rule), true);
        d.Notify(TDataEvent::ViewChanged);
        return;
    }
    d.indexFieldNames = fields;
    d.indexName.clear();
}

bool TClientDataSet::Locate(const std::string& fieldName, const Variant& value) {
    Impl& d = *m_impl;
    d.CheckActive();
    d.CheckBrowseMode();
    const TField& field = FieldByName(fieldName);
    TFieldValue target;
    if (!LocateTarget(value, field, target)) return false;
    const int column = field.m_column;
    const int size = d.ViewSize();
    const TDataSetView& view = d.View();
    const auto valueAt = [&](int pos) {
        return d.packet->rows.Value(static_cast<std::size_t>(view.RowAt(pos)), static_cast<std::size_t>(column));
    };

    // A second search on the same column of an unchanged list builds a map of first positions,
    // so repeated searches cost a lookup each; a single search stays a scan.
    TLocateCache& cache = d.locateCache;
    if (cache.column != column) cache = TLocateCache{column, 0, {}, -1};
    int found = -1;
    if (++cache.requests >= 2) {
        if (cache.requests == 2) {
            for (int pos = size - 1; pos >= 0; --pos) {
                const TPacketValue& v = valueAt(pos);
                if (v.IsNull())
                    cache.firstNull = pos;
                else
                    cache.firstByKey[LocateKey(v)] = pos;
            }
        }
        if (std::holds_alternative<std::monostate>(target)) {
            found = cache.firstNull;
        } else {
            const auto it = cache.firstByKey.find(LocateKey(target));
            if (it != cache.firstByKey.end()) found = it->second;
        }
    } else {
        for (int pos = 0; pos < size; ++pos) {
            if (CompareValues(valueAt(pos), target) == 0) {
                found = pos;
                break;
            }
        }
    }
    if (found < 0) return false;
    d.MoveCursor(found);
    d.bof = d.eof = false;
    d.Notify(TDataEvent::CursorMoved);
    return true;
}

TFieldValue TClientDataSet::ViewValue(int viewRow, int fieldIndex) const { return Shown(viewRow, fieldIndex).Owned(); }

TPacketValue TClientDataSet::Shown(int viewRow, int fieldIndex) const {
    const Impl& d = *m_impl;
    if (viewRow < 0 || viewRow >= d.ViewSize())
        throw EDatabaseError(FormatResourceString(SRecordOutsideView, {d.Prefix(), std::to_string(viewRow)}));
    const TField& field = const_cast<TClientDataSet*>(this)->Fields(fieldIndex);
    const auto column = static_cast<std::size_t>(field.m_column);
    if (d.state == TDataSetState::dsEdit && viewRow == d.Cursor()) return d.buffer[column];
    return d.packet->rows.Value(static_cast<std::size_t>(d.View().RowAt(viewRow)), column);
}

std::string TClientDataSet::ViewText(int viewRow, int fieldIndex) const {
    const TField& field = const_cast<TClientDataSet*>(this)->Fields(fieldIndex);
    return ValueText(Shown(viewRow, fieldIndex), field.DataType());
}
