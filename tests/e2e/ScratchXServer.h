#pragma once
// An X server of a test's own (Xvfb), for a display the shared one does not have: a till's full HD
// screen of 1920 x 1080. Started on a free display number, stopped when the object goes.

#include <QProcess>
#include <optional>
#include <string>

#include "XDisplay.h"

class ScratchXServer {
public:
    ScratchXServer(int width, int height);
    ~ScratchXServer();
    ScratchXServer(const ScratchXServer&) = delete;
    ScratchXServer& operator=(const ScratchXServer&) = delete;

    // The server's display, or none when it could not be started (why() says why).
    const std::optional<XDisplay>& display() const { return m_display; }
    const std::string& why() const { return m_why; }

private:
    QProcess m_server;
    std::optional<XDisplay> m_display;
    std::string m_why;
};
