// Latency as the cashier feels it: the real window in a real X server, driven with real XTest
// clicks and keys, and each action timed from the event sent to the moment its result is seen
// on the window (its pixels polled). Beside it, the counterpart in the same run: a plain Qt
// dialog with a table of the same group's rows (latency_host --plain).
//
// Measured at each number of candidates, cold (the first in a process that has drawn nothing)
// and warm (later calls of the same process):
//   Latency_ScreenPainted       the call of ProdCombinado → the screen painted
//   Latency_SearchPainted       a click on the first group's button → the search painted with its
//                               first row highlighted
//   Latency_LinePainted         a typed bar code and Enter → the new line painted, highlighted
//   Latency_LineRemoved         Alt+R → the line gone from the grid
//   Latency_PlainDialogPainted  the counterpart's call → its dialog painted, first row selected,
//                               its rows taken before the first call: beside the screen
//   Latency_PlainSearchPainted  the same, its rows filtered and sorted from the candidates at the
//                               first call and kept (latency_host --plain-search): beside the
//                               search, which does that work at its first opening and keeps it
// Each size runs its plain processes and its screen process in turn, round after round, so that a drift of
// the machine falls on both sides of a ratio. The figures go out as Google Benchmark JSON
// (median, min and max of every measure) for bench/report's table.
//   bench_latency --host PATH [--sizes 1000,100000,1000000] [--rounds 3] [--warm 3] [--json FILE]
// The display is TAV_E2E_DISPLAY, else DISPLAY.

// Ours first: Xlib's macros (DisplayWidth, ...) would rename what they include.
#include "bench/Candidates.h"
#include "bench/Latency.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A cashier starts a sale some time after the till started or the last sale ended, never within
// the same millisecond: each call, of either side, comes this long after the host said "ready" or
// the previous call returned, so that what a host or the module does while idle is not counted to
// the call.
constexpr int kBetweenCallsMs = 300;

// ---- What is looked at on the windows -------------------------------------------------------

constexpr int kScreenWidth = 809, kScreenHeight = 591;
struct Point {
    int x, y;
};
// The first group button (tcb1 at 6, 30, 75 × 40), clear of its caption: the menu's colour.
constexpr Point kGroupButton{43, 50};
constexpr Point kGroupButtonBackground{12, 36};
constexpr unsigned kGroupColour = 0xCC5B2C;  // NRCOLORBACK 2907084 (blue, green, red)
// The grid's first row, clear of its text (as tests/e2e/test_e2e_highlight.cpp reads it).
constexpr Point kFirstGridRow{9 + 140, 108 + 1 + 19 + 10};
constexpr unsigned kCurrentLine = 0x000080;
constexpr unsigned kEmptyGrid = 0xFFFFFF;
// A table's selected row, in the style both dialogs are drawn with (flat in the search, whose
// style sheet draws it, a slight gradient around it in the plain table).
constexpr unsigned kSelectedRow = 0x308CC6;
bool near(unsigned colour, unsigned wanted) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>(colour >> shift & 0xFF), b = static_cast<int>(wanted >> shift & 0xFF);
        if (std::abs(a - b) > 8) return false;
    }
    return true;
}

// ---- The X server -----------------------------------------------------------------------------

int ignoreXError(Display*, XErrorEvent*) { return 0; }

class XServer {
public:
    explicit XServer(const std::string& name) : m_display(XOpenDisplay(name.c_str())) {
        if (m_display == nullptr) throw std::runtime_error("cannot open the X display " + name);
        int event, error, major, minor;
        if (!XTestQueryExtension(m_display, &event, &error, &major, &minor))
            throw std::runtime_error("the X server has no XTest extension");
        XSetErrorHandler(ignoreXError);  // a window that went away is a failed read, not an exit
        m_root = DefaultRootWindow(m_display);
    }
    ~XServer() { XCloseDisplay(m_display); }

    // The viewable top-level windows of this size (of any size for 0 × 0).
    std::vector<Window> windowsOfSize(int width, int height) {
        std::vector<Window> found;
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, m_root, &root, &parent, &children, &count)) return found;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, children[i], &attributes)) continue;
            const bool anySize = width == 0 && height == 0;
            if (attributes.map_state == IsViewable &&
                (anySize || (attributes.width == width && attributes.height == height)))
                found.push_back(children[i]);
        }
        if (children) XFree(children);
        return found;
    }
    bool viewable(Window window) {
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
    }
    // 0xRRGGBB at a point of a window, or a value no colour has when it cannot be read.
    unsigned pixel(Window window, Point at) {
        XImage* image = XGetImage(m_display, window, at.x, at.y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) return 0xFFFFFFFFu;
        const unsigned value = static_cast<unsigned>(XGetPixel(image, 0, 0) & 0xFFFFFF);
        XDestroyImage(image);
        return value;
    }
    void focus(Window window) {
        XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
        XSync(m_display, False);
    }
    void click(Window window, Point at) {
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(m_display, window, m_root, at.x, at.y, &x, &y, &child);
        XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, 0);
        XTestFakeButtonEvent(m_display, 1, True, 0);
        XTestFakeButtonEvent(m_display, 1, False, 0);
        XFlush(m_display);
    }
    void key(KeySym symbol, KeySym modifier = NoSymbol) {
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        const KeyCode held = modifier == NoSymbol ? 0 : XKeysymToKeycode(m_display, modifier);
        if (held) XTestFakeKeyEvent(m_display, held, True, 0);
        XTestFakeKeyEvent(m_display, code, True, 0);
        XTestFakeKeyEvent(m_display, code, False, 0);
        if (held) XTestFakeKeyEvent(m_display, held, False, 0);
        XFlush(m_display);
    }
    void type(const std::string& digits) {
        for (const char c : digits) {
            key(XK_0 + (c - '0'));
            pause(5);
        }
    }

private:
    Display* m_display;
    Window m_root;
};

// Polls until the condition holds; the milliseconds from start to then. Raises when it does not
// come within the limit.
double waitFor(Clock::time_point start, const std::function<bool()>& holds, const std::string& what,
               int limitMs = 60000) {
    while (!holds()) {
        if (msSince(start) > limitMs) throw std::runtime_error("timed out waiting for " + what);
        std::this_thread::yield();
    }
    return msSince(start);
}

// ---- The host process -------------------------------------------------------------------------

class Host {
public:
    // mode: the host's --screen, --plain or --plain-search.
    Host(const std::string& program, const std::string& mode, int candidates, const std::string& display) {
        m_folder = std::filesystem::temp_directory_path() /
                   ("tav-latency-" + std::to_string(::getpid()) + "-" + std::to_string(s_sessions++));
        std::filesystem::create_directories(m_folder);
        int toHost[2], fromHost[2];
        if (::pipe(toHost) != 0 || ::pipe(fromHost) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toHost[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromHost[1], STDOUT_FILENO);
        const std::string log = (m_folder / "host.err").string();
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addclose(&actions, toHost[1]);
        posix_spawn_file_actions_addclose(&actions, fromHost[0]);
        std::vector<std::string> arguments{
            program, mode, "--candidates", std::to_string(candidates), "--folder", m_folder.string()};
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment{"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
                environment.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        const int spawned = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(toHost[0]);
        ::close(fromHost[1]);
        m_in = toHost[1];
        m_out = fromHost[0];
        if (spawned != 0) throw std::runtime_error("cannot start " + program);
    }
    ~Host() {
        ::close(m_in);
        ::close(m_out);
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // Waits for a line the host prints; raises, with what it wrote to its standard error, when it
    // ends or the limit passes first.
    void expect(const std::string& line, int limitMs = 120000) {
        const Clock::time_point start = Clock::now();
        while (true) {
            const std::size_t end = m_pending.find('\n');
            if (end != std::string::npos) {
                const std::string got = m_pending.substr(0, end);
                m_pending.erase(0, end + 1);
                if (got == line) return;
                continue;
            }
            const int left = limitMs - static_cast<int>(msSince(start));
            pollfd readable{m_out, POLLIN, 0};
            if (left <= 0 || ::poll(&readable, 1, left) <= 0) fail("no \"" + line + "\" in time");
            char buffer[256];
            const ssize_t read = ::read(m_out, buffer, sizeof buffer);
            if (read <= 0) fail("ended before \"" + line + "\"");
            m_pending.append(buffer, static_cast<std::size_t>(read));
        }
    }
    void call() {
        const char line[] = "call\n";
        if (::write(m_in, line, sizeof line - 1) != static_cast<ssize_t>(sizeof line - 1)) fail("cannot be called");
    }

private:
    [[noreturn]] void fail(const std::string& problem) {
        std::ifstream log(m_folder / "host.err");
        std::stringstream printed;
        printed << log.rdbuf();
        throw std::runtime_error("the host " + problem + "; it printed: " + printed.str());
    }

    static inline int s_sessions = 0;
    std::filesystem::path m_folder;
    pid_t m_pid = -1;
    int m_in = -1, m_out = -1;
    std::string m_pending;
};

// ---- The sessions -----------------------------------------------------------------------------

using Samples = std::map<std::string, std::vector<double>>;

std::string measureName(const char* what, bool cold, int size) {
    return std::string("Latency_") + what + (cold ? "/cold/" : "/warm/") + std::to_string(size);
}

// Sends the event (after noting the time), then waits for a new window of that size whose
// pixels show what is wanted; the window, and the milliseconds taken.
std::pair<Window, double> timeWindow(XServer& x, int width, int height, const std::function<void()>& send,
                                     const std::function<bool(Window)>& painted, const std::string& what) {
    const std::vector<Window> before = x.windowsOfSize(width, height);
    Window window = 0;
    const Clock::time_point start = Clock::now();
    send();
    const double ms = waitFor(
        start,
        [&] {
            for (const Window candidate : x.windowsOfSize(width, height)) {
                if (std::find(before.begin(), before.end(), candidate) != before.end()) continue;
                if (!painted(candidate)) continue;
                window = candidate;
                return true;
            }
            return false;
        },
        what);
    return {window, ms};
}

// Whether a dialog shows a selected row at the left of its table: looked for from the top down,
// since the rows start below a title, a search line and a header whose heights the dialog's
// layout decides.
bool showsSelectedRow(XServer& x, Window window) {
    for (int y = 20; y < 240; y += 4)
        if (near(x.pixel(window, {40, y}), kSelectedRow)) return true;
    return false;
}

void waitGone(XServer& x, Window window, const std::string& what) {
    waitFor(
        Clock::now(), [&] { return !x.viewable(window); }, what + " to close");
}

// mode and measure: "--plain" and "PlainDialogPainted", or "--plain-search" and "PlainSearchPainted".
void plainSession(XServer& x, const std::string& program, const std::string& display, const std::string& mode,
                  const char* measure, int size, int warm, Samples& samples) {
    Host host(program, mode, size, display);
    host.expect("ready");
    for (int call = 0; call <= warm; ++call) {
        pause(kBetweenCallsMs);
        auto [dialog, ms] = timeWindow(
            x, 0, 0, [&] { host.call(); }, [&](Window w) { return showsSelectedRow(x, w); }, "the plain dialog");
        samples[measureName(measure, call == 0, size)].push_back(ms);
        x.focus(dialog);
        x.key(XK_Escape);
        waitGone(x, dialog, "the plain dialog");
        host.expect("done");
    }
}

// Adds a line by its bar code and removes it again, timing both. Each Enter of a session types
// the bar code of another candidate of the first group (every ninth is), as a cashier would.
void enterAndRemove(XServer& x, Window screen, bool cold, int size, Samples& samples, int& entered) {
    x.focus(screen);
    x.type(bench::BarCode(9 * entered++));
    pause(150);
    Clock::time_point start = Clock::now();
    x.key(XK_Return);
    samples[measureName("LinePainted", cold, size)].push_back(waitFor(
        start, [&] { return x.pixel(screen, kFirstGridRow) == kCurrentLine; }, "the new line"));
    pause(100);
    start = Clock::now();
    x.key(XK_r, XK_Alt_L);
    samples[measureName("LineRemoved", cold, size)].push_back(waitFor(
        start, [&] { return x.pixel(screen, kFirstGridRow) == kEmptyGrid; }, "the line's removal"));
    pause(100);
}

void screenSession(XServer& x, const std::string& program, const std::string& display, int size, int warm,
                   Samples& samples) {
    Host host(program, "--screen", size, display);
    host.expect("ready");
    int entered = 0;
    for (int call = 0; call <= warm; ++call) {
        const bool cold = call == 0;
        pause(kBetweenCallsMs);
        auto [screen, screenMs] = timeWindow(
            x, kScreenWidth, kScreenHeight, [&] { host.call(); },
            [&](Window w) {
                return x.pixel(w, kGroupButtonBackground) == kGroupColour && x.pixel(w, kFirstGridRow) == kEmptyGrid;
            },
            "the screen");
        samples[measureName("ScreenPainted", cold, size)].push_back(screenMs);
        x.focus(screen);
        pause(100);

        auto [search, searchMs] = timeWindow(
            x, 0, 0, [&] { x.click(screen, kGroupButton); }, [&](Window w) { return showsSelectedRow(x, w); },
            "the search");
        samples[measureName("SearchPainted", cold, size)].push_back(searchMs);
        x.focus(search);
        x.key(XK_Escape);
        waitGone(x, search, "the search");
        pause(100);

        enterAndRemove(x, screen, cold, size, samples, entered);
        if (cold) enterAndRemove(x, screen, false, size, samples, entered);
        x.focus(screen);
        x.key(XK_Escape);
        waitGone(x, screen, "the screen");
        host.expect("done");
    }
}

// ---- Output -------------------------------------------------------------------------------------

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto low = static_cast<std::size_t>(at);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

void writeJson(const Samples& samples, std::ostream& out) {
    out << "{\n  \"context\": {\"program\": \"bench_latency\"},\n  \"benchmarks\": [\n";
    bool first = true;
    for (const auto& [name, values] : samples) {
        for (const auto& [aggregate, q] : {std::pair{"median", 0.5}, {"min", 0.0}, {"max", 1.0}}) {
            out << (first ? "" : ",\n") << "    {\"name\": \"" << name << "_" << aggregate << "\", \"run_name\": \""
                << name << "\", \"run_type\": \"aggregate\", \"aggregate_name\": \"" << aggregate
                << "\", \"repetitions\": " << values.size() << ", \"real_time\": " << quantile(values, q)
                << ", \"cpu_time\": " << quantile(values, q) << ", \"time_unit\": \"ms\"}";
            first = false;
        }
    }
    out << "\n  ]\n}\n";
}

std::vector<int> parseSizes(const std::string& text) {
    std::vector<int> sizes;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) sizes.push_back(std::stoi(item));
    return sizes;
}

}  // namespace

int main(int argc, char** argv) {
    std::string program, jsonFile;
    std::vector<int> sizes{1000, 100000, 1000000};
    int rounds = 3, warm = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--host") program = value;
        if (option == "--sizes") sizes = parseSizes(value);
        if (option == "--rounds") rounds = std::stoi(value);
        if (option == "--warm") warm = std::stoi(value);
        if (option == "--json") jsonFile = value;
    }
    const char* display = std::getenv("TAV_E2E_DISPLAY");
    if (display == nullptr || *display == '\0') display = std::getenv("DISPLAY");
    if (program.empty() || display == nullptr || *display == '\0') {
        std::cerr << "usage: bench_latency --host PATH [--sizes A,B] [--rounds N] [--warm N] [--json FILE]\n"
                     "with TAV_E2E_DISPLAY or DISPLAY naming an X server\n";
        return 2;
    }
    try {
        XServer x(display);
        Samples samples;
        for (int round = 0; round < rounds; ++round) {
            for (const int size : sizes) {
                plainSession(x, program, display, "--plain", "PlainDialogPainted", size, warm, samples);
                plainSession(x, program, display, "--plain-search", "PlainSearchPainted", size, warm, samples);
                screenSession(x, program, display, size, warm, samples);
                std::cerr << "round " << round + 1 << ", " << size << " candidates measured\n";
            }
        }
        for (const auto& [name, values] : samples)
            std::cout << name << ": median " << quantile(values, 0.5) << " ms, " << quantile(values, 0) << "-"
                      << quantile(values, 1) << " ms over " << values.size() << '\n';
        if (!jsonFile.empty()) {
            std::ofstream json(jsonFile);
            writeJson(samples, json);
        }
    } catch (const std::exception& error) {
        std::cerr << "bench_latency: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
