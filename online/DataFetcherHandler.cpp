/*
 * Builds one DataFetcher per request, starts it and checks its reply. newFetcher detaches the
 * previous fetcher before replacing it, so that fetcher's late reply finds no delegate, and
 * destroying it cancels its attempt. The new fetcher takes this handler's tag, generic time-out,
 * method and addresses, and start gives it a completion that calls the chosen member on this
 * handler. Both validators go through goodBody first, so an error, a status other than 200 or an
 * empty body gives nothing before the body itself is looked at.
 */
#include "online/DataFetcherHandler.h"

#include "analytics/JsonParse.h"
#include "engine2d/support/Utf8.h"

DataFetcherHandler::DataFetcherHandler(DataFetchResponseDelegate* delegate, int requestTag)
    : m_deleg(delegate)
    , m_requestTag(requestTag)
{
}

DataFetcherHandler::~DataFetcherHandler()
{
    m_deleg = nullptr;
    // Detaching the fetcher before the unique_ptr destroys it keeps a reply arriving in between
    // from calling back into a handler that is being destroyed.
    if (m_fetcher) {
        m_fetcher->setFetcherDelegate(nullptr);
    }
}

DataFetcher& DataFetcherHandler::newFetcher(
    const std::string& url, const std::string& alternateURL, const char* method)
{
    // The old fetcher is silenced first, then destroyed by the assignment below, which cancels its
    // attempt in flight.
    if (m_fetcher) {
        m_fetcher->setFetcherDelegate(nullptr);
    }
    m_fetcher = std::make_unique<DataFetcher>();
    m_fetcher->setRequestTag(m_requestTag);
    m_fetcher->setFetcherDelegate(this);
    m_fetcher->setRequestTimeout(m_genericTimeout);
    m_fetcher->setRequestMethod(method);
    m_fetcher->setBaseURL(url);
    m_fetcher->setAlternateURL(alternateURL);
    return *m_fetcher;
}

void DataFetcherHandler::start(Selector selector)
{
    // Precondition: newFetcher has run, since m_fetcher is dereferenced. The completion captures a
    // raw this; that holds because this handler owns the fetcher and detaches it on destruction. A
    // derived class's member reaches this point through a cast to Selector and runs on this same
    // object.
    m_fetcher->fetchAsynchronouslyWithCompletionInvocation(
        [this, selector](DataFetcher& fetcher) { (this->*selector)(fetcher); });
}

void DataFetcherHandler::makeGenericRequestWithURL(const std::string& url, const std::string& alternateURL,
    const std::map<std::string, std::string>* params, Selector selector)
{
    DataFetcher& fetcher = newFetcher(url, alternateURL, "GET");
    // Null params leave the fetcher without bindings, so the address carries no query at all. The
    // copy into postParameters is only for callers to read.
    if (params) {
        fetcher.setPostParameters(*params);
        fetcher.setBindings(*params);
    }
    start(selector);
}

void DataFetcherHandler::makeGenericPOSTRequestWithURL(const std::string& url, const std::string& alternateURL,
    const std::string& body, const std::map<std::string, std::string>& params, Selector selector)
{
    DataFetcher& fetcher = newFetcher(url, alternateURL, "POST");
    // For a POST the parameters only become postParameters; with no bindings the address has no
    // query, and the body is sent even when empty.
    fetcher.setPostParameters(params);
    fetcher.setPostData(body);
    start(selector);
}

void DataFetcherHandler::makeRequestWithURL(DataFetcher& fetcher, DataFetcher::Invocation invocation)
{
    // Clearing the body and error first keeps the previous attempt's result from being read as
    // this one's. The 30 s time-out replaces whatever the fetcher had.
    fetcher.setData("");
    fetcher.setError({});
    fetcher.setRequestTimeout(kRestartTimeoutSeconds);
    fetcher.fetchAsynchronouslyWithCompletionInvocation(std::move(invocation));
}

void DataFetcherHandler::setFetchersDelegate(DataFetchResponseDelegate* delegate)
{
    m_deleg = delegate;
    // Only a null delegate silences the fetcher: its own delegate is this handler, not m_deleg.
    if (!delegate && m_fetcher) {
        m_fetcher->setFetcherDelegate(nullptr);
    }
}

namespace {

// The body of a finished, error-free reply with status 200, if any.
const std::string* goodBody(const DataFetcher& fetcher)
{
    // A 200 with an empty body and a 204 both give nullptr.
    if (fetcher.hasError() || fetcher.responseStatusCode() != 200 || fetcher.data().empty()) {
        return nullptr;
    }
    return &fetcher.data();
}

} // namespace

std::optional<Json::Value> DataFetcherHandler::validateResponseReturnedObject(const DataFetcher& fetcher)
{
    const std::string* body = goodBody(fetcher);
    Json::Value result;
    // The UTF-8 check runs before parsing; a valid JSON object, as opposed to an array, still
    // gives nothing.
    if (!body || !Utf8::isValid(*body)
        || !JsonParse::parse(*body, JsonParse::Syntax::Strict, result, "reply of " + fetcher.baseURL())
        || !result.isArray()) {
        return std::nullopt;
    }
    return result;
}

std::optional<std::string> DataFetcherHandler::validateResponseReturnedString(const DataFetcher& fetcher)
{
    const std::string* body = goodBody(fetcher);
    if (!body || !Utf8::isValid(*body)) {
        return std::nullopt;
    }
    return *body;
}
