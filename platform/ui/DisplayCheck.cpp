// Whether Qt can start its window platform here, found out before Qt tries: Qt ends the process
// when no platform of its list starts ("could not connect to display", "no Qt platform plugin
// could be initialized"), and a module inside a host's process must never do that to the host.
//
// Qt tries the platforms of QT_QPA_PLATFORM in order ("wayland;xcb"), or, without it, Wayland
// first where WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland says there is one, then X, and uses the
// first that starts. Each is tried here as Qt would: its plugin must be installed and load, and
// X and Wayland need their display to answer. What only the platform itself can find out
// (eglfs' or linuxfb's device, a VNC port in use) is left to Qt.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/UiStrings.h"

#ifdef TAV_HAVE_X11
#include <X11/Xlib.h>  // last: its macros clash with Qt's names
#endif

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Qt's platform plugins: the folder QT_QPA_PLATFORM_PLUGIN_PATH names, then "platforms" in each
// of Qt's plugin folders (QT_PLUGIN_PATH, Qt's own, the program's folder), as Qt searches them.
QStringList PluginFolders() {
    QStringList folders;
    const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.isEmpty()) folders << own;
    QStringList roots = qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    roots << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    roots << QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    for (const QString& root : roots) folders << root + QStringLiteral("/platforms");
    return folders;
}

// The plugin file that serves a platform name (Qt compares the names without regard to case),
// or "" when none is installed.
QString PluginFileFor(const QString& platform) {
    static const QString kInterface = QStringLiteral("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3");
    for (const QString& folder : PluginFolders()) {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
        for (const QFileInfo& file : files) {
            if (!QLibrary::isLibrary(file.fileName())) continue;
            const QJsonObject metaData = QPluginLoader(file.absoluteFilePath()).metaData();
            if (metaData.value(QStringLiteral("IID")).toString() != kInterface) continue;
            const QJsonArray keys = metaData.value(QStringLiteral("MetaData")).toObject().value("Keys").toArray();
            for (const auto& key : keys)
                if (key.toString().compare(platform, Qt::CaseInsensitive) == 0) return file.absoluteFilePath();
        }
    }
    return {};
}

QStringList InstalledPlatforms() {
    QStringList names;
    for (const QString& folder : PluginFolders()) {
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            const QJsonObject metaData = QPluginLoader(file.absoluteFilePath()).metaData();
            for (const auto& key : metaData.value(QStringLiteral("MetaData")).toObject().value("Keys").toArray())
                if (!names.contains(key.toString())) names << key.toString();
        }
    }
    return names;
}

bool XDisplayAnswers(const std::string& name) {
#ifdef TAV_HAVE_X11
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return false;
    XCloseDisplay(display);
    return true;
#else
    return !name.empty();  // without Xlib only Qt can find out
#endif
}

// The Wayland display's socket, as the Wayland client library finds it: WAYLAND_DISPLAY (or
// "wayland-0") in XDG_RUNTIME_DIR, or the path itself when absolute.
std::string WaylandSocket(const std::string& name) {
    if (!name.empty() && name.front() == '/') return name;
    const std::string runtime = Variable("XDG_RUNTIME_DIR");
    return runtime.empty() ? std::string() : runtime + "/" + name;
}

bool WaylandDisplayAnswers(const std::string& socketPath) {
    sockaddr_un address{};
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

// Why the platform named by one entry of the list ("xcb", "vnc:size=800x600") cannot start, or ""
// when, as far as can be known before Qt tries it, it can.
TResourceText WhyPlatformFails(const std::string& entry, const std::string& platforms) {
    const std::string name = entry.substr(0, entry.find(':'));
    const QString plugin = PluginFileFor(QString::fromStdString(name));
    if (plugin.isEmpty()) {
        const std::string installed = InstalledPlatforms().join(QStringLiteral(", ")).toStdString();
        return FormatResourceString(SPlatformPluginMissing, {name, platforms, installed});
    }
    QPluginLoader loader(plugin);
    if (!loader.load())
        return FormatResourceString(SPlatformPluginUnloadable, {name, loader.errorString().toStdString()});
    // Kept loaded: Qt loads the same library when it starts the platform.
    if (name == "xcb") {
        const std::string display = Variable("DISPLAY");
        if (display.empty()) return LoadResourceString(SXDisplayUnset);
        if (!XDisplayAnswers(display)) return FormatResourceString(SXDisplayUnreachable, {display});
        return TResourceText(std::string());
    }
    if (name.rfind("wayland", 0) == 0 && Variable("WAYLAND_SOCKET").empty()) {
        const std::string display = Variable("WAYLAND_DISPLAY").empty() ? "wayland-0" : Variable("WAYLAND_DISPLAY");
        const std::string socketPath = WaylandSocket(display);
        if (!WaylandDisplayAnswers(socketPath))
            return FormatResourceString(SWaylandDisplayUnreachable, {display, socketPath});
    }
    return TResourceText(std::string());
}

void Append(std::string& text, const std::string& sentence) {
    if (!text.empty()) text += ' ';
    text += sentence;
}

}  // namespace

std::vector<std::string> QtPlatformOrder() {
    std::vector<std::string> order;
    const std::string chosen = Variable("QT_QPA_PLATFORM");
    if (!chosen.empty()) {
        std::size_t start = 0;
        while (start <= chosen.size()) {
            const std::size_t end = std::min(chosen.find(';', start), chosen.size());
            if (end > start) order.push_back(chosen.substr(start, end - start));
            start = end + 1;
        }
        return order;
    }
    // Qt's own choice; its default platform on Linux is X.
    if (!Variable("WAYLAND_DISPLAY").empty() || Variable("XDG_SESSION_TYPE") == "wayland") order.push_back("wayland");
    order.push_back("xcb");
    return order;
}

TResourceText WhyNoDisplay() {
    if (Variable("QT_QPA_PLATFORM").empty() && Variable("DISPLAY").empty() && Variable("WAYLAND_DISPLAY").empty() &&
        Variable("XDG_SESSION_TYPE") != "wayland")
        return LoadResourceString(SNoDisplay);
    const std::vector<std::string> order = QtPlatformOrder();
    if (order.empty()) return LoadResourceString(SNoDisplay);
    std::string platforms;
    for (const std::string& entry : order) platforms += (platforms.empty() ? "" : ";") + entry;
    std::string shown;
    std::string original;
    for (const std::string& entry : order) {
        const TResourceText reason = WhyPlatformFails(entry, platforms);
        if (reason.empty()) return TResourceText(std::string());
        Append(shown, reason);
        Append(original, reason.Original());
    }
    return TResourceText(shown, original);
}

bool DisplayAvailable() { return WhyNoDisplay().empty(); }
