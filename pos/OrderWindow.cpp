#include "pos/OrderWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "client/TfrmProdCombinado.h"
#include "host/HostServices.h"
#include "platform/rtl/SysUtils.h"
#include "pos/CombinationModule.h"
#include "pos/ResultOutput.h"

namespace {

// A Windows colour number (red in the low byte) as a style-sheet colour.
QString styleColour(double windowsColour) {
    const auto value = static_cast<unsigned>(windowsColour);
    return QString("#%1%2%3")
        .arg(value & 0xFF, 2, 16, QChar('0'))
        .arg((value >> 8) & 0xFF, 2, 16, QChar('0'))
        .arg((value >> 16) & 0xFF, 2, 16, QChar('0'));
}

QTableWidgetItem* cell(const std::string& text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

}  // namespace

OrderWindow::OrderWindow(CombinationModule& module, Catalogue& catalogue, QWidget* parent)
    : QWidget(parent), m_module(module), m_catalogue(catalogue) {
    setObjectName("orderWindow");
    setWindowTitle(tr("Ponto de venda"));
    setStyleSheet("#orderWindow { background: white; }"
                  "QPushButton { font: bold 20px 'Liberation Sans'; border: none; border-radius: 10px;"
                  "              min-height: 80px; min-width: 160px; }"
                  "QPushButton:pressed { background: black; }"
                  "QTableWidget { font: 18px 'Liberation Sans'; }"
                  "#orderTotal { font: bold 28px 'Liberation Sans'; }");

    auto* groups = new QHBoxLayout;
    TClientDataSet& menu = m_catalogue.menu;
    for (menu.First(); !menu.Eof(); menu.Next()) {
        const std::string number = menu.FieldByName("NRBUTTON").AsString();
        if (number.size() != 2 || number[1] < '1' || number[1] > '9') continue;
        const std::string group(1, number[1]);
        auto* button = new QPushButton(QString::fromStdString(menu.FieldByName("DSBUTTON").AsString()), this);
        button->setObjectName(QString::fromStdString("group" + group));
        button->setStyleSheet(QString("QPushButton { background: %1; color: %2; }")
                                  .arg(styleColour(menu.FieldByName("NRCOLORBACK").AsFloat()),
                                       styleColour(menu.FieldByName("NRCOLORTEXT").AsFloat())));
        connect(button, &QPushButton::clicked, this, [this, group] { combine(group); });
        groups->addWidget(button);
    }
    groups->addStretch();

    m_lines = new QTableWidget(0, 4, this);
    m_lines->setObjectName("orderLines");
    m_lines->setHorizontalHeaderLabels({tr("Produto"), tr("Fração"), tr("Preço unitário"), tr("Valor")});
    m_lines->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_lines->verticalHeader()->hide();
    m_lines->verticalHeader()->setDefaultSectionSize(40);
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lines->setSelectionMode(QAbstractItemView::NoSelection);
    for (int column = 1; column < 4; ++column) m_lines->setColumnWidth(column, 170);

    m_total = new QLabel(this);
    m_total->setObjectName("orderTotal");
    auto* newOrder = new QPushButton(tr("Nova venda"), this);
    newOrder->setStyleSheet("QPushButton { background: gray; color: white; }");
    connect(newOrder, &QPushButton::clicked, this, &OrderWindow::clearOrder);
    auto* leave = new QPushButton(tr("Sair"), this);
    leave->setStyleSheet("QPushButton { background: #CC5B2C; color: white; }");
    connect(leave, &QPushButton::clicked, this, &QWidget::close);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_total, 1);
    bottom->addWidget(newOrder);
    bottom->addWidget(leave);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(m_lines, 1);
    layout->addLayout(bottom);
    resize(1000, 700);
    clearOrder();
}

void OrderWindow::combine(const std::string& group) {
    // The screen always starts on group "1": once it shows, the pressed group is chosen on it,
    // as the operator would, which selects that group and opens its search at once.
    QTimer chooseGroup;
    connect(&chooseGroup, &QTimer::timeout, this, [this, &chooseGroup, group] {
        TfrmProdCombinado* screen = m_module.screen();
        if (screen == nullptr || !screen->Showing()) return;
        chooseGroup.stop();
        if (auto* button = dynamic_cast<TControl*>(screen->FindComponent("tcb" + group))) button->Click();
    });
    chooseGroup.start(20);
    const Variant result = m_module.prodCombinado()(false, &m_catalogue.candidates, &m_catalogue.menu, "", "");
    printResult(result);  // each call's result, as --once prints it, for scripts that drive the window
    addLines(result);
}

// A confirmed combination becomes lines of the order; a screen left or ended by an error (whose
// message the module has shown) adds nothing.
void OrderWindow::addLines(const Variant& result) {
    if (!result.IsPacket()) return;
    TClientDataSet lines;
    lines.SetData(result);
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const double share = lines.FieldByName("VRQUANT").AsFloat();
        TField& price = lines.FieldByName("VRPRECO");
        const double amount = price.IsNull() ? 0.0 : Trunc2(share * price.AsFloat());
        const int row = m_lines->rowCount();
        m_lines->insertRow(row);
        m_lines->setItem(row, 0, cell(lines.FieldByName("NMPRODUTO").AsString(), Qt::AlignLeft));
        m_lines->setItem(row, 1, cell(FormatFloat("0.000", share), Qt::AlignRight));
        m_lines->setItem(row, 2, cell(price.IsNull() ? "" : FormatFloat("#,##0.00", price.AsFloat()), Qt::AlignRight));
        m_lines->setItem(row, 3, cell(FormatFloat("#,##0.00", amount), Qt::AlignRight));
        m_totalValue += amount;
    }
    m_total->setText(tr("Total: %1").arg(QString::fromStdString(FormatFloat("#,##0.00", m_totalValue))));
}

void OrderWindow::clearOrder() {
    m_lines->setRowCount(0);
    m_totalValue = 0.0;
    m_total->setText(tr("Total: %1").arg(QString::fromStdString(FormatFloat("#,##0.00", 0.0))));
}
