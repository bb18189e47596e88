// A loopback TCP server that answers every request with the same raw bytes,
// for replies no HTTP server library would send: no status line, a broken
// one, or nothing at all. It reads the request's head, writes the bytes and
// hangs up.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace velorin_test {

class RawServer {
public:
    explicit RawServer(std::string reply);
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path = "/") const;

private:
    void serve(int connection) const;

    std::string m_reply;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping { false };
    std::thread m_thread;
};

} // namespace velorin_test
