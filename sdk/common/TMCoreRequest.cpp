/*
 * Runs one HTTP exchange per object over engine2d::HttpClient. request() copies the properties
 * into an HttpRequest and starts a transfer. It keeps the transfer's handle in m_transfer, and
 * isInFlight reports whether that handle is set. The response callback, received, moves the handle
 * out and passes the body or the error to the delegate. A request sent through requestOneOff is
 * owned by a file-local list from the moment it is sent until its outcome, then removed from the
 * list, which deletes it.
 */
#include "sdk/common/TMCoreRequest.h"

#include <list>

namespace {

// One-off requests waiting for their outcome. Kept here rather than leaked,
// so that requests still in flight when the process ends are let go of.
std::list<std::unique_ptr<TMCoreRequest>>& oneOffRequests()
{
    // The list is a static, so at process exit it destroys the requests still in it; their
    // destructors cancel their transfers.
    static std::list<std::unique_ptr<TMCoreRequest>> requests;
    return requests;
}

void forgetOneOff(TMCoreRequest* request)
{
    // Removing the unique_ptr deletes the request, so the caller must not touch that object
    // afterwards.
    oneOffRequests().remove_if([request](const std::unique_ptr<TMCoreRequest>& held) { return held.get() == request; });
}

} // namespace

void TMCoreRequestDelegate::didFinishWithData(const std::string&, TMCoreRequest*) { }

void TMCoreRequestDelegate::didFailWithError(const std::string&, int) { }

TMCoreRequest::TMCoreRequest() = default;

TMCoreRequest::~TMCoreRequest()
{
    // The transfer's callback captures this, so the transfer is cancelled before the object goes.
    cancel();
}

TMCoreRequest& TMCoreRequest::shareTMCoreRequest()
{
    static TMCoreRequest shared;
    return shared;
}

void TMCoreRequest::setPPostData(const std::string& body)
{
    m_postData = body;
    m_hasPostData = true;
}

void TMCoreRequest::clearPPostData()
{
    m_postData.clear();
    m_hasPostData = false;
}

void TMCoreRequest::cancel()
{
    if (m_transfer) {
        m_transfer->cancel();
        m_transfer.reset();
    }
    m_receivedData.clear();
}

void TMCoreRequest::request()
{
    if (m_url.empty()) {
        return;
    }
    if (m_method.empty()) {
        m_method = "GET";
    }
    // Any earlier transfer on this object is cancelled and dropped before the new one replaces it
    // in m_transfer.
    cancel();
    engine2d::HttpRequest http;
    http.url = m_url;
    http.method = m_method;
    // A GET with a body set sends no body; a POST with no body set sends none either.
    if ((m_method == "POST" || m_method == "PUT") && m_hasPostData) {
        http.body = m_postData;
    }
    http.timeoutSeconds = m_timeout;
    http.maxRedirects = m_jumpCount;
    // With no cache, every exchange goes to the server.
    http.cache = engine2d::HttpCacheStorage::None;
    m_transfer = engine2d::HttpClient::start(std::move(http),
        [this](const engine2d::HttpResponse& response) { received(response); });
}

void TMCoreRequest::requestOneOff(std::unique_ptr<TMCoreRequest> request)
{
    TMCoreRequest* sent = request.get();
    // The flag is set before sending so that received knows to delete the object.
    sent->m_oneOff = true;
    oneOffRequests().push_back(std::move(request));
    sent->request();
    // request() starts nothing when the URL is empty, and then no callback will ever come; without
    // this removal the object would stay in the list until exit.
    if (!sent->isInFlight()) {
        forgetOneOff(sent);
    }
}

void TMCoreRequest::cancelOneOffRequestsOf(TMCoreRequestDelegate* delegate)
{
    // Deleting each matching request runs its destructor, which cancels the transfer in flight.
    oneOffRequests().remove_if(
        [delegate](const std::unique_ptr<TMCoreRequest>& held) { return held->m_delegate == delegate; });
}

void TMCoreRequest::received(const engine2d::HttpResponse& response)
{
    // The transfer stays alive until this returns, even when a one-off
    // request lets go of itself below.
    std::shared_ptr<engine2d::HttpTransfer> transfer = std::move(m_transfer);
    if (response.completed) {
        m_receivedData = response.body;
        if (m_delegate) {
            m_delegate->didFinishWithData(m_receivedData, this);
        }
        m_receivedData.clear();
    } else if (response.error.code != engine2d::HttpError::kTooManyRedirects && m_delegate) {
        m_delegate->didFailWithError(response.error.description, m_requestType);
    }
    // A delegate may start another exchange on this object inside its callback; the object then
    // stays in the list until that exchange ends.
    if (m_oneOff && !isInFlight()) {
        // This deletes the object, so nothing after it may touch members; transfer is a local and
        // survives.
        forgetOneOff(this);
    }
}
