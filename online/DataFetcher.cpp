/*
 * Fetches data over HTTP from a base URL with percent-encoded bindings as its query, either
 * asynchronously through an HttpClient connection or by blocking on a future. A failed
 * asynchronous attempt is retried once on the alternate URL with the same stored completion. Each
 * finished fetch keeps either the status and body or an error, sets the fetched flag, and then
 * runs the completion. A reason phrase for the status comes from a fixed table.
 */
#include "online/DataFetcher.h"

#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/platform/Report.h"

#include <chrono>
#include <future>

namespace {

const char* reasonPhrase(int status)
{
    struct Phrase {
        int status;
        const char* text;
    };
    static constexpr Phrase kPhrases[] = {
        { 100, "continue" }, { 101, "switching protocols" }, { 200, "no error" }, { 201, "created" },
        { 202, "accepted" }, { 203, "non-authoritative information" }, { 204, "no content" },
        { 205, "reset content" }, { 206, "partial content" }, { 300, "multiple choices" },
        { 301, "moved permanently" }, { 302, "found" }, { 303, "see other" }, { 304, "not modified" },
        { 305, "needs proxy" }, { 307, "temporarily redirected" }, { 400, "bad request" }, { 401, "unauthorized" },
        { 402, "payment required" }, { 403, "forbidden" }, { 404, "not found" }, { 405, "method not allowed" },
        { 406, "unacceptable" }, { 407, "proxy authentication required" }, { 408, "request timed out" },
        { 409, "conflict" }, { 410, "no longer exists" }, { 411, "length required" },
        { 412, "precondition failed" }, { 413, "request too large" }, { 414, "requested URL too long" },
        { 415, "unsupported media type" }, { 416, "requested range not satisfiable" },
        { 417, "expectation failed" }, { 500, "internal server error" }, { 501, "unimplemented" },
        { 502, "bad gateway" }, { 503, "service unavailable" }, { 504, "gateway timed out" },
        { 505, "unsupported version" },
    };
    for (const Phrase& phrase : kPhrases) {
        if (phrase.status == status) {
            return phrase.text;
        }
    }
    static constexpr const char* kClasses[] = { "informational", "success", "redirected", "client error" };
    // A status missing from the table reads as its class: 226 gives "success", and 418 gives
    // "client error".
    return status >= 100 && status < 500 ? kClasses[status / 100 - 1] : "server error";
}

// A reply that never came always carries an error, even when the transfer
// named none.
engine2d::HttpError failureOf(const engine2d::HttpResponse& response)
{
    engine2d::HttpError error = response.error;
    if (error.code == engine2d::HttpError::kNone) {
        error.code = engine2d::HttpError::kConnectionFailure;
    }
    return error;
}

} // namespace

// A transfer still in flight is cancelled together with the fetcher, so its reply callback does
// not outlive it.
DataFetcher::~DataFetcher() { dropAttempt(); }

void DataFetcher::dropAttempt()
{
    if (m_connection) {
        m_connection->cancel();
    }
    m_connection.reset();
}

void DataFetcher::setBindings(const std::map<std::string, std::string>& bindings)
{
    m_bindings = bindings;
    m_hasBindings = true;
}

std::string DataFetcher::urlEncodedBindings() const
{
    using engine2d::HttpClient;
    std::string query;
    // The bindings are joined in key order, because they are kept in a std::map.
    for (const auto& [key, value] : m_bindings) {
        const std::string pair = HttpClient::percentEncode(key) + "=" + HttpClient::percentEncode(value);
        query += query.empty() && !value.empty() ? pair : "&" + pair;
    }
    return query;
}

std::string DataFetcher::requestURL() const
{
    // From the first retry on, requests go to the alternate URL.
    std::string url = m_retryCount > 0 ? m_alternateURL : m_baseURL;
    if (m_hasBindings) {
        url += "?" + urlEncodedBindings();
    }
    return url;
}

// Without a delegate the status reads as 0, and received stores nothing.
int DataFetcher::responseStatusCode() const { return m_fetcherDelegate ? m_responseStatus : 0; }

std::optional<std::string> DataFetcher::responseStatusCodeString() const
{
    if (!m_fetcherDelegate) {
        return std::nullopt;
    }
    return reasonPhrase(m_responseStatus);
}

engine2d::HttpRequest DataFetcher::makeRequest() const
{
    engine2d::HttpRequest request;
    request.url = requestURL();
    request.method = m_requestMethod;
    request.timeoutSeconds = m_requestTimeout;
    // Every attempt asks the server itself.
    request.cache = engine2d::HttpCacheStorage::None;
    return request;
}

void DataFetcher::fetchAsynchronouslyWithCompletionInvocation(Invocation invocation)
{
    // The invocation is stored first so that retry can start the same fetch again with it.
    m_invocation = std::move(invocation);
    // Only one connection is live at a time; an earlier attempt is cancelled.
    dropAttempt();
    engine2d::HttpRequest request = makeRequest();
    // Only a POST carries the post data as its body.
    if (m_requestMethod == "POST") {
        request.body = m_postData;
    }
    m_connection = engine2d::HttpClient::start(
        std::move(request), [this](const engine2d::HttpResponse& response) { received(response); });
}

void DataFetcher::fetchSynchronously()
{
    // The previous fetch's results are cleared, so nothing from it remains on any of the paths
    // below.
    m_hasFetched = false;
    m_error = {};
    m_data.clear();
    m_responseStatus = 0;
    // The waiting thread is the one whose frames hand replies over, so a wait here could not
    // receive its own reply.
    if (engine2d::MainThreadQueue::drainsHere()) {
        engine2d::report("DataFetcher: a blocking fetch on the main thread is refused");
        m_error = { "DataFetcher", engine2d::HttpError::kConnectionFailure, "a blocking fetch on the main thread" };
        m_hasFetched = true;
        return;
    }
    // The promise is shared so that a reply handed over after the wait has
    // given up finds it still alive.
    auto reply = std::make_shared<std::promise<engine2d::HttpResponse>>();
    std::future<engine2d::HttpResponse> arrived = reply->get_future();
    // The connection is not kept, so this fetch is neither cancelled nor retried on the alternate
    // URL.
    engine2d::HttpClient::start(
        makeRequest(), [reply](const engine2d::HttpResponse& response) { reply->set_value(response); });
    // The transfer ends by its own time-out; the margin covers frames that
    // stop handing replies over, as at exit.
    const auto limit = std::chrono::duration<double>(m_requestTimeout + 60.0);
    if (arrived.wait_for(limit) != std::future_status::ready) {
        m_error = { "DataFetcher", engine2d::HttpError::kTimedOut, "no reply was handed over" };
        m_hasFetched = true;
        return;
    }
    const engine2d::HttpResponse response = arrived.get();
    // A completed transfer stores any status, 404 included, and leaves the error empty.
    if (response.completed) {
        m_responseStatus = response.status;
        m_data = response.body;
    } else {
        m_error = failureOf(response);
    }
    m_hasFetched = true;
}

void DataFetcher::retry()
{
    // The count rises even when no new attempt starts, so later URLs use the alternate one.
    ++m_retryCount;
    // A retry needs both an alternate URL and a stored completion to run with.
    if (!m_alternateURL.empty() && m_invocation) {
        fetchAsynchronouslyWithCompletionInvocation(m_invocation);
    }
}

// The completion comes last: it may destroy this fetcher.
void DataFetcher::received(const engine2d::HttpResponse& response)
{
    // The finished connection is released before any new attempt replaces it.
    m_connection.reset();
    // Without a delegate the reply is dropped: the fetched flag stays unset and no completion
    // runs.
    if (!m_fetcherDelegate) {
        return;
    }
    if (response.completed) {
        m_responseStatus = response.status;
        m_data = response.body;
    } else if (m_retryCount < 1 && !m_alternateURL.empty()) {
        m_data.clear();
        retry();
        return;
    } else {
        m_error = failureOf(response);
    }
    m_hasFetched = true;
    // The completion is copied so that it stays alive while it runs, even if it destroys this
    // fetcher and its stored invocation.
    const Invocation invocation = m_invocation;
    if (invocation) {
        invocation(*this);
    }
}
