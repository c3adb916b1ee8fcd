/*
 * Starts a program on the test display and follows it by polling. The constructor launches it and
 * starts the clock; waitForWindow then picks a visible window by size and focuses it, and click,
 * type and key act on it until the next waitForWindow; waitForEnd collects the exit code and the
 * two output files. The time limit runs from the start of the program, so the waits for windows
 * and for the end share one budget.
 */
#include "WindowedProgram.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <stdexcept>

#include "Process.h"

namespace {

qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

}  // namespace

WindowedProgram::WindowedProgram(const XDisplay& display, const QString& folder, const QProcessEnvironment& environment,
                                 const QString& program, const QStringList& arguments, int limitMs)
    : m_display(display), m_folder(folder), m_name(QFileInfo(program).fileName()), m_limitMs(limitMs) {
    QProcessEnvironment withDisplay = environment;
    // Set on a copy after the caller's values, so these two override any DISPLAY or platform given
    // in environment.
    withDisplay.insert("DISPLAY", QString::fromStdString(display.name()));
    withDisplay.insert("QT_QPA_PLATFORM", "xcb");
    m_process.setProcessEnvironment(withDisplay);
    m_process.setWorkingDirectory(folder);
    m_process.setStandardOutputFile(QDir(folder).filePath("program.out"));
    m_process.setStandardErrorFile(QDir(folder).filePath("program.err"));
    m_startedAt = now();
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(5000)) {
        throw std::runtime_error(m_name.toStdString() + " did not start: " + m_process.errorString().toStdString());
    }
}

WindowedProgram::~WindowedProgram() { stop(); }

qint64 WindowedProgram::elapsedMs() const { return now() - m_startedAt; }

void WindowedProgram::stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(2000);
}

// The exit code is not looked at: a search that prints nothing gives an empty list, which the
// callers treat as no window shown yet, or none left.
QStringList WindowedProgram::shownWindows() const {
    const ProcessOutput found =
        runProgram("xdotool", {"search", "--onlyvisible", "--pid", QString::number(m_process.processId())},
                   m_display.environment(), 5000);
    return QString::fromStdString(found.out).split('\n', Qt::SkipEmptyParts);
}

bool WindowedProgram::windowClosesWithin(int timeoutMs) {
    const qint64 deadline = now() + timeoutMs;
    // The window is looked up before the deadline is checked, so a timeout of 0 still makes one
    // look.
    while (shownWindows().contains(QString::fromStdString(m_window))) {
        if (now() >= deadline) return false;
        m_process.waitForFinished(100);
    }
    return true;
}

void WindowedProgram::waitForWindow(int width, int height) {
    while (elapsedMs() < m_limitMs) {
        if (m_process.state() == QProcess::NotRunning) {
            throw std::runtime_error(m_name.toStdString() + " ended before showing its window: " +
                                     printed("program.out") + printed("program.err"));
        }
        for (const QString& id : shownWindows()) {
            // The current window is passed over even if its size fits, so a second dialog of the
            // same size is not confused with the first.
            if (id.toStdString() == m_window) continue;
            const QString geometry = QString::fromStdString(m_display.xdotool({"getwindowgeometry", "--shell", id}));
            const bool anySize = width == 0 && height == 0;
            // The line break in the pattern ends the number: a search for width 80 does not accept
            // WIDTH=800.
            if (anySize || (geometry.contains(QString("WIDTH=%1\n").arg(width)) &&
                            geometry.contains(QString("HEIGHT=%1\n").arg(height)))) {
                m_window = id.toStdString();
                // Typed text and keys are sent without a window id and go wherever the focus is,
                // so the focus has to be in place before this returns.
                m_display.xdotool({"windowfocus", "--sync", id});
                m_display.xdotool({"mousemove", "--window", id, "10", "10"});
                return;
            }
        }
        m_process.waitForFinished(100);  // a pause that also notices the program's end
    }
    stop();
    throw std::runtime_error(QString("no new %1x%2 window of %3 appeared within %4 s; it printed: ")
                                 .arg(width)
                                 .arg(height)
                                 .arg(m_name)
                                 .arg(m_limitMs / 1000)
                                 .toStdString() +
                             printed("program.out") + printed("program.err"));
}

void WindowedProgram::click(int x, int y) { m_display.click(m_window, x, y); }
void WindowedProgram::type(const std::string& text) { m_display.type(text); }
void WindowedProgram::key(const std::string& keys) { m_display.key(keys); }

WindowedProgram::Ended WindowedProgram::waitForEnd() {
    // At least one second is granted even when the budget is used up: with a limit of 30000 and
    // 29800 ms elapsed the wait is 1000 ms, not 200. It also keeps the value from going negative,
    // which QProcess takes as waiting without end.
    const qint64 left = std::max<qint64>(1000, m_limitMs - elapsedMs());
    if (!m_process.waitForFinished(static_cast<int>(left))) {
        stop();
        throw std::runtime_error(m_name.toStdString() + " did not end within " + std::to_string(m_limitMs / 1000) +
                                 " s and was killed; it printed: " + printed("program.out") + printed("program.err"));
    }
    Ended ended;
    // QProcess gives no meaningful exit code after a crash, so -1 stands in for it.
    ended.exitCode = m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    ended.out = printed("program.out");
    ended.err = printed("program.err");
    return ended;
}

// Can be called while the program still runs, and then returns what has reached the file so far; a
// file that cannot be opened reads as empty text.
std::string WindowedProgram::printed(const QString& fileName) const {
    QFile file(QDir(m_folder).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}
