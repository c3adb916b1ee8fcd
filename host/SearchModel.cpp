#include "host/SearchModel.h"

#include <algorithm>

#include "platform/data/TClientDataSet.h"

SearchModel::SearchModel(TClientDataSet& list, std::vector<int> fields, QObject* parent)
    : QAbstractTableModel(parent), m_list(list), m_fields(std::move(fields)) {}

void SearchModel::setRows(std::vector<int> viewRows) {
    beginResetModel();
    m_rows = std::move(viewRows);
    endResetModel();
}

int SearchModel::viewRowAt(int modelRow) const {
    if (modelRow < 0 || modelRow >= rowCount()) return -1;
    return m_rows[static_cast<std::size_t>(modelRow)];
}

int SearchModel::modelRowOf(int viewRow) const {
    const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), viewRow);  // rows are in view order
    if (found == m_rows.end() || *found != viewRow) return -1;
    return static_cast<int>(found - m_rows.begin());
}

int SearchModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SearchModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

QVariant SearchModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const int field = m_fields[static_cast<std::size_t>(index.column())];
    return QString::fromStdString(m_list.ViewText(viewRowAt(index.row()), field));
}

QVariant SearchModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section < 0 || section >= columnCount()) return {};
    return QString::fromStdString(m_list.Fields(m_fields[static_cast<std::size_t>(section)]).DisplayLabel());
}
