#pragma once
// The list's private state, shared by its implementation files.

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/data/FilterExpression.h"
#include "platform/data/TClientDataSet.h"

// The records shown, in view order, as row numbers of the packet. With neither filter nor
// order the view is the natural order itself and holds no vector, so that taking a packet of
// any size costs nothing here. An unfiltered sorted view may be pending: it shows every record,
// so its size is known, and its order is made only when a record is first read in it.
struct TDataSetView {
    bool identity = true;
    bool pending = false;
    std::vector<int> rows;

    int Size(const TDataPacket& packet) const {
        return identity || pending ? static_cast<int>(packet.rows.size()) : static_cast<int>(rows.size());
    }
    int RowAt(int viewPos) const { return identity ? viewPos : rows[static_cast<std::size_t>(viewPos)]; }
};

// How the view is made from a packet: the bound filter (when filtering) and the sort columns.
struct TViewRule {
    std::optional<TBoundFilter> filter;
    std::vector<int> sortColumns;  // packet columns; empty: natural order
    std::string filterText;        // the expression of filter, as given

    bool IsIdentity() const { return !filter && sortColumns.empty(); }
    bool Accepts(const TPacketRows::RowRef& row) const { return !filter || filter->Matches(row); }
    // Strict order of two packet rows: by the sort columns, then by natural position, which
    // makes every sort stable and every record's place unique.
    bool Less(const TDataPacket& packet, int a, int b) const;
};

// The first view position of each value of one column, built on demand for repeated searches
// and dropped at every change of content or view.
struct TLocateCache {
    int column = -1;
    int requests = 0;
    std::unordered_map<std::string, int> firstByKey;
    int firstNull = -1;
};

// The whole packet in the order of some sort columns, kept while the content stays the same, so
// that a view in that order, filtered or not, picks its records from it and never sorts again.
struct TSortedRows {
    std::vector<int> columns;
    std::vector<int> rows;
};

struct TClientDataSet::Impl {
    explicit Impl(TClientDataSet& owner) : self(owner) {}
    TClientDataSet& self;

    // Definitions: the list's own, or (without them) those taken from the last packet.
    std::vector<TFieldDef> ownDefs;
    std::vector<TFieldDef> packetDefs;
    bool hasOwnDefs = false;
    std::vector<std::unique_ptr<TField>> fields;

    // Content. The packet is shared with whoever took Data() or gave it to SetData; the first
    // write clones it unless this list alone holds an object it created itself.
    std::shared_ptr<const TDataPacket> packet;
    bool packetIsOwn = false;
    bool active = false;
    TDataSetState state = TDataSetState::dsInactive;

    // View and cursor. A pending view is made by View(), from const reads too; until then the
    // cursor may wait on a record (cursorRow) whose position only the made view tells.
    std::string filterText;
    bool filtered = false;
    std::string indexName;
    std::string indexFieldNames;
    TViewRule rule;
    mutable TDataSetView view;
    mutable int cursor = 0;  // view position; meaningful when the view is not empty
    mutable int cursorRow = -1;
    bool bof = true;
    bool eof = true;

    // Editing: the record being edited or inserted, and its packet row (-1 for a new one).
    TDataPacket::Row buffer;
    int editRow = -1;

    TLocateCache locateCache;
    mutable std::optional<TSortedRows> sortedRows;

    std::map<int, TListener> listeners;
    int nextSubscription = 1;

    // A detail list's master, the name of the master's nested field, and the subscriptions that
    // keep the two in step; the detail lists bound to this list, unbound when it goes.
    TClientDataSet* master = nullptr;
    std::string masterFieldName;
    int masterSubscription = 0;
    int ownSubscription = 0;
    bool followingMaster = false;  // loading the master record's details: nothing to write back
    bool writingBack = false;      // giving the master record its new details: nothing to reload
    std::vector<TClientDataSet*> details;
    // The master's nested field and its packet definition; null without one.
    TField* MasterField() const;
    void FollowMaster();             // shows the master record's details
    void WriteBackToMaster();        // gives the master record the details shown
    void CheckMasterRecord() const;  // before a change of a detail list: the master has a record
    void Unbind();

    // Write access to the content (cloned first when shared); drops every cache of it.
    TDataPacket& MutablePacket();
    void Notify(TDataEvent event);
    // Writes a field of the record being edited; EDatabaseError outside edit and insert.
    void SetValue(int column, TFieldValue value);
    // Makes the view again after a change of rule; keepRecord keeps the cursor on its record
    // when that record is still shown, otherwise the cursor goes to the first record.
    void RebuildView(TViewRule rule, bool keepRecord);
    void CheckBrowseMode();  // posts a pending edit, as every move and view change does
    void CheckActive() const;
    std::string Prefix() const;  // "name: " for messages, or nothing for an unnamed list
    std::vector<std::string> SortFieldNames() const;
    void PlaceCursorAtStart();
    int ViewSize() const { return packet ? view.Size(*packet) : 0; }
    // The view with its order made, and the cursor's position in it.
    TDataSetView& View() const;
    int Cursor() const;
    void MoveCursor(int position) {
        cursor = position;
        cursorRow = -1;
    }
    bool Editing() const { return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert; }
    TPacketValue CurrentValue(int column) const;  // valid until the list or its buffer changes
    // After a write or a new packet: every cache is stale.
    void ContentChanged() {
        locateCache = TLocateCache{};
        sortedRows.reset();
    }
    // After the view changed over the same content: positions are stale, the sorted order not.
    void PositionsChanged() { locateCache = TLocateCache{}; }
};

namespace dataset_detail {

// Field types and their packet form.
TPacketField PacketFieldFromDef(const TFieldDef& def);
TFieldDef DefFromPacketField(const TPacketField& field);
bool TypesCompatible(TFieldType own, TFieldType packet);
const char* FieldTypeName(TFieldType type);
int TextCapacity(const TFieldDef& def);  // characters a text field holds; 0: no limit
bool IsTextType(TFieldType type);
bool IsIntegerType(TFieldType type);
bool IsFloatType(TFieldType type);  // floats, money, BCD, dates and times

// Values.
int CompareValues(const TPacketValue& a, const TPacketValue& b);
std::string ValueText(const TPacketValue& value, TFieldType type);
Variant ValueVariant(const TPacketValue& value);
// The stored form of a variant for a field of the given definition, checked as a write is.
TFieldValue ValueFromVariant(const Variant& value, const TFieldDef& def);
// wide: a Unicode text field of a packet, which holds any character.
TFieldValue ValueFromText(const std::string& text, const TFieldDef& def, bool wide = false);
TFieldValue ValueFromFloat(double value, const TFieldDef& def);
TFieldValue ValueFromInteger(std::int64_t value, const TFieldDef& def);
TFieldValue ValueFromBoolean(bool value, const TFieldDef& def);
void CheckText(const std::string& text, const TFieldDef& def, bool wide = false);
bool IsWideText(const TPacketField& field);

// The view.
TViewRule MakeViewRule(const TDataPacket& packet, const std::string& filterText, bool filtered,
                       const std::vector<std::string>& sortFields);
// Sorts packet rows into the order TViewRule::Less gives for these columns.
void SortRows(const TDataPacket& packet, const std::vector<int>& columns, std::vector<int>& rows);
// The same when the first column holds texts and no values of other kinds (false, leaving the rows
// as they were, otherwise); skip: the length of the start all its texts share.
bool SortRowsByText(const TDataPacket& packet, const std::vector<int>& columns, std::vector<int>& rows,
                    std::size_t skip);
// sorted: the packet's rows in the rule's sort order when already known for this content; it is
// filled in when the view sorts all of them. An unfiltered sort not known yet gives a pending view,
// which MakePendingView makes.
TDataSetView BuildView(const TDataPacket& packet, const TViewRule& rule, std::optional<TSortedRows>& sorted);
void MakePendingView(const TDataPacket& packet, const TViewRule& rule, std::optional<TSortedRows>& sorted,
                     TDataSetView& view);
std::vector<std::string> SplitFieldNames(const std::string& names);

}  // namespace dataset_detail
