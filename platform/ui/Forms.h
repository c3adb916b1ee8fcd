#pragma once
// Forms: the top-level window of a screen, shown modally, and the form a control sits on.

#include <memory>
#include <utility>

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"

#pragma GCC visibility push(default)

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

    // Shows the form modally and runs its own event loop until Close(), or until its window is
    // destroyed from outside (by another client of the window system); returns the modal result.
    // The window system's close request is refused.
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

#pragma GCC visibility pop
