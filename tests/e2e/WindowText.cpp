#include "WindowText.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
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
// Inverted grey levels (255 - level), light text dark: the page's white, flooded from the area's
// edge, becomes background; each shape (a button) is stretched on its own, its ground (its most
// common level) to white and its text to black, so that a light grey button reads as well as an
// orange one.
void KeepTextOnShapes(std::vector<int>& inverted, int width, int height) {
    constexpr int kWhite = 25;  // inverted: original levels of 230 and above
    const auto at = [width](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x; };
    // 0: not reached yet; 1: the page; 2 and up: a shape.
    std::vector<int> owner(inverted.size(), 0);
    const auto flood = [&](std::vector<std::pair<int, int>> pending, int mark, bool page) {
        std::vector<std::size_t> reached;
        while (!pending.empty()) {
            const auto [x, y] = pending.back();
            pending.pop_back();
            if (x < 0 || y < 0 || x >= width || y >= height || owner[at(x, y)] != 0) continue;
            if ((inverted[at(x, y)] <= kWhite) != page) continue;
            owner[at(x, y)] = mark;
            reached.push_back(at(x, y));
            pending.insert(pending.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
        }
        return reached;
    };
    std::vector<std::pair<int, int>> edge;
    for (int x = 0; x < width; ++x) edge.insert(edge.end(), {{x, 0}, {x, height - 1}});
    for (int y = 0; y < height; ++y) edge.insert(edge.end(), {{0, y}, {width - 1, y}});
    flood(edge, 1, true);
    int shape = 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (owner[at(x, y)] != 0) continue;
            // A shape is what is not the page around it: its ground and the text on it.
            std::vector<std::size_t> pixels;
            std::vector<std::pair<int, int>> pending{{x, y}};
            while (!pending.empty()) {
                const auto [px, py] = pending.back();
                pending.pop_back();
                if (px < 0 || py < 0 || px >= width || py >= height || owner[at(px, py)] != 0) continue;
                owner[at(px, py)] = shape;
                pixels.push_back(at(px, py));
                pending.insert(pending.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
            }
            std::vector<int> histogram(256, 0);
            for (const std::size_t p : pixels) ++histogram[static_cast<std::size_t>(inverted[p])];
            const int ground = std::max(
                kWhite + 1, static_cast<int>(std::max_element(histogram.begin() + kWhite + 1, histogram.end()) -
                                             histogram.begin()));
            for (const std::size_t p : pixels) inverted[p] = std::min(255, inverted[p] * 255 / ground);
            ++shape;
        }
    }
    for (std::size_t i = 0; i < inverted.size(); ++i)
        if (owner[i] == 1) inverted[i] = 255;
}

// The area's pixels as a binary PGM image, each pixel kScale x kScale, dark text on light.
QByteArray AreaImage(const XDisplay& display, const std::string& windowId, WindowArea area) {
    Display* connection = XOpenDisplay(display.name().c_str());
    if (connection == nullptr) throw std::runtime_error("cannot open the display " + display.name());
    const Window window = std::stoul(windowId);
    XWindowAttributes attributes{};
    XImage* image = nullptr;
    if (XGetWindowAttributes(connection, window, &attributes) != 0) {
        if (area.width <= 0 || area.height <= 0)
            area = {0, 0, attributes.width, attributes.height, area.lightText, area.onShapes};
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
    if (area.lightText && area.onShapes) KeepTextOnShapes(grey, area.width, area.height);
    const auto [low, high] = std::minmax_element(grey.begin(), grey.end());
    const int range = std::max(1, *high - *low);
    // Enlarged smoothly (bilinear): the letters' edges stay shaded, as the OCR was trained on,
    // rather than turning into steps ("$" read as "9" in blocks of three pixels).
    const auto levelAt = [&](int x, int y) {
        x = std::clamp(x, 0, area.width - 1);
        y = std::clamp(y, 0, area.height - 1);
        return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(area.width) + static_cast<std::size_t>(x)];
    };
    QByteArray pgm = QByteArray("P5\n") + QByteArray::number(area.width * kScale) + " " +
                     QByteArray::number(area.height * kScale) + "\n255\n";
    for (int oy = 0; oy < area.height * kScale; ++oy) {
        const double sy = (oy + 0.5) / kScale - 0.5;
        const int y = static_cast<int>(std::floor(sy));
        const double fy = sy - y;
        for (int ox = 0; ox < area.width * kScale; ++ox) {
            const double sx = (ox + 0.5) / kScale - 0.5;
            const int x = static_cast<int>(std::floor(sx));
            const double fx = sx - x;
            const double level = (levelAt(x, y) * (1 - fx) + levelAt(x + 1, y) * fx) * (1 - fy) +
                                 (levelAt(x, y + 1) * (1 - fx) + levelAt(x + 1, y + 1) * fx) * fy;
            pgm += static_cast<char>(static_cast<int>((level - *low) * 255 / range + 0.5));
        }
    }
    return pgm;
}
#endif

}  // namespace

std::optional<std::string> WindowTextUnavailable(const std::string& language) {
#ifndef TAV_HAVE_X11
    (void)language;
    return std::string("built without Xlib: no window can be read");
#else
    if (QStandardPaths::findExecutable("tesseract").isEmpty())
        return std::string("tesseract is not installed (scripts/deps.sh test installs it): no window text can be read");
    const ProcessOutput languages =
        runProgram("tesseract", {"--list-langs"}, QProcessEnvironment::systemEnvironment(), 30000);
    const QStringList known = QString::fromStdString(languages.out).split('\n', Qt::SkipEmptyParts);
    if (!known.contains(QString::fromStdString(language)))
        return "tesseract reads no \"" + language + "\" here (scripts/deps.sh test installs its data)";
    return std::nullopt;
#endif
}

namespace {

// What tesseract prints for the area's image: its text, or with "tsv" its words and boxes.
std::string ReadArea(const XDisplay& display, const std::string& windowId, const WindowArea& area,
                     const std::string& language, bool withBoxes) {
#ifndef TAV_HAVE_X11
    (void)display;
    (void)windowId;
    (void)area;
    (void)language;
    (void)withBoxes;
    throw std::runtime_error("built without Xlib: no window can be read");
#else
    QTemporaryDir folder;
    if (!folder.isValid()) throw std::runtime_error("no temporary folder for the window's image");
    const QString fileName = folder.filePath("window.pgm");
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(AreaImage(display, windowId, area)) < 0)
        throw std::runtime_error("cannot write the window's image");
    file.close();
    QStringList arguments{fileName, "stdout", "-l", QString::fromStdString(language)};
    // Captions on shapes, and words looked for by place, are sparse text: every word, wherever it
    // stands, rather than paragraphs.
    if (withBoxes || area.onShapes)
        arguments << "--psm"
                  << "11";
    if (withBoxes) arguments << "tsv";
    // One thread: tesseract's OpenMP threads spin for processors that the other tests hold, so
    // that four readings at once on four processors took 50 s instead of 0.1 s.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OMP_THREAD_LIMIT", "1");
    const ProcessOutput read = runProgram("tesseract", arguments, environment, 60000);
    if (!read.finished || read.exitCode != 0) throw std::runtime_error("tesseract failed: " + read.err);
    return read.out;
#endif
}

}  // namespace

std::string WindowText(const XDisplay& display, const std::string& windowId, const WindowArea& area,
                       const std::string& language) {
    return ReadArea(display, windowId, area, language, false);
}

// tesseract's TSV: level, page, block, paragraph, line, word, left, top, width, height,
// confidence, text; words are level 5, in the enlarged image's pixels.
std::vector<WindowWord> WindowWords(const XDisplay& display, const std::string& windowId, const WindowArea& area,
                                    const std::string& language) {
    std::vector<WindowWord> words;
    const QString tsv = QString::fromStdString(ReadArea(display, windowId, area, language, true));
    for (const QString& line : tsv.split('\n', Qt::SkipEmptyParts)) {
        const QStringList columns = line.split('\t');
        if (columns.size() < 12 || columns[0] != "5" || columns[11].trimmed().isEmpty()) continue;
        words.push_back({columns[11].trimmed().toStdString(), area.x + columns[6].toInt() / kScale,
                         area.y + columns[7].toInt() / kScale, columns[8].toInt() / kScale,
                         columns[9].toInt() / kScale});
    }
    return words;
}
