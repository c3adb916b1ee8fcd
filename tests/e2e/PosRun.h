#pragma once
// One run of the demo point of sale in a real X server: a freshly seeded SQLite database in a
// temporary folder, the program started in its own window (`pos --once`, or the order window),
// driven with real X events, and what it printed when the combination screen closed.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

#include "XDisplay.h"

// The size of the combination screen's window.
inline constexpr int kScreenWidth = 809;
inline constexpr int kScreenHeight = 591;

// Seeds a SQLite database in folder with `pos --init` (or the database of connection, when one is
// given); returns its connection string, and copies the parameters file it wrote beside the
// program into folder (for hosts that run from there). Raises std::runtime_error when seeding
// fails.
std::string seedDemoDatabase(const XDisplay& display, const QString& folder, const std::string& connection = {});

// What a run may change from the usual: the database it runs on and the one seeded (both empty:
// a SQLite file of its own), variables removed from the program's environment (a language left
// unset) and variables added to it, the size of the combination screen's window (in the
// display's pixels) by which it is found, and the time the whole run may take (0: 30 s for a once
// run, 60 s for the order window).
struct PosRunOptions {
    std::string connection;
    std::string seedConnection;
    QStringList unset;
    QProcessEnvironment environment;
    int screenWidth = kScreenWidth;
    int screenHeight = kScreenHeight;
    int limitMs = 0;
};

class PosRun {
public:
    enum class Mode {
        Once,         // `pos --once`: one call of the combination screen
        OrderWindow,  // `pos`: the order window, whose group buttons each make a call
    };

    // Seeds the database (a SQLite file of the run's own, or the one of options.seedConnection, by
    // default options.connection) and starts the program on options.connection (the SQLite file
    // when empty); returns once its first window is shown (the combination screen with the
    // keyboard focus, or the order window). Raises std::runtime_error when any of that fails.
    explicit PosRun(const XDisplay& display, Mode mode = Mode::Once, const PosRunOptions& options = {});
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
    // Waits for a dialog as waitForDialog does, and a click at a position relative to it.
    void clickDialog(int x, int y);
    // The last dialog waited for, and the combination screen (xdotool's ids).
    const std::string& dialogWindow() const { return m_dialog; }
    const std::string& screenWindow() const { return m_window; }
    // Waits until the combination screen's window is no longer shown.
    void waitForScreenGone();
    // The window system's close request (WM_DELETE_WINDOW) to the combination screen, or to
    // the order window.
    void requestCloseOfScreen();
    void requestCloseOfOrderWindow();
    // Another client destroys the window (xdotool windowclose): the combination screen's, the
    // last dialog's waited for, or the order window's.
    void destroyScreen();
    void destroyDialog();
    void destroyOrderWindow();
    // Waits for the order window to be shown again in a window of its own (the old one
    // destroyed), and makes it the order window the test drives.
    void waitForOrderWindowAgain();
    // Whether the combination screen's window is shown now.
    bool screenShown() const;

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
    std::string m_orderWindowName;
    std::string m_dialog;  // the last dialog's
    qint64 m_startedAt = 0;
    int m_limitMs = 30000;
    int m_screenWidth = kScreenWidth;
    int m_screenHeight = kScreenHeight;
};
