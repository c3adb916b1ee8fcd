#include "PosRun.h"

#include <stdexcept>

#include "Process.h"

namespace {

constexpr int kSeedLimitMs = 30000;

QString posProgram() {
    const QByteArray program = qgetenv("TAV_POS_PROGRAM");
    if (program.isEmpty()) throw std::runtime_error("TAV_POS_PROGRAM does not name the pos program");
    return QString::fromLocal8Bit(program);
}

}  // namespace

PosRun::PosRun(const XDisplay& display) {
    if (!m_folder.isValid()) throw std::runtime_error("no temporary folder for the database");
    const QString connection = "Provider=SQLite;Data Source=" + m_folder.filePath("pos.db");

    QProcessEnvironment environment = display.environment();
    const ProcessOutput seeded =
        runProgram(posProgram(), {"--init", "--connection", connection}, environment, kSeedLimitMs);
    if (!seeded.finished || seeded.exitCode != 0) {
        throw std::runtime_error("pos --init failed: " + seeded.out + seeded.err);
    }

    environment.insert("POS_CONNECTION", connection);
    m_run = std::make_unique<ScreenRun>(display, posProgram(), QStringList{"--once"}, environment, m_folder.path());
}
