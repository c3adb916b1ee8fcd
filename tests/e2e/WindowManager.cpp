/*
 * Runs openbox as a child process tied to the object's lifetime. The constructor starts it, then
 * asks wmctrl every 100 ms who manages the display, because a started process has not yet taken it
 * over. The destructor asks it to end, and kills it if it is still there after 3 s.
 */
#include "WindowManager.h"

#include <QDateTime>
#include <QThread>
#include <stdexcept>

#include "Process.h"

WindowManager::WindowManager(const XDisplay& display) {
    m_process.setProcessEnvironment(display.environment());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start("openbox", {"--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml"});
    if (!m_process.waitForStarted(5000))
        throw std::runtime_error("openbox did not start: " + m_process.errorString().toStdString());
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + 10000;
    while (QDateTime::currentMSecsSinceEpoch() < deadline) {
        if (m_process.state() == QProcess::NotRunning) throw std::runtime_error("openbox ended at its start");
        // wmctrl names the manager once one has taken the display.
        const ProcessOutput managed = runProgram("wmctrl", {"-m"}, display.environment(), 5000);
        if (managed.finished && managed.exitCode == 0 && managed.out.find("Openbox") != std::string::npos) return;
        QThread::msleep(100);
    }
    // When the constructor throws, the destructor above does not run; QProcess's own destructor
    // then kills the child.
    throw std::runtime_error("openbox did not take the display within 10 s");
}

WindowManager::~WindowManager() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}
