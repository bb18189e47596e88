// A loopback TCP server that answers every request with the same raw bytes,
// for replies no HTTP server library would send: no status line, a broken
// one, nothing at all, or a body that never ends. It reads the request's
// head, writes the bytes and hangs up.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace velorin_test {

class RawServer {
public:
    // How much of a body that never ends one reply sends before it hangs
    // up, so that a client without a bound fails soon instead of taking
    // gigabytes.
    static constexpr std::size_t kMostEndlessBytes = 64u << 20;

    explicit RawServer(std::string reply);
    // Every reply a redirect whose chunked body never ends, on a connection
    // kept open, as a broken or hostile server sends: a client that does not
    // count a redirect's body reads it until its time-out.
    struct EndlessRedirect { };
    explicit RawServer(EndlessRedirect);
    // The reply's bytes, and then the connection held open without another
    // byte until the client hangs up or the server stops: a transfer that
    // stays under way at a known count of bytes.
    struct ThenStall { };
    RawServer(std::string reply, ThenStall);
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path = "/") const;
    // The connections answered so far (each carries one request).
    std::size_t answered() const { return m_answered.load(); }

private:
    void listen();
    void serve(int connection);
    // Sends all of bytes unless the client hangs up or the server stops.
    bool sendAll(int connection, const std::string& bytes);

    std::string m_reply;
    // Sent again and again after the reply, when not empty.
    std::string m_endlessChunk;
    bool m_stall = false;
    std::atomic<std::size_t> m_answered { 0 };
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping { false };
    std::thread m_thread;
    std::vector<std::thread> m_connections; // touched by m_thread only, then by the destructor
};

} // namespace velorin_test
