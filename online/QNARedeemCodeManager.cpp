/*
 * Keeps each redeem code's status in a JSON object saved as one string setting, and starts the
 * server check through a single process-wide manager. startWithRedeemCode refuses an empty or used
 * code through the delegate. Otherwise it writes "locked" with setCodeStatus and hands the code
 * and its earlier status to the owned QNARedeemCodeRequest. Every read parses the setting afresh
 * through storedCodes, and every write reserialises the whole object and synchronises the
 * settings. The manager and its request hold the same delegate pointer, which setDelegate keeps in
 * step and the delegate's destructor clears.
 */
#include "online/QNARedeemCodeManager.h"

#include "analytics/JsonParse.h"
#include "engine2d/platform/Report.h"
#include "game/settings/SettingsAPI.h"

#include <json/writer.h>

#include <ctime>

namespace {

QNARedeemCodeManager* g_sharedManager = nullptr;

// Builds the error in the system-message form. For example, domain "code used" with code 400 gives
// "The operation couldn't be completed. (code used error 400.)".
engine2d::HttpError redeemError(const char* domain, int code)
{
    engine2d::HttpError error;
    error.domain = domain;
    error.code = code;
    error.description = std::string("The operation couldn't be completed. (") + domain + " error "
        + std::to_string(code) + ".)";
    return error;
}

} // namespace

// Only the current delegate unlinks itself. A delegate that was never set, or was replaced, leaves
// the manager as it is, and so does a manager not yet made.
QNARedeemCodeRequestDelegate::~QNARedeemCodeRequestDelegate()
{
    if (g_sharedManager && g_sharedManager->delegate() == this) {
        g_sharedManager->setDelegate(nullptr);
    }
}

engine2d::HttpError QNARedeemCodeManager::validateFailedError()
{
    return redeemError(kValidateFailedDomain, kValidateFailedCode);
}

engine2d::HttpError QNARedeemCodeManager::codeUsedError()
{
    return redeemError(kCodeUsedDomain, kCodeUsedCode);
}

// The request starts with the same delegate pointer; the two must stay equal, which is why
// setDelegate sets both.
QNARedeemCodeManager::QNARedeemCodeManager(QNARedeemCodeRequestDelegate* delegate)
    : m_delegate(delegate)
    , m_request(delegate)
{
}

QNARedeemCodeManager* QNARedeemCodeManager::sharedManagerWithDelegeta(QNARedeemCodeRequestDelegate* delegate)
{
    // Never destroyed: a check under way at exit must not outlive the HTTP
    // client, which static destruction may take first.
    if (!g_sharedManager) {
        g_sharedManager = new QNARedeemCodeManager(delegate);
    } else if (!g_sharedManager->m_delegate) {
        // A new delegate is taken only while the slot is empty, for example after the previous
        // delegate's destructor has unlinked itself; otherwise the argument is ignored.
        g_sharedManager->setDelegate(delegate);
    }
    return g_sharedManager;
}

QNARedeemCodeManager* QNARedeemCodeManager::sharedManager() { return g_sharedManager; }

void QNARedeemCodeManager::setDelegate(QNARedeemCodeRequestDelegate* delegate)
{
    m_delegate = delegate;
    m_request.setDelegate(delegate);
}

void QNARedeemCodeManager::startWithRedeemCode(const std::string& code)
{
    // An empty code stores nothing and sends no request.
    if (code.empty()) {
        if (m_delegate) {
            m_delegate->fetcheDataFailed(validateFailedError());
        }
        return;
    }
    // The status is read before locking, so the server is told what the code was before this try:
    // "unused" or "locked".
    const std::string status = getStatusByCode(code);
    if (status == kUsed) {
        if (m_delegate) {
            m_delegate->fetcheDataFailed(codeUsedError());
        }
        return;
    }
    // The lock is written and synchronised before the request leaves, so the store already says
    // "locked" if the process ends mid-check.
    setCodeStatus(code, kLocked);
    m_request.startWithRedeemCode(code, status);
}

Json::Value QNARedeemCodeManager::storedCodes() const
{
    const std::string text = readStringSetting(kStoreKey);
    Json::Value codes(Json::objectValue);
    if (text.empty()) {
        return codes;
    }
    // A store that cannot be read counts as empty: every code reads unused.
    Json::Value stored;
    if (!JsonParse::parse(text, JsonParse::Syntax::Strict, stored, "the stored redeem codes")) {
        return codes;
    }
    if (!stored.isObject()) {
        engine2d::report("the stored redeem codes are not a table; every code counts as unused");
        return codes;
    }
    return stored;
}

std::string QNARedeemCodeManager::getStatusByCode(const std::string& code) const
{
    const Json::Value codes = storedCodes();
    // A missing code yields the null value, which the object test below turns into "unused".
    const Json::Value& entry = codes.isMember(code) ? codes[code] : Json::Value::nullSingleton();
    if (!entry.isObject() || !entry["status"].isString() || !entry["sign"].isString()) {
        return kUnused;
    }
    const std::string status = entry["status"].asString();
    // Any other status, or a signature not equal to signOf over "code,status", reads as unused.
    // For example, an entry copied under a different code fails, because the signature covers the
    // code.
    if ((status != kLocked && status != kUsed)
        || entry["sign"].asString() != QNARedeemCodeRequest::signOf({ code, status })) {
        return kUnused;
    }
    return status;
}

void QNARedeemCodeManager::setCodeStatus(const std::string& code, const std::string& status)
{
    // This is a read-modify-write of the whole store: other codes' entries are kept and this
    // code's entry is replaced. An unreadable store is rewritten holding only this code.
    Json::Value codes = storedCodes();
    Json::Value entry(Json::objectValue);
    entry["status"] = status;
    entry["sign"] = QNARedeemCodeRequest::signOf({ code, status });
    codes[code] = entry;
    Json::StreamWriterBuilder writer;
    // Empty indentation writes the object compactly on one line.
    writer["indentation"] = "";
    setStringSetting(kStoreKey, Json::writeString(writer, codes));
    synchronizeSettings();
}

void QNARedeemCodeManager::notifyServerCodeIsUsed(const std::string& code)
{
    // The notice is signed over the code, the time stamp and "used", in that order, and sends
    // status "used"; verifyUrl percent-encodes the code.
    const std::string timeStamp = QNARedeemCodeRequest::timeText(std::time(nullptr));
    engine2d::HttpRequest notice;
    notice.url = QNARedeemCodeRequest::verifyUrl(
        code, timeStamp, QNARedeemCodeRequest::signOf({ code, timeStamp, kUsed }), kUsed);
    // The store already says "used": what the server answers changes nothing.
    m_connection = engine2d::HttpClient::start(std::move(notice), [](const engine2d::HttpResponse&) {});
}
