/*
 * Runs a loopback HTTP server on a system-chosen port: an accept thread starts one thread per
 * connection, and each records its request line, then streams a 302 reply with an endless chunked
 * body. The destructor sets m_stopping, shuts the listener to wake accept and joins the accept
 * thread before the connection threads, so m_connections no longer grows while it is walked.
 * Request lines go into m_requests under m_mutex, which the test reads while connections run.
 */
#include "tests/support/EndlessRedirectServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace velorin_test {

EndlessRedirectServer::EndlessRedirectServer()
{
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    // The port is left zero, so the system picks a free one, read back by getsockname below.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(m_listener, 16) != 0
        || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_listener >= 0) {
            close(m_listener);
        }
        throw std::runtime_error("endless redirect server cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] {
        for (;;) {
            int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            // After shutdown, accept either fails or hands over a late connection; the stop flag
            // is checked first, and either way the loop ends.
            if (m_stopping) {
                if (connection >= 0) {
                    close(connection);
                }
                break;
            }
            if (connection >= 0) {
                m_connections.emplace_back([this, connection] { serve(connection); });
            }
        }
    });
}

EndlessRedirectServer::~EndlessRedirectServer()
{
    m_stopping = true;
    shutdown(m_listener, SHUT_RDWR); // wakes the blocked accept
    m_thread.join();
    for (std::thread& connection : m_connections) {
        connection.join();
    }
    close(m_listener);
}

std::string EndlessRedirectServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> EndlessRedirectServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void EndlessRedirectServer::serve(int connection)
{
    // A send blocked on a client that stopped reading looks at m_stopping now and then.
    timeval wait { 0, 100000 };
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && !m_stopping) {
        ssize_t count = recv(connection, buffer, sizeof buffer, 0);
        // Time-outs and interruptions retry so that the stop flag is checked again; end of stream
        // or another error ends the read with whatever head arrived.
        if (count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            break;
        }
        if (count > 0) {
            head.append(buffer, static_cast<std::size_t>(count));
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the request line is kept; a head with no CRLF is recorded whole, so every
        // connection adds one entry.
        m_requests.push_back(head.substr(0, head.find("\r\n")));
    }
    constexpr std::size_t kChunk = 16u << 10;
    const std::string start
        = "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Type: application/json\r\n"
          "Transfer-Encoding: chunked\r\n\r\n";
    // The chunk size is in hex, as chunked encoding requires: 0x4000 is kChunk, 16384 bytes of
    // '['.
    const std::string chunk = "4000\r\n" + std::string(kChunk, '[') + "\r\n";
    std::string pending = start;
    // body counts whole chunks sent: 64 MiB over 16 KiB is 4096 chunks, and no closing zero-size
    // chunk is ever sent.
    for (std::size_t body = 0; !m_stopping && body < kMostBodyBytes;) {
        ssize_t count = send(connection, pending.data(), pending.size(), MSG_NOSIGNAL);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            continue;
        }
        if (count <= 0) {
            break; // the client hung up
        }
        // A partial send keeps the unsent rest in pending for the next round.
        pending.erase(0, static_cast<std::size_t>(count));
        if (pending.empty()) {
            pending = chunk;
            body += kChunk;
        }
    }
    close(connection);
}

} // namespace velorin_test
