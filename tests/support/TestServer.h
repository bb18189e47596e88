// A loopback HTTP server for online tests. It listens on 127.0.0.1 at a free
// port for the lifetime of the object, answers each path from the replies a
// test queues (status, body, headers, delay, a body cut short), and records
// every request it receives. Paths without a reply get 404. Requests to a held
// path are recorded at once but answered only when the test releases it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace velorin_test {

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query; // as sent, without the "?"
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // The fields of a multipart form body, by name.
    struct Part {
        std::string name;
        std::string content;
        std::string filename;
    };
    std::vector<Part> parts;

    // Decoded value of a query parameter, or of a form field of the body
    // (URL-encoded or multipart).
    std::optional<std::string> queryValue(const std::string& name) const;
    std::optional<std::string> formValue(const std::string& name) const;
    std::optional<std::string> header(const std::string& name) const;
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs = 0;
    // Announce the whole body but send only this many bytes, then hang up.
    std::optional<std::size_t> truncateAfter;
    // Stream the body in chunks without announcing its length, as a server
    // does for what it makes on the fly.
    bool chunked = false;
};

class TestServer {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path = "") const;

    // Queues a reply for a path (the query is not part of it). Queued replies
    // are used in order; the last one then answers every later request.
    void reply(const std::string& path, Reply reply);
    // Computes replies for a path from the request, e.g. to check a signature.
    void handle(const std::string& path, Handler handler);
    // The same for the requests to a path whose query starts with the
    // prefix, before the path's own handler: several endpoints share a path
    // told apart by their queries.
    void handleQuery(const std::string& path, const std::string& queryPrefix, Handler handler);
    // Replies to the path wait until release() or the end of the server.
    void hold(const std::string& path);
    void release(const std::string& path);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    // Waits until at least count requests arrived; false on time-out.
    bool waitForRequests(std::size_t count, double seconds = 5.0) const;

private:
    Reply answer(const RecordedRequest& request);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_arrived;
    bool m_stopping = false;
    std::vector<RecordedRequest> m_requests;
    std::map<std::string, std::vector<Reply>> m_replies;
    std::map<std::string, Handler> m_handlers;
    std::map<std::string, std::map<std::string, Handler>> m_queryHandlers;
    std::set<std::string> m_held;
};

} // namespace velorin_test
