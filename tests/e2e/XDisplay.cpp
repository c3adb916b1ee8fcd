/*
 * Gives tests their hold on one X display, identified by its name. Pointer, keyboard, window names
 * and geometry go through the xdotool program, which gets the display from environment(); Caps
 * Lock, close requests and pixels go through Xlib. Each Xlib method opens its own connection and
 * closes it on return, so nothing but the name is kept between calls. A failed xdotool run becomes
 * an exception, and short pauses after input leave the program time to react.
 */
#include "XDisplay.h"

#include <QRegularExpression>
#include <QThread>
#include <stdexcept>

#include "Process.h"

#ifdef TAV_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

std::optional<XDisplay> XDisplay::fromEnvironment() {
    // ctest's "displays" resource, "id:x57,slots:1" for :57; "default" is TAV_E2E_DISPLAY.
    const QRegularExpressionMatch held =
        QRegularExpression("^id:x(\\d+),").match(qEnvironmentVariable("CTEST_RESOURCE_GROUP_0_DISPLAYS"));
    // "id:x57,slots:1" captures 57 and gives ":57". An id without x and digits, such as
    // "id:default,slots:1", does not match and falls through to the variable below.
    if (held.hasMatch()) return XDisplay(":" + held.captured(1).toStdString());
    const QByteArray name = qgetenv("TAV_E2E_DISPLAY");
    if (name.isEmpty()) return std::nullopt;
    return XDisplay(name.toStdString());
}

QProcessEnvironment XDisplay::environment() const {
    // A copy with DISPLAY replaced: the test process keeps its own environment, and child programs
    // still inherit the rest, PATH included.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(m_name));
    return environment;
}

std::string XDisplay::xdotool(const QStringList& arguments, int timeoutMs) const {
    const ProcessOutput output = runProgram("xdotool", arguments, environment(), timeoutMs);
    // Both outcomes raise, so callers can use the returned text without checking; the message
    // tells a timeout from a failure.
    if (!output.finished || output.exitCode != 0) {
        throw std::runtime_error("xdotool " + arguments.join(' ').toStdString() +
                                 (output.finished ? " failed: " : " did not finish: ") + output.err);
    }
    return output.out;
}

void XDisplay::click(const std::string& window, int x, int y) const {
    // The click carries no position and lands where the pointer is, so the move has to come first.
    xdotool({"mousemove", "--window", QString::fromStdString(window), QString::number(x), QString::number(y)});
    xdotool({"click", "1"});
    QThread::msleep(60);
}

// No window is named, so the text reaches whichever window has the focus. The delay is 40 ms per
// key: ten characters take about 0.4 s, which counts towards xdotool's time limit.
void XDisplay::type(const std::string& text) const {
    xdotool({"type", "--delay", "40", QString::fromStdString(text)});
    QThread::msleep(60);
}

void XDisplay::key(const std::string& keys) const {
    xdotool({"key", "--delay", "40", QString::fromStdString(keys)});
    QThread::msleep(100);
}

// Unlike requestClose, this removes the window without asking the program, which gets no chance to
// refuse or to save.
void XDisplay::destroyWindow(const std::string& windowId) const {
    xdotool({"windowclose", QString::fromStdString(windowId)});
    QThread::msleep(100);
}

std::string XDisplay::windowName(const std::string& windowId) const {
    std::string name = xdotool({"getwindowname", QString::fromStdString(windowId)});
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

WindowGeometry XDisplay::geometry(const std::string& windowId) const {
    WindowGeometry geometry;
    const QString shell =
        QString::fromStdString(xdotool({"getwindowgeometry", "--shell", QString::fromStdString(windowId)}));
    for (const QString& line : shell.split('\n', Qt::SkipEmptyParts)) {
        const QStringList pair = line.split('=');
        // Each useful line is a pair such as WIDTH=640; other keys are ignored, and a value that
        // is not printed leaves its field at the default.
        if (pair.size() != 2) continue;
        const int value = pair[1].toInt();
        if (pair[0] == "X") geometry.x = value;
        if (pair[0] == "Y") geometry.y = value;
        if (pair[0] == "WIDTH") geometry.width = value;
        if (pair[0] == "HEIGHT") geometry.height = value;
    }
    return geometry;
}

#ifdef TAV_HAVE_X11
namespace {
// Closes the connection on every way out, exceptions included. If opening fails the constructor
// throws, so the destructor does not run and XCloseDisplay is not given a null display.
struct DisplayConnection {
    explicit DisplayConnection(const std::string& name) : display(XOpenDisplay(name.c_str())) {
        if (display == nullptr) throw std::runtime_error("cannot open the X display " + name);
    }
    ~DisplayConnection() { XCloseDisplay(display); }
    Display* display;
};

// A window that has gone (or a point outside it) is a failed read, not the end of the tests:
// Xlib's own handler would exit the process.
int ignoreError(Display*, XErrorEvent*) { return 0; }
}  // namespace

bool XDisplay::capsLock() const {
    DisplayConnection connection(m_name);
    XkbStateRec state{};
    XkbGetState(connection.display, XkbUseCoreKbd, &state);
    // Caps Lock is a locked modifier; a key merely held down shows in other fields of the state.
    return (state.locked_mods & LockMask) != 0;
}

void XDisplay::setCapsLock(bool on) const {
    DisplayConnection connection(m_name);
    // The first LockMask says which modifiers may change and the second value what they become, so
    // Num Lock and other locks stay as they are.
    XkbLockModifiers(connection.display, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    // Waits until the server has handled the request, so keys typed afterwards meet the new state.
    XSync(connection.display, False);
}

// Sends the message a window manager would send for its close button, so it works with no manager
// running. The program decides what to do with it, and the window may still be open when this
// returns.
void XDisplay::requestClose(const std::string& windowId) const {
    DisplayConnection connection(m_name);
    Display* display = connection.display;
    const Window window = std::stoul(windowId);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    if (XSendEvent(display, window, False, NoEventMask, &event) == 0) {
        throw std::runtime_error("cannot send the close request to the window " + windowId);
    }
    XSync(display, False);
}

unsigned XDisplay::pixel(const std::string& windowId, int x, int y) const {
    DisplayConnection connection(m_name);
    // The error handler is shared by the whole process, so the previous one is put back. XSync
    // comes before that, so that errors still on their way arrive while they are ignored.
    const auto previous = XSetErrorHandler(ignoreError);
    XImage* image = XGetImage(connection.display, std::stoul(windowId), x, y, 1, 1, AllPlanes, ZPixmap);
    XSync(connection.display, False);
    XSetErrorHandler(previous);
    if (image == nullptr) throw std::runtime_error("cannot read the window " + windowId + " at a point");
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Drops anything above the 24 colour bits, which lets the result be compared with a 0xRRGGBB
    // value.
    return static_cast<unsigned>(value & 0xFFFFFF);
}
QImage XDisplay::image(const std::string& windowId) const {
    DisplayConnection connection(m_name);
    const auto previous = XSetErrorHandler(ignoreError);
    const Window window = std::stoul(windowId);
    XWindowAttributes attributes{};
    XImage* image = nullptr;
    // The size is read first because XGetImage needs a rectangle; if the window is gone, image
    // stays null and the error is raised after the handler is restored.
    if (XGetWindowAttributes(connection.display, window, &attributes) != 0) {
        image = XGetImage(connection.display, window, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    }
    XSync(connection.display, False);
    XSetErrorHandler(previous);
    if (image == nullptr) throw std::runtime_error("cannot read the window " + windowId);
    QImage picture(image->width, image->height, QImage::Format_RGB32);
    for (int y = 0; y < image->height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // XGetPixel copes with the image's own byte order and pixel size, where copying whole rows
        // would not. The top byte is set to opaque, as Format_RGB32 expects.
        for (int x = 0; x < image->width; ++x) line[x] = 0xFF000000u | (XGetPixel(image, x, y) & 0xFFFFFFu);
    }
    XDestroyImage(image);
    return picture;
}
#else
// Without Xlib these methods still exist, so callers link either way, and raise when called. The
// methods that use xdotool are unaffected.
QImage XDisplay::image(const std::string&) const {
    throw std::runtime_error("built without Xlib: no window can be read");
}
bool XDisplay::capsLock() const { throw std::runtime_error("built without Xlib: Caps Lock unknown"); }
void XDisplay::setCapsLock(bool) const { throw std::runtime_error("built without Xlib: Caps Lock unknown"); }
void XDisplay::requestClose(const std::string&) const {
    throw std::runtime_error("built without Xlib: no close request can be sent");
}
unsigned XDisplay::pixel(const std::string&, int, int) const {
    throw std::runtime_error("built without Xlib: no window can be read");
}
#endif
