#pragma once
// One run of the demo point of sale's `pos --once` in a real X server: a freshly seeded SQLite
// database in a temporary folder, the program started in its own window, driven with real X
// events, and what it printed when the combination screen closed.

#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "XDisplay.h"

class PosRun {
public:
    // Seeds the database and starts the program; returns once its combination window is shown
    // and has the keyboard focus. Raises std::runtime_error when any of that fails.
    explicit PosRun(const XDisplay& display);
    ~PosRun();  // kills a program still running
    PosRun(const PosRun&) = delete;
    PosRun& operator=(const PosRun&) = delete;

    // A left click at a position of the screen's layout (relative to the window's origin).
    void click(int x, int y);
    // Text typed on the physical keyboard, one key event per character.
    void type(const std::string& text);
    // Key combinations in xdotool's spelling ("Return", "alt+c", "Caps_Lock").
    void key(const std::string& keys);

    // Waits for the program to end (at most 30 s after it started, then it is killed) and
    // returns its standard output; raises std::runtime_error when it did not end by itself or
    // failed.
    std::string output();

private:
    void waitForWindow();
    void stop();  // kills the program when it still runs
    std::string printed(const QString& fileName) const;  // what the program wrote to that file

    const XDisplay& m_display;
    QTemporaryDir m_folder;
    std::string m_connection;
    QProcess m_process;
    std::string m_window;
    qint64 m_startedAt = 0;
};
