/*
 * Seeds a database, starts the point of sale on it and drives its windows through xdotool and the
 * display object. The constructor ends with the first window found, and its id is stored; later
 * waits store the ids of dialogs and of a reopened order window, and the click, geometry, close
 * and destroy methods act on those stored ids. A window must therefore have been waited for before
 * it is used. The waits and output() draw on one time limit that runs from the program's start.
 */
#include "PosRun.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <stdexcept>

#include "Process.h"

namespace {

// Besides limiting a once run, this is the timeout of the seeding call.
constexpr int kOnceLimitMs = 30000;
constexpr int kOrderWindowLimitMs = 60000;

QString posProgram() {
    const QByteArray program = qgetenv("TAV_POS_PROGRAM");
    if (program.isEmpty()) throw std::runtime_error("TAV_POS_PROGRAM does not name the pos program");
    return QString::fromLocal8Bit(program);
}

qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

}  // namespace

std::string seedDemoDatabase(const XDisplay& display, const QString& folder, const std::string& given) {
    const std::string connection =
        given.empty() ? "Provider=SQLite;Data Source=" + folder.toStdString() + "/pos.db" : given;
    // In the environment: pos refuses a connection string with a password on its command line.
    QProcessEnvironment environment = display.environment();
    // Set after copying the display's environment, so it replaces any connection inherited from
    // there.
    environment.insert("POS_CONNECTION", QString::fromStdString(connection));
    const ProcessOutput seeded = runProgram(posProgram(), {"--init"}, environment, kOnceLimitMs);
    // finished is also false when the program could not be started, and err then holds the reason.
    if (!seeded.finished || seeded.exitCode != 0)
        throw std::runtime_error("pos --init failed: " + seeded.out + seeded.err);
    const QString written = QFileInfo(posProgram()).absolutePath() + "/PARAMETROSZEL.CDS";
    const QString copy = folder + "/PARAMETROSZEL.CDS";
    // QFile::copy refuses to overwrite, so a copy left in the folder by an earlier seeding has to
    // go first.
    QFile::remove(copy);
    if (!QFile::copy(written, copy)) throw std::runtime_error("cannot copy " + written.toStdString());
    return connection;
}

// A limit of zero or less picks the mode's own: limitMs 0 gives 30000 in Once and 60000 in
// OrderWindow, while 5000 gives 5000 in both.
PosRun::PosRun(const XDisplay& display, Mode mode, const PosRunOptions& options)
    : m_display(display),
      m_limitMs(options.limitMs > 0  ? options.limitMs
                : mode == Mode::Once ? kOnceLimitMs
                                     : kOrderWindowLimitMs),
      m_screenWidth(options.screenWidth),
      m_screenHeight(options.screenHeight) {
    if (!m_folder.isValid()) throw std::runtime_error("no temporary folder for the database");
    // With connection A and seedConnection B, B is seeded and the program runs on A. With only B
    // given, it is seeded and also used, since seedDemoDatabase returns what it was given.
    const std::string& seedConnection = options.seedConnection.empty() ? options.connection : options.seedConnection;
    m_connection = seedDemoDatabase(m_display, m_folder.path(), seedConnection);
    if (!options.connection.empty()) m_connection = options.connection;

    QProcessEnvironment environment = m_display.environment();
    // The order decides who wins: a variable both removed and added ends up set, and the two
    // inserts after the options override whatever the options say.
    for (const QString& variable : options.unset) environment.remove(variable);
    environment.insert(options.environment);
    environment.insert("POS_CONNECTION", QString::fromStdString(m_connection));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(m_folder.path());
    // Files, not pipes: nobody reads a pipe while the test drives the window, and a full one
    // would stall the program.
    m_process.setStandardOutputFile(m_folder.filePath("pos.out"));
    m_process.setStandardErrorFile(m_folder.filePath("pos.err"));
    // The clock starts after seeding, so a slow seeding takes nothing from the run's time.
    m_startedAt = now();
    m_process.start(posProgram(), mode == Mode::Once ? QStringList{"--once"} : QStringList{});
    if (!m_process.waitForStarted(5000)) {
        throw std::runtime_error("pos did not start: " + m_process.errorString().toStdString());
    }
    // A constructor that throws gets no call of ~PosRun, so the program is stopped here before the
    // exception goes on.
    try {
        if (mode == Mode::Once) {
            waitForScreen();
        } else {
            // Nothing is known yet about the order window except that it lacks the combination
            // screen's size, so the first such window is taken. Its name is kept to recognise its
            // successor in waitForOrderWindowAgain.
            m_orderWindow =
                waitForWindowWhere([this](const std::string& id) { return !isScreen(id); }, "the order window");
            m_orderWindowName = m_display.windowName(m_orderWindow);
        }
    } catch (...) {
        stop();
        throw;
    }
}

PosRun::~PosRun() { stop(); }

void PosRun::stop() {
    // Makes a second call harmless: output() may already have stopped the program when the
    // destructor runs.
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(2000);
}

// The program's shown windows, by xdotool's ids.
std::string PosRun::waitForWindowWhere(const std::function<bool(const std::string& id)>& wanted,
                                       const std::string& what) {
    const QString pid = QString::number(m_process.processId());
    // Time is counted from the program's start, not from this call, so a late wait gets only what
    // earlier steps left over. The check comes between rounds, and a slow xdotool call can stretch
    // the last one.
    while (now() - m_startedAt < m_limitMs) {
        // A program that has ended can show no more windows, so the wait fails at once with its
        // error output instead of using up the limit.
        if (m_process.state() == QProcess::NotRunning) {
            throw std::runtime_error("pos ended before showing " + what + ": " + printed("pos.err"));
        }
        const ProcessOutput found =
            runProgram("xdotool", {"search", "--onlyvisible", "--pid", pid}, m_display.environment(), 5000);
        for (const QString& id : QString::fromStdString(found.out).split('\n', Qt::SkipEmptyParts)) {
            if (wanted(id.toStdString())) return id.toStdString();
        }
        QThread::msleep(100);
    }
    throw std::runtime_error(what + " did not appear in time; pos printed: " + printed("pos.out") + printed("pos.err"));
}

// The combination screen is the program's window of the screen's size.
bool PosRun::isScreen(const std::string& id) const {
    const QString geometry =
        QString::fromStdString(m_display.xdotool({"getwindowgeometry", "--shell", QString::fromStdString(id)}));
    // The newline closes the number: without it, a wanted width of 809 would also match
    // WIDTH=8091.
    return geometry.contains(QString("WIDTH=%1\n").arg(m_screenWidth)) &&
           geometry.contains(QString("HEIGHT=%1\n").arg(m_screenHeight));
}

void PosRun::waitForScreen() {
    m_window = waitForWindowWhere([this](const std::string& id) { return isScreen(id); }, "the combination window");
    const QString id = QString::fromStdString(m_window);
    // Typed keys go to the window with the focus, so it is set before the test types anything.
    m_display.xdotool({"windowfocus", "--sync", id});
    m_display.xdotool({"mousemove", "--window", id, "400", "10"});
}

void PosRun::waitForDialog() {
    // The size test is needed beside the two ids: a combination screen that has just appeared is
    // not in m_window until waitForScreen has run.
    m_dialog = waitForWindowWhere(
        [this](const std::string& id) { return id != m_orderWindow && id != m_window && !isScreen(id); }, "a dialog");
    m_display.xdotool({"windowfocus", "--sync", QString::fromStdString(m_dialog)});
}

PosRun::Geometry PosRun::geometryOf(const std::string& id) const { return m_display.geometry(id); }

PosRun::Geometry PosRun::screenGeometry() const { return geometryOf(m_window); }
PosRun::Geometry PosRun::dialogGeometry() const { return geometryOf(m_dialog); }
PosRun::Geometry PosRun::orderWindowGeometry() const { return geometryOf(m_orderWindow); }

void PosRun::waitForScreenGone() {
    // Returns at once when the window is already gone, and otherwise looks about ten times a
    // second.
    while (now() - m_startedAt < m_limitMs) {
        if (!screenShown()) return;
        QThread::msleep(100);
    }
    throw std::runtime_error("the combination window was still shown at the end of the run");
}

unsigned PosRun::pixel(int x, int y) const { return m_display.pixel(m_window, x, y); }

void PosRun::requestCloseOfScreen() { m_display.requestClose(m_window); }
void PosRun::requestCloseOfOrderWindow() { m_display.requestClose(m_orderWindow); }

void PosRun::destroyScreen() { m_display.destroyWindow(m_window); }
void PosRun::destroyDialog() { m_display.destroyWindow(m_dialog); }
void PosRun::destroyOrderWindow() { m_display.destroyWindow(m_orderWindow); }

void PosRun::waitForOrderWindowAgain() {
    const std::string gone = m_orderWindow;
    // A new window has a new id, so the name recorded at the start identifies it. That name is
    // filled only in OrderWindow mode, which is where this wait belongs.
    m_orderWindow = waitForWindowWhere(
        [&](const std::string& id) {
            return id != gone && id != m_window && m_display.windowName(id) == m_orderWindowName;
        },
        "the order window, shown again");
}

bool PosRun::screenShown() const {
    const ProcessOutput found =
        runProgram("xdotool", {"search", "--onlyvisible", "--pid", QString::number(m_process.processId())},
                   m_display.environment(), 5000);
    // Whole lines are compared, so id 123 is not found inside 1234.
    return QString::fromStdString(found.out).split('\n').contains(QString::fromStdString(m_window));
}

std::string PosRun::printed(const QString& fileName) const {
    QFile file(m_folder.filePath(fileName));
    // A file that cannot be opened counts as empty, so the error messages built from it can still
    // be raised. While the program runs, this returns what has reached the file so far.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

void PosRun::click(int x, int y) { m_display.click(m_window, x, y); }
void PosRun::clickDialog(int x, int y) { m_display.click(m_dialog, x, y); }
void PosRun::clickOrderWindow(int x, int y) { m_display.click(m_orderWindow, x, y); }

void PosRun::moveOrderWindow(int x, int y) {
    m_display.xdotool(
        {"windowmove", "--sync", QString::fromStdString(m_orderWindow), QString::number(x), QString::number(y)});
    QThread::msleep(100);
}

// No window is passed here or in key(), unlike the clicks: the focus set by waitForScreen or
// waitForDialog decides who receives the keys.
void PosRun::type(const std::string& text) { m_display.type(text); }
void PosRun::key(const std::string& keys) { m_display.key(keys); }

std::string PosRun::output() {
    // At 12 s into a 30 s run 18000 ms are left; at 29.5 s the remaining 500 is raised to 1000, so
    // a program about to end still gets a second.
    const qint64 left = std::max<qint64>(1000, m_limitMs - (now() - m_startedAt));
    if (!m_process.waitForFinished(static_cast<int>(left))) {
        stop();
        throw std::runtime_error("pos did not end in time and was killed; it printed: " + printed("pos.out") +
                                 printed("pos.err"));
    }
    const std::string out = printed("pos.out");
    // The exit code means something only after a normal exit, so a crash is tested for separately.
    if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0) {
        throw std::runtime_error("pos failed: " + out + printed("pos.err"));
    }
    return out;
}
