// The platform HTTP client: transfers run on one worker thread, and
// every notice and completion is delivered on the main thread through the
// MainThreadQueue, so callers see them inside a frame.
//
// At most kMaxConcurrentTransfers transfers are on the network at once; the
// others wait, the highest priority first and in order of arrival within a
// priority. Only http and https URLs are fetched and redirects to any other
// scheme are refused. Each transfer has a time-out and a cap on the bytes
// it takes in, heads and bodies alike, small unless the request raises it: a
// reply that carries a notice, a configuration or a list of rows is
// kilobytes, and only downloads of pictures and files are allowed more. Both
// hold for the whole transfer: the heads and bodies of the redirects on the
// way count against the cap, so that a chain of redirects with large heads
// ends at the cap rather than at the time-out. GET replies may go through
// the download cache: a fresh copy is served without traffic, a stale one
// is revalidated with a conditional request.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine2d {

// code sorts the failure (kConnectionFailure: no connection, or a reply that
// broke off or is not HTTP; kTooLarge: a reply refused for its size, whether
// its length was announced or it passed the bound while it streamed in);
// description says what happened, in words.
struct HttpError {
    enum Code { kNone = 0, kConnectionFailure = 1, kTimedOut = 2, kUnsupportedURL = 3, kTooLarge = 4, kTooManyRedirects = 5 };
    std::string domain;
    int code = kNone;
    std::string description;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpCacheStorage {
    None, // neither read nor written
    Session, // kept for this run of the application only
    Permanent, // kept across runs (within the cache's bounds)
};

struct HttpResponse;

struct HttpRequest {
    static constexpr double kDefaultTimeoutSeconds = 10.0;
    static constexpr std::size_t kDefaultMaxBytes = 256u << 10;
    // The most any request may allow (a picture or a file to keep).
    static constexpr std::size_t kMaxFileBytes = 32u << 20;
    static constexpr int kDefaultMaxRedirects = 5;

    std::string url;
    std::string method = "GET";
    std::string body;
    HttpHeaders headers;
    double timeoutSeconds = kDefaultTimeoutSeconds;
    std::size_t maxBytes = kDefaultMaxBytes;
    // Redirects followed before the transfer fails with kTooManyRedirects.
    int maxRedirects = kDefaultMaxRedirects;
    HttpCacheStorage cache = HttpCacheStorage::None;
    // The operation-queue scale: 0 normal, 8 very high, negative below normal.
    int priority = 0;
    // Runs on the client's worker thread when a reply has arrived whole,
    // before its completion is queued: costly work on the body (parsing)
    // done here never holds a frame. It may touch only what it owns.
    std::function<void(const HttpResponse&)> onWorker;
};

struct HttpResponse {
    bool completed = false; // a reply arrived, whatever its status; else error says why
    int status = 0;
    std::string body;
    HttpHeaders headers;
    std::string cachePath; // the cache's copy of the body, when it keeps one
    bool fromCache = false;
    // The bytes this transfer took off the network: the heads and (decoded)
    // bodies of every reply, those of the redirects on the way included,
    // also when it failed: a reply refused for its size or cut short cost
    // them all the same. A copy served by the cache counts none.
    std::size_t receivedBytes = 0;
    HttpError error;
};

// One transfer in flight. Cancelling it (main thread) guarantees that none of
// its callbacks runs afterwards.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }
    // What the transfer has taken off the network so far, counted as
    // HttpResponse::receivedBytes is: a caller that cancels it can still
    // count what it cost. It no longer changes once cancel() has returned.
    std::size_t receivedBytes() const { return m_receivedBytes.load(); }

protected:
    // Adds bytes that arrived (worker thread), unless the transfer was
    // cancelled: then they are refused and not counted. False when refused.
    bool take(std::size_t bytes);

    std::atomic<bool> m_cancelled { false };
    std::atomic<std::size_t> m_receivedBytes { 0 };
    // Orders take() and cancel(), so that nothing is counted after a cancel.
    std::mutex m_takeMutex;
    std::function<void(const HttpResponse&)> m_completion;
    std::function<void()> m_started;
};

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;
    using StartNotice = std::function<void()>;

    static constexpr std::size_t kMaxConcurrentTransfers = 4;

    // Queues the transfer. The start notice (sent when it leaves the queue),
    // then the completion, arrive on the main thread unless the transfer is
    // cancelled first.
    static std::shared_ptr<HttpTransfer> start(
        HttpRequest request, Completion completion, StartNotice started = nullptr);

    // The cached body's path for the URL, or empty.
    static std::string cachedPath(const std::string& url);

    // Query values from outside (names, locales, user text): every byte but
    // the unreserved characters becomes %XX.
    static std::string percentEncode(std::string_view text);

    static bool isFetchable(std::string_view url);
};

} // namespace engine2d
