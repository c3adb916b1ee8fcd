// Detail lists: a list bound to a nested field of a master list, showing the detail records of the
// master's current record and writing its changes back into it.
#include <algorithm>

#include "platform/data/DataStrings.h"
#include "platform/data/TClientDataSet_p.h"

using namespace dataset_detail;

// The field is looked up by name on each call and no pointer to it is kept, so a master that is
// closed, or has no nested field of that name, gives null here.
TField* TClientDataSet::Impl::MasterField() const {
    if (!master || !master->Active()) return nullptr;
    TField* field = master->FindField(masterFieldName);
    return field && field->DataType() == TFieldType::ftDataSet ? field : nullptr;
}

void TClientDataSet::Impl::FollowMaster() {
    TField* field = MasterField();
    TDataPacket packet;
    if (field) {
        const Impl& m = *master->m_impl;
        const TPacketField& definition = m.packet->fields[static_cast<std::size_t>(field->m_column)];
        packet.fields = definition.detailFields;
        packet.params = definition.detailParams;
        const TPacketValue value = m.CurrentValue(field->m_column);
        // A value that is not a detail leaves the rows empty while the fields still come from the
        // definition, so the list has its columns and no records.
        if (value.IsDetail()) packet.rows = value.DetailValue().rows;
    }
    packet.rows.SetWidth(packet.fields.size());
    // While this is set, the list's own subscription ignores the events raised by loading, which
    // would otherwise write the master's rows straight back into it.
    followingMaster = true;
    try {
        self.SetData(MakePacket(std::move(packet)));
    } catch (...) {
        followingMaster = false;
        throw;
    }
    followingMaster = false;
}

void TClientDataSet::Impl::CheckMasterRecord() const {
    if (!master) return;
    if (!MasterField() || (master->IsEmpty() && master->State() != TDataSetState::dsInsert))
        throw EDatabaseError(FormatResourceString(SDetailWithoutMaster, {Prefix(), masterFieldName}));
}

void TClientDataSet::Impl::WriteBackToMaster() {
    TField* field = MasterField();
    if (!field) return;
    TDetailRows detail;
    detail.rows = packet->rows;
    Impl& m = *master->m_impl;
    // Events that the master raises during the write must not reach FollowMaster, which would
    // reload this list in the middle of its own notification.
    writingBack = true;
    try {
        // A master already in edit or insert mode keeps that mode, and its own Post comes later.
        // One that is browsing is posted here, and that event carries the change a level up when
        // it is a detail list itself.
        const bool browsing = !m.Editing();
        if (browsing) master->Edit();
        m.SetValue(field->m_column, MakeDetail(std::move(detail)));
        if (browsing) master->Post();
    } catch (...) {
        writingBack = false;
        throw;
    }
    writingBack = false;
}

void TClientDataSet::Impl::Unbind() {
    if (!master) return;
    Impl& m = *master->m_impl;
    m.listeners.erase(masterSubscription);
    m.details.erase(std::remove(m.details.begin(), m.details.end(), &self), m.details.end());
    listeners.erase(ownSubscription);
    master = nullptr;
    masterFieldName.clear();
}

void TClientDataSet::SetDataSetField(TField* field) {
    Impl& d = *m_impl;
    d.Unbind();
    if (!field) {
        SetActive(false);
        return;
    }
    if (field->DataType() != TFieldType::ftDataSet)
        throw EDatabaseError(FormatResourceString(SNotANestedField, {d.Prefix(), field->FieldName()}));
    TClientDataSet& master = field->m_owner;
    // Walks up the chain of masters: with C bound to B and B to A, binding A to a field of C meets
    // A again and is refused, since events would run in a circle.
    for (const TClientDataSet* list = &master; list; list = list->m_impl->master)
        if (list == this)
            throw EDatabaseError(FormatResourceString(SNotANestedField, {d.Prefix(), field->FieldName()}));
    d.master = &master;
    d.masterFieldName = field->FieldName();
    master.m_impl->details.push_back(this);
    d.masterSubscription = master.Subscribe([this](TDataEvent) {
        if (!m_impl->writingBack) m_impl->FollowMaster();
    });
    d.ownSubscription = Subscribe([this](TDataEvent event) {
        if (m_impl->followingMaster) return;
        if (event == TDataEvent::RecordInserted || event == TDataEvent::RecordChanged ||
            event == TDataEvent::RecordDeleted)
            m_impl->WriteBackToMaster();
    });
    d.FollowMaster();
}

TClientDataSet* TClientDataSet::MasterDataSet() const { return m_impl->master; }
