#pragma once
// TControl and TWinControl: what every visible control of the component library has, on Qt
// Widgets. The screen's code sees only this vocabulary; the Qt widget behind each control stays
// inside platform/ui and the libraries that make controls (host/).

#include <string>
#include <utility>

#include "platform/rtl/Classes.h"
#include "platform/ui/Color.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/WindowMessages.h"

#pragma GCC visibility push(default)

class QWidget;

struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 11;  // character height in pixels
    TColor Color = clWindowText;
    bool Bold = false;
};

class TWinControl;

// A visible control. Properties are a getter and a setter; setters that change what is shown
// repaint. Touch works wherever a click works.
class TControl : public TComponent {
public:
    TControl(TComponent* owner, QWidget* widget);
    ~TControl() override;

    TWinControl* Parent() const { return m_parent; }
    void SetParent(TWinControl* parent);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);
    bool Visible() const { return m_visible; }
    virtual void SetVisible(bool visible);
    bool Enabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled);
    const std::string& Caption() const { return m_caption; }
    virtual void SetCaption(const std::string& caption);
    const TFont& Font() const { return m_font; }
    virtual void SetFont(const TFont& font);
    TColor Color() const { return m_color; }
    virtual void SetColor(TColor color);
    const std::string& Hint() const { return m_hint; }
    void SetHint(const std::string& hint) { m_hint = hint; }
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool show) { m_showHint = show; }

    const TNotifyEvent& OnClick() const { return m_onClick; }
    void SetOnClick(TNotifyEvent handler) { m_onClick = std::move(handler); }
    // Runs the click handler through the dispatcher, as a click by the operator would; nothing
    // when disabled.
    virtual void Click();
    void Repaint();

    QWidget* widget() const { return m_widget; }

protected:
    virtual void changed();          // repaint after a property change
    virtual void boundsChanged() {}  // after SetBounds (a label re-fits its text)

private:
    void applyVisibility();
    QWidget* m_widget;
    TWinControl* m_parent = nullptr;
    bool m_visible = true;
    bool m_enabled = true;
    std::string m_caption;
    TFont m_font;
    TColor m_color = clBtnFace;
    std::string m_hint;
    bool m_showHint = false;
    TNotifyEvent m_onClick;
};

// A control that can hold the keyboard focus and receive window messages.
class TWinControl : public TControl {
public:
    using TControl::TControl;
    const TKeyEvent& OnKeyDown() const { return m_onKeyDown; }
    void SetOnKeyDown(TKeyEvent handler) { m_onKeyDown = std::move(handler); }
    const TKeyPressEvent& OnKeyPress() const { return m_onKeyPress; }
    void SetOnKeyPress(TKeyPressEvent handler) { m_onKeyPress = std::move(handler); }
    virtual void SetFocus();
    bool Focused() const;
    // A control's own reaction to a key after the handlers (a grid moves its row on an arrow).
    virtual void DefaultKeyDown(WORD& key, TShiftState shift);
    virtual void DefaultKeyPress(unsigned char& key);
    // Delivers a window message to this control at once, as SendMessageA does.
    LRESULT Perform(UINT message, WPARAM wParam, LPARAM lParam);

private:
    TKeyEvent m_onKeyDown;
    TKeyPressEvent m_onKeyPress;
};

// The control a widget of platform/ui or host/ stands for (the widget's own control, or that
// of the nearest ancestor that has one), or null.
TControl* ControlOfWidget(const QWidget* widget);

#pragma GCC visibility pop
