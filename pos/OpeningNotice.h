#pragma once
// While it lives: when the database has not opened after a second, says on standard error what
// the program waits for and for how long at most, so that a server that does not answer is not
// a program that shows nothing.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class OpeningNotice {
public:
    // connectionString: the database being opened; nothing is said for one that opens at once
    // (a file), or that names no server.
    explicit OpeningNotice(const std::string& connectionString);
    ~OpeningNotice();
    OpeningNotice(const OpeningNotice&) = delete;
    OpeningNotice& operator=(const OpeningNotice&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_opened = false;
    std::thread m_thread;
};
