/*
 * Binds each control to one Qt widget that it owns, with a pointer back to the control stored as a
 * property of the widget. That pointer lets code holding a widget find its control, and
 * GetParentForm climbs from there to the form. Setters keep the value in the control, pass on what
 * Qt needs and request a repaint. Parent decides where a control shows and owner decides who
 * destroys it; the two may differ.
 */
#include "platform/ui/Control.h"
#include "platform/ui/Color.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/WindowMessages.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget.h"
#include "platform/ui/Forms.h"
#include "platform/ui/QtConvert.h"

namespace {

constexpr const char* kControlProperty = "tavControl";

// A widget without the property yields an invalid QVariant, which reads as a null pointer.
TControl* ownControl(const QWidget* widget) {
    return static_cast<TControl*>(widget->property(kControlProperty).value<void*>());
}

}  // namespace

void ensureQtApplication() { Application().qt(); }

// Inner widgets that belong to no control resolve to the nearest control above them. Each widget
// is tested before the window check, so a form's own window still finds its form.
TControl* ControlOfWidget(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (TControl* control = ownControl(widget)) return control;
        // A dialog parented to a form is a window of its own: its keys and clicks are not the form's.
        if (widget->isWindow()) break;
    }
    return nullptr;
}

// The search starts at the control itself, so a form returns itself, and it follows parents, not
// owners.
TForm* GetParentForm(const TControl* control) {
    for (; control; control = control->Parent()) {
        if (auto* form = dynamic_cast<TForm*>(const_cast<TControl*>(control))) return form;
    }
    return nullptr;
}

// Takes ownership of widget, which must not be null. It starts hidden, since without a parent it
// would open as a window.
TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner), m_widget(widget) {
    m_widget->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(this)));
    m_widget->hide();
    m_widget->setFont(toQFont(m_font));
}

TControl::~TControl() {
    // Owned controls first: each takes its own widget away from ours.
    DestroyComponents();
    // Controls placed on this one but owned elsewhere keep their widgets: detach them, so that
    // deleting ours does not delete theirs.
    for (QObject* child : m_widget->children()) {
        auto* childWidget = qobject_cast<QWidget*>(child);
        if (childWidget && ownControl(childWidget)) {
            ownControl(childWidget)->m_parent = nullptr;
            childWidget->hide();
            childWidget->setParent(nullptr);
        }
    }
    // Cleared before the delete, so that a lookup during the widget's destruction cannot reach
    // this half-destroyed control.
    m_widget->setProperty(kControlProperty, QVariant());
    delete m_widget;
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == m_parent) return;
    m_parent = parent;
    // Qt's setParent moves the widget to the new parent's origin and hides it, so the geometry is
    // put back and the visibility applied again afterwards.
    const QRect geometry = m_widget->geometry();
    m_widget->setParent(parent ? parent->widget() : nullptr, m_widget->windowFlags() & ~Qt::Window);
    m_widget->setGeometry(geometry);
    applyVisibility();
}

int TControl::Left() const { return m_widget->x(); }
int TControl::Top() const { return m_widget->y(); }
int TControl::Width() const { return m_widget->width(); }
int TControl::Height() const { return m_widget->height(); }

// Negative sizes become 0: a width of -3 is stored as 0. boundsChanged runs last, when Width and
// Height already read the new values.
void TControl::SetBounds(int left, int top, int width, int height) {
    m_widget->setGeometry(left, top, width < 0 ? 0 : width, height < 0 ? 0 : height);
    boundsChanged();
}

// The wish is remembered even without a parent and takes effect once SetParent gives one.
void TControl::SetVisible(bool visible) {
    m_visible = visible;
    applyVisibility();
}

// A control shows only on a parent: a widget without one would be a window of its own.
void TControl::applyVisibility() {
    if (!m_parent && !dynamic_cast<TForm*>(this)) {
        m_widget->hide();
        return;
    }
    m_widget->setVisible(m_visible);
}

void TControl::SetEnabled(bool enabled) {
    m_enabled = enabled;
    m_widget->setEnabled(enabled);
    changed();
}

void TControl::SetCaption(const std::string& caption) {
    m_caption = caption;
    changed();
}

void TControl::SetFont(const TFont& font) {
    m_font = font;
    m_widget->setFont(toQFont(font));
    changed();
}

void TControl::SetColor(TColor color) {
    m_color = color;
    changed();
}

void TControl::Click() {
    if (!m_enabled) return;
    Application().Dispatch([this] {
        if (m_onClick) m_onClick(this);
    });
}

// Paints at once, whereas changed() only queues an update that Qt may merge with others.
void TControl::Repaint() { m_widget->repaint(); }

void TControl::changed() { m_widget->update(); }

void TWinControl::SetFocus() {
    TForm* form = GetParentForm(this);
    // Read before the focus moves, so the control losing it can be redrawn too.
    TWinControl* previous = form ? form->ActiveControl() : nullptr;
    widget()->setFocus(Qt::OtherFocusReason);
    if (previous && previous != this) previous->changed();
    changed();
}

// Goes by the form's active control, so a control outside any form is never focused.
bool TWinControl::Focused() const {
    const TForm* form = GetParentForm(this);
    return form && form->ActiveControl() == this;
}

void TWinControl::DefaultKeyDown(WORD&, TShiftState) {}
void TWinControl::DefaultKeyPress(unsigned char&) {}

LRESULT TWinControl::Perform(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(this, message, wParam, lParam);
}
