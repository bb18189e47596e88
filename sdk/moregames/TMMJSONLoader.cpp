/*
 * Runs one GET through engine2d::HttpClient and hands the outcome to a delegate. startWithPriority
 * builds the request, sets up the JsonParse result and keeps the transfer handle. The completion
 * carries that result into received, which calls either JSONLoaderDidLoad or
 * JSONLoaderDidFailedLoad. m_transfer also serves as the in-flight flag: cancelling or replacing
 * it silences the request before it. received moves the transfer out before it calls the delegate,
 * so the delegate may destroy the loader.
 */
#include "sdk/moregames/TMMJSONLoader.h"

#include "analytics/JsonParse.h"
#include "engine2d/platform/Report.h"

// The default start notice does nothing, so a delegate needs to override only the two outcome
// callbacks.
void TMMJSONLoaderDelegate::jsonLoaderDidStart(TMMJSONLoader*) { }

TMMJSONLoader::TMMJSONLoader(std::string url, TMMJSONLoaderDelegate* delegate)
    : m_delegate(delegate)
    , m_url(std::move(url))
{
}

TMMJSONLoader::~TMMJSONLoader()
{
    // The completion captures this, so the transfer is cancelled before the loader goes.
    if (m_transfer) {
        m_transfer->cancel();
    }
}

std::unique_ptr<TMMJSONLoader> TMMJSONLoader::requestWithURL(std::string url, TMMJSONLoaderDelegate* delegate)
{
    return std::make_unique<TMMJSONLoader>(std::move(url), delegate);
}

void TMMJSONLoader::startWithPriority(int priority)
{
    // A restart cancels the earlier transfer first, so only the newest request reports.
    if (m_transfer) {
        m_transfer->cancel();
        m_transfer.reset();
    }
    engine2d::HttpRequest request;
    request.url = m_url;
    request.timeoutSeconds = m_timeout;
    request.priority = priority;
    request.maxBytes = kMaxReplyBytes;
    // Every URL carries the time and the signs of the moment, so a kept
    // reply would never be asked for again.
    request.cache = engine2d::HttpCacheStorage::None;
    // The parse result is shared with the completion, so it is still alive when received reads it.
    std::shared_ptr<const JsonParse::ParsedReply> parsed
        = JsonParse::parseOnWorker(request, "more-games reply");
    m_transfer = engine2d::HttpClient::start(
        std::move(request),
        [this, parsed](const engine2d::HttpResponse& response) { received(response, *parsed); },
        [this] {
            if (m_delegate) {
                m_delegate->jsonLoaderDidStart(this);
            }
        });
}

void TMMJSONLoader::cancel()
{
    if (m_transfer) {
        m_transfer->cancel();
        m_transfer.reset();
    }
    m_delegate = nullptr;
}

void TMMJSONLoader::received(const engine2d::HttpResponse& response, const JsonParse::ParsedReply& parsed)
{
    // The transfer lives until this returns, even when the delegate lets go
    // of the loader; nothing of the loader is touched after the delegate.
    std::shared_ptr<engine2d::HttpTransfer> transfer = std::move(m_transfer);
    TMMJSONLoaderDelegate* delegate = m_delegate;
    // A transfer that did not complete passes the transport's error domain, code and description
    // through unchanged.
    if (!response.completed) {
        if (delegate) {
            delegate->JSONLoaderDidFailedLoad(
                this, { response.error.domain, response.error.code, response.error.description });
        }
        return;
    }
    // The body is kept only when the parse found UTF-8; otherwise jsonResponse is empty rather
    // than holding an older reply.
    m_response.reset();
    if (parsed.utf8) {
        m_response = response.body;
    }
    // An unparsed reply is treated as JSON null, which then fails the object-or-array test below.
    const Json::Value& result = parsed.parsed ? parsed.value : Json::Value::nullSingleton();
    // m_response is updated even when no delegate is set.
    if (!delegate) {
        return;
    }
    // A scalar reply, such as a bare number or string, is reported as a parse failure with the
    // fixed domain and code.
    if (result.isObject() || result.isArray()) {
        delegate->JSONLoaderDidLoad(this, result);
    } else {
        delegate->JSONLoaderDidFailedLoad(this, { kParseErrorDomain, kParseErrorCode, {} });
    }
}
