#pragma once
// The demo's order window for a touch screen: one button per group of the menu rows, in the
// group's colour, each running the combination screen on the catalogue with that group chosen,
// and the order built from the combinations confirmed there. A combination is one order line
// ("Pizza Grande — 3 sabores" and its price) with its flavours under it, each with its share and
// its part of the price. An order line can be removed; a new order or leaving asks before a
// non-empty order is discarded.

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "pos/DemoDatabase.h"
#include "pos/OrderLine.h"

class CombinationModule;
class QLabel;
class QPushButton;
class QTableWidget;
class TWindowDestructionWatch;

// How the till bills a combination: its charge rule, and for the share-only rule each flavour's
// own unit price (raising, with the reason, when a product has none).
struct OrderPricing {
    ChargeRule rule = ChargeRule::HighestPrice;
    std::function<std::vector<double>(const std::vector<std::string>& productCodes)> ownPrices;
};

class OrderWindow : public QWidget {
    Q_OBJECT

public:
    OrderWindow(CombinationModule& module, Catalogue& catalogue, OrderPricing pricing, QWidget* parent = nullptr);
    ~OrderWindow() override;

    // A confirmed combination (the screen's result packet) becomes an order line; anything else
    // (left, or ended by an error the module has shown) adds nothing.
    void addCombination(const Variant& result);
    const std::vector<OrderLine>& order() const { return m_order; }
    std::int64_t totalCents() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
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
