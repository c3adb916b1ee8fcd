#include "WindowText.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "Process.h"

#ifdef TAV_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace {

constexpr int kScale = 3;  // the OCR reads the screen's 11 to 20 pixel fonts far better enlarged

#ifdef TAV_HAVE_X11
// The area's pixels as a binary PGM image, each pixel kScale x kScale, dark text on light.
QByteArray AreaImage(const XDisplay& display, const std::string& windowId, WindowArea area) {
    Display* connection = XOpenDisplay(display.name().c_str());
    if (connection == nullptr) throw std::runtime_error("cannot open the display " + display.name());
    const Window window = std::stoul(windowId);
    XWindowAttributes attributes{};
    XImage* image = nullptr;
    if (XGetWindowAttributes(connection, window, &attributes) != 0) {
        if (area.width <= 0 || area.height <= 0) area = {0, 0, attributes.width, attributes.height, area.lightText};
        image = XGetImage(connection, window, area.x, area.y, static_cast<unsigned>(area.width),
                          static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    }
    if (image == nullptr) {
        XCloseDisplay(connection);
        throw std::runtime_error("cannot read the window " + windowId);
    }
    std::vector<int> grey(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const int level = static_cast<int>(
                (((pixel >> 16) & 0xFF) * 30 + ((pixel >> 8) & 0xFF) * 59 + (pixel & 0xFF) * 11) / 100);
            grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(area.width) + static_cast<std::size_t>(x)] =
                area.lightText ? 255 - level : level;
        }
    }
    XDestroyImage(image);
    XCloseDisplay(connection);
    const auto [low, high] = std::minmax_element(grey.begin(), grey.end());
    const int range = std::max(1, *high - *low);
    QByteArray pgm = QByteArray("P5\n") + QByteArray::number(area.width * kScale) + " " +
                     QByteArray::number(area.height * kScale) + "\n255\n";
    for (int y = 0; y < area.height; ++y) {
        QByteArray line;
        for (int x = 0; x < area.width; ++x) {
            const int level =
                grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(area.width) + static_cast<std::size_t>(x)];
            line.append(kScale, static_cast<char>((level - *low) * 255 / range));
        }
        for (int i = 0; i < kScale; ++i) pgm += line;
    }
    return pgm;
}
#endif

}  // namespace

std::optional<std::string> WindowTextUnavailable() {
#ifndef TAV_HAVE_X11
    return std::string("built without Xlib: no window can be read");
#else
    if (QStandardPaths::findExecutable("tesseract").isEmpty())
        return std::string("tesseract is not installed (scripts/deps.sh test installs it): no window text can be read");
    return std::nullopt;
#endif
}

std::string WindowText(const XDisplay& display, const std::string& windowId, const WindowArea& area) {
#ifndef TAV_HAVE_X11
    (void)display;
    (void)windowId;
    (void)area;
    throw std::runtime_error("built without Xlib: no window can be read");
#else
    QTemporaryDir folder;
    if (!folder.isValid()) throw std::runtime_error("no temporary folder for the window's image");
    const QString fileName = folder.filePath("window.pgm");
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(AreaImage(display, windowId, area)) < 0)
        throw std::runtime_error("cannot write the window's image");
    file.close();
    const ProcessOutput read =
        runProgram("tesseract", {fileName, "stdout", "-l", "eng"}, QProcessEnvironment::systemEnvironment(), 60000);
    if (!read.finished || read.exitCode != 0) throw std::runtime_error("tesseract failed: " + read.err);
    return read.out;
#endif
}
