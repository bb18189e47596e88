/*
 * Runs an httplib server on a loopback port in its own thread and records every request. Each
 * request is answered, in order, from the path's queue of replies, then a handler matching the
 * path and query prefix, then the path's handler, and otherwise with a 404. One mutex guards the
 * replies, handlers, held paths and recorded requests. A single condition variable serves three
 * purposes: it wakes waitForRequests, it releases held requests, and it cuts delays short on
 * shutdown.
 */
#include "tests/support/TestServer.h"

#include <httplib.h>

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace velorin_test {

namespace {

    std::optional<std::string> lookup(const std::string& encoded, const std::string& name)
    {
        httplib::Params params;
        httplib::detail::parse_query_text(encoded, params);
        auto found = params.find(name);
        if (found == params.end()) {
            return std::nullopt;
        }
        return found->second;
    }

} // namespace

// The query is the raw text after '?' as recorded by the server.
std::optional<std::string> RecordedRequest::queryValue(const std::string& name) const
{
    return lookup(query, name);
}

// Multipart parts are searched first, then a URL-encoded body.
std::optional<std::string> RecordedRequest::formValue(const std::string& name) const
{
    for (const Part& part : parts) {
        if (part.name == name) {
            return part.content;
        }
    }
    return lookup(body, name);
}

// The name is matched without regard to case, and the first match wins.
std::optional<std::string> RecordedRequest::header(const std::string& name) const
{
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

TestServer::TestServer()
    : m_server(std::make_unique<httplib::Server>())
{
    auto serve = [this](const httplib::Request& request, httplib::Response& response) {
        RecordedRequest recorded;
        recorded.method = request.method;
        recorded.path = request.path;
        std::size_t question = request.target.find('?');
        if (question != std::string::npos) {
            recorded.query = request.target.substr(question + 1);
        }
        recorded.body = request.body;
        for (const auto& [name, file] : request.files) {
            recorded.parts.push_back({ name, file.content, file.filename });
        }
        for (const auto& [key, value] : request.headers) {
            recorded.headers.emplace_back(key, value);
        }
        // The reply is chosen before the request is recorded, so a handler's own requestsTo does
        // not see the current request.
        Reply reply = answer(recorded);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(recorded);
        }
        // Waking waiters here lets waitForRequests return while this request is still held or
        // delayed.
        m_arrived.notify_all();
        // The delay is counted from the moment the reply was chosen, so any time spent held also
        // counts toward it.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // While the path is held, the request waits for release or shutdown, and then for the
            // rest of the delay.
            m_arrived.wait(lock, [&] { return m_stopping || !m_held.count(recorded.path); });
            m_arrived.wait_until(lock, until, [this] { return m_stopping; });
        }
        response.status = reply.status;
        for (const auto& [key, value] : reply.headers) {
            response.set_header(key, value);
        }
        if (reply.truncateAfter) {
            std::size_t sent = std::min(*reply.truncateAfter, reply.body.size());
            std::string body = reply.body;
            // The full length is announced, but only the first sent bytes are written. The
            // provider then returns false, which ends the response short.
            response.set_content_provider(body.size(), reply.contentType,
                [body, sent](std::size_t, std::size_t, httplib::DataSink& sink) {
                    sink.write(body.data(), sent);
                    return false;
                });
        } else if (reply.chunked) {
            std::string body = reply.body;
            response.set_chunked_content_provider(
                reply.contentType, [body](std::size_t offset, httplib::DataSink& sink) {
                    // Chunks are 16 KiB (16384 bytes), so a 40000-byte body goes out as 16384,
                    // 16384 and 7232, then done.
                    constexpr std::size_t kChunk = 16u << 10;
                    if (offset >= body.size()) {
                        sink.done();
                        return true;
                    }
                    return sink.write(body.data() + offset, std::min(kChunk, body.size() - offset));
                });
        } else {
            response.set_content(reply.body, reply.contentType.c_str());
        }
    };
    // A regex that matches every path routes all four methods to the same handler.
    const char* everything = R"(.*)";
    m_server->Get(everything, serve);
    m_server->Post(everything, serve);
    m_server->Put(everything, serve);
    m_server->Delete(everything, serve);
    // One request per connection: a kept-alive idle connection would hold up stop().
    m_server->set_keep_alive_max_count(1);
    // A non-positive port means the bind failed, and construction throws.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) {
        throw std::runtime_error("test server cannot bind to 127.0.0.1");
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Waiting until the server runs means url() can be used as soon as the constructor returns.
    while (!m_server->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestServer::~TestServer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The stopping flag is set under the lock before notifying, so held and delayed requests
        // see it and finish. Otherwise join could wait on them.
        m_stopping = true;
    }
    m_arrived.notify_all();
    m_server->stop();
    m_thread.join();
}

std::string TestServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void TestServer::reply(const std::string& path, Reply reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Queued replies are served first-in, first-out for this path.
    m_replies[path].push_back(std::move(reply));
}

void TestServer::handle(const std::string& path, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers[path] = std::move(handler);
}

void TestServer::handleQuery(const std::string& path, const std::string& queryPrefix, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A handler registered again under the same path and prefix replaces the earlier one.
    m_queryHandlers[path][queryPrefix] = std::move(handler);
}

void TestServer::hold(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held.insert(path);
}

void TestServer::release(const std::string& path)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held.erase(path);
    }
    m_arrived.notify_all();
}

Reply TestServer::answer(const RecordedRequest& request)
{
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto queued = m_replies.find(request.path);
        if (queued != m_replies.end() && !queued->second.empty()) {
            Reply reply = queued->second.front();
            // The last queued reply is never removed. Queuing A then B answers A, B, B, B and so
            // on.
            if (queued->second.size() > 1) {
                queued->second.erase(queued->second.begin());
            }
            return reply;
        }
        auto byQuery = m_queryHandlers.find(request.path);
        if (byQuery != m_queryHandlers.end()) {
            // When several prefixes match, the last one in the map's order wins. A query handler
            // takes precedence over the path's plain handler.
            for (const auto& [prefix, queryHandler] : byQuery->second) {
                if (request.query.rfind(prefix, 0) == 0) {
                    handler = queryHandler;
                }
            }
        }
        auto found = m_handlers.find(request.path);
        if (!handler && found != m_handlers.end()) {
            handler = found->second;
        }
    }
    if (handler) {
        // The handler runs outside the lock, so it can call reply, answer or requests on this
        // server without deadlocking.
        return handler(request);
    }
    Reply missing;
    missing.status = 404;
    missing.body = "not found";
    missing.contentType = "text/plain";
    return missing;
}

std::vector<RecordedRequest> TestServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::vector<RecordedRequest> TestServer::requestsTo(const std::string& path) const
{
    std::vector<RecordedRequest> matching;
    for (const RecordedRequest& request : requests()) {
        if (request.path == path) {
            matching.push_back(request);
        }
    }
    return matching;
}

bool TestServer::waitForRequests(std::size_t count, double seconds) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The count covers every request recorded since the server started, whatever its path. The
    // result is false if the count is not reached in time.
    return m_arrived.wait_for(
        lock, std::chrono::duration<double>(seconds), [&] { return m_requests.size() >= count; });
}

} // namespace velorin_test
