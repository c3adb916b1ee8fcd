#pragma once
// For writers of controls (platform/ui's own, and component libraries such as host/): the widget
// behind a control that the operator can press, which a control's own widget derives from. It
// tracks the mouse button and the finger and clicks the control when either is released inside;
// a disabled widget ignores both (and does not pass them on to the widget below). The control a
// widget stands for is found with ControlOfWidget (platform/ui/Controls.h).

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
