#include "online/DataFetcher.h"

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
    for (const auto& [key, value] : m_bindings) {
        const std::string pair = HttpClient::percentEncode(key) + "=" + HttpClient::percentEncode(value);
        query += query.empty() && !value.empty() ? pair : "&" + pair;
    }
    return query;
}

std::string DataFetcher::requestURL() const
{
    std::string url = m_retryCount > 0 ? m_alternateURL : m_baseURL;
    if (m_hasBindings) {
        url += "?" + urlEncodedBindings();
    }
    return url;
}

int DataFetcher::responseStatusCode() const { return m_fetcherDelegate ? m_responseStatus : 0; }

void DataFetcher::fetchAsynchronouslyWithCompletionInvocation(Invocation invocation)
{
    m_invocation = std::move(invocation);
    dropAttempt();
    engine2d::HttpRequest request;
    request.url = requestURL();
    request.method = m_requestMethod;
    request.timeoutSeconds = m_requestTimeout;
    if (m_requestMethod == "POST") {
        request.body = m_postData;
    }
    // Every attempt asks the server itself.
    request.cache = engine2d::HttpCacheStorage::None;
    m_connection = engine2d::HttpClient::start(
        std::move(request), [this](const engine2d::HttpResponse& response) { received(response); });
}

void DataFetcher::retry()
{
    ++m_retryCount;
    if (!m_alternateURL.empty() && m_invocation) {
        fetchAsynchronouslyWithCompletionInvocation(m_invocation);
    }
}

// The completion comes last: it may destroy this fetcher.
void DataFetcher::received(const engine2d::HttpResponse& response)
{
    m_connection.reset();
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
        m_error = response.error;
        if (m_error.code == engine2d::HttpError::kNone) {
            m_error.code = engine2d::HttpError::kConnectionFailure;
        }
    }
    m_hasFetched = true;
    const Invocation invocation = m_invocation;
    if (invocation) {
        invocation(*this);
    }
}
