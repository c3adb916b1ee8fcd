#pragma once
// The till's question before an order in progress is thrown away: its text and two large touch
// buttons, "Descartar" and "Continuar o pedido" (in the user's language), like every other box
// of the till. Keeping the order is the default (Enter, Esc, closing the box); discarding takes
// a deliberate touch or Alt+D.

#include <QDialog>

class QPushButton;

class DiscardQuestion : public QDialog {
    Q_OBJECT

public:
    // Centred over parent when shown.
    DiscardQuestion(const QString& title, const QString& text, QWidget* parent);

    // Shows the question modally; true when the operator chose to discard.
    bool ask();

private:
    QPushButton* m_discard = nullptr;
    bool m_discardChosen = false;
};
