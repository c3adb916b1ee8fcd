#include "PosRun.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "Process.h"

namespace {

constexpr int kRunLimitMs = 30000;

QString posProgram() {
    const QByteArray program = qgetenv("TAV_POS_PROGRAM");
    if (program.isEmpty()) throw std::runtime_error("TAV_POS_PROGRAM does not name the pos program");
    return QString::fromLocal8Bit(program);
}

}  // namespace

std::string seedDemoDatabase(const XDisplay& display, const QString& folder) {
    const std::string connection = "Provider=SQLite;Data Source=" + folder.toStdString() + "/pos.db";
    const ProcessOutput seeded = runProgram(posProgram(), {"--init", "--connection", QString::fromStdString(connection)},
                                            display.environment(), kRunLimitMs);
    if (!seeded.finished || seeded.exitCode != 0) throw std::runtime_error("pos --init failed: " + seeded.out + seeded.err);
    const QString written = QFileInfo(posProgram()).absolutePath() + "/PARAMETROSZEL.CDS";
    const QString copy = folder + "/PARAMETROSZEL.CDS";
    QFile::remove(copy);
    if (!QFile::copy(written, copy)) throw std::runtime_error("cannot copy " + written.toStdString());
    return connection;
}

PosRun::PosRun(const XDisplay& display) {
    if (!m_folder.isValid()) throw std::runtime_error("no temporary folder for the database");
    QProcessEnvironment environment = display.environment();
    environment.insert("POS_CONNECTION", QString::fromStdString(seedDemoDatabase(display, m_folder.path())));
    m_program = std::make_unique<WindowedProgram>(display, m_folder.path(), environment, posProgram(),
                                                  QStringList{"--once"}, kRunLimitMs);
    m_program->waitForWindow(kScreenWidth, kScreenHeight);
}

std::string PosRun::output() {
    const WindowedProgram::Ended ended = m_program->waitForEnd();
    if (ended.exitCode != 0) throw std::runtime_error("pos --once failed: " + ended.out + ended.err);
    return ended.out;
}
