#include "tests/support/RawServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace velorin_test {

RawServer::RawServer(std::string reply)
    : m_reply(std::move(reply))
{
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(m_listener, 16) != 0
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
            if (m_stopping) {
                break;
            }
            if (connection >= 0) {
                serve(connection);
            }
        }
    });
}

RawServer::~RawServer()
{
    m_stopping = true;
    shutdown(m_listener, SHUT_RDWR); // wakes the blocked accept
    m_thread.join();
    close(m_listener);
}

std::string RawServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void RawServer::serve(int connection) const
{
    std::string head;
    char chunk[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
        ssize_t count = recv(connection, chunk, sizeof chunk, 0);
        if (count <= 0) {
            break;
        }
        head.append(chunk, static_cast<std::size_t>(count));
    }
    for (std::size_t sent = 0; sent < m_reply.size();) {
        ssize_t count = send(connection, m_reply.data() + sent, m_reply.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            break;
        }
        sent += static_cast<std::size_t>(count);
    }
    shutdown(connection, SHUT_WR);
    close(connection);
}

} // namespace velorin_test
