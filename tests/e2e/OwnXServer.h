#pragma once
// An X server of a test's own (Xvfb, on a display number it picks itself), for a run that needs
// a screen of another size than the shared server's. Stopped when the test ends.

#include <QProcess>
#include <string>

#include "XDisplay.h"

class OwnXServer {
public:
    // Starts Xvfb with one screen of width × height at 24 bits; raises std::runtime_error when it
    // cannot be had.
    OwnXServer(int width, int height);
    ~OwnXServer();
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    const XDisplay& display() const { return m_display; }

private:
    QProcess m_process;
    XDisplay m_display = XDisplay::named("");
};
