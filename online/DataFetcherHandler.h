// The base of requests made with a DataFetcher: it owns one fetcher at a
// time, builds the generic GET and POST requests, checks replies and reports
// to its delegate. A new request drops the one before it, whose late reply is
// then never heard. The checks turn any failure (an error, a status other
// than 200, no body, a body that is not a JSON array or not UTF-8 text) into
// nothing; what follows is the request's choice.
#pragma once

#include "online/DataFetcher.h"

#include <json/value.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

class DataFetchResponseDelegate {
public:
    virtual void fetchResponseSuccessWithData(const Json::Value& data, int requestTag) = 0;
    virtual void fetchResponseError(int code, const std::string& description, int requestTag) = 0;

protected:
    ~DataFetchResponseDelegate() = default;
};

class DataFetcherHandler {
public:
    using Selector = void (DataFetcherHandler::*)(DataFetcher&);

    static constexpr double kGenericTimeoutSeconds = 10.0;
    static constexpr double kRestartTimeoutSeconds = 30.0;

    DataFetcherHandler(DataFetchResponseDelegate* delegate, int requestTag);
    virtual ~DataFetcherHandler();
    DataFetcherHandler(const DataFetcherHandler&) = delete;
    DataFetcherHandler& operator=(const DataFetcherHandler&) = delete;

    // A GET with the parameters as its bindings (none: no query).
    void makeGenericRequestWithURL(const std::string& url, const std::string& alternateURL,
        const std::map<std::string, std::string>* params, Selector selector);
    // A POST of the body, with no bindings.
    void makeGenericPOSTRequestWithURL(const std::string& url, const std::string& alternateURL,
        const std::string& body, const std::map<std::string, std::string>& params, Selector selector);
    // Starts the fetcher again from scratch, with a 30 s time-out.
    void makeRequestWithURL(DataFetcher& fetcher, DataFetcher::Invocation invocation);

    // A null delegate also silences the fetcher under way.
    void setFetchersDelegate(DataFetchResponseDelegate* delegate);
    DataFetchResponseDelegate* delegate() const { return m_deleg; }
    int requestTag() const { return m_requestTag; }
    DataFetcher* fetcher() const { return m_fetcher.get(); }

    // The time-out of each attempt of the generic requests.
    double genericTimeout() const { return m_genericTimeout; }
    void setGenericTimeout(double seconds) { m_genericTimeout = seconds; }

    // The reply as a JSON array, or nothing.
    static std::optional<Json::Value> validateResponseReturnedObject(const DataFetcher& fetcher);
    // The reply as UTF-8 text, or nothing.
    static std::optional<std::string> validateResponseReturnedString(const DataFetcher& fetcher);

private:
    DataFetcher& newFetcher(const std::string& url, const std::string& alternateURL, const char* method);
    void start(Selector selector);

    DataFetchResponseDelegate* m_deleg;
    int m_requestTag;
    double m_genericTimeout = kGenericTimeoutSeconds;
    std::unique_ptr<DataFetcher> m_fetcher;
};
