#pragma once
// The form's window and the translation of Qt's key events into window messages.

#include <QObject>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/ControlWidget.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyEvents.h"

class QKeyEvent;

class TFormWidget : public TControlWidget {
public:
    TFormWidget();

protected:
    // A close request of the window system (Alt+F4 under a window manager, a desktop's close) is
    // refused: a form has no border and no close of its own, and ends only through Close(), so
    // that the screen's own keys decide how it is left.
    void closeEvent(QCloseEvent* event) override;
};

// A Qt key event in the component library's terms: the key code (0 when it has none), the
// modifiers, and the Windows-1252 characters it types (empty with Alt or Ctrl, and for
// characters the code page lacks).
struct TTranslatedKey {
    WORD key = 0;
    TShiftState shift;
    std::string characters;
};
TTranslatedKey translateKeyEvent(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);

// Delivers a key-down and a character through the key pipeline of a form, as SendMessageA does,
// with the given modifiers.
void deliverKeyDown(TWinControl* window, WORD key, TShiftState shift);
void deliverChar(TWinControl* window, unsigned char character);

// Watches the application's key events and hands those meant for one of our forms to its key
// pipeline. Installed once per Qt application.
void installKeyEventTranslation();
