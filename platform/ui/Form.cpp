#include "platform/ui/Color.h"
#include "platform/ui/Control.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QScreen>

#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/DisplayFit.h"
#include "platform/ui/Form_p.h"
#include "platform/ui/Forms.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/UiStrings.h"
#include "platform/ui/WindowDestruction.h"

namespace {

// The first control in tab order that can take the focus, or null.
TWinControl* firstFocusableControl(QWidget* window) {
    for (QWidget* widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain()) {
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled() || !widget->isVisibleTo(window)) continue;
        if (auto* control = dynamic_cast<TWinControl*>(ControlOfWidget(widget))) return control;
    }
    return nullptr;
}

}  // namespace

struct TForm::Modal {
    QPointer<QEventLoop> loop;
    bool closed = false;
};

TFormWidget::TFormWidget() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    // The form itself never takes the focus: a click on what cannot take it (a label, a graphic
    // button) leaves the focus on the control that had it, as the operator expects.
    setFocusPolicy(Qt::NoFocus);
}

void TFormWidget::closeEvent(QCloseEvent* event) { event->ignore(); }

TForm::TForm(TComponent* owner) : TWinControl(owner, newControlWidget<TFormWidget>()), m_modal(new Modal) {
    installKeyEventTranslation();
    SetVisible(false);
    SetFont(TFont{});
    SetColor(clBtnFace);
}

TForm::~TForm() {
    if (m_modal->loop) m_modal->loop->quit();
}

void TForm::SetClientSize(int width, int height) { widget()->setFixedSize(width, height); }
int TForm::ClientWidth() const { return widget()->width(); }
int TForm::ClientHeight() const { return widget()->height(); }

void TForm::DoCreate() {
    Application().Dispatch([this] {
        if (m_onCreate) m_onCreate(this);
    });
}

void TForm::SetColor(TColor color) {
    TWinControl::SetColor(color);
    QPalette palette = widget()->palette();
    palette.setColor(QPalette::Window, toQColor(color));
    widget()->setPalette(palette);
}

TModalResult TForm::ShowModal() {
    if (m_modal->loop) throw Exception(LoadResourceString(SFormAlreadyModal));
    QWidget* window = widget();
    // Scaled down, when too large for the display, for as long as the run lasts.
    const TDisplayFit fit(window, QGuiApplication::primaryScreen());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.x() + (area.width() - window->width()) / 2,
                     area.y() + (area.height() - window->height()) / 2);
    }
    window->setWindowModality(Qt::ApplicationModal);
    m_modal->closed = false;
    SetVisible(true);
    window->activateWindow();
    // A form shown with no control focused gives the focus to its first control that takes it.
    if (!window->focusWidget()) {
        if (TWinControl* first = firstFocusableControl(window)) first->SetFocus();
    }
    // A window destroyed from outside can show nothing again: the run ends as after Close(), and
    // the form has a native window of its own again for its next run.
    bool lost = false;
    const TWindowDestructionWatch watch(window, [this, &lost] {
        lost = true;
        Close();
    });
    QEventLoop loop;
    m_modal->loop = &loop;
    if (!m_modal->closed) loop.exec(QEventLoop::DialogExec);
    m_modal->loop = nullptr;
    SetVisible(false);
    if (lost) RecreateNativeWindow(window);
    window->setWindowModality(Qt::NonModal);
    return TModalResult::mrCancel;
}

void TForm::Close() {
    m_modal->closed = true;
    if (m_modal->loop) {
        m_modal->loop->quit();
        return;
    }
    SetVisible(false);
}

bool TForm::Showing() const { return widget()->isVisible(); }

TWinControl* TForm::ActiveControl() const {
    auto* self = const_cast<TForm*>(this);
    const QWidget* focus = widget()->focusWidget();
    TControl* control = focus ? ControlOfWidget(focus) : nullptr;
    while (control && !dynamic_cast<TWinControl*>(control)) control = control->Parent();
    if (!control || GetParentForm(control) != this) return self;
    return static_cast<TWinControl*>(control);
}
