#pragma once
// The widget behind a control that the operator can press: it tracks the mouse button and the
// finger and clicks the control when either is released inside. A disabled widget ignores both
// (and does not pass them on to the widget below).

#include <QWidget>
#include <utility>

#pragma GCC visibility push(default)

class TControlWidget : public QWidget {
public:
    explicit TControlWidget(QWidget* parent = nullptr);

    // True while the mouse button or a finger went down on the widget and is still inside.
    bool isPressed() const { return m_pressed; }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void press(bool inside);
    void release(bool inside);
    void setPressed(bool pressed);

    bool m_tracking = false;  // a press began here and has not ended
    bool m_pressed = false;
};

// A new widget for a control, once the Qt application exists (a widget cannot be made before).
void ensureQtApplication();
template <class Widget, class... Args>
Widget* newControlWidget(Args&&... args) {
    ensureQtApplication();
    return new Widget(std::forward<Args>(args)...);
}

#pragma GCC visibility pop
