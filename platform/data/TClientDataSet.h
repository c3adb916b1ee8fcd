#pragma once
// The in-memory list: records in natural (insertion) order, shown through one view: the filter,
// then the active index or sort fields, then one cursor. Its operations and their meaning are
// those of the component library's list, phrased in its vocabulary.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/DataPacket.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variant.h"

#pragma GCC visibility push(default)

class TClientDataSet;

// A field definition made before the list opens (a design-time field).
struct TFieldDef {
    std::string name;
    TFieldType type = TFieldType::ftString;
    int size = 0;              // characters of a text field; 0 elsewhere (text without size holds 20)
    std::string displayLabel;  // empty: the field's name is shown
    int displayWidth = 0;      // 0: the type's default (the size for text, 10 for numbers)
    bool visible = true;
};

class TField {
public:
    const std::string& FieldName() const { return m_def.name; }
    TFieldType DataType() const { return m_def.type; }
    int Size() const { return m_def.size; }
    int Index() const { return m_index; }  // position among the list's fields, from 0

    const std::string& DisplayLabel() const;  // the field's name when none is set
    void SetDisplayLabel(const std::string& label);
    int DisplayWidth() const;
    void SetDisplayWidth(int width);
    bool Visible() const { return m_def.visible; }
    void SetVisible(bool visible);

    // Values of the current record. Reading: an empty number reads as 0 and as empty text; text
    // converts to a number with StrToFloat. Writing needs the list in edit or insert state and
    // checks the type and, for text, the width in characters and the Windows-1252 repertoire.
    bool IsNull() const;
    std::string AsString() const;
    double AsFloat() const;
    int AsInteger() const;
    bool AsBoolean() const;  // a text reads "True"/"False" (any case) or raises EConvertError
    TDateTime AsDateTime() const;
    Variant Value() const;  // null for an empty field
    void SetAsString(const std::string& text);
    void SetAsFloat(double value);
    void SetAsInteger(int value);
    void SetAsBoolean(bool value);
    void SetAsDateTime(TDateTime value);
    void Clear();

private:
    friend class TClientDataSet;
    TField(TClientDataSet& owner, TFieldDef def, int index, int packetColumn);
    TClientDataSet& m_owner;
    TFieldDef m_def;
    int m_index;
    int m_column;         // column of this field in the packet's rows
    bool m_wide = false;  // a packet's Unicode text field: any character, not only Windows-1252
};

struct TIndexDef {
    std::string Name;
    std::string Fields;  // field names separated by ';'
};

class TIndexDefs {
public:
    void Add(const std::string& name, const std::string& fields);  // no options
    void Delete(int index);
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }
    const TIndexDef& Items(int index) const;     // EDatabaseError when out of range
    int IndexOf(const std::string& name) const;  // -1 when absent

private:
    friend class TClientDataSet;
    explicit TIndexDefs(TClientDataSet& owner) : m_owner(owner) {}
    TClientDataSet& m_owner;
    std::vector<TIndexDef> m_items;
};

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// What a data source and a grid follow.
enum class TDataEvent {
    RecordInserted,  // a new record was posted
    RecordDeleted,
    RecordChanged,  // an edited record was posted
    CursorMoved,
    ViewChanged,  // reordered, refiltered, opened, closed, content replaced, fields relabelled
};

class TClientDataSet {
public:
    TClientDataSet();
    explicit TClientDataSet(std::string name);
    ~TClientDataSet();
    TClientDataSet(const TClientDataSet&) = delete;
    TClientDataSet& operator=(const TClientDataSet&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Design-time field definitions. A list that has them keeps them when a packet is loaded,
    // binding them by name (a missing one is an EDatabaseError naming it); packet fields it does
    // not define are carried in Data but not exposed. A list without them takes the packet's.
    void AddFieldDef(const TFieldDef& def);
    void SetFieldDefs(const std::vector<TFieldDef>& defs);
    const std::vector<TFieldDef>& FieldDefs() const;

    // Content.
    void CreateDataSet();  // empty list from the field definitions, opened
    bool Active() const;
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const;
    TDataPacketPtr Data() const;                     // the whole content; EDatabaseError when inactive
    void SetData(TDataPacketPtr packet);             // replace the content and open; null pointer closes
    void SetData(const Variant& packet);             // the packet a Variant holds
    void LoadFromFile(const std::string& fileName);  // either packet form; opens the list
    // ".xml" (any case) gives XML, any other name the binary form.
    void SaveToFile(const std::string& fileName) const;
    void SaveToFile(const std::string& fileName, TDataPacketFormat format) const;
    void EmptyDataSet();

    // Cursor over the current view.
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const;
    int RecordCount() const;  // records of the current view
    int RecNo() const;        // 1-based position in the view; 0 when empty
    void SetRecNo(int recNo);

    // Editing. Insert and Append both add the new record at the end of the natural order.
    void Insert();
    void Append();
    void Edit();
    void Post();  // the record takes its place in the view at once; the cursor follows it
    void Cancel();
    void Delete();  // the cursor rests on the following record, or on the new last one

    // Fields.
    TField& FieldByName(const std::string& name);  // EDatabaseError "Field 'X' not found"
    TField* FindField(const std::string& name);
    TField& Fields(int index);
    int FieldCount() const;

    // View.
    const std::string& Filter() const;
    void SetFilter(const std::string& expression);  // parsed when it takes effect; errors name the position
    bool Filtered() const;
    void SetFiltered(bool filtered);
    bool Locate(const std::string& fieldName, const Variant& value);
    TIndexDefs& IndexDefs() { return m_indexDefs; }
    const std::string& IndexName() const;
    // A new order is checked at once and made when a record is first read in it: counting the
    // records, going to the first or last one, or setting a filter first costs no sort, and a
    // filter that shows few records sorts only those.
    void SetIndexName(const std::string& name);  // "" restores the natural order
    const std::string& IndexFieldNames() const;
    void SetIndexFieldNames(const std::string& fields);  // "A;B"; "" restores the natural order

    // Read-only access to any record of the view without moving the cursor (for grids).
    std::string ViewText(int viewRow, int fieldIndex) const;  // 0-based row of the view
    TFieldValue ViewValue(int viewRow, int fieldIndex) const;

    // A detail list, bound to a nested field (ftDataSet) of a master list: it shows the detail
    // records of the master's current record, and follows the master as it moves or changes.
    // What is posted or deleted in it becomes the master record's new value at once (the master
    // is edited and posted when it was browsing). Without a master record it is empty, and adding
    // to it is an error. Filters, orders and searches work on it as on any list. A null field
    // unbinds the list and closes it. The master must outlive the binding or end it: when the
    // master goes, its detail lists are unbound and closed.
    void SetDataSetField(TField* field);
    TClientDataSet* MasterDataSet() const;  // null when not a detail list

    // Notifications; the returned number unsubscribes.
    using TListener = std::function<void(TDataEvent)>;
    int Subscribe(TListener listener);
    void Unsubscribe(int subscription);

private:
    friend class TField;
    friend class TIndexDefs;
    struct Impl;
    void OpenPacket(std::shared_ptr<const TDataPacket> packet, bool packetIsOwn);
    TPacketValue Shown(int viewRow, int fieldIndex) const;  // valid until the list changes
    std::string m_name;
    std::unique_ptr<Impl> m_impl;
    TIndexDefs m_indexDefs{*this};
};

#pragma GCC visibility pop
