/*
 * Runs one HTTP request for JSON at a time and hands the worker-parsed result, or an error, to the
 * delegate. startWithPriority drops any earlier request, builds a new one from the stored settings
 * and sets received as its completion. cancel and the destructor both drop the request, and cancel
 * also forgets the delegate.
 */
#include "services/JSONLoader.h"

#include "analytics/JsonParse.h"
#include "engine2d/platform/Report.h"

JSONLoader::JSONLoader(const std::string& url, JSONLoaderDelegate* delegate) { initWithURL(url, delegate); }

JSONLoader::~JSONLoader() { dropRequest(); }

void JSONLoader::initWithURL(const std::string& url, JSONLoaderDelegate* delegate)
{
    m_url = url;
    m_delegate = delegate;
    m_timeOutSeconds = engine2d::HttpRequest::kDefaultTimeoutSeconds;
}

void JSONLoader::dropRequest()
{
    if (m_request) {
        m_request->cancel();
    }
    m_request.reset();
}

void JSONLoader::startWithPriority(int priority)
{
    dropRequest();
    engine2d::HttpRequest request;
    request.url = m_url;
    request.method = m_method;
    request.timeoutSeconds = m_timeOutSeconds;
    request.cache = m_cache;
    request.priority = priority;
    // The label is the URL up to its first '?', or the whole URL when there is none; the
    // shared_ptr captured below keeps the parsed reply alive until the completion runs.
    std::shared_ptr<const JsonParse::ParsedReply> parsed
        = JsonParse::parseOnWorker(request, "reply of " + m_url.substr(0, m_url.find('?')));
    m_request = engine2d::HttpClient::start(
        std::move(request),
        [this, parsed](const engine2d::HttpResponse& response) { received(response, *parsed); },
        [this] {
            // Null when cancel ran before the request started.
            if (m_delegate) {
                m_delegate->jsonLoaderDidStart(this);
            }
        });
}

void JSONLoader::cancel()
{
    dropRequest();
    m_delegate = nullptr;
}

// The delegate call comes last: the delegate may destroy this loader.
void JSONLoader::received(const engine2d::HttpResponse& response, const JsonParse::ParsedReply& parsed)
{
    JSONLoaderDelegate* delegate = m_delegate;
    // A transfer that did not complete reports the client's error and leaves the previous body in
    // m_response.
    if (!response.completed) {
        if (delegate) {
            delegate->JSONLoaderDidFailedLoad(this, response.error);
        }
        return;
    }
    // The body is kept whenever it is valid UTF-8, even when it then fails to parse.
    if (parsed.utf8) {
        m_response = response.body;
    } else {
        m_response.reset();
    }
    if (parsed.parsed) {
        if (delegate) {
            delegate->JSONLoaderDidLoad(this, parsed.value);
        }
        return;
    }
    // The description reads "The operation couldn't be completed. (JSONLoader failed parse
    // responseData error 404.)".
    engine2d::HttpError error;
    error.domain = kParseErrorDomain;
    error.code = kParseErrorCode;
    error.description = std::string("The operation couldn't be completed. (") + kParseErrorDomain + " error "
        + std::to_string(kParseErrorCode) + ".)";
    if (delegate) {
        delegate->JSONLoaderDidFailedLoad(this, error);
    }
}
