/*
 * Runs the order window: catalogue rows become buttons, presses become entries in m_order, and the
 * table is redrawn from that vector. A group button goes through combine and addCombination, an
 * item button through addItem. Prices asked of the till come through unitPrices, and a refusal
 * leaves the order as it was. Each table row stores the index of its order line, which is how a
 * touched row leads back to m_order. Code that changes m_order must therefore call showOrder
 * afterwards, or the rows, the total and the stored indexes go stale. Filling the buttons and
 * looking up a caption both move the cursor of the shared catalogue datasets.
 */
#include "pos/OrderWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <numeric>

#include "client/TfrmProdCombinado.h"
#include "host/Mensagem.h"
#include "platform/rtl/CurrencyText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Log.h"
#include "platform/ui/WindowDestruction.h"
#include "pos/CombinationModule.h"
#include "pos/DiscardQuestion.h"
#include "pos/PosStrings.h"
#include "pos/ResultOutput.h"

namespace {

// The value is an index into m_order, shared by a combination's title row and its flavour rows. It
// holds only until m_order changes; showOrder then writes new ones.
constexpr int kLineRole = Qt::UserRole;  // the order line a table row belongs to
constexpr int kButtonColumns = 4;        // of the group and item buttons, as wide as a scaled display allows

// The items' buttons by family, in colours apart from the groups' and from the disabled grey.
QString familyColour(const QString& family) {
    if (family == "ESF") return "#B9770E";  // esfihas: amber
    if (family == "BEB") return "#148F77";  // drinks: teal
    return "#5D6D7E";
}

// A Windows colour number (red in the low byte) as a style-sheet colour.
QString styleColour(double windowsColour) {
    const auto value = static_cast<unsigned>(windowsColour);
    // Each byte is padded to two hex digits, since a dropped zero would change the length and so
    // the meaning of the colour. For example 26316 is 0x0066CC, so red is CC, green 66 and blue
    // 00, giving "#cc6600".
    return QString("#%1%2%3")
        .arg(value & 0xFF, 2, 16, QChar('0'))
        .arg((value >> 8) & 0xFF, 2, 16, QChar('0'))
        .arg((value >> 16) & 0xFF, 2, 16, QChar('0'));
}

// For display only: sums are kept in whole cents, and the division happens just before formatting.
QString money(std::int64_t cents) { return QString::fromStdString(CurrencyText(static_cast<double>(cents) / 100)); }

// The title flag separates the bold row of an order line from the grey flavour rows under it. The
// table takes ownership of the item when setItem receives it.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment, int line, bool title) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setData(kLineRole, line);
    QFont font = item->font();
    font.setBold(title);
    item->setFont(font);
    if (!title) item->setForeground(QColor(0x55, 0x55, 0x55));
    return item;
}

QString text(const TResourceString& string) { return QString::fromStdString(LoadResourceString(string)); }

QString text(const TResourceString& string, const QString& argument) {
    return QString::fromStdString(FormatResourceString(string, {argument.toStdString()}));
}

}  // namespace

// Builds the buttons, then the table, then the bottom row, and fills the table last.
OrderWindow::OrderWindow(CombinationModule& module, Catalogue& catalogue, OrderPricing pricing, QWidget* parent)
    : QWidget(parent), m_module(module), m_catalogue(catalogue), m_pricing(std::move(pricing)) {
    setObjectName("orderWindow");
    setWindowTitle(text(SPosWindowTitle));
    // Sizes that fit a 1920 x 1080 display at a scale factor of 2 (960 x 540 logical pixels).
    setStyleSheet(
        "#orderWindow { background: white; }"
        "QPushButton { font: bold 20px 'Liberation Sans'; border: none; border-radius: 10px;"
        "              min-height: 72px; min-width: 150px; padding: 0 12px; }"
        "QPushButton:pressed { background: black; }"
        "QPushButton:disabled { background: #CCCCCC; }"
        "QTableWidget { font: 18px 'Liberation Sans'; }"
        "QHeaderView::section { font: bold 16px 'Liberation Sans'; padding: 4px; }"
        "#orderTotal { font: bold 28px 'Liberation Sans'; }");

    auto* buttons = new QGridLayout;
    buttons->setSpacing(8);
    int next = 0;
    addGroupButtons(*buttons, next);
    // Rounds next up to a multiple of the column count: after 5 groups it goes from 5 to 8, the
    // start of the third row, while 4 stays 4 because that row is already full.
    next = (next + kButtonColumns - 1) / kButtonColumns * kButtonColumns;  // the items on a row of their own
    addItemButtons(*buttons, next);
    for (int column = 0; column < kButtonColumns; ++column) buttons->setColumnStretch(column, 1);

    m_lines = new QTableWidget(0, 2, this);
    m_lines->setObjectName("orderLines");
    m_lines->setHorizontalHeaderLabels({text(SPosColumnProduct), text(SPosColumnValue)});
    m_lines->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_lines->setColumnWidth(1, 170);
    m_lines->verticalHeader()->hide();
    m_lines->verticalHeader()->setDefaultSectionSize(40);
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lines->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lines->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lines->setShowGrid(false);
    // Follows the current cell rather than the selection, because highlightLine changes the
    // selection itself and would otherwise trigger its own signal.
    connect(m_lines, &QTableWidget::currentCellChanged, this, [this](int row) { highlightLine(row); });

    m_total = new QLabel(this);
    m_total->setObjectName("orderTotal");
    m_remove = new QPushButton(text(SPosRemove), this);
    m_remove->setObjectName("removeLine");
    m_remove->setStyleSheet(
        "QPushButton { background: #CC5B2C; color: white; }"
        "QPushButton:disabled { background: #CCCCCC; }");
    connect(m_remove, &QPushButton::clicked, this, &OrderWindow::removeCurrentLine);
    auto* newOrder = new QPushButton(text(SPosNewOrder), this);
    newOrder->setObjectName("newOrder");
    newOrder->setStyleSheet("QPushButton { background: gray; color: white; }");
    connect(newOrder, &QPushButton::clicked, this, &OrderWindow::newOrder);
    auto* leave = new QPushButton(text(SPosLeave), this);
    leave->setObjectName("leave");
    leave->setStyleSheet("QPushButton { background: #CC5B2C; color: white; }");
    // Goes through closeEvent, so leaving by this button asks the same question as closing the
    // window any other way.
    connect(leave, &QPushButton::clicked, this, &QWidget::close);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(m_total, 1);
    bottom->addWidget(m_remove);
    bottom->addWidget(newOrder);
    bottom->addWidget(leave);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addLayout(buttons);
    layout->addWidget(m_lines, 1);
    layout->addLayout(bottom);
    // Needs m_lines, m_remove and m_total, so it comes after all three are created.
    showOrder();
    // A window destroyed from outside comes back with its order: nothing the operator rang up is
    // lost with it.
    m_destruction = std::make_unique<TWindowDestructionWatch>(this, [this] { RecreateNativeWindow(this); });
}

// Defined here because the header only declares TWindowDestructionWatch, and the unique_ptr needs
// the complete type to delete it.
OrderWindow::~OrderWindow() = default;

void OrderWindow::showFillingTheDisplay() {
    // The geometry is set before maximising so that the window covers the area even where no
    // window manager acts on the maximised state.
    if (QScreen* display = screen()) setGeometry(display->availableGeometry());
    showMaximized();
}

void OrderWindow::addGroupButtons(QGridLayout& buttons, int& next) {
    TClientDataSet& menu = m_catalogue.menu;
    for (menu.First(); !menu.Eof(); menu.Next()) {
        const std::string number = menu.FieldByName("NRBUTTON").AsString();
        // Only two-character numbers ending in 1 to 9 get a button, and that last digit is the
        // group: "03" gives group "3", while "10" and "3" are skipped. A skipped row does not
        // advance next, so it leaves no gap in the grid.
        if (number.size() != 2 || number[1] < '1' || number[1] > '9') continue;
        const std::string group(1, number[1]);
        auto* button = new QPushButton(QString::fromStdString(menu.FieldByName("DSBUTTON").AsString()), this);
        button->setObjectName(QString::fromStdString("group" + group));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setStyleSheet(QString("QPushButton { background: %1; color: %2; }")
                                  .arg(styleColour(menu.FieldByName("NRCOLORBACK").AsFloat()),
                                       styleColour(menu.FieldByName("NRCOLORTEXT").AsFloat())));
        // The group is captured by value, since the cursor has moved on by the time the button is
        // pressed.
        connect(button, &QPushButton::clicked, this, [this, group] { combine(group); });
        // With four columns, next = 5 lands in row 1, column 1, both counted from 0.
        buttons.addWidget(button, next / kButtonColumns, next % kButtonColumns);
        ++next;
    }
}

void OrderWindow::addItemButtons(QGridLayout& buttons, int& next) {
    TClientDataSet& items = m_catalogue.items;
    // A catalogue without an open item dataset gives a window with group buttons only.
    if (!items.Active()) return;
    for (items.First(); !items.Eof(); items.Next()) {
        const std::string code = items.FieldByName("CDPRODUTO").AsString();
        const std::string name = items.FieldByName("NMPRODUTO").AsString();
        auto* button = new QPushButton(QString::fromStdString(name), this);
        button->setObjectName(QString::fromStdString("item" + code));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setStyleSheet(
            QString("QPushButton { background: %1; color: white; }")
                .arg(familyColour(QString::fromStdString(items.FieldByName("CDFAMILISALD").AsString()))));
        // Code and name are copied into the handler, but no price is: addItem asks for it at each
        // press.
        connect(button, &QPushButton::clicked, this, [this, code, name] { addItem(code, name); });
        buttons.addWidget(button, next / kButtonColumns, next % kButtonColumns);
        ++next;
    }
}

// The call to prodCombinado returns only when the screen has ended, so the group has to be chosen
// from a timer that fires while that call is running. The timer is local to this method, which
// keeps the captured reference valid and ends the ticking on return.
void OrderWindow::combine(const std::string& group) {
    // The screen always starts on group "1": once it shows, the pressed group is chosen on it,
    // as the operator would, which selects that group and opens its search at once.
    QTimer chooseGroup;
    connect(&chooseGroup, &QTimer::timeout, this, [this, &chooseGroup, group] {
        TfrmProdCombinado* screen = m_module.screen();
        // Not showing yet: the timer keeps running and tries again at the next tick, 20 ms later.
        if (screen == nullptr || !screen->Showing()) return;
        // Stopped before the click, because the click opens the search and a later tick during it
        // would press the button again.
        chooseGroup.stop();
        // When the screen has no such button the cast gives null, nothing is pressed and the
        // screen stays on its starting group.
        if (auto* button = dynamic_cast<TControl*>(screen->FindComponent("tcb" + group))) button->Click();
    });
    chooseGroup.start(20);
    const Variant result = m_module.prodCombinado()(false, &m_catalogue.candidates, &m_catalogue.menu, "", "");
    printResult(result);  // each call's result, as --once prints it, for scripts that drive the window
    addCombination(result);
}

// Matches the second character of NRBUTTON, the same digit addGroupButtons takes as the group, and
// falls back to a general caption when no row matches. It moves the menu's cursor although the
// method is const.
std::string OrderWindow::groupCaption(const std::string& group) const {
    TClientDataSet& menu = m_catalogue.menu;
    for (menu.First(); !menu.Eof(); menu.Next()) {
        const std::string number = menu.FieldByName("NRBUTTON").AsString();
        if (number.size() == 2 && number.substr(1) == group) return menu.FieldByName("DSBUTTON").AsString();
    }
    return LoadResourceString(SPosCombination);
}

void OrderWindow::addCombination(const Variant& result) {
    // Only a packet carries a confirmed combination; a packet without rows is turned away below as
    // well, so ComposeOrderLine gets at least one flavour.
    if (!result.IsPacket()) return;
    TClientDataSet lines;
    lines.SetData(result);
    if (lines.IsEmpty()) return;
    std::vector<Flavour> flavours;
    std::vector<std::string> products;
    lines.First();
    // The first row's group stands for the whole combination and selects the caption in the title.
    const std::string group = lines.FieldByName("IDTIPOPROD").AsString();
    for (; !lines.Eof(); lines.Next()) {
        // A null price counts as 0.0. Under the share-only rule this value is replaced below in
        // either case.
        const TField& price = lines.FieldByName("VRPRECO");
        flavours.push_back({lines.FieldByName("NMPRODUTO").AsString(), lines.FieldByName("VRQUANT").AsFloat(),
                            price.IsNull() ? 0.0 : price.AsFloat()});
        products.push_back(lines.FieldByName("CDPRODUTO").AsString());
    }
    // The share-only rule needs each flavour's own price, so the prices from the packet are
    // overwritten. They are asked for in one call and matched by position, which is why products
    // is filled in the same order as flavours.
    if (m_pricing.rule == ChargeRule::ShareOnly) {
        try {
            const std::vector<double> prices = unitPrices(products);
            for (std::size_t i = 0; i < flavours.size() && i < prices.size(); ++i) flavours[i].unitPrice = prices[i];
        } catch (const std::exception& error) {
            Mensagem(FormatResourceString(SPosFlavourPriceRefused, {ShownErrorText(error)}), "", "N", "N", 3, "", "", 0,
                     nullptr);
            // One refused price drops the whole combination, so the order never holds a line with
            // part of its prices missing.
            return;
        }
    }
    m_order.push_back(ComposeOrderLine(groupCaption(group), flavours, m_pricing.rule));
    showOrder();
}

// Guarantees one price per code, in the order asked, and raises when there is no price function or
// the count differs. Callers rely on this when they match by index or take the front. Errors
// raised by the price function itself pass through unchanged.
std::vector<double> OrderWindow::unitPrices(const std::vector<std::string>& productCodes) const {
    if (!m_pricing.unitPrices) throw Exception(LoadResourceString(SPosNoTillPriceFunction));
    std::vector<double> prices = m_pricing.unitPrices(productCodes);
    if (prices.size() != productCodes.size()) throw Exception(LoadResourceString(SPosNoTillPriceFunction));
    return prices;
}

void OrderWindow::addItem(const std::string& productCode, const std::string& productName) {
    double price = 0;
    try {
        price = unitPrices({productCode}).front();
    } catch (const std::exception& error) {
        Mensagem(FormatResourceString(SPosItemPriceRefused, {ShownErrorText(error)}), "", "N", "N", 3, "", "", 0,
                 nullptr);
        return;
    }
    const std::int64_t unitCents = ToCents(price);
    for (OrderLine& line : m_order) {
        // Both the code and the price in cents must match. After two touches at 6.50, a touch at
        // 7.00 starts a new line and leaves the first two at their old price. Comparing cents
        // avoids comparing doubles.
        if (line.productCode == productCode && line.unitCents == unitCents) {
            // The line is composed again rather than only counted up, so that title and amount
            // follow the quantity: a third touch at 650 cents gives 1950.
            line = ComposeItemLine(productCode, productName, unitCents, line.quantity + 1);
            showOrder();
            return;
        }
    }
    m_order.push_back(ComposeItemLine(productCode, productName, unitCents, 1));
    showOrder();
}

std::int64_t OrderWindow::totalCents() const {
    // The start value is a 64-bit zero because accumulate sums in the type of its start value; a
    // plain 0 would add up in int.
    return std::accumulate(m_order.begin(), m_order.end(), std::int64_t{0},
                           [](std::int64_t sum, const OrderLine& line) { return sum + line.amountCents; });
}

// Rebuilds the table from m_order. A combination with three flavours takes four rows, all storing
// the same index, while a plain item takes one.
void OrderWindow::showOrder() {
    m_lines->clearSelection();
    m_lines->setRowCount(0);
    for (int line = 0; line < static_cast<int>(m_order.size()); ++line) {
        const OrderLine& orderLine = m_order[static_cast<std::size_t>(line)];
        int row = m_lines->rowCount();
        m_lines->insertRow(row);
        m_lines->setItem(row, 0, cell(QString::fromStdString(orderLine.title), Qt::AlignLeft, line, true));
        m_lines->setItem(row, 1, cell(money(orderLine.amountCents), Qt::AlignRight, line, true));
        for (const OrderFlavour& flavour : orderLine.flavours) {
            row = m_lines->rowCount();
            m_lines->insertRow(row);
            m_lines->setItem(row, 0, cell("      " + QString::fromStdString(flavour.text), Qt::AlignLeft, line, false));
            m_lines->setItem(row, 1, cell(money(flavour.partCents), Qt::AlignRight, line, false));
        }
    }
    // No row is chosen after a rebuild, so removal stays off until the operator touches a line
    // again.
    m_remove->setEnabled(false);
    m_total->setText(text(SPosTotal, money(totalCents())));
}

int OrderWindow::lineAtRow(int row) const {
    // Gives -1 when there is no current row or the row has no item yet, as happens between
    // insertRow and setItem. Callers treat a negative result as no line.
    const QTableWidgetItem* item = row >= 0 ? m_lines->item(row, 0) : nullptr;
    return item ? item->data(kLineRole).toInt() : -1;
}

// Any row of an order line selects the whole line: the combination and its flavours.
void OrderWindow::highlightLine(int row) {
    const int line = lineAtRow(row);
    m_remove->setEnabled(line >= 0);
    if (line < 0) return;
    QItemSelection selection;
    for (int r = 0; r < m_lines->rowCount(); ++r) {
        // Covers both columns of each row that stores the same index.
        if (lineAtRow(r) == line) selection.select(m_lines->model()->index(r, 0), m_lines->model()->index(r, 1));
    }
    // Selecting through the model gets round the table's single-selection mode, which limits only
    // what the user can select, and it leaves the current cell where it is.
    m_lines->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void OrderWindow::removeCurrentLine() {
    // Works from the current row, so touching a flavour row removes its whole combination.
    const int line = lineAtRow(m_lines->currentRow());
    if (line < 0 || line >= static_cast<int>(m_order.size())) return;
    // Erasing moves the later lines down by one, so the indexes stored in the table are wrong
    // until showOrder rewrites them.
    m_order.erase(m_order.begin() + line);
    showOrder();
}

// Shared by newOrder and closeEvent. It only asks, showing the total at stake, and leaves clearing
// the order to the caller.
bool OrderWindow::mayDiscardOrder() {
    if (m_order.empty()) return true;
    DiscardQuestion question(windowTitle(), text(SPosDiscardQuestion, money(totalCents())), this);
    return question.ask();
}

void OrderWindow::newOrder() {
    if (!mayDiscardOrder()) return;
    m_order.clear();
    showOrder();
}

void OrderWindow::closeEvent(QCloseEvent* event) {
    if (mayDiscardOrder())
        event->accept();
    else
        event->ignore();
}
