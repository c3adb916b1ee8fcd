/*
 * Runs a given program in a folder of the caller's and drives its combination window with xdotool.
 * The constructor returns once that window is found and focused, and clicks then use its stored id
 * while keys go to the focus. The program's output lands in two files in the folder, which
 * output() reads after the program has ended; one limit of 30 s covers the search for the window
 * and that final wait.
 */
#include "ScreenRun.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <stdexcept>

#include "Process.h"

namespace {

constexpr int kRunLimitMs = 30000;
constexpr int kScreenWidth = 809;
constexpr int kScreenHeight = 591;

qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

}  // namespace

ScreenRun::ScreenRun(const XDisplay& display, const QString& program, const QStringList& arguments,
                     QProcessEnvironment environment, const QString& folder)
    : m_display(display), m_folder(folder), m_name(QFileInfo(program).fileName()) {
    // These two replace the caller's values, so the program opens on the display that xdotool
    // drives; the rest of the caller's environment passes through.
    environment.insert("DISPLAY", QString::fromStdString(m_display.name()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(m_folder);
    // Files, not pipes: nobody reads a pipe while the test drives the window, and a full one
    // would stall the program.
    m_process.setStandardOutputFile(QDir(m_folder).filePath("run.out"));
    m_process.setStandardErrorFile(QDir(m_folder).filePath("run.err"));
    m_startedAt = now();
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(5000)) {
        throw std::runtime_error(m_name.toStdString() + " did not start: " + m_process.errorString().toStdString());
    }
    // The destructor does not run for a constructor that throws, so the program is stopped here
    // first.
    try {
        waitForWindow();
    } catch (...) {
        stop();
        throw;
    }
}

ScreenRun::~ScreenRun() { stop(); }

void ScreenRun::stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(2000);
}

// The window of the combination screen is the visible window of the program that has the
// screen's size; the program's other windows (if any) are skipped.
void ScreenRun::waitForWindow() {
    const QString pid = QString::number(m_process.processId());
    while (now() - m_startedAt < kRunLimitMs) {
        // Both output files go into the message, since a program that ends early may have given
        // its reason in either.
        if (m_process.state() == QProcess::NotRunning) {
            throw std::runtime_error(m_name.toStdString() + " ended before showing its window: " + printed("run.out") +
                                     printed("run.err"));
        }
        const ProcessOutput found = runProgram("xdotool", {"search", "--onlyvisible", "--pid", pid},
                                               m_display.environment(), 5000);
        for (const QString& id : QString::fromStdString(found.out).split('\n', Qt::SkipEmptyParts)) {
            const QString geometry = QString::fromStdString(
                m_display.xdotool({"getwindowgeometry", "--shell", id}));
            // The closing newline makes the match exact: HEIGHT=591 does not accept HEIGHT=5910.
            if (geometry.contains(QString("WIDTH=%1\n").arg(kScreenWidth)) &&
                geometry.contains(QString("HEIGHT=%1\n").arg(kScreenHeight))) {
                m_window = id.toStdString();
                m_display.xdotool({"windowfocus", "--sync", id});
                // The pointer starts each run at the same spot in the window, wherever it was
                // before.
                m_display.xdotool({"mousemove", "--window", id, "400", "10"});
                return;
            }
        }
        QThread::msleep(100);
    }
    throw std::runtime_error("the combination window did not appear within 30 s");
}

std::string ScreenRun::printed(const QString& fileName) const {
    QFile file(QDir(m_folder).filePath(fileName));
    // An unreadable file yields an empty string, so building an error message does not fail in
    // turn.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

void ScreenRun::click(int x, int y) {
    const QString window = QString::fromStdString(m_window);
    // Coordinates are relative to the window, so a click lands on the same control wherever the
    // window lies. The button press itself names no window and goes to whatever is under the
    // pointer.
    m_display.xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y)});
    m_display.xdotool({"click", "1"});
    QThread::msleep(60);
}

void ScreenRun::type(const std::string& text) {
    // The delay spaces the keystrokes 40 ms apart, so a long text takes noticeable time from the
    // run's limit.
    m_display.xdotool({"type", "--delay", "40", QString::fromStdString(text)});
    QThread::msleep(60);
}

void ScreenRun::key(const std::string& keys) {
    m_display.xdotool({"key", "--delay", "40", QString::fromStdString(keys)});
    QThread::msleep(100);
}

std::string ScreenRun::output() {
    // What remains of the 30 s, but at least one second: after 10 s that is 20000 ms, after 31 s
    // it is 1000.
    const qint64 left = std::max<qint64>(1000, kRunLimitMs - (now() - m_startedAt));
    if (!m_process.waitForFinished(static_cast<int>(left))) {
        stop();
        throw std::runtime_error(m_name.toStdString() + " did not end within 30 s and was killed; it printed: " +
                                 printed("run.out") + printed("run.err"));
    }
    // Read only once the program has ended, so the file holds all it printed.
    const std::string out = printed("run.out");
    if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0) {
        throw std::runtime_error(m_name.toStdString() + " failed: " + out + printed("run.err"));
    }
    return out;
}
