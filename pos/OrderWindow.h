#pragma once
// The demo's order window for a touch screen: one button per group of the menu rows, in the
// group's colour, each running the combination screen on the catalogue with that group chosen,
// one button per item sold alone (drinks, esfihas), and the order built from both. A confirmed
// combination is one order line ("Pizza Grande — 3 sabores" and its price) with its flavours under
// it, each with its part of the pizza and of the price; an item is a plain line, whose quantity
// grows with each touch. An order line can be removed; a new order or leaving asks before a
// non-empty order is discarded. The window fills the display it is shown on.

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "pos/DemoDatabase.h"
#include "pos/OrderLine.h"

class CombinationModule;
class QGridLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class TWindowDestructionWatch;

// How the till prices what it sells: the combinations' charge rule, and the till's own unit
// price of a product (raising, with the reason, when a product has none), for the items sold
// alone and for the flavours under the share-only rule.
struct OrderPricing {
    ChargeRule rule = ChargeRule::HighestPrice;
    std::function<std::vector<double>(const std::vector<std::string>& productCodes)> unitPrices;
};

class OrderWindow : public QWidget {
    Q_OBJECT

public:
    OrderWindow(CombinationModule& module, Catalogue& catalogue, OrderPricing pricing, QWidget* parent = nullptr);
    ~OrderWindow() override;

    // Shown over the whole of its display's available area (maximised where a window manager
    // keeps windows).
    void showFillingTheDisplay();

    // A confirmed combination (the screen's result packet) becomes an order line; anything else
    // (left, or ended by an error the module has shown) adds nothing.
    void addCombination(const Variant& result);
    // One more of an item sold alone, at the till's price of it now; a refused price adds nothing
    // and tells the operator why.
    void addItem(const std::string& productCode, const std::string& productName);
    const std::vector<OrderLine>& order() const { return m_order; }
    std::int64_t totalCents() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addGroupButtons(QGridLayout& buttons, int& next);
    void addItemButtons(QGridLayout& buttons, int& next);
    // The till's own prices of the products, in order; raises saying why when it has none.
    std::vector<double> unitPrices(const std::vector<std::string>& productCodes) const;
    void combine(const std::string& group);
    std::string groupCaption(const std::string& group) const;
    void removeCurrentLine();
    void newOrder();
    // True when the order is empty or the operator agrees to discard it.
    bool mayDiscardOrder();
    void showOrder();
    int lineAtRow(int row) const;
    void highlightLine(int row);

    CombinationModule& m_module;
    Catalogue& m_catalogue;
    OrderPricing m_pricing;
    std::vector<OrderLine> m_order;
    QTableWidget* m_lines = nullptr;
    QLabel* m_total = nullptr;
    QPushButton* m_remove = nullptr;
    std::unique_ptr<TWindowDestructionWatch> m_destruction;
};
