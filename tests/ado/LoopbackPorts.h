#pragma once
// Loopback ports for the connection tests: one that nothing listens on (a server that is down
// refuses), and one that takes connections and never answers them (a frozen server, whose
// kernel still completes the handshake). Header-only: the ado and server test programs include it.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A socket listening on a free loopback port until it is closed.
class LoopbackListener {
public:
    LoopbackListener() : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_socket, 4) != 0) return;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackListener() { Close(); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int Port() const { return m_port; }  // 0 when it could not listen
    int Socket() const { return m_socket; }
    void Close() {
        if (m_socket >= 0) ::close(m_socket);
        m_socket = -1;
    }

private:
    int m_socket;
    int m_port = 0;
};

// A loopback port nothing listens on: listened on once to learn a free number, then closed.
inline int closedLoopbackPort() {
    LoopbackListener listener;
    return listener.Port();
}
