#pragma once
// The grid's Qt side: a table view over a model that reads the list's view lazily, a delegate
// that draws the one highlighted row, and the link through which the list's notifications reach
// the grid only while it lives.

#include <QAbstractTableModel>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTableView>
#include <memory>
#include <optional>
#include <vector>

#include "host/TDBSortGrid.h"

class TSortGridModel : public QAbstractTableModel {
public:
    explicit TSortGridModel(TDBSortGrid& grid) : m_grid(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Everything may have changed: the rows, the columns, the fields they show.
    void reset();

private:
    TDBSortGrid& m_grid;
    std::vector<int> m_fieldIndexes;  // per column; -1 where the list lacks the field
};

class TSortGridDelegate : public QStyledItemDelegate {
public:
    TSortGridDelegate(TDBSortGrid& grid, QObject* parent) : QStyledItemDelegate(parent), m_grid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TDBSortGrid& m_grid;
};

// A grid larger than the panel it sits on shows only the part the panel does not clip: its rows
// scroll within that part, so the current row is always one the operator can see.
class TSortGridView : public QTableView {
public:
    explicit TSortGridView(TDBSortGrid& grid);

    // Scrolls, a row at a time, until the row lies wholly inside the shown part of the viewport.
    void showRow(int row);
    int shownRowCount() const;  // rows that fit wholly into the shown part; at least 1

protected:
    // The scroll range reaches the last row within the shown part.
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int rowHeight() const;
    void tapAt(const QPoint& viewportPoint);
    bool touch(QEvent* event, const QWidget* receiver);
    TDBSortGrid& m_grid;
    int m_touchRow = -1;  // the row a finger went down on, while it stays on it
};

// Shared with the list's listener, which may outlive the grid: the list cannot be told to
// forget it once the list itself has gone (the screen's lists go before its controls).
struct TSortGridLink {
    TDBSortGrid* grid = nullptr;
};

struct TDBSortGrid::Impl {
    TSortGridView* view = nullptr;
    TSortGridModel* model = nullptr;
    TClientDataSet* list = nullptr;
    int listSubscription = 0;
    int sourceSubscription = 0;
    std::shared_ptr<TSortGridLink> link;
    // What the look last gave the view (see TDBSortGrid::changed); unset before the first time.
    struct AppliedLook {
        bool showTitles = false;
        QFont titleFont;
        int rowHeight = 0;
        TColor fixedColor = 0;
        QFont font;
    };
    std::optional<AppliedLook> applied;
};
