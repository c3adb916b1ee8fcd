// The cursor over the view and the editing of records through it.

#include <algorithm>

#include "platform/data/DataStrings.h"
#include "platform/data/TClientDataSet_p.h"

// ---- Moving ----

void TClientDataSet::First() {
    Impl& d = *m_impl;
    d.CheckActive();
    d.CheckBrowseMode();
    d.PlaceCursorAtStart();
    d.Notify(TDataEvent::CursorMoved);
}

void TClientDataSet::Next() {
    Impl& d = *m_impl;
    d.CheckActive();
    d.CheckBrowseMode();
    const int cursor = d.Cursor();
    if (cursor + 1 >= d.ViewSize()) {
        d.eof = true;
        return;
    }
    d.MoveCursor(cursor + 1);
    d.bof = d.eof = false;
    d.Notify(TDataEvent::CursorMoved);
}

void TClientDataSet::Prior() {
    Impl& d = *m_impl;
    d.CheckActive();
    d.CheckBrowseMode();
    const int cursor = d.Cursor();
    if (cursor == 0 || d.ViewSize() == 0) {
        d.bof = true;
        return;
    }
    d.MoveCursor(cursor - 1);
    d.bof = d.eof = false;
    d.Notify(TDataEvent::CursorMoved);
}

void TClientDataSet::Last() {
    Impl& d = *m_impl;
    d.CheckActive();
    d.CheckBrowseMode();
    const int size = d.ViewSize();
    d.MoveCursor(size > 0 ? size - 1 : 0);
    d.eof = true;
    d.bof = size == 0;
    d.Notify(TDataEvent::CursorMoved);
}

bool TClientDataSet::Eof() const { return !m_impl->active || m_impl->eof; }
bool TClientDataSet::Bof() const { return !m_impl->active || m_impl->bof; }

bool TClientDataSet::IsEmpty() const {
    const Impl& d = *m_impl;
    return !d.active || (d.ViewSize() == 0 && d.state != TDataSetState::dsInsert);
}

int TClientDataSet::RecordCount() const {
    m_impl->CheckActive();
    return m_impl->ViewSize();
}

int TClientDataSet::RecNo() const {
    const Impl& d = *m_impl;
    if (!d.active || d.ViewSize() == 0 || d.state == TDataSetState::dsInsert) return 0;
    return d.Cursor() + 1;
}

void TClientDataSet::SetRecNo(int recNo) {
    Impl& d = *m_impl;
    d.CheckActive();
    d.CheckBrowseMode();
    if (recNo < 1 || recNo > d.ViewSize())
        throw EDatabaseError(
            FormatResourceString(SRecordNotFound, {d.Prefix(), std::to_string(recNo), std::to_string(d.ViewSize())}));
    d.MoveCursor(recNo - 1);
    d.bof = d.eof = false;
    d.Notify(TDataEvent::CursorMoved);
}

// ---- Editing ----

void TClientDataSet::Insert() {
    Impl& d = *m_impl;
    d.CheckActive();
    d.CheckMasterRecord();
    d.CheckBrowseMode();
    d.buffer.assign(d.packet->fields.size(), TFieldValue{});
    d.editRow = -1;
    d.state = TDataSetState::dsInsert;
}

void TClientDataSet::Append() { Insert(); }

// Editing an empty view inserts, as the component library does.
void TClientDataSet::Edit() {
    Impl& d = *m_impl;
    d.CheckActive();
    if (d.Editing()) return;
    d.CheckMasterRecord();
    if (d.ViewSize() == 0) {
        Insert();
        return;
    }
    d.editRow = d.View().RowAt(d.Cursor());
    d.buffer = d.packet->rows[static_cast<std::size_t>(d.editRow)].Owned();
    d.state = TDataSetState::dsEdit;
}

// The stored record takes its place in the view at once: a new one in natural order goes to the
// end, in a sorted view to its key's place (after records of equal key, which came earlier);
// an edited one moves when its key changed. The cursor follows the record; when the filter no
// longer shows it, the cursor stays at the position it had.
void TClientDataSet::Post() {
    Impl& d = *m_impl;
    if (!d.Editing()) throw EDatabaseError(FormatResourceString(SNotEditing, {d.Prefix()}));
    const bool inserting = d.state == TDataSetState::dsInsert;
    // The view is made over the content it shows before the record joins it.
    TDataSetView& view = d.View();
    TDataPacket& packet = d.MutablePacket();
    int row = d.editRow;
    if (inserting) {
        packet.rows.push_back(d.buffer);
        row = static_cast<int>(packet.rows.size()) - 1;
    } else {
        packet.rows.Assign(static_cast<std::size_t>(row), d.buffer);
    }
    d.buffer.clear();
    d.state = TDataSetState::dsBrowse;

    if (view.identity) {
        if (inserting) d.MoveCursor(row);
    } else {
        int stay = d.Cursor();
        if (!inserting) view.rows.erase(view.rows.begin() + stay);
        if (d.rule.Accepts(packet.rows[static_cast<std::size_t>(row)])) {
            const auto place = std::lower_bound(view.rows.begin(), view.rows.end(), row,
                                                [&](int a, int b) { return d.rule.Less(packet, a, b); });
            stay = static_cast<int>(place - view.rows.begin());
            view.rows.insert(place, row);
        }
        d.MoveCursor(std::clamp(stay, 0, std::max(d.ViewSize() - 1, 0)));
    }
    d.bof = d.eof = d.ViewSize() == 0;
    d.Notify(inserting ? TDataEvent::RecordInserted : TDataEvent::RecordChanged);
}

void TClientDataSet::Cancel() {
    Impl& d = *m_impl;
    if (!d.Editing()) return;
    d.buffer.clear();
    d.state = TDataSetState::dsBrowse;
    d.Notify(TDataEvent::CursorMoved);
}

void TClientDataSet::Delete() {
    Impl& d = *m_impl;
    d.CheckActive();
    if (d.state == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (d.state == TDataSetState::dsEdit) Cancel();
    if (d.ViewSize() == 0) throw EDatabaseError(FormatResourceString(SDataSetEmpty, {d.Prefix()}));
    d.CheckMasterRecord();
    TDataSetView& view = d.View();
    const int cursor = d.Cursor();
    const int row = view.RowAt(cursor);
    TDataPacket& packet = d.MutablePacket();
    packet.rows.Erase(static_cast<std::size_t>(row));
    if (!view.identity) {
        view.rows.erase(view.rows.begin() + cursor);
        for (int& r : view.rows) {
            if (r > row) --r;
        }
    }
    d.MoveCursor(std::min(cursor, std::max(d.ViewSize() - 1, 0)));
    d.bof = d.eof = d.ViewSize() == 0;
    d.Notify(TDataEvent::RecordDeleted);
}
