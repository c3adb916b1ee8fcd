#include "platform/ui/KeyState.h"
#include "platform/ui/KeyCodes.h"

#include <QGuiApplication>
#include <utility>

#include "platform/ui/Application.h"

#ifdef TAV_HAVE_X11
#include <QtGui/qguiapplication_platform.h>
// Xlib last: its macros clash with Qt's names.
#include <X11/XKBlib.h>
#endif

namespace {

TKeyStateSource& source() {
    static TKeyStateSource current;
    return current;
}

constexpr short kDown = static_cast<short>(0x8000);

// Caps Lock as the X server locks it, on the display Qt draws on.
bool capsLockLocked() {
#ifdef TAV_HAVE_X11
    Application().qt();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return false;
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return false;
    return (state.locked_mods & LockMask) != 0;
#else
    return false;
#endif
}

}  // namespace

void SetKeyStateSource(TKeyStateSource newSource) { source() = std::move(newSource); }

short GetKeyState(int virtualKey) {
    if (source()) return source()(virtualKey);
    if (virtualKey == VK_CAPITAL) return capsLockLocked() ? 1 : 0;
    Application().qt();
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    switch (virtualKey) {
        case VK_SHIFT:
            return modifiers.testFlag(Qt::ShiftModifier) ? kDown : 0;
        case VK_CONTROL:
            return modifiers.testFlag(Qt::ControlModifier) ? kDown : 0;
        case VK_MENU:
            return modifiers.testFlag(Qt::AltModifier) ? kDown : 0;
        default:
            return 0;
    }
}
