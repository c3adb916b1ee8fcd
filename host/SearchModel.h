#pragma once
// The search dialog's rows: the records of a list's view that match, in the list's visible
// fields, under the fields' display labels, and with prices a last column "Preço": the current
// price, or for a row the price function refuses the reason, the whole row greyed out. Cells
// are read from the list's view, and prices asked, only when the view shows them. One model
// serves search after search: it is pointed at each search's list and lets go of it after.

#include <QAbstractTableModel>
#include <vector>

#pragma GCC visibility push(default)

class CandidatePrices;
class TClientDataSet;

class SearchModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit SearchModel(QObject* parent = nullptr);  // shows nothing until pointed at a list

    // Shows the fields of list (by position), and a price column when prices is not null, with
    // no rows yet; a null list shows nothing and keeps nothing of the list shown before.
    void point(TClientDataSet* list, std::vector<int> fields, CandidatePrices* prices);
    void setRows(std::vector<int> viewRows);
    // The list's view row (from 0) shown in a row of the model, -1 when none.
    int viewRowAt(int modelRow) const;
    // The model row that shows a view row of the list, -1 when it is not shown.
    int modelRowOf(int viewRow) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TClientDataSet* m_list = nullptr;
    bool isPriceColumn(int column) const;

    std::vector<int> m_fields;
    CandidatePrices* m_prices = nullptr;  // null: no price column
    std::vector<int> m_rows;
};

#pragma GCC visibility pop
