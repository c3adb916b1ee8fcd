/*
 * Looks for a free display number from 140 to 199 and starts Xvfb on it, taking the server's
 * socket file as the sign that it is ready. Failure leaves the display empty and a reason in
 * m_why, so a caller checks display() first.
 */
#include "ScratchXServer.h"

#include <QFile>
#include <QStandardPaths>
#include <QThread>

ScratchXServer::ScratchXServer(int width, int height) {
    const QString program = QStandardPaths::findExecutable("Xvfb");
    if (program.isEmpty()) {
        m_why = "Xvfb is not installed";
        return;
    }
    // Numbers apart from those scripts/services.sh hands out (57 and up).
    for (int number = 140; number < 200 && !m_display; ++number) {
        const QString socket = QString("/tmp/.X11-unix/X%1").arg(number);
        // Either file marks the number as taken.
        if (QFile::exists(socket) || QFile::exists(QString("/tmp/.X%1-lock").arg(number))) continue;
        m_server.start(program, {QString(":%1").arg(number), "-noreset", "-nolisten", "tcp", "-screen", "0",
                                 QString("%1x%2x24").arg(width).arg(height)});
        // A program that does not start would fail on the other numbers too, so the search ends.
        if (!m_server.waitForStarted(5000)) break;
        // Waits up to 50 × 100 ms, less when the server exits early.
        for (int i = 0; i < 50 && !QFile::exists(socket) && m_server.state() == QProcess::Running; ++i)
            QThread::msleep(100);
        if (QFile::exists(socket)) {
            m_display = XDisplay::named(":" + std::to_string(number));
            return;
        }
        // The same QProcess serves the next number, so it must have stopped first.
        m_server.kill();
        m_server.waitForFinished(2000);
    }
    m_why = "no Xvfb of " + std::to_string(width) + "x" + std::to_string(height) + " could be started";
}

ScratchXServer::~ScratchXServer() {
    if (m_server.state() == QProcess::NotRunning) return;
    m_server.terminate();
    if (!m_server.waitForFinished(3000)) {
        m_server.kill();
        m_server.waitForFinished(2000);
    }
}
