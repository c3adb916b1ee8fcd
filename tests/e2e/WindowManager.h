#pragma once
// A window manager (openbox, with its stock configuration) on the end-to-end X server for the
// length of one test: under it, a key such as Alt+F4 reaches the manager, which sends the
// program its close request. The server is shared, so the manager is stopped when the test ends.

#include <QProcess>

#include "XDisplay.h"

class WindowManager {
public:
    // Starts openbox and returns once it manages the display; raises std::runtime_error when it
    // cannot be had.
    explicit WindowManager(const XDisplay& display);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    QProcess m_process;
};
