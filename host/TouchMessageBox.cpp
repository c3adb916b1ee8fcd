/*
 * Builds a modal, frameless message dialog and closes it on touch, mouse, keyboard, timeout or the
 * destruction of its window. The constructor lays out an optional heading, the text and the OK
 * button, then arms the timer and the window watch. These routes all end in accept(), so a caller
 * running the dialog gets the same result from each of them. The input handlers sit on the dialog
 * itself, so the whole surface acts as the button.
 */
#include "host/TouchMessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "host/DialogPlacement_p.h"
#include "host/HostStrings.h"
#include "platform/ui/DisplayFit.h"
#include "platform/ui/WindowDestruction.h"

namespace {

constexpr int kMinimumWidth = 520;
constexpr int kMaximumWidth = 760;

}  // namespace

TouchMessageBox::TouchMessageBox(const QString& text, const QString& title, int timeoutSeconds, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("touchMessageBox");
    setModal(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMinimumWidth(kMinimumWidth);
    setMaximumWidth(kMaximumWidth);
    setStyleSheet(
        "#touchMessageBox { background: white; border: 3px solid #CC5B2C; }"
        "#messageTitle { font: bold 20px 'Liberation Sans'; color: #CC5B2C; }"
        "#messageText { font: 24px 'Liberation Sans'; color: black; }"
        "#okButton { font: bold 24px 'Liberation Sans'; color: white; background: #22DD64;"
        "            border: none; border-radius: 10px; min-width: 200px; min-height: 70px; }"
        "#okButton:pressed { background: black; }");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(20);
    if (!title.isEmpty()) {
        auto* heading = new QLabel(title, this);
        heading->setObjectName("messageTitle");
        heading->setAlignment(Qt::AlignCenter);
        layout->addWidget(heading);
    }
    m_text = new QLabel(text, this);
    m_text->setObjectName("messageText");
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    // QLabel's default format guesses whether a text is markup; plain text shows a message such as
    // "<b>5</b>" literally.
    m_text->setTextFormat(Qt::PlainText);
    layout->addWidget(m_text, 1);

    m_ok = new QPushButton(QString::fromStdString(LoadResourceString(SButtonOk)), this);
    m_ok->setObjectName("okButton");
    // Without focus the button takes no keys, so Enter and Space reach keyPressEvent below.
    m_ok->setFocusPolicy(Qt::NoFocus);
    m_ok->setAutoDefault(false);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // 5 seconds gives 5000 ms; zero or a negative value starts no timer. With the dialog as
    // context object, the call is dropped if the dialog is destroyed first.
    if (timeoutSeconds > 0) QTimer::singleShot(timeoutSeconds * 1000, this, &QDialog::accept);
    m_destruction = std::make_unique<TWindowDestructionWatch>(this, [this] { accept(); });
    m_fit = std::make_unique<TDisplayFit>(this);  // last: at the size its contents ask
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
TouchMessageBox::~TouchMessageBox() = default;

QString TouchMessageBox::text() const { return m_text->text(); }

void TouchMessageBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        // QDialog itself would answer Escape with reject().
        case Qt::Key_Escape:
        case Qt::Key_Space:
            accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void TouchMessageBox::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the box and released outside does not close it.
    if (rect().contains(event->position().toPoint())) {
        accept();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

// A finger lifted anywhere on the box closes it, also where Qt does not turn touch into a mouse.
bool TouchMessageBox::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
            // Qt sends the rest of a touch sequence, including TouchEnd, only to a widget that
            // accepted its TouchBegin.
            event->accept();
            return true;
        case QEvent::TouchEnd:
            accept();
            return true;
        default:
            return QDialog::event(event);
    }
}

// Centred on the window it belongs to, or on the screen.
void TouchMessageBox::showEvent(QShowEvent* event) {
    // The base class may position the dialog itself, so centring comes after it.
    QDialog::showEvent(event);
    CentreAndActivate(*this, m_anchor);
}
