#pragma once
// A program started in its own folder on the end-to-end X server, its windows found by size and
// driven with real X events, and what it printed once it ended. Standard output and error go to
// files in the folder: nobody reads a pipe while a test drives the window, and a full one would
// stall the program.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <string>

#include "XDisplay.h"

class WindowedProgram {
public:
    // Starts the program; raises std::runtime_error when it does not start. Everything it does
    // must end within limitMs of its start, or it is killed.
    WindowedProgram(const XDisplay& display, const QString& folder, const QProcessEnvironment& environment,
                    const QString& program, const QStringList& arguments, int limitMs = 30000);
    ~WindowedProgram();  // kills a program still running
    WindowedProgram(const WindowedProgram&) = delete;
    WindowedProgram& operator=(const WindowedProgram&) = delete;

    // Waits for a visible window of the program of this size, other than the current one, gives
    // it the keyboard focus and makes it the window that click, type and key act on. Raises
    // std::runtime_error when the program ends first or the limit passes.
    void waitForWindow(int width, int height);
    // The same for a window of any size other than the current one (a dialog that follows).
    void waitForNextWindow() { waitForWindow(0, 0); }

    // The current window (xdotool's id), and whether it is shown no more (hidden or gone) within
    // timeoutMs.
    const std::string& window() const { return m_window; }
    bool windowClosesWithin(int timeoutMs);

    // A left click at a position relative to the current window's origin.
    void click(int x, int y);
    // Text typed on the physical keyboard, one key event per character.
    void type(const std::string& text);
    // Key combinations in xdotool's spelling ("Return", "alt+c", "Caps_Lock").
    void key(const std::string& keys);

    struct Ended {
        int exitCode = -1;  // -1: it crashed (ended by a signal)
        std::string out;
        std::string err;
    };
    // Waits for the program to end by itself; raises std::runtime_error, with what it printed,
    // when it is still running at the limit (it is then killed).
    Ended waitForEnd();

    std::string printed(const QString& fileName) const;  // what the program wrote to that file

private:
    QStringList shownWindows() const;  // the program's visible windows (xdotool's ids)
    qint64 elapsedMs() const;
    void stop();

    const XDisplay& m_display;
    QString m_folder;
    QString m_name;
    QProcess m_process;
    std::string m_window;
    qint64 m_startedAt = 0;
    int m_limitMs;
};
