#include "online/QNARedeemCodeRequest.h"

#include "analytics/ServerSettings.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/Report.h"
#include "online/CoinsRewardManager.h"
#include "online/QNARedeemCodeManager.h"
#include "services/FRSign.h"

QNARedeemCodeRequest::QNARedeemCodeRequest(QNARedeemCodeRequestDelegate* delegate)
    : m_delegate(delegate)
{
    m_configureLoader.initWithURL(joinUrl(serverAddress(Server::Game), kPath), this);
    m_configureLoader.setTimeOutSeconds(kTimeOutSeconds);
    m_configureLoader.setRequestMethod("GET");
    // Every check is a new question: a kept reply would answer a later one.
    m_configureLoader.setCacheStorage(engine2d::HttpCacheStorage::None);
}

std::string QNARedeemCodeRequest::signOf(std::initializer_list<std::string> values)
{
    std::string joined;
    const char* separator = "";
    for (const std::string& value : values) {
        joined += separator;
        joined += value;
        separator = ",";
    }
    return std::to_string(FRSign::sign(joined));
}

std::string QNARedeemCodeRequest::timeText(std::time_t seconds)
{
    return std::to_string(static_cast<long long>(seconds));
}

std::string QNARedeemCodeRequest::verifyUrl(
    const std::string& code, const std::string& timeStamp, const std::string& sign, const std::string& status)
{
    // The code is the player's text: "&", "=" or a blank must not cut the
    // query apart. The signature covers the code as typed.
    return joinUrl(serverAddress(Server::Game), kPath) + "code=" + engine2d::HttpClient::percentEncode(code)
        + "&timestamp=" + timeStamp + "&sign=" + sign + "&status=" + status;
}

void QNARedeemCodeRequest::startWithRedeemCode(const std::string& code, const std::string& status)
{
    m_timeStamp = timeText(std::time(nullptr));
    m_redeemCode = code;
    const std::string sign = signOf({ code, m_timeStamp, status });
    m_configureLoader.setJsonURL(verifyUrl(code, m_timeStamp, sign, status));
    m_configureLoader.setDelegate(this);
    engine2d::CCLog("the 12URL is %s", m_configureLoader.jsonURL().c_str());
    m_configureLoader.startWithPriority(kPriority);
}

int QNARedeemCodeRequest::praseReturnedData(const Json::Value& reply) const
{
    if (!reply.isObject() || !objectIsString(reply["status"])) {
        return kInvalid;
    }
    const std::string status = reply["status"].asString();
    if (status == QNARedeemCodeManager::kCodeUsedDomain) {
        return kCodeUsed;
    }
    if (status != "ok") {
        return kInvalid;
    }
    const Json::Value& info = reply["info"];
    const Json::Value& sign = reply["sign"];
    if (!objectIsString(info) || !objectIsString(sign)
        || sign.asString() != signOf({ info.asString(), m_timeStamp })) {
        return kInvalid;
    }
    // An amount no reward could be, or one that is not a plain number,
    // grants nothing: kept "locked", the code can be tried again.
    return CoinsRewardManager::rewardAmountFromText(info.asString()).value_or(kInvalid);
}

void QNARedeemCodeRequest::JSONLoaderDidLoad(JSONLoader* loader, const Json::Value& result)
{
    QNARedeemCodeManager* manager = QNARedeemCodeManager::sharedManager();
    const int amount = loader == &m_configureLoader ? praseReturnedData(result) : kInvalid;
    if (amount == kInvalid) {
        engine2d::report("redeem code: the server's reply failed the checks; the code stays locked");
    }
    // With nobody to credit them the coins would be lost: the code stays
    // locked, the server is not told, and a later check grants it again.
    if (amount > 0 && !m_delegate) {
        engine2d::report("redeem code: nobody takes the %d coins granted; the code stays locked", amount);
        return;
    }
    // The store says "used" before the coins move: the grant cannot be
    // asked for twice.
    if (amount >= kCodeUsed && manager) {
        manager->setCodeStatus(m_redeemCode, QNARedeemCodeManager::kUsed);
    }
    if (amount > 0) {
        if (manager) {
            manager->notifyServerCodeIsUsed(m_redeemCode);
        }
        m_delegate->fetcheDataSuccess(amount);
    } else if (m_delegate) {
        m_delegate->fetcheDataFailed(amount == kCodeUsed ? QNARedeemCodeManager::codeUsedError()
                                                         : QNARedeemCodeManager::validateFailedError());
    }
}

void QNARedeemCodeRequest::JSONLoaderDidFailedLoad(JSONLoader* /*loader*/, const engine2d::HttpError& error)
{
    if (!m_delegate) {
        return;
    }
    if (error.code == engine2d::HttpError::kTimedOut) {
        m_delegate->fetcheDataTimeOut(error);
    } else {
        m_delegate->fetcheDataFailed(error);
    }
}
