#pragma once
// A top-level window destroyed by another client of the window system (`xdotool windowclose`, a
// session tool cleaning up after a crash) is gone for good, but Qt keeps waiting on it: a modal
// run over it would never end, and the program would answer no tap, key or window manager again.
// A watch tells the window's owner when that happens, so that the owner ends what the window was
// for (a dialog left, a form's modal run ended) or gives it a new native window.
//
// Only destruction from outside is reported: the end of a window that Qt destroys itself (a
// widget deleted, a native window made anew) is not.

#include <QPointer>
#include <QWidget>
#include <functional>

#pragma GCC visibility push(default)

class TWindowDestructionWatch {
public:
    // Calls destroyed each time the native window of window is destroyed from outside, once the
    // window system's event that reported it has been handled; never after the watch or the
    // widget has gone. A window whose native window is gone shows nothing until it gets a new
    // one (RecreateNativeWindow).
    TWindowDestructionWatch(QWidget* window, std::function<void()> destroyed);
    ~TWindowDestructionWatch();
    TWindowDestructionWatch(const TWindowDestructionWatch&) = delete;
    TWindowDestructionWatch& operator=(const TWindowDestructionWatch&) = delete;

private:
    friend class TWindowDestructionFilter;
    QPointer<QWidget> m_window;
    std::function<void()> m_destroyed;
};

// Gives a window whose native window was destroyed from outside a new one, shown again when the
// window was shown: the widget and everything it holds are kept. A window shown through a fit
// (DisplayFit.h) is watched, and made anew, in the window the window system shows.
void RecreateNativeWindow(QWidget* window);

#pragma GCC visibility pop
