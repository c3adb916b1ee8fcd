#pragma once
// Where the host's own dialogs appear: centred on the window they belong to (or on the screen),
// raised and active, since without a window manager nobody else gives a new window the keyboard.

#include <QDialog>
#include <QScreen>

inline void CentreAndActivate(QDialog& dialog, const QWidget* anchor) {
    const QWidget* window = anchor ? anchor->window() : nullptr;
    const QRect area = window ? window->frameGeometry()
                              : (dialog.screen() ? dialog.screen()->availableGeometry()
                                                 : QRect(QPoint(0, 0), dialog.size()));
    dialog.move(area.center() - dialog.rect().center());
    dialog.raise();
    dialog.activateWindow();
}
