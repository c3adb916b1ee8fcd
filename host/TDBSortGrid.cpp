/*
 * Shows a client dataset as a scrolling table and lets taps and keys move the dataset's cursor.
 * The current row lives in the list, not in a Qt selection: input calls the list, the list's event
 * comes back through listChanged, and that rebuilds the model if needed, scrolls to the row and
 * repaints. The model reads cell text from the list on demand, and the delegate asks the grid
 * which row to highlight. The grid follows its data source by subscription and binds again when
 * the source's list changes.
 */
#include "host/TDBSortGrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTouchEvent>
#include <algorithm>

#include "host/TDBSortGrid_p.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget.h"
#include "platform/ui/QtConvert.h"

namespace {

constexpr int kCellPadding = 2;

bool isBrowsable(const TClientDataSet* list) { return list && list->Active(); }

QString colorName(TColor color) { return toQColor(color).name(); }

}  // namespace

// ---- Model -----------------------------------------------------------------------------------

int TSortGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    const TClientDataSet* list = m_grid.m_impl->list;
    return isBrowsable(list) ? list->RecordCount() : 0;
}

int TSortGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_grid.ColumnCount(); }

QVariant TSortGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const TClientDataSet* list = m_grid.m_impl->list;
    const int column = index.column();
    // The field indexes date from the last reset while the list is read live, so both bounds are
    // checked on each request.
    if (!isBrowsable(list) || column >= static_cast<int>(m_fieldIndexes.size())) return {};
    const int field = m_fieldIndexes[column];
    if (field < 0 || index.row() >= list->RecordCount()) return {};
    return toQString(list->ViewText(index.row(), field));
}

QVariant TSortGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_grid.ColumnCount()) return {};
    if (role == Qt::DisplayRole) return toQString(m_grid.ColumnTitle(section));
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

// Looks each column's field up by name once, so that data() can go straight to an index for every
// cell. A column without a matching field, or without an open list, gets -1: it keeps its place,
// so later columns still line up, and its cells stay blank.
void TSortGridModel::reset() {
    beginResetModel();
    m_fieldIndexes.clear();
    TClientDataSet* list = m_grid.m_impl->list;
    for (int i = 0; i < m_grid.ColumnCount(); ++i) {
        const TField* field = isBrowsable(list) ? list->FindField(m_grid.Columns(i).FieldName) : nullptr;
        m_fieldIndexes.push_back(field ? field->Index() : -1);
    }
    endResetModel();
}

// ---- Delegate --------------------------------------------------------------------------------

void TSortGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // HighlightedRow is -1 while the grid has no focus, which matches no row, so every row is then
    // painted in the plain colours.
    const bool highlighted = index.row() == m_grid.HighlightedRow();
    painter->save();
    painter->fillRect(option.rect, toQColor(highlighted ? m_grid.HighlightColor() : m_grid.Color()));
    painter->setFont(toQFont(m_grid.Font()));
    painter->setPen(toQColor(highlighted ? m_grid.HighlightTextColor() : m_grid.Font().Color));
    const QRect textArea = option.rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
    const QString text = index.data(Qt::DisplayRole).toString();
    // With ElideNone a text too wide for its cell gets no ellipsis; drawText cuts it off at the
    // text area.
    const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideNone, textArea.width());
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter->restore();
}

// ---- View ------------------------------------------------------------------------------------

TSortGridView::TSortGridView(TDBSortGrid& grid) : m_grid(grid) {
    // Qt's own selection is off because the highlight follows the list's cursor; a selection would
    // be a second, separate notion of the current row.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Whole rows all the same (see showRow); by pixel so that the last rows can reach the shown part.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(false);
    // Qt sends touch events only to widgets that ask for them, and touch() handles both the view
    // and its viewport, so both ask.
    setAttribute(Qt::WA_AcceptTouchEvents);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_NoMousePropagation);
}

int TSortGridView::shownRowCount() const {
    QRect shown = viewport()->rect();
    // The viewport may reach beyond what its ancestors let through, so its rectangle is cut down
    // by each of them up to the window. All rectangles are in viewport coordinates.
    for (const QWidget* ancestor = viewport()->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        shown &= QRect(viewport()->mapFrom(ancestor, QPoint(0, 0)), ancestor->size());
        if (ancestor->isWindow()) break;
    }
    // Counts whole rows from the viewport's top: if 200 pixels are visible and rows are 40 high,
    // bottom() is 199 and the result is 5. The minimum of 1 keeps paging and scrolling going when
    // nothing is visible yet.
    return std::max(1, shown.isEmpty() ? 0 : (shown.bottom() + 1) / rowHeight());
}

int TSortGridView::rowHeight() const { return std::max(1, verticalHeader()->defaultSectionSize()); }

// The base class sets the scroll bar's range itself, so it must run first and the range in whole
// rows must replace its result. With 20 rows of 40 pixels and 5 shown, the range ends at 15 * 40 =
// 600, which puts row 15 at the top and row 19 last.
void TSortGridView::updateGeometries() {
    QTableView::updateGeometries();
    // The header's count, not the model's: the list may be gone already while the grid goes.
    const int hiddenRows = std::max(0, verticalHeader()->count() - shownRowCount());
    verticalScrollBar()->setRange(0, hiddenRows * rowHeight());
    verticalScrollBar()->setSingleStep(rowHeight());
}

// Scrolls no further than needed and always to a row boundary; a row already shown whole moves
// nothing. With 5 rows of 40 pixels shown from the top, row 7 sets the bar to (7 - 5 + 1) * 40 =
// 120, so rows 3 to 7 are visible.
void TSortGridView::showRow(int row) {
    executeDelayedItemsLayout();  // the scroll range must know the rows first
    QScrollBar* bar = verticalScrollBar();
    // Rounds up so that a partly hidden row counts as not shown: at value 50 with 40-pixel rows
    // this gives 2, and asking for row 1 scrolls back to it.
    const int first = (bar->value() + rowHeight() - 1) / rowHeight();  // the top row shown whole
    const int shown = shownRowCount();
    if (row < first) {
        bar->setValue(row * rowHeight());
    } else if (row >= first + shown) {
        bar->setValue((row - shown + 1) * rowHeight());
    }
}

// Takes the row under the point at once, then gives the focus and the cursor move to the
// application's dispatcher as one action. The list is fetched inside that action, after SetFocus,
// so it is the one the grid has then. A tap below the last row finds no valid index: the grid gets
// the focus and the cursor stays. Model rows count from 0 and record numbers from 1, hence the +
// 1.
void TSortGridView::tapAt(const QPoint& viewportPoint) {
    if (!m_grid.Enabled()) return;
    const QModelIndex index = indexAt(viewportPoint);
    TDBSortGrid* grid = &m_grid;
    Application().Dispatch([grid, index] {
        grid->SetFocus();
        TClientDataSet* list = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
        if (index.isValid() && isBrowsable(list)) list->SetRecNo(index.row() + 1);
    });
}

void TSortGridView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) tapAt(event->position().toPoint());
}

// The press has already done the whole tap. Leaving these empty keeps QTableView's own drag and
// release handling out.
void TSortGridView::mouseMoveEvent(QMouseEvent*) {}
void TSortGridView::mouseReleaseEvent(QMouseEvent*) {}
// Qt reports the second of two quick presses as a double click, so without this it would not move
// the cursor.
void TSortGridView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

// A finger taps a row where it is lifted; a drag that leaves the row taps nothing. Touch may
// reach the view or its viewport, depending on where Qt finds the touched widget.
bool TSortGridView::touch(QEvent* event, const QWidget* receiver) {
    const auto type = event->type();
    if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd &&
        type != QEvent::TouchCancel) {
        return false;
    }
    // Accepting the first touch is what makes Qt send the updates and the end; it also keeps Qt
    // from turning the touch into mouse events, which would tap a second time.
    event->accept();
    const auto* touchEvent = static_cast<QTouchEvent*>(event);
    if (touchEvent->points().isEmpty()) return true;
    // Positions are relative to the widget that got the event, but indexAt expects viewport
    // coordinates; from the view itself they differ by the header's height.
    const QPoint point = viewport()->mapFrom(receiver, touchEvent->points().first().position().toPoint());
    const int row = indexAt(point).row();
    if (type == QEvent::TouchBegin) {
        m_touchRow = row;
    } else if (type == QEvent::TouchUpdate) {
        // Leaving the row is final: a finger that goes from row 3 to 4 and back to 3 is lifted
        // with -1 remembered, and row 3 is not tapped.
        if (row != m_touchRow) m_touchRow = -1;
    } else if (type == QEvent::TouchEnd) {
        if (row == m_touchRow) tapAt(point);
        m_touchRow = -1;
    } else {
        m_touchRow = -1;
    }
    return true;
}

bool TSortGridView::viewportEvent(QEvent* event) {
    return touch(event, viewport()) || QTableView::viewportEvent(event);
}

bool TSortGridView::event(QEvent* event) { return touch(event, this) || QTableView::event(event); }

// The highlight depends on the focus, so gaining or losing it needs a repaint even though no data
// changed.
void TSortGridView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    viewport()->update();
}

void TSortGridView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

// ---- Grid ------------------------------------------------------------------------------------

TDBSortGrid::TDBSortGrid(TComponent* owner)
    : TWinControl(owner, newControlWidget<TSortGridView>(*this)), m_impl(new Impl) {
    m_impl->view = static_cast<TSortGridView*>(widget());
    m_impl->model = new TSortGridModel(*this);
    // setModel does not take ownership, so the model is made a child of the view and is deleted
    // with it.
    m_impl->model->setParent(m_impl->view);
    m_impl->view->setModel(m_impl->model);
    m_impl->view->setItemDelegate(new TSortGridDelegate(*this, m_impl->view));  // the view owns it
    m_impl->link = std::make_shared<TSortGridLink>();
    m_impl->link->grid = this;
    m_titleFont.Color = clWhite;
    SetDefaultColors(true);
}

TDBSortGrid::~TDBSortGrid() {
    // The list may already be gone (see TSortGridLink); the listener just falls silent.
    m_impl->link->grid = nullptr;
    if (m_dataSource) m_dataSource->UnsubscribeDataSetChange(m_impl->sourceSubscription);
    // The model reads m_impl through the grid, and the grid's members go before its base class
    // does, so the view lets go of the model while m_impl still exists.
    m_impl->view->setModel(nullptr);
}

void TDBSortGrid::SetDataSource(TDataSource* source) {
    if (m_dataSource) m_dataSource->UnsubscribeDataSetChange(m_impl->sourceSubscription);
    m_dataSource = source;
    m_impl->sourceSubscription = 0;
    if (m_dataSource) m_impl->sourceSubscription = m_dataSource->SubscribeDataSetChange([this] { sourceChanged(); });
    bindList();
}

// Runs when the source gets another list and when the source itself is being destroyed. In the
// second case the pointers are dropped without unsubscribing, which also keeps a later
// SetDataSource or the destructor from touching the source. The final listChanged then finds no
// list and empties the table.
void TDBSortGrid::sourceChanged() {
    if (!m_dataSource->Destroying()) return bindList();
    // Neither the source nor its list may be asked anything any more.
    m_dataSource = nullptr;
    m_impl->list = nullptr;
    m_impl->listSubscription = 0;
    listChanged(TDataEvent::ViewChanged);
}

// Moves the subscription only when the list really is another one, but refreshes the table in
// either case.
void TDBSortGrid::bindList() {
    TClientDataSet* list = m_dataSource ? m_dataSource->DataSet() : nullptr;
    if (list != m_impl->list) {
        if (m_impl->list) m_impl->list->Unsubscribe(m_impl->listSubscription);
        m_impl->list = list;
        m_impl->listSubscription = 0;
        if (list) {
            // The list may outlive the grid, and the destructor does not unsubscribe from it. The
            // callback therefore holds only a weak pointer to the link, and does nothing once the
            // link is gone or its grid is null.
            std::weak_ptr<TSortGridLink> link = m_impl->link;
            m_impl->listSubscription = list->Subscribe([link](TDataEvent event) {
                if (auto alive = link.lock(); alive && alive->grid) alive->grid->listChanged(event);
            });
        }
    }
    listChanged(TDataEvent::ViewChanged);
}

void TDBSortGrid::listChanged(TDataEvent event) {
    // A cursor move or an edited record leaves rows and columns as they were, so the costlier
    // model reset is skipped; the repaint below reads the visible texts again and so shows the
    // edit.
    if (event != TDataEvent::CursorMoved && event != TDataEvent::RecordChanged) m_impl->model->reset();
    const int row = CurrentRow();
    if (row >= 0) m_impl->view->showRow(row);
    m_impl->view->viewport()->update();
}

void TDBSortGrid::AddColumn(const std::string& fieldName, int width, const std::string& title) {
    m_columns.push_back({fieldName, width, title});
    applyColumns();
}

void TDBSortGrid::ClearColumns() {
    m_columns.clear();
    applyColumns();
}

void TDBSortGrid::applyColumns() {
    // The reset must come before the widths: the view's header learns the number of columns from
    // it and ignores a width for a column it does not know.
    m_impl->model->reset();
    for (int i = 0; i < ColumnCount(); ++i) m_impl->view->setColumnWidth(i, m_columns[i].Width);
}

// The column's own title wins, then the field's display label, then the bare field name, which is
// also what shows while no list is open.
std::string TDBSortGrid::ColumnTitle(int index) const {
    const TGridColumn& column = Columns(index);
    if (!column.Title.empty()) return column.Title;
    TClientDataSet* list = m_impl->list;
    if (TField* field = isBrowsable(list) ? list->FindField(column.FieldName) : nullptr) return field->DisplayLabel();
    return column.FieldName;
}

void TDBSortGrid::SetTitleFont(const TFont& font) {
    m_titleFont = font;
    changed();
}

void TDBSortGrid::SetTitleColor(TColor color) {
    m_titleColor = color;
    changed();
}

void TDBSortGrid::SetFixedColor(TColor color) {
    m_fixedColor = color;
    changed();
}

void TDBSortGrid::SetShowTitles(bool show) {
    m_showTitles = show;
    changed();
}

void TDBSortGrid::SetRowHeight(int height) {
    m_rowHeight = height > 0 ? height : 1;
    changed();
}

void TDBSortGrid::SetDefaultColors(bool on) {
    // Passing false leaves all colours as they are; it does not bring back earlier ones.
    if (!on) return;
    m_highlightColor = clNavy;
    m_highlightTextColor = clWhite;
    m_fixedColor = clWindow;
    TFont font = Font();
    font.Color = clWindowText;
    SetFont(font);
    SetColor(clWindow);
}

// Gives the cursor as a model row, so record 1 is row 0. With no open list or no records it is -1,
// which listChanged checks before scrolling.
int TDBSortGrid::CurrentRow() const {
    const TClientDataSet* list = m_impl->list;
    if (!isBrowsable(list) || list->IsEmpty()) return -1;
    return list->RecNo() - 1;
}

int TDBSortGrid::HighlightedRow() const { return Focused() ? CurrentRow() : -1; }

// Takes coordinates of the whole view, titles included. A point on the titles lies outside the
// viewport and gives -1, as does one below the last row.
int TDBSortGrid::RowAt(int x, int y) const {
    const QPoint point = m_impl->view->viewport()->mapFrom(m_impl->view, QPoint(x, y));
    if (!m_impl->view->viewport()->rect().contains(point)) return -1;
    return m_impl->view->indexAt(point).row();
}

void TDBSortGrid::SetFocus() {
    TWinControl::SetFocus();
    m_impl->view->viewport()->update();
}

// Moves the list's cursor; the table follows through the list's event. A handled key is set to 0,
// even if the cursor was already at the end, while the early returns leave it unchanged for the
// caller.
void TDBSortGrid::DefaultKeyDown(WORD& key, TShiftState shift) {
    TClientDataSet* list = m_impl->list;
    if (!isBrowsable(list) || list->IsEmpty()) return;
    // A page is one row less than is shown, so one row stays in sight: with 5 shown, Page Down
    // goes from record 10 to 14, or to 12 if that is the last.
    const int page = std::max(1, m_impl->view->shownRowCount() - 1);
    switch (key) {
        case VK_UP:
            list->Prior();
            break;
        case VK_DOWN:
            list->Next();
            break;
        case 33:
            list->SetRecNo(std::max(1, list->RecNo() - page));
            break;  // Page Up
        case 34:
            list->SetRecNo(std::min(list->RecordCount(), list->RecNo() + page));
            break;  // Page Down
        case VK_HOME:
            if (!shift.Ctrl) return;
            list->First();
            break;
        case VK_END:
            if (!shift.Ctrl) return;
            list->Last();
            break;
        default:
            return;
    }
    key = 0;
}

// Fonts, colours and sizes, applied to the view as a whole. The screen's layout sets them one
// after the other, each a change, so each part is given to the view only when it differs from
// what it last was: a style sheet costs the header a new style, a row height lays the rows out
// again, a font or palette reaches every part of the view.
void TDBSortGrid::changed() {
    // Without m_impl there is no record of an earlier look, so everything is applied and nothing
    // is remembered.
    TSortGridView* view = m_impl ? m_impl->view : static_cast<TSortGridView*>(widget());
    QHeaderView* header = view->horizontalHeader();
    const QFont titleFont = toQFont(m_titleFont);
    const QFont font = toQFont(Font());
    const std::optional<Impl::AppliedLook> was = m_impl ? m_impl->applied : std::nullopt;
    if (!was || was->showTitles != m_showTitles) header->setVisible(m_showTitles);
    if (!was || was->titleFont != titleFont) header->setFont(titleFont);
    const QString style = QStringLiteral(
                              "QHeaderView { background-color: %1; border: none; }"
                              "QHeaderView::section { background-color: %2; color: %3; border: none;"
                              " padding-left: %4px; }")
                              .arg(colorName(m_fixedColor), colorName(m_titleColor), colorName(m_titleFont.Color))
                              .arg(kCellPadding);
    // The header keeps its own style sheet text, so the comparison is made with that and
    // AppliedLook needs no entry for it.
    if (header->styleSheet() != style) header->setStyleSheet(style);
    if (!was || was->rowHeight != m_rowHeight) {
        view->verticalHeader()->setDefaultSectionSize(m_rowHeight);
        // Otherwise the style's own minimum would apply; SetRowHeight allows rows down to 1 pixel.
        view->verticalHeader()->setMinimumSectionSize(1);
    }
    if (!was || was->fixedColor != m_fixedColor) {
        QPalette palette = view->palette();
        // The delegate fills only cells, so the area beside and below them takes its colour from
        // the palette.
        palette.setColor(QPalette::Base, toQColor(m_fixedColor));
        palette.setColor(QPalette::Window, toQColor(m_fixedColor));
        view->setPalette(palette);
    }
    if (!was || was->font != font) view->setFont(font);
    if (m_impl) m_impl->applied = Impl::AppliedLook{m_showTitles, titleFont, m_rowHeight, m_fixedColor, font};
    view->viewport()->update();
    TWinControl::changed();
}
