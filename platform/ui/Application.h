#pragma once
// The application object: the one dispatcher through which every event enters our code, and the
// processing of pending events. No exception ever unwinds through Qt: Dispatch catches it.

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/ResourceStrings.h"

#pragma GCC visibility push(default)

class QApplication;

class TApplication {
public:
    // Runs an event's handler: discards EAbort, shows any other Exception (and any other
    // std::exception by its what()) in the application's error dialog, and returns normally.
    // Every entry from Qt into our code passes through here.
    void Dispatch(const std::function<void()>& handler);
    // Shows an error in the application's error dialog (MessageDlg, type error, OK).
    void ShowException(const std::string& message);
    // Handles the events that are waiting, once, and returns.
    void ProcessMessages();
    // The Qt application behind it: the program's own, or one created on first use when the
    // program made none. Raises Exception when no display can be had (DisplayAvailable) or the
    // program runs a Qt application without windows.
    QApplication& qt();
    // Makes sure windows can be shown (qt() above); raises Exception saying why when they cannot.
    void Initialize();
};

TApplication& Application();

// Whether this thread may make windows: it is the Qt application's thread, or there is no Qt
// application yet (the first call makes it on its own thread). Widgets made on another thread
// crash Qt.
bool IsApplicationThread();

// Why Qt could not start a window platform in this process's environment, or "" when it can
// (platform/ui/DisplayCheck.cpp): for each platform Qt would try in turn, its plugin must be
// installed and load, and X and Wayland need their display to answer (the X connection, the
// Wayland socket are opened and closed again). What only the platform can find out (eglfs' and
// linuxfb's devices) is left to Qt.
TResourceText WhyNoDisplay();
bool DisplayAvailable();  // WhyNoDisplay() is ""
// The platforms Qt tries, in order: the entries of QT_QPA_PLATFORM as written ("vnc:size=..."),
// or Qt's own choice ("wayland" where WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland says so, then
// "xcb").
std::vector<std::string> QtPlatformOrder();

#pragma GCC visibility pop
