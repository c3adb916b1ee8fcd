#include "PosRun.h"

#include <QDateTime>
#include <QFile>
#include <QThread>
#include <stdexcept>

#include "Process.h"

namespace {

constexpr int kRunLimitMs = 30000;
constexpr int kScreenWidth = 809;
constexpr int kScreenHeight = 591;

QString posProgram() {
    const QByteArray program = qgetenv("TAV_POS_PROGRAM");
    if (program.isEmpty()) throw std::runtime_error("TAV_POS_PROGRAM does not name the pos program");
    return QString::fromLocal8Bit(program);
}

qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

}  // namespace

PosRun::PosRun(const XDisplay& display) : m_display(display) {
    if (!m_folder.isValid()) throw std::runtime_error("no temporary folder for the database");
    m_connection = "Provider=SQLite;Data Source=" + m_folder.filePath("pos.db").toStdString();

    QProcessEnvironment environment = m_display.environment();
    const ProcessOutput seeded =
        runProgram(posProgram(), {"--init", "--connection", QString::fromStdString(m_connection)},
                   environment, kRunLimitMs);
    if (!seeded.finished || seeded.exitCode != 0) {
        throw std::runtime_error("pos --init failed: " + seeded.out + seeded.err);
    }

    environment.insert("POS_CONNECTION", QString::fromStdString(m_connection));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(m_folder.path());
    // Files, not pipes: nobody reads a pipe while the test drives the window, and a full one
    // would stall the program.
    m_process.setStandardOutputFile(m_folder.filePath("pos.out"));
    m_process.setStandardErrorFile(m_folder.filePath("pos.err"));
    m_startedAt = now();
    m_process.start(posProgram(), {"--once"});
    if (!m_process.waitForStarted(5000)) {
        throw std::runtime_error("pos --once did not start: " + m_process.errorString().toStdString());
    }
    try {
        waitForWindow();
    } catch (...) {
        stop();
        throw;
    }
}

PosRun::~PosRun() { stop(); }

void PosRun::stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(2000);
}

// The window of the combination screen is the visible window of the program that has the
// screen's size; the program's other windows (if any) are skipped.
void PosRun::waitForWindow() {
    const QString pid = QString::number(m_process.processId());
    while (now() - m_startedAt < kRunLimitMs) {
        if (m_process.state() == QProcess::NotRunning) {
            throw std::runtime_error("pos --once ended before showing its window: " + printed("pos.err"));
        }
        const ProcessOutput found = runProgram("xdotool", {"search", "--onlyvisible", "--pid", pid},
                                               m_display.environment(), 5000);
        for (const QString& id : QString::fromStdString(found.out).split('\n', Qt::SkipEmptyParts)) {
            const QString geometry = QString::fromStdString(
                m_display.xdotool({"getwindowgeometry", "--shell", id}));
            if (geometry.contains(QString("WIDTH=%1\n").arg(kScreenWidth)) &&
                geometry.contains(QString("HEIGHT=%1\n").arg(kScreenHeight))) {
                m_window = id.toStdString();
                m_display.xdotool({"windowfocus", "--sync", id});
                m_display.xdotool({"mousemove", "--window", id, "400", "10"});
                return;
            }
        }
        QThread::msleep(100);
    }
    throw std::runtime_error("the combination window did not appear within 30 s");
}

std::string PosRun::printed(const QString& fileName) const {
    QFile file(m_folder.filePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

void PosRun::click(int x, int y) {
    const QString window = QString::fromStdString(m_window);
    m_display.xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y)});
    m_display.xdotool({"click", "1"});
    QThread::msleep(60);
}

void PosRun::type(const std::string& text) {
    m_display.xdotool({"type", "--delay", "40", QString::fromStdString(text)});
    QThread::msleep(60);
}

void PosRun::key(const std::string& keys) {
    m_display.xdotool({"key", "--delay", "40", QString::fromStdString(keys)});
    QThread::msleep(100);
}

std::string PosRun::output() {
    const qint64 left = std::max<qint64>(1000, kRunLimitMs - (now() - m_startedAt));
    if (!m_process.waitForFinished(static_cast<int>(left))) {
        stop();
        throw std::runtime_error("pos --once did not end within 30 s and was killed; it printed: " +
                                 printed("pos.out") + printed("pos.err"));
    }
    const std::string out = printed("pos.out");
    if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0) {
        throw std::runtime_error("pos --once failed: " + out + printed("pos.err"));
    }
    return out;
}
