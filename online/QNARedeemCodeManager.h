// Redeem codes: the local store of every code tried, and the start of a
// check with the game server. The store (the user-defaults key
// "kQNARedeemCodes", an object keyed by the code as typed) keeps each code's
// status, "unused", "locked" (a check started) or "used", with the signature
// of "code,status"; a code that is absent, or whose entry does not match its
// signature, reads "unused". A used code is refused at once, without asking
// the server.
//
// The shared manager lives for the rest of the process and reports every
// check to the delegate it was made with; a later caller's delegate is
// ignored while that one is there. A delegate that goes away unlinks itself,
// and the next caller's delegate takes its place, so that a grant is never
// reported to no one.
#pragma once

#include "engine2d/platform/HttpClient.h"
#include "online/QNARedeemCodeRequest.h"

#include <json/value.h>

#include <memory>
#include <string>

class QNARedeemCodeManager {
public:
    static constexpr const char* kStoreKey = "kQNARedeemCodes";
    static constexpr const char* kUnused = "unused";
    static constexpr const char* kLocked = "locked";
    static constexpr const char* kUsed = "used";

    // The errors a check reports besides the HTTP client's.
    static constexpr const char* kValidateFailedDomain = "validate failed";
    static constexpr int kValidateFailedCode = 500;
    static constexpr const char* kCodeUsedDomain = "code used";
    static constexpr int kCodeUsedCode = 400;
    static engine2d::HttpError validateFailedError();
    static engine2d::HttpError codeUsedError();

    // Makes the shared manager with the delegate on the first call.
    static QNARedeemCodeManager* sharedManagerWithDelegeta(QNARedeemCodeRequestDelegate* delegate);
    // Null before the first call above.
    static QNARedeemCodeManager* sharedManager();

    // Locks the code and asks the server, telling it the status the code
    // had; an empty code fails "validate failed", a used one "code used".
    void startWithRedeemCode(const std::string& code);

    std::string getStatusByCode(const std::string& code) const;
    void setCodeStatus(const std::string& code, const std::string& status);

    // Tells the server, with a plain GET whose outcome nobody waits for,
    // that the code is spent here.
    void notifyServerCodeIsUsed(const std::string& code);

    QNARedeemCodeRequestDelegate* delegate() const { return m_delegate; }
    QNARedeemCodeRequest& request() { return m_request; }
    // The last "used" notice.
    const std::shared_ptr<engine2d::HttpTransfer>& connection() const { return m_connection; }

private:
    friend class QNARedeemCodeRequestDelegate;
    explicit QNARedeemCodeManager(QNARedeemCodeRequestDelegate* delegate);
    void setDelegate(QNARedeemCodeRequestDelegate* delegate);
    Json::Value storedCodes() const;

    std::shared_ptr<engine2d::HttpTransfer> m_connection;
    QNARedeemCodeRequestDelegate* m_delegate = nullptr; // not owned
    QNARedeemCodeRequest m_request;
};
