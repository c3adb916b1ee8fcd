/*
 * Starts Xvfb and learns from its standard output which display it took, so the constructor
 * returns only once that number is known. The destructor asks the server to end and kills it if it
 * lingers.
 */
#include "OwnXServer.h"

#include <QDateTime>
#include <stdexcept>

OwnXServer::OwnXServer(int width, int height) {
    // -displayfd 1: the server picks a free display and writes its number on standard output.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start("Xvfb", {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
                             QString("%1x%2x24").arg(width).arg(height)});
    if (!m_process.waitForStarted(5000))
        throw std::runtime_error("Xvfb did not start: " + m_process.errorString().toStdString());
    QByteArray number;
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + 10000;
    // Output can arrive in pieces, so only the newline proves the number complete: "1" may be the
    // start of "12".
    while (!number.contains('\n') && QDateTime::currentMSecsSinceEpoch() < deadline) {
        if (m_process.state() == QProcess::NotRunning) throw std::runtime_error("Xvfb ended at its start");
        m_process.waitForReadyRead(200);
        number += m_process.readAllStandardOutput();
    }
    // ~OwnXServer does not run after a throw here; QProcess's own destructor ends the server.
    if (!number.contains('\n')) throw std::runtime_error("Xvfb named no display within 10 s");
    m_display = XDisplay::named(":" + number.trimmed().toStdString());
}

OwnXServer::~OwnXServer() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}
