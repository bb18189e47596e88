/*
 * Opens a loopback listener on a port the kernel picks and runs an accept loop on its own thread.
 * The loop starts one thread per connection; each thread reads the request head, sends the fixed
 * reply, then either an endless chunk stream capped at kMostEndlessBytes or a stall, and closes.
 * The destructor sets m_stopping and shuts the listener down to wake accept. It joins the accept
 * thread before the connection threads, because only the accept thread appends to m_connections.
 */
#include "tests/support/RawServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace velorin_test {

RawServer::RawServer(std::string reply)
    : m_reply(std::move(reply))
{
    listen();
}

RawServer::RawServer(EndlessRedirect)
    : m_reply("HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Type: application/json\r\n"
              "Transfer-Encoding: chunked\r\n\r\n")
    , m_endlessChunk("4000\r\n" + std::string(0x4000, '[') + "\r\n")
{
    listen();
}

RawServer::RawServer(std::string reply, ThenStall)
    : m_reply(std::move(reply))
    , m_stall(true)
{
    listen();
}

void RawServer::listen()
{
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed address leaves the port at 0, so bind picks a free port and getsockname reads it
    // back.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 16) != 0
        || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_listener >= 0) {
            close(m_listener);
        }
        throw std::runtime_error("raw test server cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] {
        for (;;) {
            int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            // Checked after accept returns, since shutdown in the destructor makes accept fail. A
            // connection accepted at that moment is closed unanswered.
            if (m_stopping) {
                if (connection >= 0) {
                    close(connection);
                }
                break;
            }
            if (connection >= 0) {
                // A client may open the next connection while the last one
                // is still being written to.
                m_connections.emplace_back([this, connection] { serve(connection); });
            }
        }
    });
}

RawServer::~RawServer()
{
    m_stopping = true;
    shutdown(m_listener, SHUT_RDWR); // wakes the blocked accept
    m_thread.join();
    for (std::thread& connection : m_connections) {
        connection.join();
    }
    close(m_listener);
}

std::string RawServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

bool RawServer::sendAll(int connection, const std::string& bytes)
{
    for (std::size_t sent = 0; sent < bytes.size();) {
        if (m_stopping) {
            return false;
        }
        ssize_t count = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        // With SO_SNDTIMEO set, a blocked send returns EAGAIN every 100 ms, and the loop then
        // rechecks m_stopping before retrying.
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            continue;
        }
        if (count <= 0) {
            return false; // the client hung up
        }
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

void RawServer::serve(int connection)
{
    // A call blocked on a client that stopped reading or writing looks at
    // m_stopping now and then.
    timeval wait { 0, 100000 };
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string head;
    char buffer[1024];
    // Stops at the blank line ending the head, a hang-up or a hard error. Any body is ignored, and
    // the reply goes out even if no full head arrived.
    while (head.find("\r\n\r\n") == std::string::npos && !m_stopping) {
        ssize_t count = recv(connection, buffer, sizeof buffer, 0);
        if (count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            break;
        }
        if (count > 0) {
            head.append(buffer, static_cast<std::size_t>(count));
        }
    }
    ++m_answered;
    bool open = sendAll(connection, m_reply);
    // The loop counts whole chunks of 16,392 bytes (4 size digits, 0x4000 bytes, two line ends).
    // 4,094 chunks come to 67,108,848 bytes, still under 64 MiB, so 4,095 chunks go out before the
    // loop stops.
    for (std::size_t body = 0; open && !m_endlessChunk.empty() && body < kMostEndlessBytes;
         body += m_endlessChunk.size()) {
        open = sendAll(connection, m_endlessChunk);
    }
    while (open && m_stall && !m_stopping) {
        ssize_t count = recv(connection, buffer, sizeof buffer, 0);
        // A receive time-out keeps the stall going; only a client close (0), a hard error or
        // m_stopping, rechecked every 100 ms, ends it.
        open = count > 0 || (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
    }
    shutdown(connection, SHUT_WR);
    close(connection);
}

} // namespace velorin_test
