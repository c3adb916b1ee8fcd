#pragma once
// The application object: the one dispatcher through which every event enters our code, and the
// processing of pending events. No exception ever unwinds through Qt: Dispatch catches it.

#include <functional>
#include <string>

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

// Whether this process's environment lets Qt open windows: a display (DISPLAY, WAYLAND_DISPLAY)
// for the platform chosen, or a platform the program chose that needs none (QT_QPA_PLATFORM
// offscreen, for instance).
bool DisplayAvailable();

#pragma GCC visibility pop
