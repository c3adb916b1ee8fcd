#pragma once
// Controls: the component library's visible components on Qt Widgets (labels, shapes, panels and
// what every control has). The screen's code sees only this vocabulary; the Qt widget behind each
// control stays inside platform/ui and the libraries that make controls (host/).

#include <functional>
#include <string>
#include <utility>

#include "platform/rtl/Classes.h"
#include "platform/ui/Windows.h"

#pragma GCC visibility push(default)

class QWidget;

struct TShiftState {
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
    bool operator==(const TShiftState&) const = default;
    static TShiftState AltOnly() { return {false, true, false}; }
    static TShiftState CtrlOnly() { return {false, false, true}; }
};

// key by reference: a handler sets it to 0 to discard the key.
using TKeyEvent = std::function<void(TObject* sender, WORD& key, TShiftState shift)>;
// One Windows-1252 character by reference; 0 discards it.
using TKeyPressEvent = std::function<void(TObject* sender, unsigned char& key)>;

struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 11;  // character height in pixels
    TColor Color = clWindowText;
    bool Bold = false;
};

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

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

// Size limits of a control; 0 is no limit.
struct TSizeConstraints {
    int MaxWidth = 0;
};

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);  // on: the label sizes itself to its text, growing right
    // An auto-sized label grows no wider than MaxWidth: its text is cut there, while the caption
    // keeps every character.
    const TSizeConstraints& Constraints() const { return m_constraints; }
    void SetConstraints(const TSizeConstraints& constraints);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    void SetCaption(const std::string& caption) override;
    void SetFont(const TFont& font) override;

protected:
    void changed() override;
    void boundsChanged() override;

private:
    void fitText();
    bool m_autoSize = true;
    TSizeConstraints m_constraints;
    bool m_transparent = true;
    TAlignment m_alignment = TAlignment::taLeftJustify;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

class TShape : public TControl {
public:
    explicit TShape(TComponent* owner);  // a rectangle
    const TPen& Pen() const { return m_pen; }
    void SetPen(const TPen& pen);
    TColor BrushColor() const { return m_brush; }
    void SetBrushColor(TColor color);

private:
    TPen m_pen;
    TColor m_brush = clWhite;
};

// Clips what its children draw outside it.
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);

protected:
    void changed() override;
};

// The control a widget of platform/ui or host/ stands for (the widget's own control, or that
// of the nearest ancestor that has one), or null.
TControl* ControlOfWidget(const QWidget* widget);

#pragma GCC visibility pop
