/*
 * Presents chosen records of a TClientDataSet as a read-only Qt table. A search first calls point,
 * which swaps list, fields and prices in one model reset and empties the rows, then setRows with
 * the matching view rows. A cell request goes from model row to view row through m_rows, then to
 * the list's text or to CandidatePrices; no cell text is kept here.
 */
#include "host/SearchModel.h"

#include <QColor>
#include <algorithm>

#include "host/CandidatePrices.h"
#include "host/HostStrings.h"
#include "platform/data/TClientDataSet.h"
#include "platform/rtl/CurrencyText.h"

namespace {
const QColor kRefusedText(0x99, 0x99, 0x99);
}  // namespace

SearchModel::SearchModel(QObject* parent) : QAbstractTableModel(parent) {}

void SearchModel::point(TClientDataSet* list, std::vector<int> fields, CandidatePrices* prices) {
    beginResetModel();
    m_list = list;
    // Without a list the fields and prices are dropped as well, so no pointer from the previous
    // search remains.
    m_fields = list ? std::move(fields) : std::vector<int>();
    m_prices = list ? prices : nullptr;
    m_rows.clear();
    endResetModel();
}

bool SearchModel::isPriceColumn(int column) const {
    // The price column follows the fields: with 3 fields it is column 3, while columns 0 to 2
    // index m_fields.
    return m_prices != nullptr && column == static_cast<int>(m_fields.size());
}

// The rows must come in ascending order, because modelRowOf searches them by halves.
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
    // With rows 2, 5, 9, view row 5 gives model row 1; 6 stops at the 9 and gives -1.
    const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), viewRow);  // rows are in view order
    if (found == m_rows.end() || *found != viewRow) return -1;
    return static_cast<int>(found - m_rows.begin());
}

int SearchModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SearchModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_list ? 0 : static_cast<int>(m_fields.size()) + (m_prices ? 1 : 0);
}

QVariant SearchModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_list) return {};
    const int viewRow = viewRowAt(index.row());
    const bool priceColumn = isPriceColumn(index.column());
    switch (role) {
        case Qt::DisplayRole:
            if (!priceColumn)
                return QString::fromStdString(
                    m_list->ViewText(viewRow, m_fields[static_cast<std::size_t>(index.column())]));
            if (const CandidatePrices::Price& price = m_prices->of(viewRow); price.refused)
                return QString::fromStdString(price.reason);
            else
                return QString::fromStdString(CurrencyText(price.value));
        case Qt::ForegroundRole:
            // Colour and tooltip look up the row's price from whichever column is asked, not just
            // the price column.
            if (m_prices && m_prices->of(viewRow).refused) return kRefusedText;
            return {};
        case Qt::ToolTipRole:
            if (m_prices && m_prices->of(viewRow).refused) return QString::fromStdString(m_prices->of(viewRow).reason);
            return {};
        case Qt::TextAlignmentRole:
            if (priceColumn) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default:
            return {};
    }
}

QVariant SearchModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (!m_list || section < 0 || section >= columnCount()) return {};
    if (isPriceColumn(section)) return QString::fromStdString(LoadResourceString(SSearchPriceColumn));
    return QString::fromStdString(m_list->Fields(m_fields[static_cast<std::size_t>(section)]).DisplayLabel());
}
