#include "sdk/account/TMManager.h"

#include "sdk/account/TessimoUcDelegate.h"
#include "sdk/common/TMDeviceParameters.h"
#include "sdk/common/TMTextHelpers.h"
#include "sdk/common/TMUuidManager.h"
#include "sdk/common/UIDeviceExtend.h"

#include "analytics/CipherRoutines.h"
#include "analytics/CorvaneClock.h"
#include "analytics/JsonParse.h"
#include "analytics/ServerSettings.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/Locale.h"
#include "engine2d/platform/NetworkStatus.h"
#include "engine2d/platform/Report.h"

#include <json/writer.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

namespace {

const char* const kPaths[TMManager::kRequestTypeCount] = {
    "unit/serverTime",
    "user/register",
    "user/login",
    "user/logout",
    "user/heartbeat",
    "unit/switchconfig",
    "storage/getList",
    "storage/getdata",
    "storage/save",
    "storage/delete",
    "storage/getLastestData",
    "storage/archive",
    "order/record",
};

std::vector<TMManager*>& madeEngines()
{
    static std::vector<TMManager*> engines;
    return engines;
}

// Log-out, the storage requests and the purchase records go to the node the
// log-in named, with the login token.
bool isSessionType(int type)
{
    return type == TMManager::kLogout || (type >= TMManager::kGetList && type <= TMManager::kPaidRecord);
}

bool startsFromBasic(int type)
{
    return type != TMManager::kServerTime && type != TMManager::kPaidRecord;
}

// A reply value as text: a text as it is, a whole number in decimal.
std::optional<std::string> textOf(const Json::Value& value)
{
    if (value.isString()) {
        return value.asString();
    }
    if (value.isIntegral()) {
        return value.isInt64() ? std::to_string(value.asInt64()) : std::to_string(value.asUInt64());
    }
    return std::nullopt;
}

// A configuration flag or count: a truth value, a whole number, or a text
// holding one; none for any other kind.
std::optional<long long> countOf(const Json::Value& value)
{
    if (value.isBool()) {
        return value.asBool() ? 1 : 0;
    }
    if (value.isIntegral() && value.isInt64()) {
        return value.asInt64();
    }
    if (value.isString()) {
        const std::string text = value.asString();
        if (!text.empty() && text.size() <= 18 && std::all_of(text.begin(), text.end(), [](char c) {
                return c >= '0' && c <= '9';
            })) {
            return std::stoll(text);
        }
    }
    return std::nullopt;
}

bool holdsErrorNumber(const Json::Value& data, long long number)
{
    if (!data.isObject()) {
        return false;
    }
    std::optional<long long> error = countOf(data["error_no"]);
    return error && *error == number;
}

int compareIgnoringCase(const std::string& a, const std::string& b)
{
    size_t length = std::min(a.size(), b.size());
    for (size_t i = 0; i < length; ++i) {
        int x = std::tolower(static_cast<unsigned char>(a[i]));
        int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The leading digits of a key without their leading zeros, and where the
// rest starts; false when the key does not start with a digit.
bool leadingNumber(const std::string& key, std::string& digits, size_t& restStart)
{
    size_t end = 0;
    while (end < key.size() && key[end] >= '0' && key[end] <= '9') {
        ++end;
    }
    if (end == 0) {
        return false;
    }
    size_t first = 0;
    while (first + 1 < end && key[first] == '0') {
        ++first;
    }
    digits = key.substr(first, end - first);
    restStart = end;
    return true;
}

} // namespace

// One request, its own delegate: it hands its outcome to the engine while
// the engine lives, and is let go of by the request layer after it.
class TMManager::Exchange : public TMCoreRequest, public TMCoreRequestDelegate {
public:
    explicit Exchange(std::weak_ptr<TMManager*> engine)
        : m_engine(std::move(engine))
    {
        setPDelegate(this);
    }

    void didFinishWithData(const std::string& data, TMCoreRequest* request) override
    {
        if (std::shared_ptr<TMManager*> engine = m_engine.lock()) {
            (*engine)->didFinishWithData(data, request);
        }
    }
    void didFailWithError(const std::string& description, int requestType) override
    {
        if (std::shared_ptr<TMManager*> engine = m_engine.lock()) {
            (*engine)->didFailWithError(description, requestType);
        }
    }

private:
    std::weak_ptr<TMManager*> m_engine;
};

TMManager* TMManager::initWithAppKey(const std::string& appKey, const std::string& secretKey)
{
    TMManager* engine = new TMManager(appKey, secretKey);
    madeEngines().push_back(engine);
    engine->requestWithDictionary({}, kSwitchConfig);
    engine->requestWithDictionary({}, kServerTime);
    return engine;
}

TMManager* TMManager::sharedTMManager()
{
    return madeEngines().empty() ? nullptr : madeEngines().back();
}

void TMManager::purgeShared()
{
    for (TMManager* engine : madeEngines()) {
        engine->m_heartTimer.invalidate();
        engine->m_alive.reset();
        engine->release();
    }
    madeEngines().clear();
}

TMManager::TMManager(const std::string& appKey, const std::string& secretKey)
    : m_appKey(appKey)
    , m_secretKey(secretKey)
    , m_alive(std::make_shared<TMManager*>(this))
{
    collectBasicParameters();
    m_urlDict.assign(std::begin(kPaths), std::end(kPaths));
}

TMManager::~TMManager() = default;

void TMManager::collectBasicParameters()
{
    UIDeviceExtend& device = UIDeviceExtend::currentDevice();
    std::vector<std::string> languages = engine2d::Locale::preferredLanguages();
    std::string mac = device.getMacAddress();
    m_basicDict = {
        { "uid", engine2d::InstallId::get() },
        { "ost", "1" },
        { "dt", tmDeviceType() },
        { "osv", device.systemVersion() },
        { "os", device.platform() },
        // Nothing on this system is a modified device.
        { "jb", "0" },
        { "sr", tmScreenResolution() },
        // A desktop has no orientation of its own: the platform's "unknown".
        { "ori", "0" },
        { "gps", "0,0" },
        { "net", tmNetworkText(engine2d::NetworkStatus::current()) },
        { "app", m_appKey },
        { "appv", tmBundleShortVersion() },
        { "cc", engine2d::Locale::countryCode() },
        { "lang", languages.empty() ? std::string() : languages.front() },
        { "sdk", kSdkVersion },
        // Of the address when there is one, else of the install, so that
        // machines without an address never share one.
        { "ckid", TMUuidManager::deviceCKID() },
        { "wmac", mac },
        // No carrier on this system.
        { "isp", "" },
    };
    // A value its source does not give is left out; the carrier's is always
    // there.
    std::erase_if(m_basicDict, [](const auto& entry) { return entry.second.empty() && entry.first != "isp"; });
}

void TMManager::setTestMode(bool test)
{
    m_testMode = test;
    m_basicDict["test"] = test ? "1" : "0";
}

std::string TMManager::getURL(int type) const
{
    if (type < 0 || type >= kRequestTypeCount) {
        return {};
    }
    return joinUrl(serverAddress(Server::Account), m_urlDict[static_cast<size_t>(type)]);
}

TMManager::Parameters TMManager::getDict(int type) const
{
    Parameters parameters;
    if (startsFromBasic(type)) {
        parameters = m_basicDict;
    }
    if (isSessionType(type)) {
        parameters["login_token"] = m_loginToken;
    }
    return parameters;
}

void TMManager::requestWithDictionary(const Parameters& parameters, int type)
{
    bool open = false;
    switch (type) {
    case kServerTime:
    case kSwitchConfig:
        open = true;
        break;
    case kRegister:
    case kLogin:
    case kLogout:
    case kPaidRecord:
        open = m_shouldSDK;
        break;
    case kHeartbeat:
        open = m_shouldSDK && m_shouldHeart;
        break;
    case kGetList:
    case kGetData:
    case kSaveData:
    case kDeleteData:
    case kGetLastestData:
    case kArchiveData:
        open = m_shouldSDK && m_shouldStorage;
        break;
    default:
        break;
    }
    if (open) {
        requestDict(parameters, type);
    }
}

void TMManager::requestDict(const Parameters& parameters, int type)
{
    if (type < 0 || type >= kRequestTypeCount) {
        return;
    }
    if (isSessionType(type) && (m_loginToken.empty() || m_urlTo.empty())) {
        return;
    }
    Parameters set = getDict(type);
    for (const auto& [key, value] : parameters) {
        set[key] = key == "password" ? tmMD5String(value) : value;
    }
    auto exchange = std::make_unique<Exchange>(m_alive);
    exchange->setPRequestType(type);
    std::string url = getURL(type);
    if (type == kHeartbeat) {
        std::string query;
        for (const auto& [key, value] : set) {
            query += (query.empty() ? "" : "&") + encodeURL(key) + "=" + encodeURL(value);
        }
        exchange->setPRequestMehtod("GET");
        exchange->setPRequestURL(url + "?" + query);
    } else {
        exchange->setPRequestMehtod("POST");
        if (type != kServerTime) {
            std::string token = getToken(m_appKey, m_secretKey, m_dValue);
            std::string json = encodeJsonData(std::move(set), m_secretKey);
            // Base64's "+", "/" and "=" are encoded so that a standard form
            // reader gets them back.
            exchange->setPPostData("token=" + encodeURL(token) + "&json_data=" + encodeURL(json));
            if (isSessionType(type)) {
                url += "?url_to=" + encodeURL(m_urlTo);
            }
        }
        exchange->setPRequestURL(url);
    }
    TMCoreRequest::requestOneOff(std::move(exchange));
}

void TMManager::startHeart()
{
    Parameters parameters;
    const std::pair<const char*, const std::string*> fields[] = {
        { "user_id", &m_userId },
        { "user_name", &m_userName },
        { "login_time", &m_loginTime },
    };
    for (const auto& [key, value] : fields) {
        if (!value->empty()) {
            parameters[key] = *value;
        }
    }
    requestWithDictionary(parameters, kHeartbeat);
}

void TMManager::stopHeartbeat()
{
    if (!m_shouldHeart) {
        return;
    }
    m_heartTimer.invalidate();
}

std::string TMManager::tokenAt(std::int64_t unixSeconds, const std::string& appKey, const std::string& secretKey)
{
    const std::string time = std::to_string(unixSeconds);
    const std::string digest = tmMD5String(time + appKey + secretKey).substr(0, 16);
    return tmBase64EncodeString(appKey + "." + digest + "." + time);
}

std::string TMManager::getToken(const std::string& appKey, const std::string& secretKey, std::int32_t dValue)
{
    return tokenAt(static_cast<std::int64_t>(CorvaneClock::now()) + dValue, appKey, secretKey);
}

bool TMManager::keyOrder(const std::string& a, const std::string& b)
{
    std::string digitsA;
    std::string digitsB;
    size_t restA = 0;
    size_t restB = 0;
    if (leadingNumber(a, digitsA, restA) && leadingNumber(b, digitsB, restB)) {
        if (digitsA.size() != digitsB.size()) {
            return digitsA.size() < digitsB.size();
        }
        if (digitsA != digitsB) {
            return digitsA < digitsB;
        }
        return compareIgnoringCase(a.substr(restA), b.substr(restB)) < 0;
    }
    return compareIgnoringCase(a, b) < 0;
}

std::string TMManager::signOf(const Parameters& parameters, const std::string& secretKey)
{
    std::vector<const Parameters::value_type*> entries;
    for (const auto& entry : parameters) {
        entries.push_back(&entry);
    }
    std::stable_sort(entries.begin(), entries.end(),
        [](const auto* x, const auto* y) { return keyOrder(x->first, y->first); });
    std::string joined;
    for (const auto* entry : entries) {
        joined += entry->second;
    }
    return tmMD5String(tmMD5String(joined) + secretKey);
}

std::string TMManager::encodeJsonData(Parameters parameters, const std::string& secretKey)
{
    parameters["sign"] = signOf(parameters, secretKey);
    Json::Value object(Json::objectValue);
    for (const auto& [key, value] : parameters) {
        object[key] = value;
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return ckEncode(tmBase64EncodeString(Json::writeString(writer, object)));
}

std::string TMManager::ckEncode(std::string text)
{
    SwapAdjacentChars(text.data());
    return text;
}

std::string TMManager::encodeURL(const std::string& text)
{
    return engine2d::HttpClient::percentEncode(text);
}

void TMManager::didFinishWithData(const std::string& body, TMCoreRequest* request)
{
    const int type = request->pRequestType();
    Json::Value reply;
    if (!JsonParse::parse(body, JsonParse::Syntax::Strict, reply, "the account server's reply")
        || !reply.isObject()) {
        badReply(type, "is no JSON object");
        return;
    }
    Json::Value data = reply.get("data", Json::Value());
    if (holdsErrorNumber(data, kErrorStopHeartbeat)) {
        stopHeartbeat();
    }
    const Json::Value& status = reply["status"];
    const std::string statusText = status.isString() ? status.asString() : std::string();
    if (statusText == TMUCReslut::kReasonOk) {
        if (!applyOk(type, data)) {
            badReply(type, "holds values of the wrong kinds");
            return;
        }
        tell(true, type, TMUCReslut::kReasonOk, data);
    } else if (statusText == TMUCReslut::kReasonFail) {
        tell(false, type, TMUCReslut::kReasonFail, data);
    } else {
        badReply(type, "has no status the client knows");
    }
}

bool TMManager::applyOk(int type, Json::Value& data)
{
    switch (type) {
    case kServerTime: {
        // Servers send the seconds as a text or as a number.
        std::optional<long long> serverTime
            = data.isString() || data.isIntegral() ? countOf(data) : std::nullopt;
        if (!serverTime || *serverTime < 0 || *serverTime > kMaxServerTime) {
            return false;
        }
        long long localTime = static_cast<long long>(CorvaneClock::now());
        long long offset = *serverTime - localTime;
        if (offset < std::numeric_limits<std::int32_t>::min() || offset > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        m_dValue = static_cast<std::int32_t>(offset);
        engine2d::CCLog("localTime:%lld-----,serverTime:%lld", localTime, *serverTime);
        return true;
    }
    case kLogin: {
        if (!data.isObject()) {
            return false;
        }
        const std::pair<const char*, std::string*> fields[] = {
            { "login_token", &m_loginToken },
            { "user_id", &m_userId },
            { "login_time", &m_loginTime },
            { "user_name", &m_userName },
            { "url_to", &m_urlTo },
        };
        for (const auto& [key, field] : fields) {
            if (std::optional<std::string> text = textOf(data[key])) {
                *field = *text;
            }
        }
        data.removeMember("login_token");
        if (m_shouldHeart) {
            stopHeartbeat();
            startHeart();
            // An interval of 0 would send a heartbeat every frame.
            if (m_heartNumber > 0) {
                m_heartTimer.schedule(m_heartNumber * 60.0, true, [this] { startHeart(); });
            }
        }
        return true;
    }
    case kLogout:
        stopHeartbeat();
        return true;
    case kSwitchConfig: {
        if (!data.isObject()) {
            return false;
        }
        if (std::optional<long long> general = countOf(data["general"])) {
            m_shouldSDK = *general != 0;
        }
        if (std::optional<long long> minutes = countOf(data["heartbeat"])) {
            m_heartNumber = static_cast<int>(std::clamp<long long>(*minutes, 0, kMaxHeartbeatMinutes));
            if (m_heartNumber > 0) {
                m_shouldHeart = true;
            }
        }
        if (std::optional<long long> storage = countOf(data["storage"])) {
            m_shouldStorage = *storage != 0;
        }
        return true;
    }
    default:
        return true;
    }
}

void TMManager::badReply(int type, const char* why)
{
    engine2d::report("the account server's reply to request %d %s", type, why);
    tell(false, type, TMUCReslut::kReasonFail, Json::Value());
}

void TMManager::didFailWithError(const std::string&, int requestType)
{
    if (requestType == kHeartbeat) {
        return;
    }
    stopHeartbeat();
    tell(false, requestType, TMUCReslut::kReasonNoNetwork, Json::Value());
}

void TMManager::tell(bool success, int type, const char* reason, const Json::Value& data)
{
    if (type == kHeartbeat || !m_delegate) {
        return;
    }
    TMUCReslut result;
    result.requestCode = type;
    result.reason = reason;
    result.data = data;
    if (success) {
        m_delegate->didSuccessWithResult(result);
    } else {
        m_delegate->didFailWithResult(result);
    }
}
