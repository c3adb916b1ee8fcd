#include "host/SearchDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "host/CandidatePrices.h"
#include "host/DialogPlacement_p.h"
#include "host/HostStrings.h"
#include "host/OnScreenKeyboard.h"
#include "host/SearchIndex.h"
#include "host/SearchModel.h"
#include "platform/data/TClientDataSet.h"
#include "platform/ui/DisplayFit.h"
#include "platform/ui/WindowDestruction.h"

namespace {

constexpr int kRowHeight = 40;
constexpr int kCharacterWidth = 11;  // pixels per character of a field's display width
constexpr int kPriceColumnWidth = 150;
// How far the first highlight looks for a row the price function accepts: a few screens' worth,
// priced as the view would price them when shown.
constexpr int kAcceptedRowsSought = 40;

QPushButton* actionButton(const QString& caption, const QString& name, const QString& colour, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->setStyleSheet(QString("QPushButton { font: bold 20px 'Liberation Sans'; color: white; background: %1;"
                                  " border: none; border-radius: 10px; min-width: 150px; min-height: 60px; }"
                                  "QPushButton:pressed { background: black; }"
                                  "QPushButton:disabled { background: #CCCCCC; }")
                              .arg(colour));
    return button;
}

}  // namespace

SearchDialog::SearchDialog(TClientDataSet& list, const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_list(list),
      m_index(std::make_unique<SearchIndex>(list)) {
    setObjectName("searchDialog");
    setModal(true);
    setStyleSheet(
        "#searchDialog { background: white; border: 3px solid #CC5B2C; }"
        "#searchTitle { font: bold 20px 'Liberation Sans'; color: #CC5B2C; }"
        "#searchText { font: 22px 'Liberation Sans'; min-height: 44px; }"
        "#searchCount { font: 16px 'Liberation Sans'; color: gray; }"
        "#searchResults { font: 18px 'Liberation Sans'; }");

    auto* heading = new QLabel(title, this);
    heading->setObjectName("searchTitle");
    m_searchText = new QLineEdit(this);
    m_searchText->setObjectName("searchText");
    m_searchText->setPlaceholderText(QString::fromStdString(LoadResourceString(SSearchPlaceholder)));
    m_searchText->installEventFilter(this);
    m_count = new QLabel(this);
    m_count->setObjectName("searchCount");

    if (const std::optional<TSearchPriceContext>& context = SearchPriceContext()) {
        m_prices = std::make_unique<CandidatePrices>(list, *context);
        if (!m_prices->available()) m_prices.reset();
    }
    m_model = new SearchModel(list, m_index->fields(), m_prices.get(), this);
    m_results = new QTableView(this);
    m_results->setObjectName("searchResults");
    m_results->setModel(m_model);
    m_results->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->setFocusPolicy(Qt::NoFocus);  // typing always goes to the search line
    m_results->verticalHeader()->hide();
    m_results->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_results->horizontalHeader()->setStretchLastSection(true);
    m_results->setShowGrid(false);
    m_results->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette palette = m_results->palette();  // the highlight shows although the view never has the focus
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    m_results->setPalette(palette);
    for (int column = 0; column < static_cast<int>(m_index->fields().size()); ++column) {
        const int width = list.Fields(m_index->fields()[static_cast<std::size_t>(column)]).DisplayWidth();
        m_results->setColumnWidth(column, std::clamp(width * kCharacterWidth, 80, 420));
    }
    if (m_prices) m_results->setColumnWidth(m_model->columnCount() - 1, kPriceColumnWidth);
    connect(m_results, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        highlight(index.row());
        choose();
    });

    auto* keyboard = new OnScreenKeyboard(this);
    connect(keyboard, &OnScreenKeyboard::typed, m_searchText, &QLineEdit::insert);
    connect(keyboard, &OnScreenKeyboard::backspacePressed, m_searchText, &QLineEdit::backspace);
    connect(keyboard, &OnScreenKeyboard::clearPressed, m_searchText, &QLineEdit::clear);

    m_ok = actionButton(QString::fromStdString(LoadResourceString(SButtonOk)), "okButton", "#22DD64", this);
    QPushButton* cancel =
        actionButton(QString::fromStdString(LoadResourceString(SButtonCancel)), "cancelButton", "#CC5B2C", this);
    connect(m_ok, &QPushButton::clicked, this, &SearchDialog::choose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(heading);
    top->addStretch();
    top->addWidget(m_count);
    auto* actions = new QVBoxLayout;
    actions->addStretch();
    actions->addWidget(m_ok);
    actions->addWidget(cancel);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(keyboard, 1);
    bottom->addLayout(actions);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addLayout(top);
    layout->addWidget(m_searchText);
    layout->addWidget(m_results, 1);
    layout->addLayout(bottom);
    resize(790, 570);

    m_destruction = std::make_unique<TWindowDestructionWatch>(this, [this] { reject(); });
    m_fit = std::make_unique<TDisplayFit>(this);  // last: at the size laid out above

    connect(m_searchText, &QLineEdit::textChanged, this, &SearchDialog::narrow);
    narrow();
    highlight(firstAcceptedFrom(m_model->modelRowOf(list.RecNo() - 1)));
    m_searchText->setFocus();
}

SearchDialog::~SearchDialog() = default;

int SearchDialog::shownCount() const { return m_model->rowCount(); }

int SearchDialog::priceRequests() const { return m_prices ? m_prices->requests() : 0; }

int SearchDialog::highlightedViewRow() const {
    const QModelIndexList selected = m_results->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : m_model->viewRowAt(selected.first().row());
}

// The highlighted record stays highlighted while it still matches; otherwise the first match that
// the price function accepts is.
void SearchDialog::narrow() {
    const int kept = highlightedViewRow();
    m_model->setRows(m_index->matching(m_searchText->text()));
    const int row = m_model->modelRowOf(kept);
    highlight(row >= 0 ? row : firstAcceptedFrom(0));
    m_count->setText(QString::fromStdString(FormatResourceString(
        SSearchCount, {std::to_string(m_model->rowCount()), std::to_string(m_index->recordCount())})));
}

// The first row from this one on whose price is not refused, so that OK on what the dialog offers
// adds a product; the row itself without prices, or when none near it is accepted.
int SearchDialog::firstAcceptedFrom(int modelRow) const {
    if (!m_prices || modelRow < 0) return modelRow;
    const int last = std::min(m_model->rowCount(), modelRow + kAcceptedRowsSought);
    for (int row = modelRow; row < last; ++row)
        if (!m_prices->of(m_model->viewRowAt(row)).refused) return row;
    return modelRow;
}

void SearchDialog::highlight(int modelRow) {
    m_results->clearSelection();
    m_ok->setEnabled(modelRow >= 0 && modelRow < m_model->rowCount());
    if (!m_ok->isEnabled()) return;
    const QModelIndex index = m_model->index(modelRow, 0);
    m_results->selectionModel()->setCurrentIndex(index,
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_results->scrollTo(index);
}

void SearchDialog::moveHighlight(int rows) {
    if (m_model->rowCount() == 0) return;
    const int current = m_model->modelRowOf(highlightedViewRow());
    highlight(std::clamp(current + rows, 0, m_model->rowCount() - 1));
}

void SearchDialog::choose() {
    const int viewRow = highlightedViewRow();
    if (viewRow < 0) return;
    m_list.SetRecNo(viewRow + 1);
    accept();
}

void SearchDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            choose();
            return;
        case Qt::Key_Escape:
            reject();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

// Up, Down, Page Up and Page Down move the highlight while the search line has the focus.
bool SearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_searchText && event->type() == QEvent::KeyPress) {
        const int page = std::max(1, m_results->viewport()->height() / kRowHeight - 1);
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Up:
                moveHighlight(-1);
                return true;
            case Qt::Key_Down:
                moveHighlight(1);
                return true;
            case Qt::Key_PageUp:
                moveHighlight(-page);
                return true;
            case Qt::Key_PageDown:
                moveHighlight(page);
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SearchDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreAndActivate(*this, m_anchor);
    m_searchText->setFocus();
}
