#include "pos/OpeningNotice.h"

#include <chrono>
#include <iostream>

#include "platform/ado/ConnectionString.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/TextCase.h"

namespace {

// "waiting for <the server> to answer (at most N s)", or "" for a database that is a file.
std::string waitingText(const std::string& connectionString) {
    try {
        const TConnectionString settings = ParseConnectionString(connectionString);
        if (!SameText(settings.Provider(), "PostgreSQL")) return {};
        const std::string server = DescribeDatabase(settings);
        if (server.empty()) return {};
        return "pos: waiting for " + server + " to answer (at most " + std::to_string(settings.CommandTimeout()) +
               " s)\n";
    } catch (const EDatabaseError&) {
        return {};  // the opening itself says what is wrong with the string
    }
}

}  // namespace

OpeningNotice::OpeningNotice(const std::string& connectionString) {
    std::string text = waitingText(connectionString);
    if (text.empty()) return;
    m_thread = std::thread([this, text = std::move(text)] {
        std::unique_lock lock(m_mutex);
        if (m_done.wait_for(lock, std::chrono::seconds(1), [this] { return m_opened; })) return;
        std::cerr << text << std::flush;
    });
}

OpeningNotice::~OpeningNotice() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        m_opened = true;
    }
    m_done.notify_one();
    m_thread.join();
}
