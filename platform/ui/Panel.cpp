/*
 * Fills the panel with its control colour by way of the widget's palette, once on construction and
 * again on each change.
 */
#include "platform/ui/Panel.h"
#include "platform/ui/Control.h"

#include <QPalette>

#include "platform/ui/QtConvert.h"
#include "platform/ui/Widgets_p.h"

TPanel::TPanel(TComponent* owner) : TWinControl(owner, newControlWidget<TPanelWidget>()) { changed(); }

void TPanel::changed() {
    QPalette palette = widget()->palette();
    palette.setColor(QPalette::Window, toQColor(Color()));
    widget()->setPalette(palette);
    TWinControl::changed();
}
