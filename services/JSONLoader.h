// Asks a server for JSON: one GET (or POST) through the platform HTTP client
// and its download cache, the reply (at most the client's default size)
// decoded as UTF-8 and parsed on the client's worker thread, and the parsed
// object or array, or an error, handed to a delegate on the main thread.
//
// Each start silently cancels the request before it, so only the last start
// reports, at most once. The HTTP status is not examined: any reply whose
// body parses (one object or array, nothing but white space after it) is a
// success; callers read the reply's own "status". A reply that does not parse
// fails with one line on the log.
#pragma once

#include "analytics/JsonParse.h"
#include "engine2d/platform/HttpClient.h"

#include <json/value.h>

#include <memory>
#include <optional>
#include <string>

class JSONLoader;

class JSONLoaderDelegate {
public:
    virtual void JSONLoaderDidLoad(JSONLoader* loader, const Json::Value& result) = 0;
    virtual void JSONLoaderDidFailedLoad(JSONLoader* loader, const engine2d::HttpError& error) = 0;
    // Optional: the request has started.
    virtual void jsonLoaderDidStart(JSONLoader*) { }

protected:
    ~JSONLoaderDelegate() = default;
};

class JSONLoader {
public:
    static constexpr const char* kParseErrorDomain = "JSONLoader failed parse responseData";
    static constexpr int kParseErrorCode = 404;

    JSONLoader() = default;
    JSONLoader(const std::string& url, JSONLoaderDelegate* delegate);
    ~JSONLoader();
    JSONLoader(const JSONLoader&) = delete;
    JSONLoader& operator=(const JSONLoader&) = delete;

    // Stores both and resets the time-out to the client's default; does not start.
    void initWithURL(const std::string& url, JSONLoaderDelegate* delegate);

    // "GET" (the default) or "POST"; the query stays in the URL either way.
    void setRequestMethod(const std::string& method) { m_method = method; }
    // Where replies may be kept: across runs unless a caller says otherwise.
    void setCacheStorage(engine2d::HttpCacheStorage cache) { m_cache = cache; }

    // Among requests waiting for the network, higher priorities go first
    // (0 normal, 8 very high).
    void startWithPriority(int priority);
    void start() { startWithPriority(0); }

    // Nothing more reaches the delegate, which is forgotten.
    void cancel();

    const std::string& jsonURL() const { return m_url; }
    void setJsonURL(const std::string& url) { m_url = url; }
    // The last reply body; none when it was not valid UTF-8.
    const std::optional<std::string>& jsonResponse() const { return m_response; }
    JSONLoaderDelegate* delegate() const { return m_delegate; }
    void setDelegate(JSONLoaderDelegate* delegate) { m_delegate = delegate; }
    double timeOutSeconds() const { return m_timeOutSeconds; }
    void setTimeOutSeconds(double seconds) { m_timeOutSeconds = seconds; }
    const std::shared_ptr<engine2d::HttpTransfer>& request() const { return m_request; }

private:
    void received(const engine2d::HttpResponse& response, const JsonParse::ParsedReply& parsed);
    void dropRequest();

    std::shared_ptr<engine2d::HttpTransfer> m_request;
    std::string m_url;
    std::optional<std::string> m_response;
    JSONLoaderDelegate* m_delegate = nullptr;
    double m_timeOutSeconds = engine2d::HttpRequest::kDefaultTimeoutSeconds;
    std::string m_method = "GET";
    engine2d::HttpCacheStorage m_cache = engine2d::HttpCacheStorage::Permanent;
};
