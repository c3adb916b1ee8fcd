#pragma once
// One run of the demo point of sale in a real X server: a freshly seeded SQLite database in a
// temporary folder, the program started in its own window (`pos --once`, or the order window),
// driven with real X events, and what it printed when the combination screen closed.

#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

#include "XDisplay.h"

// The size of the combination screen's window.
inline constexpr int kScreenWidth = 809;
inline constexpr int kScreenHeight = 591;

// Seeds a SQLite database in folder with `pos --init`; returns its connection string, and copies
// the parameters file it wrote beside the program into folder (for hosts that run from there).
// Raises std::runtime_error when seeding fails.
std::string seedDemoDatabase(const XDisplay& display, const QString& folder);

class PosRun {
public:
    enum class Mode {
        Once,         // `pos --once`: one call of the combination screen
        OrderWindow,  // `pos`: the order window, whose group buttons each make a call
    };

    // A change to the program's environment (this process's, with DISPLAY set): its language,
    // its scale factor.
    using EnvironmentChange = std::function<void(QProcessEnvironment&)>;

    // Seeds the database and starts the program; returns once its first window is shown (the
    // combination screen with the keyboard focus, or the order window). Raises
    // std::runtime_error when any of that fails.
    explicit PosRun(const XDisplay& display, Mode mode = Mode::Once, const EnvironmentChange& change = {});
    ~PosRun();  // kills a program still running
    PosRun(const PosRun&) = delete;
    PosRun& operator=(const PosRun&) = delete;

    // A left click at a position of the screen's layout (relative to the window's origin).
    void click(int x, int y);
    // Text typed on the physical keyboard, one key event per character.
    void type(const std::string& text);
    // Key combinations in xdotool's spelling ("Return", "alt+c", "Caps_Lock").
    void key(const std::string& keys);

    // The colour the combination screen shows at a position of its layout, as 0xRRGGBB.
    unsigned pixel(int x, int y) const;

    // The order window: its window (xdotool's id), a left click at a position of it, moving it on
    // the display, where it lies.
    const std::string& orderWindow() const { return m_orderWindow; }
    void clickOrderWindow(int x, int y);
    void moveOrderWindow(int x, int y);
    // Waits for the combination screen to show and gives it the keyboard focus.
    void waitForScreen();
    // Waits for a window of the program that is neither the order window nor the combination
    // screen (a dialog over the screen) and gives it the keyboard focus.
    void waitForDialog();
    // Where a window lies on the display: the combination screen's, and the last dialog's
    // waited for.
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
        int centreX() const { return x + width / 2; }
        int centreY() const { return y + height / 2; }
    };
    Geometry screenGeometry() const;
    Geometry dialogGeometry() const;
    Geometry orderWindowGeometry() const;
    // The last dialog waited for, and the combination screen (xdotool's ids).
    const std::string& dialog() const { return m_dialog; }
    const std::string& screen() const { return m_window; }
    // Waits until the combination screen's window is no longer shown.
    void waitForScreenGone();
    // The window system's close request (WM_DELETE_WINDOW) to the combination screen, or to
    // the order window.
    void requestCloseOfScreen();
    void requestCloseOfOrderWindow();

    // Waits for the program to end (at most 30 s after it started, 60 s for the order window;
    // then it is killed) and returns its standard output; raises std::runtime_error when it did
    // not end by itself or failed.
    std::string output();

private:
    // The first shown window of the program that the test accepts, within the run's time.
    std::string waitForWindowWhere(const std::function<bool(const std::string& id)>& wanted, const std::string& what);
    bool isScreen(const std::string& id) const;
    Geometry geometryOf(const std::string& id) const;
    void stop();                                         // kills the program when it still runs
    std::string printed(const QString& fileName) const;  // what the program wrote to that file

    const XDisplay& m_display;
    QTemporaryDir m_folder;
    std::string m_connection;
    QProcess m_process;
    std::string m_window;       // the combination screen's window
    std::string m_orderWindow;  // the order window's
    std::string m_dialog;       // the last dialog's
    qint64 m_startedAt = 0;
    int m_limitMs = 30000;
};
