#pragma once
// One run of the demo point of sale's `pos --once` in a real X server: a freshly seeded SQLite
// database in a temporary folder, the program started in its own window, driven with real X
// events, and what it printed when the combination screen closed.

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "ScreenRun.h"
#include "XDisplay.h"

class PosRun {
public:
    // Seeds the database and starts the program; returns once its combination window is shown
    // and has the keyboard focus. Raises std::runtime_error when any of that fails.
    explicit PosRun(const XDisplay& display);

    void click(int x, int y) { m_run->click(x, y); }
    void type(const std::string& text) { m_run->type(text); }
    void key(const std::string& keys) { m_run->key(keys); }
    // What the program printed; see ScreenRun::output.
    std::string output() { return m_run->output(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ScreenRun> m_run;
};
