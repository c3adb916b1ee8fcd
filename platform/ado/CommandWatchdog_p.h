#pragma once
// Cuts a database connection whose command runs past its time limit. A server that stops
// answering (its process frozen, or a network that drops every packet) never ends the driver's
// wait for a reply by itself: the kernel of a frozen server still acknowledges every packet, so
// neither the server's own statement limit nor TCP keep-alives notice. Shutting the socket down
// from this watchdog's thread ends that wait at once, with a connection error the caller reports.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

class TCommandWatchdog {
public:
    explicit TCommandWatchdog(int socket);
    ~TCommandWatchdog();  // stops the thread; the socket is the driver's and stays open
    TCommandWatchdog(const TCommandWatchdog&) = delete;
    TCommandWatchdog& operator=(const TCommandWatchdog&) = delete;

    // Starts the limit of one command.
    void Arm(std::chrono::milliseconds limit);
    // Ends it. True when the limit passed first and the connection was cut (it stays cut).
    bool Disarm();
    bool Fired() const;

private:
    void Run();

    const int m_socket;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    bool m_fired = false;
    bool m_stopping = false;
    std::thread m_thread;
};
