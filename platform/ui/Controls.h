#pragma once
// Components, controls and forms: the component library's object model on Qt Widgets. The
// screen's code sees only this vocabulary; the Qt widget behind each control stays inside
// platform/ui and host/.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Windows.h"

#pragma GCC visibility push(default)

class QWidget;

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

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

// Owns the components created with it as owner; destroys them with itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name);
    std::intptr_t Tag() const { return m_tag; }
    void SetTag(std::intptr_t tag) { m_tag = tag; }
    TComponent* Owner() const { return m_owner; }
    // The owned component of that name (case-insensitive, as the component library matches
    // names), or null.
    TComponent* FindComponent(const std::string& name) const;
    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    TComponent* Components(int index) const { return m_components.at(index); }

protected:
    // Destroys the owned components now, last created first (a control calls it before its
    // widget goes, so that owned controls release their widgets themselves).
    void DestroyComponents();

private:
    std::string m_name;
    std::intptr_t m_tag = 0;
    TComponent* m_owner;
    std::vector<TComponent*> m_components;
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
    virtual void changed();        // repaint after a property change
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

enum class TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

// A borderless form of fixed client size, centred on the screen, with key preview.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    void SetClientSize(int width, int height);
    int ClientWidth() const;
    int ClientHeight() const;
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool preview) { m_keyPreview = preview; }
    const TNotifyEvent& OnCreate() const { return m_onCreate; }
    void SetOnCreate(TNotifyEvent handler) { m_onCreate = std::move(handler); }
    // Runs the creation handler through the dispatcher; the last step of a form's constructor.
    void DoCreate();

    // Shows the form modally and runs its own event loop until Close(); returns the modal result.
    TModalResult ShowModal();
    void Close();
    bool Showing() const;
    TWinControl* ActiveControl() const;  // the control with the keyboard focus, or the form
    void SetColor(TColor color) override;

private:
    bool m_keyPreview = false;
    TNotifyEvent m_onCreate;
    struct Modal;
    std::unique_ptr<Modal> m_modal;
};

// The form a control sits on (the control itself when it is a form), or null.
TForm* GetParentForm(const TControl* control);
// The control a widget of platform/ui or host/ stands for (the widget's own control, or that
// of the nearest ancestor that has one), or null.
TControl* ControlOfWidget(const QWidget* widget);

#pragma GCC visibility pop
