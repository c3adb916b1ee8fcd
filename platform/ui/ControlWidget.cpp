/*
 * Mouse and touch events both go through press, setPressed and release, so the left button and a
 * finger share one state. m_tracking lasts from a press until the release, a cancel or disabling,
 * while m_pressed also follows whether the pointer is inside. A click therefore needs a press here
 * first, then a release inside while still enabled.
 */
#include "platform/ui/ControlWidget.h"

#include <QMouseEvent>
#include <QTouchEvent>

#include "platform/ui/Control.h"

TControlWidget::TControlWidget(QWidget* parent) : QWidget(parent) {
    // Without this attribute Qt delivers no touch events here, and a finger would arrive only as
    // the mouse events Qt makes of it.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_NoMousePropagation);
}

bool TControlWidget::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* touch = static_cast<QTouchEvent*>(event);
            if (!isEnabled() || touch->points().isEmpty()) {
                event->ignore();
                return true;  // swallowed, so no mouse event is made from it either
            }
            const bool inside = rect().contains(touch->points().first().position().toPoint());
            if (event->type() == QEvent::TouchBegin) {
                press(inside);
            } else if (event->type() == QEvent::TouchUpdate) {
                // Sliding out clears the pressed state but not m_tracking, so sliding back in
                // presses again.
                if (m_tracking) setPressed(inside);
            } else if (event->type() == QEvent::TouchEnd) {
                release(inside);
            } else {
                m_tracking = false;
                setPressed(false);
            }
            event->accept();
            return true;
        }
        default:
            return QWidget::event(event);
    }
}

void TControlWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    press(rect().contains(event->position().toPoint()));
}

void TControlWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_tracking) setPressed(rect().contains(event->position().toPoint()));
}

void TControlWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    release(rect().contains(event->position().toPoint()));
}

void TControlWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // Ends the press for good: after press, disable, enable and release inside, release finds
        // m_tracking false and does not click.
        m_tracking = false;
        setPressed(false);
    }
    QWidget::changeEvent(event);
}

void TControlWidget::press(bool inside) {
    if (!isEnabled()) return;
    m_tracking = true;
    setPressed(inside);
}

void TControlWidget::release(bool inside) {
    // Worked out before the next line clears m_tracking, which would otherwise rule out every
    // click.
    const bool click = m_tracking && inside && isEnabled();
    m_tracking = false;
    setPressed(false);
    if (!click) return;
    // Last: the handler may destroy this widget.
    if (TControl* control = ControlOfWidget(this)) control->Click();
}

void TControlWidget::setPressed(bool pressed) {
    if (m_pressed == pressed) return;
    m_pressed = pressed;
    update();
}
