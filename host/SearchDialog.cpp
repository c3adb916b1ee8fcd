#include "host/SearchDialog.h"

#include <dlfcn.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "host/CandidatePrices.h"
#include "host/DialogPlacement_p.h"
#include "host/HostStrings.h"
#include "host/OnScreenKeyboard.h"
#include "host/SearchIndex.h"
#include "host/SearchModel.h"
#include "platform/data/TClientDataSet.h"
#include "platform/ui/DisplayFit.h"
#include "platform/ui/InApplication_p.h"
#include "platform/ui/WindowDestruction.h"

namespace {

constexpr int kRowHeight = 40;
constexpr int kCharacterWidth = 11;  // pixels per character of a field's display width
constexpr int kPriceColumnWidth = 150;
// How far the first highlight looks for a row the price function accepts: a few screens' worth,
// priced as the view would price them when shown.
constexpr int kAcceptedRowsSought = 40;

OnScreenKey* actionButton(const QString& name, const QColor& colour, QWidget* parent) {
    return new OnScreenKey(name, {colour, 10, QSize(150, 60), true}, parent);
}

// The dialog Run keeps between searches, and the application it was made in: once that
// application has gone, Qt has destroyed the dialog's window and the dialog is not shown again.
struct KeptSearch {
    QPointer<SearchDialog> dialog;
    QPointer<QCoreApplication> application;
};

KeptSearch& kept() {
    static KeptSearch search;
    return search;
}

// A kept dialog outlives the search that made it, and Qt runs its code for as long as its
// application runs (an event sent to every window; the window's end, when the application goes),
// also after a host has unloaded the module: so once one is kept this library stays loaded until
// the process ends. False when it cannot be kept loaded; then each search has a dialog of its own.
bool StayLoaded() {
    static const bool staying = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<const void*>(&StayLoaded), &info) == 0 || info.dli_fname == nullptr) return false;
        return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
    }();
    return staying;
}

void dropBuiltAheadWithTheApplication();

// The dialog built ahead, made only once a dialog has been built, after Qt's own objects of static
// storage that widgets use, and so it goes before them.
using BuiltAhead = InApplication<SearchDialog, dropBuiltAheadWithTheApplication>;
BuiltAhead* g_builtAhead = nullptr;

BuiltAhead& madeBuiltAhead() {
    static BuiltAhead instance;
    g_builtAhead = &instance;
    return instance;
}

void dropBuiltAheadWithTheApplication() {
    if (g_builtAhead) g_builtAhead->drop();
}

QRect availableArea(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

bool SearchDialog::Run(TClientDataSet& list, const QString& title, QWidget* anchor) {
    KeptSearch& search = kept();
    if (search.dialog && !search.application) search.dialog = nullptr;  // left to its ended application
    if (search.dialog && !search.dialog->reusable()) delete search.dialog;
    // A search asked for while the kept one is open (by a timer of the host's) has one of its own.
    QPointer<SearchDialog> dialog = search.dialog;
    if (!dialog && g_builtAhead) {
        std::unique_ptr<SearchDialog> ahead(g_builtAhead->release());
        if (ahead && ahead->reusable()) dialog = ahead.release();
    }
    if (!dialog || dialog->isVisible()) dialog = new SearchDialog(nullptr);
    if (!search.dialog && StayLoaded()) {
        search.dialog = dialog;
        search.application = QCoreApplication::instance();
    }
    dialog->point(list, title);
    dialog->setAnchor(anchor);
    const bool chosen = dialog->exec() == QDialog::Accepted;
    if (!dialog) return chosen;  // deleted while it ran (by the host's own clean-up)
    dialog->release();
    if (dialog != search.dialog || !dialog->reusable()) delete dialog;
    return chosen;
}

SearchDialog::SearchDialog(TClientDataSet& list, const QString& title, QWidget* parent) : SearchDialog(parent) {
    point(list, title);
}

SearchDialog::SearchDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("searchDialog");
    setModal(true);
    setStyleSheet(
        "#searchDialog { background: white; border: 3px solid #CC5B2C; }"
        "#searchTitle { font: bold 20px 'Liberation Sans'; color: #CC5B2C; }"
        "#searchText { font: 22px 'Liberation Sans'; min-height: 44px; }"
        "#searchCount { font: 16px 'Liberation Sans'; color: gray; }"
        "#searchResults { font: 18px 'Liberation Sans'; }");

    m_heading = new QLabel(this);
    m_heading->setObjectName("searchTitle");
    m_searchText = new QLineEdit(this);
    m_searchText->setObjectName("searchText");
    m_searchText->installEventFilter(this);
    m_count = new QLabel(this);
    m_count->setObjectName("searchCount");

    m_model = new SearchModel(this);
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
    connect(m_results, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        highlight(index.row());
        choose();
    });

    m_keyboard = new OnScreenKeyboard(this);
    connect(m_keyboard, &OnScreenKeyboard::typed, m_searchText, &QLineEdit::insert);
    connect(m_keyboard, &OnScreenKeyboard::backspacePressed, m_searchText, &QLineEdit::backspace);
    connect(m_keyboard, &OnScreenKeyboard::clearPressed, m_searchText, &QLineEdit::clear);

    m_ok = actionButton("okButton", QColor(0x22, 0xDD, 0x64), this);
    m_cancel = actionButton("cancelButton", QColor(0xCC, 0x5B, 0x2C), this);
    connect(m_ok, &QPushButton::clicked, this, &SearchDialog::choose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(m_heading);
    top->addStretch();
    top->addWidget(m_count);
    auto* actions = new QVBoxLayout;
    actions->addStretch();
    actions->addWidget(m_ok);
    actions->addWidget(m_cancel);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_keyboard, 1);
    bottom->addLayout(actions);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addLayout(top);
    layout->addWidget(m_searchText);
    layout->addWidget(m_results, 1);
    layout->addLayout(bottom);
    resize(790, 570);

    m_destruction = std::make_unique<TWindowDestructionWatch>(this, [this] {
        m_windowLost = true;
        reject();
    });
    m_fittedArea = availableArea(*this);
    m_fit = std::make_unique<TDisplayFit>(this);  // last: at the size laid out above

    connect(m_searchText, &QLineEdit::textChanged, this, &SearchDialog::narrow);
}

void SearchDialog::BuildAhead() {
    if (kept().dialog || (g_builtAhead && g_builtAhead->live())) return;
    auto* dialog = new SearchDialog(nullptr);
    BuiltAhead& ahead = madeBuiltAhead();
    ahead.set(dialog);
    dialog->showTexts(QString());
    dialog->winId();
    QImage drawn(dialog->size(), QImage::Format_ARGB32_Premultiplied);
    dialog->render(&drawn);
}

void SearchDialog::DropBuiltAhead() {
    if (g_builtAhead) g_builtAhead->drop();
}

void SearchDialog::showTexts(const QString& title) {
    m_heading->setText(title);
    m_searchText->setPlaceholderText(QString::fromStdString(LoadResourceString(SSearchPlaceholder)));
    m_ok->setText(QString::fromStdString(LoadResourceString(SButtonOk)));
    m_cancel->setText(QString::fromStdString(LoadResourceString(SButtonCancel)));
    m_keyboard->showTexts();
}

void SearchDialog::point(TClientDataSet& list, const QString& title) {
    m_list = &list;
    showTexts(title);
    {
        const QSignalBlocker quiet(m_searchText);  // nothing to narrow yet
        m_searchText->setText(QString());          // also forgets the last search's undo steps
    }

    m_index = std::make_unique<SearchIndex>(list);
    m_prices.reset();
    if (const std::optional<TSearchPriceContext>& context = SearchPriceContext()) {
        m_prices = std::make_unique<CandidatePrices>(list, *context);
        if (!m_prices->available()) m_prices.reset();
    }
    m_model->point(&list, m_index->fields(), m_prices.get());
    for (int column = 0; column < static_cast<int>(m_index->fields().size()); ++column) {
        const int width = list.Fields(m_index->fields()[static_cast<std::size_t>(column)]).DisplayWidth();
        m_results->setColumnWidth(column, std::clamp(width * kCharacterWidth, 80, 420));
    }
    if (m_prices) m_results->setColumnWidth(m_model->columnCount() - 1, kPriceColumnWidth);

    m_results->scrollToTop();
    m_results->horizontalScrollBar()->setValue(0);
    narrow();
    highlight(firstAcceptedFrom(m_model->modelRowOf(list.RecNo() - 1)));
    m_searchText->setFocus();
}

void SearchDialog::release() {
    m_model->point(nullptr, {}, nullptr);
    m_prices.reset();
    m_index.reset();
    m_list = nullptr;
}

bool SearchDialog::reusable() const { return !m_windowLost && availableArea(*this) == m_fittedArea; }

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
    if (!m_list) return;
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
    if (viewRow < 0 || !m_list) return;
    m_list->SetRecNo(viewRow + 1);
    accept();
}

// As QDialog's, but the window is hidden rather than closed: a closed window gives up its native
// window, which the next search would have to make again.
void SearchDialog::done(int result) {
    setResult(result);
    hide();  // which ends the modal run
    if (result == QDialog::Accepted)
        emit accepted();
    else if (result == QDialog::Rejected)
        emit rejected();
    emit finished(result);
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
