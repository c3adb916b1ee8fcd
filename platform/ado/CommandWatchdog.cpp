/*
 * One thread sleeps until the armed deadline and then shuts the socket down; the other methods
 * change the shared state under the mutex, and a cut stays recorded in m_fired.
 */
#include "platform/ado/CommandWatchdog_p.h"

#include <sys/socket.h>

// m_thread is declared last, so the state that Run reads is initialised before the thread starts.
TCommandWatchdog::TCommandWatchdog(int socket) : m_socket(socket), m_thread([this] { Run(); }) {}

TCommandWatchdog::~TCommandWatchdog() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_one();
    m_thread.join();
}

void TCommandWatchdog::Arm(std::chrono::milliseconds limit) {
    {
        std::lock_guard lock(m_mutex);
        m_deadline = std::chrono::steady_clock::now() + limit;
    }
    m_changed.notify_one();
}

bool TCommandWatchdog::Disarm() {
    std::lock_guard lock(m_mutex);
    // No wake-up is needed: the thread wakes at the old deadline, finds it gone and waits again.
    m_deadline.reset();
    return m_fired;
}

bool TCommandWatchdog::Fired() const {
    std::lock_guard lock(m_mutex);
    return m_fired;
}

void TCommandWatchdog::Run() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (!m_deadline) {
            m_changed.wait(lock);
            continue;
        }
        const auto deadline = *m_deadline;
        if (m_changed.wait_until(lock, deadline) == std::cv_status::no_timeout) continue;
        if (!m_deadline || *m_deadline != deadline) continue;  // disarmed or re-armed meanwhile
        m_deadline.reset();
        m_fired = true;
        ::shutdown(m_socket, SHUT_RDWR);
    }
}
