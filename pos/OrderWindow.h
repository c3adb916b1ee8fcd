#pragma once
// The demo's order window for a touch screen: one button per group of the menu rows, each running
// the combination screen on the catalogue with that group chosen, and the order built from the
// combinations confirmed there (name, share, unit price, the line's amount) with its total.

#include <QWidget>

#include "pos/DemoDatabase.h"

class CombinationModule;
class QLabel;
class QTableWidget;

class OrderWindow : public QWidget {
    Q_OBJECT

public:
    OrderWindow(CombinationModule& module, Catalogue& catalogue, QWidget* parent = nullptr);

private:
    void combine(const std::string& group);
    void addLines(const Variant& result);
    void clearOrder();

    CombinationModule& m_module;
    Catalogue& m_catalogue;
    QTableWidget* m_lines = nullptr;
    QLabel* m_total = nullptr;
    double m_totalValue = 0.0;
};
