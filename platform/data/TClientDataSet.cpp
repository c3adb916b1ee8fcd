// The list's content: field definitions, binding a packet to them, opening and closing, and
// the packet it shares copy-on-write.

#include "platform/data/DataStrings.h"
#include "platform/data/NameSet_p.h"
#include "platform/data/PacketXml.h"
#include "platform/data/TClientDataSet_p.h"
#include "platform/rtl/TextCase.h"

using namespace dataset_detail;

namespace {

// Field names match exactly, or else ignoring case, as the component library's do.
int FindColumn(const TDataPacket& packet, const std::string& name) {
    // The exact pass runs first, so a packet with both "Code" and "CODE" gives each name its own
    // column. Without it the second loop would answer both with whichever comes first. A result of
    // -1 means neither pass found the name.
    const int exact = packet.FieldIndex(name);
    if (exact >= 0) return exact;
    for (std::size_t i = 0; i < packet.fields.size(); ++i) {
        if (SameText(packet.fields[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

// Throws at the first empty or repeated name and returns nothing otherwise. Both callers run it
// before they change the list, so a bad set of definitions leaves the list as it was.
void CheckUniqueNames(const std::vector<TFieldDef>& defs, const std::string& prefix) {
    TNameSet names;
    for (const TFieldDef& def : defs) {
        if (def.name.empty()) throw EDatabaseError(FormatResourceString(SFieldNameMissing, {prefix}));
        if (!names.Insert(def.name))
            throw EDatabaseError(FormatResourceString(SDuplicateFieldName, {prefix, def.name}));
    }
}

}  // namespace

// ---- Impl helpers used everywhere ----

TDataPacket& TClientDataSet::Impl::MutablePacket() {
    // Whoever asks for write access writes: what was derived from the content goes now, so no
    // write can leave it stale.
    ContentChanged();
    // Being the only holder is not enough to write in place: a packet that came through SetData is
    // cloned even at a use count of 1. A packet made here is cloned once Data() has been handed
    // out and kept (count 2), so the taker's content does not change under it. There must be a
    // packet, since it is dereferenced.
    if (!packetIsOwn || packet.use_count() > 1) {
        packet = std::make_shared<TDataPacket>(*packet);
        packetIsOwn = true;
    }
    // The object was created above as a non-const TDataPacket and no one else holds it.
    auto& own = const_cast<TDataPacket&>(*packet);
    // The packet carries derived data of its own beside the list's caches, and the coming write
    // would make it stale too.
    own.derived.Clear();
    return own;
}

void TClientDataSet::Impl::Notify(TDataEvent event) {
    // A copy, so that listeners may subscribe or unsubscribe while being told; one that was
    // unsubscribed meanwhile is skipped.
    std::vector<std::pair<int, TListener>> copy(listeners.begin(), listeners.end());
    for (const auto& [id, listener] : copy) {
        // Numbers are compared, not listeners, so one added during the round is not told of this
        // event.
        if (listeners.count(id)) listener(event);
    }
}

void TClientDataSet::Impl::SetValue(int column, TFieldValue value) {
    // The state check also guards the index: fields of a closed list have column -1, but a closed
    // list is never editing, so the call ends here. The value goes into the buffer and the packet
    // stays untouched.
    if (!Editing()) throw EDatabaseError(FormatResourceString(SNotEditing, {Prefix()}));
    buffer[static_cast<std::size_t>(column)] = std::move(value);
}

TPacketValue TClientDataSet::Impl::CurrentValue(int column) const {
    if (!active || column < 0) return {};
    // The buffer is asked before the view size, because a record being inserted into an empty list
    // has values although the view shows nothing.
    if (Editing()) return buffer[static_cast<std::size_t>(column)];
    if (ViewSize() == 0) return {};
    // View() and Cursor() make a pending order first, so this read may sort. RowAt then turns the
    // view position into a packet row: with rows {2, 0, 1} and the cursor at 0, packet row 2 is
    // read.
    return packet->rows.Value(static_cast<std::size_t>(View().RowAt(Cursor())), static_cast<std::size_t>(column));
}

void TClientDataSet::Impl::CheckBrowseMode() {
    if (Editing()) self.Post();
}

void TClientDataSet::Impl::CheckActive() const {
    if (!active) throw EDatabaseError(FormatResourceString(SDataSetClosed, {Prefix()}));
}

std::string TClientDataSet::Impl::Prefix() const { return self.m_name.empty() ? std::string() : self.m_name + ": "; }

// Needs the new packet and view in place, since eof comes from the view's size. That size is known
// for a pending view too, so no sort is made here. An empty view is at both ends at once.
void TClientDataSet::Impl::PlaceCursorAtStart() {
    MoveCursor(0);
    bof = true;
    eof = ViewSize() == 0;
}

// ---- Construction and definitions ----

TClientDataSet::TClientDataSet() : m_impl(std::make_unique<Impl>(*this)) {}
TClientDataSet::TClientDataSet(std::string name) : m_name(std::move(name)), m_impl(std::make_unique<Impl>(*this)) {}
TClientDataSet::~TClientDataSet() {
    m_impl->Unbind();
    // The loop walks a copy because unbinding may change the details vector. Each detail is
    // unbound before it is closed: closing notifies its listeners, and by then the link to this
    // dying list must be gone.
    for (TClientDataSet* detail : std::vector<TClientDataSet*>(m_impl->details)) {
        detail->m_impl->Unbind();
        detail->SetActive(false);
    }
}

void TClientDataSet::AddFieldDef(const TFieldDef& def) {
    // Starts from the list's own definitions and not from those a packet brought, so the first
    // call after a load yields one definition. Each call makes the TField objects anew, which ends
    // references to the earlier ones.
    std::vector<TFieldDef> defs = m_impl->hasOwnDefs ? m_impl->ownDefs : std::vector<TFieldDef>{};
    defs.push_back(def);
    SetFieldDefs(defs);
}

void TClientDataSet::SetFieldDefs(const std::vector<TFieldDef>& defs) {
    Impl& d = *m_impl;
    if (d.active) throw EDatabaseError(FormatResourceString(SDataSetOpen, {d.Prefix()}));
    // Checked before anything is assigned, so a failure keeps the old definitions and fields.
    CheckUniqueNames(defs, d.Prefix());
    d.ownDefs = defs;
    // An empty vector gives up the list's own definitions: the next packet supplies the fields
    // again.
    d.hasOwnDefs = !defs.empty();
    d.fields.clear();
    for (std::size_t i = 0; i < defs.size(); ++i)
        d.fields.push_back(std::unique_ptr<TField>(new TField(*this, defs[i], static_cast<int>(i), -1)));
}

const std::vector<TFieldDef>& TClientDataSet::FieldDefs() const {
    return m_impl->hasOwnDefs ? m_impl->ownDefs : m_impl->packetDefs;
}

// ---- Content ----

// Binds the packet, makes its view and only then replaces what the list held, so a packet that
// does not fit (a missing field, a type that differs, a filter or index it cannot serve) leaves
// the list as it was.
void TClientDataSet::OpenPacket(std::shared_ptr<const TDataPacket> packet, bool packetIsOwn) {
    Impl& d = *m_impl;
    // One packet column per field, in field order. Own definitions B, A over a packet with fields
    // A, B give {1, 0}.
    std::vector<int> columns;
    std::vector<TFieldDef> packetDefs;
    if (d.hasOwnDefs) {
        for (const TFieldDef& def : d.ownDefs) {
            const int column = FindColumn(*packet, def.name);
            if (column < 0) throw EDatabaseError(FormatResourceString(SFieldNotFound, {d.Prefix(), def.name}));
            const TPacketField& field = packet->fields[static_cast<std::size_t>(column)];
            if (!TypesCompatible(def.type, field.type))
                throw EDatabaseError(FormatResourceString(
                    SFieldTypeMismatch, {d.Prefix(), def.name, FieldTypeName(def.type), FieldTypeName(field.type)}));
            columns.push_back(column);
        }
    } else {
        for (std::size_t i = 0; i < packet->fields.size(); ++i) {
            packetDefs.push_back(DefFromPacketField(packet->fields[i]));
            columns.push_back(static_cast<int>(i));
        }
        CheckUniqueNames(packetDefs, d.Prefix());
    }
    TViewRule rule = MakeViewRule(*packet, d.filterText, d.filtered, d.SortFieldNames());
    // Filled locally, so that a failure while building leaves the list's present sorted rows
    // alone.
    std::optional<TSortedRows> sorted;
    TDataSetView view = BuildView(*packet, rule, sorted);

    // Nothing below throws.
    d.state = TDataSetState::dsBrowse;
    // An edit in progress is dropped here, not posted.
    d.buffer.clear();
    d.packet = std::move(packet);
    d.packetIsOwn = packetIsOwn;
    d.active = true;
    if (!d.hasOwnDefs) {
        // Fields taken from packets stay the same objects while the packets' layouts agree, so
        // references to them outlive a reload of the same kind of packet.
        bool sameLayout = d.fields.size() == packetDefs.size();
        // The sizes are compared first, which keeps d.fields[i] in range; the loop ends at the
        // first name or type that differs.
        for (std::size_t i = 0; sameLayout && i < packetDefs.size(); ++i)
            sameLayout = d.fields[i]->m_def.name == packetDefs[i].name && d.fields[i]->m_def.type == packetDefs[i].type;
        if (!sameLayout) {
            d.fields.clear();
            for (std::size_t i = 0; i < packetDefs.size(); ++i)
                d.fields.push_back(std::unique_ptr<TField>(new TField(*this, packetDefs[i], static_cast<int>(i), -1)));
        }
        d.packetDefs = std::move(packetDefs);
    }
    for (std::size_t i = 0; i < d.fields.size(); ++i) {
        TField& field = *d.fields[i];
        field.m_column = columns[i];
        // The list's own definitions keep the code page rule; fields taken from a packet
        // follow the packet's text kind.
        field.m_wide = !d.hasOwnDefs && IsWideText(d.packet->fields[static_cast<std::size_t>(columns[i])]);
    }
    d.rule = std::move(rule);
    d.view = std::move(view);
    d.ContentChanged();
    // Must follow ContentChanged, which resets sortedRows and would throw away the order just
    // made.
    d.sortedRows = std::move(sorted);
    d.PlaceCursorAtStart();
    // Comes last, so listeners find packet, view, fields and cursor already in agreement.
    d.Notify(TDataEvent::ViewChanged);
}

void TClientDataSet::CreateDataSet() {
    Impl& d = *m_impl;
    // Without own definitions this falls back on those of the last packet. They survive closing,
    // so a closed list can be created again with the same layout.
    const std::vector<TFieldDef>& defs = FieldDefs();
    if (defs.empty()) throw EDatabaseError(FormatResourceString(SFieldRequired, {d.Prefix()}));
    auto packet = std::make_shared<TDataPacket>();
    for (const TFieldDef& def : defs) packet->fields.push_back(PacketFieldFromDef(def));
    OpenPacket(std::move(packet), true);
}

bool TClientDataSet::Active() const { return m_impl->active; }

void TClientDataSet::SetActive(bool active) {
    Impl& d = *m_impl;
    if (active == d.active) return;
    // Opening needs content, which this call does not have: a closed list opens through SetData,
    // LoadFromFile or CreateDataSet.
    if (active) throw EDatabaseError(FormatResourceString(SDataSetMissing, {d.Prefix()}));
    d.state = TDataSetState::dsInactive;
    d.buffer.clear();
    d.active = false;
    d.packet.reset();
    d.packetIsOwn = false;
    d.rule = TViewRule{};
    d.view = TDataSetView{};
    d.ContentChanged();
    // With the packet gone the view size is 0, so bof and eof both become true.
    d.PlaceCursorAtStart();
    // The field objects stay alive; column -1 makes CurrentValue return an empty value for them.
    for (auto& field : d.fields) field->m_column = -1;
    d.Notify(TDataEvent::ViewChanged);
}

TDataSetState TClientDataSet::State() const { return m_impl->state; }

TDataPacketPtr TClientDataSet::Data() const {
    m_impl->CheckActive();
    // Holds posted content; a record still in the edit buffer is not part of it. The shared
    // pointer acts as a snapshot, since the list's next write clones the packet while the caller
    // keeps it.
    return m_impl->packet;
}

void TClientDataSet::SetData(TDataPacketPtr packet) {
    if (!packet) {
        Close();
        return;
    }
    // Passing false makes the first write clone, even when the caller has let go of the packet.
    OpenPacket(std::move(packet), false);
}

void TClientDataSet::SetData(const Variant& packet) {
    if (packet.IsNull() || packet.IsUnassigned()) {
        Close();
        return;
    }
    SetData(packet.AsPacket());
}

// The file is read before the list is touched, so an exception while reading leaves the open
// content in place.
void TClientDataSet::LoadFromFile(const std::string& fileName) { SetData(LoadPacketFile(fileName)); }

void TClientDataSet::SaveToFile(const std::string& fileName) const {
    m_impl->CheckActive();
    SavePacketFile(*m_impl->packet, fileName);
}

void TClientDataSet::SaveToFile(const std::string& fileName, TDataPacketFormat format) const {
    m_impl->CheckActive();
    SavePacketFile(*m_impl->packet, fileName, format);
}

void TClientDataSet::EmptyDataSet() {
    Impl& d = *m_impl;
    d.CheckActive();
    // A fresh packet takes over the fields and params instead of the old one being cleared: other
    // holders keep their rows, and no rows are cloned just to be dropped.
    auto empty = std::make_shared<TDataPacket>();
    empty->fields = d.packet->fields;
    empty->params = d.packet->params;
    d.state = TDataSetState::dsBrowse;
    d.buffer.clear();
    d.packet = std::move(empty);
    d.packetIsOwn = true;
    // Must precede BuildView, which would otherwise be offered the sorted rows of the old content.
    // The rule itself stays valid, as the columns are unchanged.
    d.ContentChanged();
    d.view = BuildView(*d.packet, d.rule, d.sortedRows);
    d.PlaceCursorAtStart();
    d.Notify(TDataEvent::ViewChanged);
}

// ---- Fields ----

TField* TClientDataSet::FindField(const std::string& name) {
    for (auto& field : m_impl->fields) {
        if (field->FieldName() == name) return field.get();
    }
    // A second pass, so that an exact match further on wins over an earlier one that differs in
    // case.
    for (auto& field : m_impl->fields) {
        if (SameText(field->FieldName(), name)) return field.get();
    }
    return nullptr;
}

TField& TClientDataSet::FieldByName(const std::string& name) {
    if (TField* field = FindField(name)) return *field;
    throw EDatabaseError(FormatResourceString(SFieldNotFound, {m_impl->Prefix(), name}));
}

TField& TClientDataSet::Fields(int index) {
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError(FormatResourceString(SListIndexError, {m_impl->Prefix(), std::to_string(index)}));
    return *m_impl->fields[static_cast<std::size_t>(index)];
}

int TClientDataSet::FieldCount() const { return static_cast<int>(m_impl->fields.size()); }

// ---- Notifications ----

int TClientDataSet::Subscribe(TListener listener) {
    // Numbers are not reused, so a stale one cannot remove a later listener or pass for it in
    // Notify. They start at 1.
    const int id = m_impl->nextSubscription++;
    m_impl->listeners.emplace(id, std::move(listener));
    return id;
}

void TClientDataSet::Unsubscribe(int subscription) { m_impl->listeners.erase(subscription); }
