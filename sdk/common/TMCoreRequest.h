// The one HTTP exchange the ad library and the account client share: the
// caller fills in the URL, method, body, id and type, names a delegate and
// calls request(); the outcome arrives on the main thread, as the whole reply
// body whatever its status, or as the failure's description with the
// caller's type code. A redirect chain longer than the limit ends the
// exchange without any outcome.
//
// An object carries one exchange at a time; the properties keep their values
// between exchanges. Destroying the object (or starting another exchange on
// it) silences the exchange in flight. A one-off exchange whose object no one
// keeps goes through requestOneOff, which keeps the object until its outcome.
#pragma once

#include "engine2d/platform/HttpClient.h"

#include <memory>
#include <string>

class TMCoreRequest;

// Both operations are optional: a delegate overrides the ones it wants.
class TMCoreRequestDelegate {
public:
    // The reply body, in the request's own buffer: it is emptied as soon as
    // this returns, so a delegate copies or parses it here.
    virtual void didFinishWithData(const std::string& data, TMCoreRequest* request);
    // The connection failed (no network, time-out, refused, bad host).
    virtual void didFailWithError(const std::string& description, int requestType);

protected:
    ~TMCoreRequestDelegate() = default;
};

class TMCoreRequest {
public:
    static constexpr double kDefaultTimeoutSeconds = 5.0;
    static constexpr int kDefaultJumpCount = 999;

    TMCoreRequest();
    virtual ~TMCoreRequest();
    TMCoreRequest(const TMCoreRequest&) = delete;
    TMCoreRequest& operator=(const TMCoreRequest&) = delete;

    // The process-wide plain instance, made on first use.
    static TMCoreRequest& shareTMCoreRequest();

    // Starts one exchange with the current properties. Without a URL nothing
    // happens; without a method "GET" is set and kept. Only "POST" and
    // "PUT" carry the body.
    void request();
    // Sends the request and keeps it alive until its outcome (or the silent
    // end of its exchange) has been delivered, then deletes it.
    static void requestOneOff(std::unique_ptr<TMCoreRequest> request);
    // A delegate that goes calls this: its one-off requests in flight end
    // without an outcome, so none reaches it afterwards.
    static void cancelOneOffRequestsOf(TMCoreRequestDelegate* delegate);

    // The exchange in flight ends without an outcome.
    void cancel();
    bool isInFlight() const { return m_transfer != nullptr; }

    TMCoreRequestDelegate* pDelegate() const { return m_delegate; }
    void setPDelegate(TMCoreRequestDelegate* delegate) { m_delegate = delegate; }
    int pRequestId() const { return m_requestId; }
    void setPRequestId(int id) { m_requestId = id; }
    int pRequestType() const { return m_requestType; }
    void setPRequestType(int type) { m_requestType = type; }
    int pRequestJumpCount() const { return m_jumpCount; }
    void setPRequestJumpCount(int count) { m_jumpCount = count; }
    double pRequestTimeout() const { return m_timeout; }
    void setPRequestTimeout(double seconds) { m_timeout = seconds; }
    // Empty until request() sets "GET" for an unset method.
    const std::string& pRequestMehtod() const { return m_method; }
    void setPRequestMehtod(const std::string& method) { m_method = method; }
    const std::string& pRequestURL() const { return m_url; }
    void setPRequestURL(const std::string& url) { m_url = url; }
    const std::string& pPostData() const { return m_postData; }
    bool hasPostData() const { return m_hasPostData; }
    void setPPostData(const std::string& body);
    void clearPPostData();

    // The body of the reply being received; empty between exchanges.
    const std::string& receivedData() const { return m_receivedData; }

private:
    void received(const engine2d::HttpResponse& response);

    std::shared_ptr<engine2d::HttpTransfer> m_transfer;
    std::string m_receivedData;
    TMCoreRequestDelegate* m_delegate = nullptr;
    int m_requestId = 0;
    int m_requestType = 0;
    int m_jumpCount = kDefaultJumpCount;
    double m_timeout = kDefaultTimeoutSeconds;
    std::string m_method;
    std::string m_url;
    std::string m_postData;
    bool m_hasPostData = false;
    // Set by requestOneOff: the object deletes itself after its outcome.
    bool m_oneOff = false;
};
