// A small HTTP client for one request: the address is a base address and
// query bindings, the method GET or POST. A first attempt that fails to
// connect (or times out) is tried once more against the alternate address,
// when there is one. When the reply is complete, or the fetch has finally
// failed, the completion runs once.
//
// Only the handler set as the fetcher's delegate hears of it: while the
// delegate is null, replies are dropped and the completion does not run.
// Destroying the fetcher cancels the attempt in flight. Main thread only,
// but for fetchSynchronously.
#pragma once

#include "engine2d/platform/HttpClient.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class DataFetcherHandler;

class DataFetcher {
public:
    using Invocation = std::function<void(DataFetcher&)>;

    DataFetcher() = default;
    ~DataFetcher();
    DataFetcher(const DataFetcher&) = delete;
    DataFetcher& operator=(const DataFetcher&) = delete;

    // Starts an attempt at requestURL(); the completion is kept for the retry.
    void fetchAsynchronouslyWithCompletionInvocation(Invocation invocation);

    // Sends one attempt at requestURL(), with no body and no retry, and
    // waits for its end; the body, status and any error are kept and
    // hasFetched() set. For a worker thread only: the reply is handed over by
    // the main thread's frames, so on that thread it fails at once.
    void fetchSynchronously();

    // The alternate address once an attempt has been retried, else the base
    // address, followed by "?" and the bindings when there are bindings.
    std::string requestURL() const;
    // "key=value" pairs joined with "&" in key order, every key and value
    // percent-encoded, so a value can neither end its pair nor add one. An
    // empty value is written with a leading "&" even when it comes first.
    std::string urlEncodedBindings() const;
    // Counts an attempt and, with an alternate address and a completion,
    // starts the next one, which goes to the alternate address.
    void retry();

    bool hasError() const { return m_error.code != engine2d::HttpError::kNone; }
    // The reply's HTTP status, 0 without a delegate or a reply.
    int responseStatusCode() const;
    // The status's reason phrase in lower case ("not found"), or the phrase
    // of its class for a status without one of its own; nothing without a
    // delegate.
    std::optional<std::string> responseStatusCodeString() const;

    int requestTag() const { return m_requestTag; }
    void setRequestTag(int tag) { m_requestTag = tag; }
    int retryCount() const { return m_retryCount; }
    DataFetcherHandler* fetcherDelegate() const { return m_fetcherDelegate; }
    void setFetcherDelegate(DataFetcherHandler* delegate) { m_fetcherDelegate = delegate; }
    double requestTimeout() const { return m_requestTimeout; }
    void setRequestTimeout(double seconds) { m_requestTimeout = seconds; }
    const std::string& requestMethod() const { return m_requestMethod; }
    void setRequestMethod(const std::string& method) { m_requestMethod = method; }
    // Kept for the caller; requests are built from the bindings alone.
    const std::map<std::string, std::string>& postParameters() const { return m_postParameters; }
    void setPostParameters(const std::map<std::string, std::string>& parameters) { m_postParameters = parameters; }
    bool hasFetched() const { return m_hasFetched; }
    const std::string& baseURL() const { return m_baseURL; }
    void setBaseURL(const std::string& url) { m_baseURL = url; }
    // Empty: no retry.
    const std::string& alternateURL() const { return m_alternateURL; }
    void setAlternateURL(const std::string& url) { m_alternateURL = url; }
    // Without bindings the address carries no query at all.
    const std::map<std::string, std::string>* bindings() const { return m_hasBindings ? &m_bindings : nullptr; }
    void setBindings(const std::map<std::string, std::string>& bindings);
    const engine2d::HttpError& error() const { return m_error; }
    void setError(const engine2d::HttpError& error) { m_error = error; }
    const std::string& data() const { return m_data; }
    void setData(const std::string& data) { m_data = data; }
    // The request body; a POST sends it, empty or not.
    const std::string& postData() const { return m_postData; }
    void setPostData(const std::string& body) { m_postData = body; }

private:
    engine2d::HttpRequest makeRequest() const;
    void received(const engine2d::HttpResponse& response);
    void dropAttempt();

    int m_requestTag = 0;
    int m_retryCount = 0;
    DataFetcherHandler* m_fetcherDelegate = nullptr;
    int m_responseStatus = 0;
    double m_requestTimeout = engine2d::HttpRequest::kDefaultTimeoutSeconds;
    std::shared_ptr<engine2d::HttpTransfer> m_connection;
    Invocation m_invocation;
    std::string m_requestMethod = "GET";
    std::map<std::string, std::string> m_postParameters;
    bool m_hasFetched = false;
    std::string m_baseURL;
    std::string m_alternateURL;
    std::map<std::string, std::string> m_bindings;
    bool m_hasBindings = false;
    engine2d::HttpError m_error;
    std::string m_data;
    std::string m_postData;
};
