#pragma once
// Where the host's own dialogs appear: centred on the window they belong to (or on the screen),
// raised and active, since without a window manager nobody else gives a new window the keyboard.

#include <QApplication>
#include <QDialog>
#include <QScreen>

#include "platform/ui/DisplayFit.h"

// The window a host dialog belongs over: the modal window the call runs in (the combination
// screen), else the active window. The modal window first: a till that opens the screen with a
// group chosen asks for the search as soon as the screen shows, before the window system has
// made the screen the active window.
inline QWidget* DialogAnchor() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// A dialog shown through a fit (DisplayFit.h) keeps its centre where it is moved, and the window
// raised and activated is the one the window system shows.
inline void CentreAndActivate(QDialog& dialog, QWidget* anchor) {
    const QWidget* window = anchor ? ShownWindowOf(anchor->window()) : nullptr;
    const QRect area =
        window ? window->frameGeometry()
               : (dialog.screen() ? dialog.screen()->availableGeometry() : QRect(QPoint(0, 0), dialog.size()));
    dialog.move(area.center() - dialog.rect().center());
    QWidget* shown = ShownWindowOf(&dialog);
    shown->raise();
    shown->activateWindow();
}
