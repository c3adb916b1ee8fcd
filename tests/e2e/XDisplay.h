#pragma once
// The X server of the end-to-end runs (TAV_E2E_DISPLAY) and the real events sent to it with
// xdotool. The server keeps its keyboard state between clients (it runs with -noreset), so
// every run sets the Caps Lock state it needs and leaves it off again.

#include <QImage>
#include <QProcessEnvironment>
#include <QStringList>
#include <optional>
#include <string>

// Where a window lies on the display, in its pixels.
struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

class XDisplay {
public:
    // The display this test holds of the test command's X servers (CTEST_RESOURCE_GROUP_0_DISPLAYS,
    // tests/CMakeLists.txt), else the one TAV_E2E_DISPLAY names, or none when that is unset or empty.
    static std::optional<XDisplay> fromEnvironment();
    // A display by its name (":5"), for a server a test started itself (OwnXServer.h).
    static XDisplay named(const std::string& name) { return XDisplay(name); }

    const std::string& name() const { return m_name; }
    QProcessEnvironment environment() const;  // this process's environment with DISPLAY set

    // xdotool with these arguments; raises std::runtime_error when it fails or hangs.
    std::string xdotool(const QStringList& arguments, int timeoutMs = 10000) const;

    // Real events, each followed by a pause in which the program handles it: a left click at a
    // position relative to a window's origin (xdotool's window id), text typed one key event per
    // character, and key combinations in xdotool's spelling ("Return", "alt+c", "Caps_Lock").
    void click(const std::string& window, int x, int y) const;
    void type(const std::string& text) const;
    void key(const std::string& keys) const;

    // The keyboard's Caps Lock lock, read and set directly (no key event reaches a client).
    bool capsLock() const;
    void setCapsLock(bool on) const;

    // Asks a window (xdotool's window id) to close as a desktop's close button or Alt+F4 does:
    // the WM_DELETE_WINDOW message of the window-manager protocols, sent to the window itself,
    // so no window manager is needed.
    void requestClose(const std::string& windowId) const;
    // Destroys a window (xdotool's id) from this other client, as `xdotool windowclose` does: the
    // window is gone at once, whatever the program that made it wants.
    void destroyWindow(const std::string& windowId) const;
    // The window's title (xdotool getwindowname).
    std::string windowName(const std::string& windowId) const;
    // The window's position and size (xdotool getwindowgeometry).
    WindowGeometry geometry(const std::string& windowId) const;

    // The colour shown at a point of a window, as 0xRRGGBB (the server's 24-bit visual).
    unsigned pixel(const std::string& windowId, int x, int y) const;
    // What a whole window shows, in one read.
    QImage image(const std::string& windowId) const;

private:
    explicit XDisplay(std::string name) : m_name(std::move(name)) {}
    std::string m_name;
};
