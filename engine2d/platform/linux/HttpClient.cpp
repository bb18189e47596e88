/*
 * Runs HTTP requests through curl on a single worker thread and hands each result back on the main
 * thread. HttpClient::start wraps a request in an ActiveTransfer and submits it; the worker moves
 * submissions into a priority-ordered waiting set, starts up to kMaxConcurrentTransfers on one
 * curl multi handle, and follows redirects itself so that a single byte bound and a single
 * deadline cover the whole chain. Cacheable GETs are answered from DownloadCache when fresh,
 * revalidated with conditional headers otherwise, and stored on a 200. Each transfer that is not
 * cancelled ends in deliver, which posts its completion to MainThreadQueue.
 */
#include "engine2d/platform/HttpClient.h"

#include "engine2d/platform/DownloadCache.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/platform/Report.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace engine2d {

namespace {

    // One request's state: the worker alone writes the request, curl handles and response, while
    // the base class keeps the byte count and the cancelled flag that both threads read.
    class ActiveTransfer : public HttpTransfer {
    public:
        // wantsStartNotice is computed before started is moved and never changes, so the worker
        // reads it without touching m_started, which cancel clears on another thread.
        ActiveTransfer(
            HttpRequest request, HttpClient::Completion completion, HttpClient::StartNotice started)
            : request(std::move(request))
            , wantsStartNotice(started != nullptr)
        {
            m_completion = std::move(completion);
            m_started = std::move(started);
        }

        // Main thread only. The callbacks run from local copies: they may end
        // their owner, which cancels this transfer and drops the stored ones.
        void notifyStarted()
        {
            auto started = m_started;
            if (!isCancelled() && started) {
                started();
            }
        }
        // Counts bytes that arrived, of a head or a body, against the bound:
        // every reply on the way (redirects included) and the refused piece
        // too. False when the transfer is to stop: cancelled, or past the
        // bound. Worker thread only.
        bool admit(std::size_t bytes)
        {
            // take refuses once the transfer is cancelled. Example: maxBytes 1000, 600 bytes
            // taken, a 500-byte chunk arrives: the count becomes 1100, tooLarge is set and false
            // makes the callback return 0, so curl aborts and finish reports kTooLarge.
            if (!take(bytes)) {
                return false;
            }
            if (m_receivedBytes.load() > request.maxBytes) {
                tooLarge = true;
                return false;
            }
            return true;
        }

        void complete(const HttpResponse& response)
        {
            if (isCancelled()) {
                return;
            }
            m_cancelled = true; // delivered: nothing more runs for this transfer
            auto completion = std::move(m_completion);
            m_started = nullptr;
            if (completion) {
                completion(response);
            }
        }

        // Worker thread only.
        HttpRequest request;
        const bool wantsStartNotice;
        // Null whenever no curl handle is attached; release resets it.
        CURL* easy = nullptr;
        // Built from request.headers in begin and freed in release.
        curl_slist* headerList = nullptr;
        HttpResponse response;
        // Set only for cacheable GETs; finish answers a 304 from it.
        std::optional<DownloadCache::Entry> cached;
        // Lets finish tell a bound overrun from any other write failure that curl reports.
        bool tooLarge = false;
        int redirects = 0;
        // The time-out covers the whole chain of redirects.
        std::chrono::steady_clock::time_point deadline;
        // curl writes its own description here; finish uses it when its first byte is set.
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    bool usesCache(const HttpRequest& request)
    {
        // Only GETs use the cache, and HttpCacheStorage::None turns it off for any method.
        return request.cache != HttpCacheStorage::None && request.method == "GET";
    }

    // The URL without its query, which may carry identifiers and signatures.
    std::string loggable(const std::string& url) { return url.substr(0, url.find('?')); }

    std::string trim(std::string text)
    {
        // Drops trailing CR, LF and spaces, then leading spaces; tabs are kept. Example: "
        // text/html\r\n" becomes "text/html".
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
            text.pop_back();
        }
        std::size_t start = text.find_first_not_of(' ');
        return start == std::string::npos ? std::string() : text.substr(start);
    }

    std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* context)
    {
        auto* transfer = static_cast<ActiveTransfer*>(context);
        const std::size_t bytes = size * count;
        // A redirect's body counts as much as the last reply's: one that never
        // ends would otherwise be read until the time-out.
        if (!transfer->admit(bytes)) {
            // Returning fewer bytes than were passed makes curl end the transfer with a write
            // error.
            return 0;
        }
        transfer->response.body.append(data, bytes);
        return bytes;
    }

    std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* context)
    {
        auto* transfer = static_cast<ActiveTransfer*>(context);
        const std::size_t bytes = size * count;
        // Heads count as bodies do: curl bounds each reply's head on its own,
        // so a chain of redirects with large heads would otherwise be read
        // until the time-out.
        if (!transfer->admit(bytes)) {
            return 0;
        }
        std::string line(data, bytes);
        if (line.rfind("HTTP/", 0) == 0) {
            // Each status line starts a reply, so only the last reply's headers remain; lines
            // without a colon, such as the blank line closing a head, are skipped.
            transfer->response.headers.clear(); // a new reply after a redirect
        } else if (std::size_t colon = line.find(':'); colon != std::string::npos) {
            transfer->response.headers.emplace_back(
                trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
        }
        return bytes;
    }

    // What went wrong, from curl's result and its own words (detail).
    std::pair<HttpError::Code, std::string> failureOf(CURLcode result, const std::string& detail)
    {
        // Every code but a time-out is a connection failure; codes not listed pass curl's detail
        // through as the reason.
        switch (result) {
        case CURLE_OPERATION_TIMEDOUT:
            return { HttpError::kTimedOut, "timed out" };
        case CURLE_UNSUPPORTED_PROTOCOL: // a reply without a status line
        case CURLE_WEIRD_SERVER_REPLY:
            return { HttpError::kConnectionFailure, "the reply is not valid HTTP (" + detail + ")" };
        case CURLE_GOT_NOTHING:
            return { HttpError::kConnectionFailure, "the server closed the connection without a reply" };
        case CURLE_PARTIAL_FILE:
            return { HttpError::kConnectionFailure, "the reply was cut short (" + detail + ")" };
        case CURLE_COULDNT_RESOLVE_HOST:
            return { HttpError::kConnectionFailure, "the server's name does not resolve (" + detail + ")" };
        case CURLE_COULDNT_CONNECT:
            return { HttpError::kConnectionFailure, "the server cannot be reached (" + detail + ")" };
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return { HttpError::kConnectionFailure, "the connection broke (" + detail + ")" };
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            return { HttpError::kConnectionFailure, "the secure connection failed (" + detail + ")" };
        case CURLE_BAD_CONTENT_ENCODING:
            return { HttpError::kConnectionFailure, "the reply's content encoding cannot be decoded" };
        default:
            return { HttpError::kConnectionFailure, detail };
        }
    }

    int progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // A non-zero return makes curl abort the transfer, which is how a cancel reaches a
        // transfer already running between passes of the worker loop.
        return static_cast<ActiveTransfer*>(context)->isCancelled() ? 1 : 0;
    }

    class HttpWorker {
    public:
        static HttpWorker& shared()
        {
            // Made on the first start or cancel and destroyed at process exit.
            static HttpWorker worker;
            return worker;
        }

        void submit(std::shared_ptr<ActiveTransfer> transfer)
        {
            {
                // m_incoming is the only queue other threads touch; the waiting and active sets
                // belong to the worker thread.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_incoming.push_back(std::move(transfer));
            }
            wake();
        }

        // Interrupts curl_multi_poll so that a submit, a cancel or a stop is seen without waiting
        // out the poll.
        void wake() { curl_multi_wakeup(m_multi); }

    private:
        HttpWorker()
        {
            // Made first so that it outlives the worker at exit.
            DownloadCache::shared();
            // curl is set up before the thread starts, so run finds a ready multi handle.
            curl_global_init(CURL_GLOBAL_DEFAULT);
            m_multi = curl_multi_init();
            m_thread = std::thread([this] { run(); });
        }

        ~HttpWorker()
        {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Transfers still waiting or active when the worker stops are released without any
                // delivery.
                m_stopping = true;
            }
            wake();
            m_thread.join();
            // The thread has been joined, so the handles are released here without racing run.
            for (auto& [easy, transfer] : m_active) {
                release(*transfer);
            }
            curl_multi_cleanup(m_multi);
            curl_global_cleanup();
        }

        void run()
        {
            // Each pass takes in new submissions, drops cancelled transfers, starts waiting ones
            // while places are free, lets curl progress, then finishes transfers that ended.
            for (;;) {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    if (m_stopping) {
                        return;
                    }
                    for (auto& transfer : m_incoming) {
                        // The moved-from pointers left in m_incoming are cleared just below, still
                        // under the lock.
                        m_waiting.emplace(transfer->request.priority, std::move(transfer));
                    }
                    m_incoming.clear();
                }
                dropCancelled();
                while (m_active.size() < HttpClient::kMaxConcurrentTransfers && !m_waiting.empty()) {
                    // With std::greater, the first entry has the highest priority.
                    std::shared_ptr<ActiveTransfer> next = std::move(m_waiting.begin()->second);
                    m_waiting.erase(m_waiting.begin());
                    // begin may deliver without adding a handle (a cancelled, unfetchable or fresh
                    // cached request), so the loop takes the next waiting one in that case.
                    begin(next);
                }
                int running = 0;
                curl_multi_perform(m_multi, &running);
                int left = 0;
                // finish may put a handle back on the multi handle to follow a redirect; curl runs
                // it on the next perform.
                while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
                    if (message->msg == CURLMSG_DONE) {
                        finish(message->easy_handle, message->data.result);
                    }
                }
                // A finished transfer frees a place for a waiting one at once.
                if (m_active.size() < HttpClient::kMaxConcurrentTransfers && !m_waiting.empty()) {
                    continue;
                }
                // Waits at most 250 ms for activity or a wake.
                curl_multi_poll(m_multi, nullptr, 0, 250, nullptr);
            }
        }

        void dropCancelled()
        {
            for (auto it = m_active.begin(); it != m_active.end();) {
                if (it->second->isCancelled()) {
                    // Removing the easy handle first means curl reports no completion for it
                    // later.
                    release(*it->second);
                    it = m_active.erase(it);
                } else {
                    ++it;
                }
            }
            std::erase_if(m_waiting, [](const auto& waiting) { return waiting.second->isCancelled(); });
        }

        void begin(const std::shared_ptr<ActiveTransfer>& transfer)
        {
            // A transfer cancelled before it starts gets neither a start notice nor a completion.
            if (transfer->isCancelled()) {
                return;
            }
            if (transfer->wantsStartNotice) {
                // The lambda holds a shared pointer, so the transfer outlives its notice even if
                // the worker has finished with it.
                MainThreadQueue::post([transfer] { transfer->notifyStarted(); });
            }
            HttpRequest& request = transfer->request;
            if (!HttpClient::isFetchable(request.url)) {
                fail(transfer, HttpError::kUnsupportedURL, "only http and https URLs are fetched");
                return;
            }
            if (usesCache(request)) {
                transfer->cached = DownloadCache::shared().lookup(request.url);
                if (transfer->cached && DownloadCache::shared().isFresh(*transfer->cached)) {
                    deliverCached(transfer);
                    return;
                }
                if (transfer->cached && !transfer->cached->etag.empty()) {
                    // These conditions let the server answer 304, which finish turns into a
                    // delivery of the cached copy.
                    request.headers.emplace_back("If-None-Match", transfer->cached->etag);
                }
                if (transfer->cached && !transfer->cached->lastModified.empty()) {
                    request.headers.emplace_back("If-Modified-Since", transfer->cached->lastModified);
                }
            }
            CURL* easy = curl_easy_init();
            if (!easy) {
                fail(transfer, HttpError::kConnectionFailure, "cannot create a transfer");
                return;
            }
            transfer->easy = easy;
            curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
            // curl itself refuses any scheme but http and https.
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            // Redirects are followed here rather than by curl, which reads a
            // redirect's body past the write callback and so past the bound.
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
            // Stops curl from using signals for its time-outs, which matters in a process with
            // more than one thread.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            // A time-out of 0 or less takes the default, and the deadline is fixed here for the
            // whole redirect chain.
            double timeout
                = request.timeoutSeconds > 0 ? request.timeoutSeconds : HttpRequest::kDefaultTimeoutSeconds;
            transfer->deadline = std::chrono::steady_clock::now()
                + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(timeout));
            // Must come before limitHop, which bounds the first hop by this value.
            request.maxBytes = std::min(request.maxBytes, HttpRequest::kMaxFileBytes);
            limitHop(*transfer);
            // An empty string asks for every encoding curl can decode; bodies then reach
            // receiveBody decoded.
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &receiveBody);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
            curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &receiveHeader);
            curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &progress);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
            if (request.method == "GET") {
                curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            } else {
                if (request.method == "POST") {
                    curl_easy_setopt(easy, CURLOPT_POST, 1L);
                } else {
                    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
                }
                curl_easy_setopt(
                    easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
                // curl reads the body from request.body, which the transfer keeps for as long as
                // the handle exists.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
            }
            for (const auto& [name, value] : request.headers) {
                transfer->headerList = curl_slist_append(transfer->headerList, (name + ": " + value).c_str());
            }
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
            // Keyed by easy handle, so finish finds the transfer from curl's completion message.
            m_active[easy] = transfer;
            curl_multi_add_handle(m_multi, easy);
        }

        // The next request of the chain may take what the earlier replies
        // left of the transfer's bound and of its time.
        static void limitHop(ActiveTransfer& transfer)
        {
            // ceil rounds up, so 0.4 ms left becomes 1 ms; a deadline already passed gives a
            // negative count, clamped to 1 ms just below.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(
                transfer.deadline - std::chrono::steady_clock::now());
            // 0 would mean no time-out at all.
            curl_easy_setopt(
                transfer.easy, CURLOPT_TIMEOUT_MS, std::max(static_cast<long>(left.count()), 1L));
            // A body whose announced length passes what is left is refused
            // before it comes. The callbacks hold the rest: the reply's own
            // head, and a body sent compressed, whose announced length is that
            // of its compressed bytes while the bound counts them decoded, so
            // that it is read up to the bound and cut there. 0 would mean no
            // bound to curl: the callbacks alone hold it then.
            curl_easy_setopt(transfer.easy, CURLOPT_MAXFILESIZE_LARGE,
                static_cast<curl_off_t>(transfer.request.maxBytes - transfer.receivedBytes()));
        }

        // A redirect's target, when the reply that just ended is one.
        static std::optional<std::string> redirectOf(CURL* easy, long status)
        {
            char* location = nullptr;
            // A 3xx other than 304 with a Location counts; CURLINFO_REDIRECT_URL gives the
            // resolved target even with FOLLOWLOCATION off.
            if (status < 300 || status >= 400 || status == 304
                || curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) {
                return std::nullopt;
            }
            return std::string(location);
        }

        // Sends the transfer's request on to the target, unless the chain is too
        // long or leaves http and https. A 303, and a POST moved by a 301 or
        // 302, go on as a GET without a body.
        void follow(const std::shared_ptr<ActiveTransfer>& transfer, const std::string& target, long status)
        {
            CURL* easy = transfer->easy;
            // The handle comes off the multi handle before its options change and goes back on at
            // the end; the same handle is reused, so the other options carry over.
            curl_multi_remove_handle(m_multi, easy);
            std::optional<std::pair<HttpError::Code, std::string>> refusal;
            // Example: with maxRedirects 2, the third redirect is refused.
            if (transfer->redirects >= transfer->request.maxRedirects) {
                refusal = { HttpError::kTooManyRedirects, "too many redirects" };
            } else if (!HttpClient::isFetchable(target)) {
                refusal
                    = { HttpError::kUnsupportedURL, "redirect to a scheme other than http or https refused" };
            }
            if (refusal) {
                m_active.erase(easy);
                release(*transfer);
                fail(transfer, refusal->first, refusal->second);
                return;
            }
            ++transfer->redirects;
            // A redirect's body is dropped; its headers are cleared when the next status line
            // arrives.
            transfer->response.body.clear();
            limitHop(*transfer);
            if (status == 303 || ((status == 301 || status == 302) && transfer->request.method == "POST")) {
                // Clearing the custom method and setting HTTPGET turns the next request into a
                // body-less GET.
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
                curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            }
            curl_easy_setopt(easy, CURLOPT_URL, target.c_str());
            curl_multi_add_handle(m_multi, easy);
        }

        void finish(CURL* easy, CURLcode result)
        {
            auto found = m_active.find(easy);
            if (found == m_active.end()) {
                return;
            }
            std::shared_ptr<ActiveTransfer> transfer = found->second;
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            // A redirect is followed only after a clean hop of a transfer still wanted.
            if (result == CURLE_OK && !transfer->isCancelled()) {
                if (std::optional<std::string> target = redirectOf(easy, status)) {
                    follow(transfer, *target, status);
                    return;
                }
            }
            // From here on the handle is released before anything is delivered.
            m_active.erase(found);
            release(*transfer);
            if (transfer->isCancelled()) {
                return;
            }
            if (result != CURLE_OK) {
                // tooLarge covers the callbacks' bound; CURLE_FILESIZE_EXCEEDED covers curl
                // refusing an announced length past limitHop's bound.
                if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
                    fail(transfer, HttpError::kTooLarge,
                        "reply larger than " + std::to_string(transfer->request.maxBytes) + " bytes");
                } else {
                    const char* detail
                        = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(result);
                    auto [code, reason] = failureOf(result, detail);
                    fail(transfer, code, reason);
                }
                return;
            }
            // A 304 without a cached entry falls through and is delivered as status 304.
            if (status == 304 && transfer->cached) {
                deliverCached(transfer);
                return;
            }
            HttpResponse& response = transfer->response;
            response.completed = true;
            response.status = static_cast<int>(status);
            response.receivedBytes = transfer->receivedBytes();
            // Only 200 replies to cacheable GETs are stored; a Permanent request marks the stored
            // entry as such.
            if (usesCache(transfer->request) && status == 200) {
                response.cachePath = DownloadCache::shared().store(transfer->request.url, 200, response.body,
                    response.headers, transfer->request.cache == HttpCacheStorage::Permanent);
            }
            deliver(transfer);
        }

        void deliverCached(const std::shared_ptr<ActiveTransfer>& transfer)
        {
            const DownloadCache::Entry& entry = *transfer->cached;
            std::vector<unsigned char> bytes;
            // The bound is checked again because the file on disk can have changed since the entry
            // was written.
            if (!FileIO::readWholeFile(entry.bodyPath, "rb", bytes)
                || bytes.size() > std::min(transfer->request.maxBytes, HttpRequest::kMaxFileBytes)) {
                fail(transfer, HttpError::kConnectionFailure,
                    "the cached copy is gone, unreadable or larger than allowed");
                return;
            }
            HttpResponse& response = transfer->response;
            // Counts network bytes only: 0 for a fresh hit, the 304 reply's head for a revalidated
            // one.
            response.receivedBytes = transfer->receivedBytes();
            response.body.assign(bytes.begin(), bytes.end());
            response.completed = true;
            response.status = entry.status;
            response.fromCache = true;
            response.cachePath = entry.bodyPath;
            DownloadCache::shared().touch(transfer->request.url);
            deliver(transfer);
        }

        void fail(
            const std::shared_ptr<ActiveTransfer>& transfer, HttpError::Code code, const std::string& reason)
        {
            // The URL is logged without its query.
            report("HTTP %s %s failed: %s", transfer->request.method.c_str(),
                loggable(transfer->request.url).c_str(), reason.c_str());
            HttpResponse response;
            response.receivedBytes = transfer->receivedBytes();
            // A failure leaves completed false, so deliver skips onWorker for it.
            response.error = { "HttpClient", code, reason };
            transfer->response = std::move(response);
            deliver(transfer);
        }

        void deliver(const std::shared_ptr<ActiveTransfer>& transfer)
        {
            // onWorker runs on the worker thread before the main-thread completion is posted, and
            // only for completed replies.
            if (transfer->response.completed && transfer->request.onWorker && !transfer->isCancelled()) {
                transfer->request.onWorker(transfer->response);
            }
            // complete drops the result if the transfer was cancelled after this post.
            MainThreadQueue::post([transfer] { transfer->complete(transfer->response); });
        }

        void release(ActiveTransfer& transfer)
        {
            // Nulling the handle and the list makes a second call do nothing.
            if (transfer.easy) {
                curl_multi_remove_handle(m_multi, transfer.easy);
                curl_easy_cleanup(transfer.easy);
                transfer.easy = nullptr;
            }
            curl_slist_free_all(transfer.headerList);
            transfer.headerList = nullptr;
        }

        CURLM* m_multi = nullptr;
        std::thread m_thread;
        std::mutex m_mutex;
        bool m_stopping = false;
        std::vector<std::shared_ptr<ActiveTransfer>> m_incoming;
        // Highest priority first; a multimap keeps equal keys in order of insertion.
        std::multimap<int, std::shared_ptr<ActiveTransfer>, std::greater<int>> m_waiting;
        std::map<CURL*, std::shared_ptr<ActiveTransfer>> m_active;
    };

} // namespace

// Under the same mutex as cancel, so once cancel returns no further bytes are counted.
bool HttpTransfer::take(std::size_t bytes)
{
    std::lock_guard<std::mutex> lock(m_takeMutex);
    if (m_cancelled.load()) {
        return false;
    }
    m_receivedBytes += bytes;
    return true;
}

void HttpTransfer::cancel()
{
    {
        std::lock_guard<std::mutex> lock(m_takeMutex);
        m_cancelled = true;
    }
    // The callbacks are dropped on the cancelling thread; the wake lets the worker release the
    // handle on its next pass.
    m_completion = nullptr;
    m_started = nullptr;
    HttpWorker::shared().wake();
}

// The returned transfer is the caller's handle for cancel; the worker keeps its own shared pointer
// until it delivers or drops it.
std::shared_ptr<HttpTransfer> HttpClient::start(
    HttpRequest request, Completion completion, StartNotice started)
{
    auto transfer
        = std::make_shared<ActiveTransfer>(std::move(request), std::move(completion), std::move(started));
    HttpWorker::shared().submit(transfer);
    return transfer;
}

std::string HttpClient::cachedPath(const std::string& url) { return DownloadCache::shared().cachedPath(url); }

std::string HttpClient::percentEncode(std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    // Letters, digits and "-._~" pass unchanged; every other byte becomes %XX in upper-case hex,
    // so "a b" becomes "a%20b" and a two-byte UTF-8 character becomes two escapes.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (unreserved || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

bool HttpClient::isFetchable(std::string_view url)
{
    auto startsWith = [&](std::string_view scheme) {
        if (url.size() < scheme.size()) {
            return false;
        }
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            if ((url[i] >= 'A' && url[i] <= 'Z' ? url[i] - 'A' + 'a' : url[i]) != scheme[i]) {
                return false;
            }
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

} // namespace engine2d
