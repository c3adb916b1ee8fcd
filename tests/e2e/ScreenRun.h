#pragma once
// A program that shows the combination screen, run in a real X server: started with its output
// in files, its screen window found and focused, driven with real X events, and what it printed
// once the screen closed.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <string>

#include "XDisplay.h"

class ScreenRun {
public:
    // Starts program in folder with environment (DISPLAY set to the display's, the Qt platform
    // xcb); returns once the screen's window is shown and has the keyboard focus. Raises
    // std::runtime_error when any of that fails.
    ScreenRun(const XDisplay& display, const QString& program, const QStringList& arguments,
              QProcessEnvironment environment, const QString& folder);
    ~ScreenRun();  // kills a program still running
    ScreenRun(const ScreenRun&) = delete;
    ScreenRun& operator=(const ScreenRun&) = delete;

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
    // What the program wrote to its standard error stream so far.
    std::string errors() const { return printed("run.err"); }

private:
    void waitForWindow();
    void stop();  // kills the program when it still runs
    std::string printed(const QString& fileName) const;  // what the program wrote to that file

    const XDisplay& m_display;
    QString m_folder;
    QString m_name;  // the program's file name, for messages
    QProcess m_process;
    std::string m_window;
    qint64 m_startedAt = 0;
};
