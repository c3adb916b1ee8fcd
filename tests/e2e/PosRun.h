#pragma once
// One run of the demo point of sale's `pos --once` in a real X server: a freshly seeded SQLite
// database in a temporary folder, the program started in its own window, driven with real X
// events, and what it printed when the combination screen closed.

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "WindowedProgram.h"
#include "XDisplay.h"

// The size of the combination screen's window.
inline constexpr int kScreenWidth = 809;
inline constexpr int kScreenHeight = 591;

// Seeds a SQLite database in folder with `pos --init`; returns its connection string and copies
// the parameters file it wrote beside the program into folder too (for hosts that run there).
// Raises std::runtime_error when seeding fails.
std::string seedDemoDatabase(const XDisplay& display, const QString& folder);

class PosRun {
public:
    // Seeds the database and starts the program; returns once its combination window is shown
    // and has the keyboard focus. Raises std::runtime_error when any of that fails.
    explicit PosRun(const XDisplay& display);

    void click(int x, int y) { m_program->click(x, y); }
    void type(const std::string& text) { m_program->type(text); }
    void key(const std::string& keys) { m_program->key(keys); }

    // Waits for the program to end (at most 30 s after it started, then it is killed) and
    // returns its standard output; raises std::runtime_error when it did not end by itself or
    // failed.
    std::string output();

private:
    QTemporaryDir m_folder;
    std::unique_ptr<WindowedProgram> m_program;
};
