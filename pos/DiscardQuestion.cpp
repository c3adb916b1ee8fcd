/*
 * Builds a frameless modal box with a message and two touch buttons, and tells whether the order
 * is to be discarded. The answer is a flag that only the discard button sets, not the dialog's
 * result code, so any other way of leaving the box keeps the order.
 */
#include "pos/DiscardQuestion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "pos/PosStrings.h"

namespace {

// The button sets just its colour itself; font, size and rounded corners come from the style sheet
// of the dialog it is created in.
QPushButton* touchButton(const QString& caption, const char* name, const char* colour, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setStyleSheet(QString("QPushButton { background: %1; }").arg(colour));
    return button;
}

}  // namespace

DiscardQuestion::DiscardQuestion(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("discardQuestion");
    setWindowTitle(title);
    setModal(true);
    // The # selectors match object names, so renaming the dialog or the label means changing them
    // here too.
    setStyleSheet(
        "#discardQuestion { background: white; border: 3px solid #CC5B2C; }"
        "#discardText { font: 24px 'Liberation Sans'; color: black; }"
        "QPushButton { font: bold 22px 'Liberation Sans'; color: white; border: none; border-radius: 10px;"
        "              min-height: 72px; min-width: 200px; padding: 0 16px; }"
        "QPushButton:pressed { background: black; }");

    auto* message = new QLabel(text, this);
    message->setObjectName("discardText");
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    // Otherwise QLabel guesses the format, and text that looks like markup would not be shown as
    // written.
    message->setTextFormat(Qt::PlainText);

    m_discard = touchButton(QString::fromStdString(LoadResourceString(SPosDiscard)), "discardOrder", "#CC5B2C", this);
    QPushButton* keep =
        touchButton(QString::fromStdString(LoadResourceString(SPosKeepOrder)), "keepOrder", "#22DD64", this);
    // Has to be set: without a default button Qt picks the first suitable one, here the discard
    // button, and Enter would throw the order away.
    keep->setDefault(true);
    connect(m_discard, &QPushButton::clicked, this, [this] {
        m_discardChosen = true;
        accept();
    });
    connect(keep, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(24);
    buttons->addWidget(m_discard);
    buttons->addWidget(keep);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(24);
    layout->addWidget(message, 1);
    layout->addLayout(buttons);
}

bool DiscardQuestion::ask() {
    // Cleared for each question, so that an earlier yes does not answer the next one.
    m_discardChosen = false;
    exec();
    return m_discardChosen;
}
