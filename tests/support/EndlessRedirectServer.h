// A loopback HTTP server whose every reply is a redirect with a chunked body
// that never ends and a connection kept open, as a broken or hostile server
// sends: a client that does not count a redirect's body reads it until its
// time-out. Each reply stops after kMostBodyBytes and hangs up, so that a
// client without a bound fails soon instead of taking gigabytes.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velorin_test {

class EndlessRedirectServer {
public:
    static constexpr std::size_t kMostBodyBytes = 64u << 20;

    EndlessRedirectServer();
    ~EndlessRedirectServer();
    EndlessRedirectServer(const EndlessRedirectServer&) = delete;
    EndlessRedirectServer& operator=(const EndlessRedirectServer&) = delete;

    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path = "/") const;
    // The request lines received so far ("GET /path?query HTTP/1.1").
    std::vector<std::string> requests() const;

private:
    void serve(int connection);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping { false };
    std::thread m_thread;
    std::vector<std::thread> m_connections; // touched by m_thread only, then by the destructor
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
};

} // namespace velorin_test
