// The more-games library's JSON-over-HTTP request: a GET of one URL whose
// reply must be a JSON object or array. Outcomes arrive on the main thread.
// A loader can be started many times; each start silences the request before
// it, so only the last one reports. Destroying the loader silences it too, and
// a delegate may destroy the loader inside its own callback.
#pragma once

#include "analytics/JsonParse.h"
#include "engine2d/platform/HttpClient.h"

#include <json/value.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TMMJSONLoader;

struct TMMJSONLoaderError {
    std::string domain;
    int code = 0;
    std::string description;
};

class TMMJSONLoaderDelegate {
public:
    // The reply parsed to an object or an array.
    virtual void JSONLoaderDidLoad(TMMJSONLoader* loader, const Json::Value& result) = 0;
    // The request failed, or the reply is not UTF-8 JSON of an object or array.
    virtual void JSONLoaderDidFailedLoad(TMMJSONLoader* loader, const TMMJSONLoaderError& error) = 0;
    virtual void jsonLoaderDidStart(TMMJSONLoader* loader);

protected:
    ~TMMJSONLoaderDelegate() = default;
};

class TMMJSONLoader {
public:
    static constexpr const char* kParseErrorDomain = "JSONLoader failed parse responseData";
    static constexpr int kParseErrorCode = 404;
    // Replies are lists of a few games or small objects.
    static constexpr std::size_t kMaxReplyBytes = 256u << 10;

    TMMJSONLoader(std::string url, TMMJSONLoaderDelegate* delegate);
    ~TMMJSONLoader();
    TMMJSONLoader(const TMMJSONLoader&) = delete;
    TMMJSONLoader& operator=(const TMMJSONLoader&) = delete;

    static std::unique_ptr<TMMJSONLoader> requestWithURL(std::string url, TMMJSONLoaderDelegate* delegate);

    void startWithPriority(int priority);
    void start() { startWithPriority(0); }
    // The request reports nothing more, and the delegate is let go of.
    void cancel();
    bool isInFlight() const { return m_transfer != nullptr; }

    TMMJSONLoaderDelegate* delegate() const { return m_delegate; }
    void setDelegate(TMMJSONLoaderDelegate* delegate) { m_delegate = delegate; }
    const std::string& jsonURL() const { return m_url; }
    // The last reply body; none when it was not UTF-8.
    const std::optional<std::string>& jsonResponse() const { return m_response; }
    double timeOutSeconds() const { return m_timeout; }
    void setTimeOutSeconds(double seconds) { m_timeout = seconds; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Caller's data carried to the callbacks.
    const std::vector<std::string>& userInfo() const { return m_userInfo; }
    void setUserInfo(std::vector<std::string> info) { m_userInfo = std::move(info); }

private:
    void received(const engine2d::HttpResponse& response, const JsonParse::ParsedReply& parsed);

    std::shared_ptr<engine2d::HttpTransfer> m_transfer;
    TMMJSONLoaderDelegate* m_delegate;
    std::string m_url;
    std::optional<std::string> m_response;
    double m_timeout = engine2d::HttpRequest::kDefaultTimeoutSeconds;
    int m_tag = 0;
    std::vector<std::string> m_userInfo;
};
