// The game server's check of a redeem code: one signed GET to
// "zqvm/index.php?magcode/codeVerifi/" with the code, the time stamp, the
// code's previous status and the signature of the three. The reply counts
// only when its "status" is "ok" and its "info" (the coins granted, plain
// decimal digits no larger than any reward) carries a valid signature over
// itself and this request's time stamp; "code used", or an "info" of 0,
// means the code is spent. A reply that fails these checks, a failure and a
// time-out leave the code locked so that it can be tried again.
//
// The signature is keyless: it is what the server speaks and shows
// accidental damage only; anyone can compute it.
#pragma once

#include "engine2d/platform/HttpClient.h"
#include "services/JSONLoader.h"

#include <json/value.h>

#include <ctime>
#include <initializer_list>
#include <string>

// Receives the outcome of a check, on the main thread. A delegate that goes
// away unlinks itself from the shared manager.
class QNARedeemCodeRequestDelegate {
public:
    // The coins granted, above 0.
    virtual void fetcheDataSuccess(int amount) = 0;
    // "code used" (400), "validate failed" (500), or the HTTP client's error.
    virtual void fetcheDataFailed(const engine2d::HttpError& error) = 0;
    virtual void fetcheDataTimeOut(const engine2d::HttpError& error) = 0;

protected:
    QNARedeemCodeRequestDelegate() = default;
    ~QNARedeemCodeRequestDelegate();
    QNARedeemCodeRequestDelegate(const QNARedeemCodeRequestDelegate&) = delete;
    QNARedeemCodeRequestDelegate& operator=(const QNARedeemCodeRequestDelegate&) = delete;
};

class QNARedeemCodeRequest : public JSONLoaderDelegate {
public:
    static constexpr const char* kPath = "zqvm/index.php?magcode/codeVerifi/";
    static constexpr double kTimeOutSeconds = 20.0;
    // Very high: the player waits on the dialog.
    static constexpr int kPriority = 8;

    // What praseReturnedData makes of a reply besides an amount.
    static constexpr int kCodeUsed = 0;
    static constexpr int kInvalid = -1;

    explicit QNARedeemCodeRequest(QNARedeemCodeRequestDelegate* delegate);
    QNARedeemCodeRequest(const QNARedeemCodeRequest&) = delete;
    QNARedeemCodeRequest& operator=(const QNARedeemCodeRequest&) = delete;

    // Sends the check; a check still in flight is dropped unheard.
    void startWithRedeemCode(const std::string& code, const std::string& status);

    // The amount granted (above 0), kCodeUsed or kInvalid.
    int praseReturnedData(const Json::Value& reply) const;
    static bool objectIsString(const Json::Value& value) { return value.isString(); }

    // The check's address: the game server's path and the query, the code
    // percent-encoded.
    static std::string verifyUrl(const std::string& code, const std::string& timeStamp,
        const std::string& sign, const std::string& status);
    // The decimal signature of the values joined with ",".
    static std::string signOf(std::initializer_list<std::string> values);
    // Seconds since 1970 as decimal text.
    static std::string timeText(std::time_t seconds);

    void JSONLoaderDidLoad(JSONLoader* loader, const Json::Value& result) override;
    void JSONLoaderDidFailedLoad(JSONLoader* loader, const engine2d::HttpError& error) override;

    QNARedeemCodeRequestDelegate* delegate() const { return m_delegate; }
    void setDelegate(QNARedeemCodeRequestDelegate* delegate) { m_delegate = delegate; }
    const std::string& timeStamp() const { return m_timeStamp; }
    const std::string& redeemCode() const { return m_redeemCode; }
    JSONLoader& configureLoader() { return m_configureLoader; }

private:
    std::string m_timeStamp;
    std::string m_redeemCode;
    JSONLoader m_configureLoader;
    QNARedeemCodeRequestDelegate* m_delegate = nullptr; // not owned
};
