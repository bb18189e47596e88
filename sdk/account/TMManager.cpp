/*
 * Runs each account request from a parameter set to a delegate callback. send starts from the
 * basic device parameters and the session's login token, merges in the caller's values, signs and
 * encodes them, and hands a one-off Exchange to the request layer. The Exchange holds only a weak
 * pointer to m_alive, so its reply reaches finished or failed only while the engine lives.
 * finished parses the reply, lets applyOk fold an "ok" into the engine's state (the clock offset
 * that tokens use, the session, the gate flags) and passes the outcome to tell. Until the switch
 * configuration's reply arrives, passesGate lets only it and the server time through, and tokens
 * use the local clock until the server time's reply sets the offset.
 */
#include "sdk/account/TMManager.h"

#include "sdk/account/TessimoUcDelegate.h"
#include "sdk/common/TMCoreRequest.h"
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

// Indexed by the RequestType value, so the order must follow the enum: kPaths[5] is the switch
// configuration's path. The constructor copies it into m_urlDict, and getURL joins an entry to the
// server's address.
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

// A function-local static, built on first use; it holds every engine initWithAppKey made until
// purgeShared releases them and clears it.
std::vector<TMManager*>& madeEngines()
{
    static std::vector<TMManager*> engines;
    return engines;
}

// Log-out, the storage requests and the purchase records go to the node the
// log-in named, with the login token.
bool isSessionType(int type)
{
    // Types 3 and 6 to 12: the heartbeat (4) and the switch configuration (5) lie between them but
    // are not session types.
    return type == TMManager::kLogout || (type >= TMManager::kGetList && type <= TMManager::kPaidRecord);
}

// The server time and the purchase record start from an empty set; every other type starts from
// the basic device parameters.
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
        // isInt64 is false only for a whole number above the signed 64-bit range, which is then
        // read as unsigned.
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
    // An unsigned number above the signed 64-bit range gives none.
    if (value.isIntegral() && value.isInt64()) {
        return value.asInt64();
    }
    if (value.isString()) {
        const std::string text = value.asString();
        // At most 18 digits keeps stoll from overflowing, since 18 nines are below the 64-bit
        // maximum; a sign or space fails the digit test, so "-5" gives none.
        if (!text.empty() && text.size() <= 18 && std::all_of(text.begin(), text.end(), [](char c) {
                return c >= '0' && c <= '9';
            })) {
            return std::stoll(text);
        }
    }
    return std::nullopt;
}

// The session stays empty; finished fills it for a log-in only.
TMUCReslut resultOf(int type, int id, const char* reason, const Json::Value& data = Json::Value())
{
    TMUCReslut result;
    result.requestCode = type;
    result.requestId = id;
    result.reason = reason;
    result.data = data;
    return result;
}

bool holdsErrorNumber(const Json::Value& data, long long number)
{
    if (!data.isObject()) {
        return false;
    }
    // countOf lets the number come as text too: "10011" matches as 10011 does.
    std::optional<long long> error = countOf(data["error_no"]);
    return error && *error == number;
}

int compareIgnoringCase(const std::string& a, const std::string& b)
{
    size_t length = std::min(a.size(), b.size());
    for (size_t i = 0; i < length; ++i) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF.
        int x = std::tolower(static_cast<unsigned char>(a[i]));
        int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // On a shared prefix the shorter string sorts first: "ab" before "ABC".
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
    // Stops one short of the end, so "000x" keeps a single "0"; "007x" gives digits "7" and a rest
    // starting at 3.
    while (first + 1 < end && key[first] == '0') {
        ++first;
    }
    digits = key.substr(first, end - first);
    restStart = end;
    return true;
}

} // namespace

// One request, its own delegate: it hands its outcome, with its number, to
// the engine while the engine lives, and is let go of by the request layer
// after it.
class TMManager::Exchange : public TMCoreRequest, public TMCoreRequestDelegate {
public:
    Exchange(std::weak_ptr<TMManager*> engine, bool aside)
        : m_engine(std::move(engine))
        , m_aside(aside)
    {
        // The exchange is its own delegate, so its outcome comes back through the two overrides
        // below.
        setPDelegate(this);
    }

    void didFinishWithData(const std::string& data, TMCoreRequest* request) override
    {
        // lock fails once purgeShared has reset m_alive or the engine is gone, and the reply is
        // then dropped.
        if (std::shared_ptr<TMManager*> engine = m_engine.lock()) {
            (*engine)->finished(data, request->pRequestType(), request->pRequestId(), m_aside);
        }
    }
    void didFailWithError(const std::string&, int requestType) override
    {
        if (std::shared_ptr<TMManager*> engine = m_engine.lock()) {
            (*engine)->failed(requestType, pRequestId());
        }
    }

private:
    std::weak_ptr<TMManager*> m_engine;
    // True for a loginAside request, whose session finished must not adopt.
    bool m_aside;
};

TMManager* TMManager::initWithAppKey(const std::string& appKey, const std::string& secretKey)
{
    // The switch configuration is sent before the server time, so it carries a token made with an
    // offset of 0, the initial m_dValue.
    TMManager* engine = new TMManager(appKey, secretKey);
    madeEngines().push_back(engine);
    // Both requests pass the gate whatever the flags hold, so they go out on a fresh engine.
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
        // The timer is stopped first so that no heartbeat fires on a released engine.
        engine->m_heartTimer.invalidate();
        // Resetting m_alive expires the weak pointer of every exchange in flight, so late replies
        // are dropped.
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
    // Runs in the body, after the members are initialised, because it reads m_appKey for "app".
    collectBasicParameters();
    m_urlDict.assign(std::begin(kPaths), std::end(kPaths));
}

TMManager::~TMManager() = default;

void TMManager::collectBasicParameters()
{
    UIDeviceExtend& device = UIDeviceExtend::currentDevice();
    // "lang" is the first preferred language, or empty (and so erased) when there is none.
    std::vector<std::string> languages = engine2d::Locale::preferredLanguages();
    std::string mac = device.getMacAddress();
    // Taken once at construction: a later change of network or language does not reach the
    // requests.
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
    // Written into the basic set, so the server time and purchase record, which do not start from
    // it, never carry "test".
    m_basicDict["test"] = test ? "1" : "0";
}

std::string TMManager::getURL(int type) const
{
    // An out-of-range type gives an empty URL rather than indexing past m_urlDict.
    if (type < 0 || type >= kRequestTypeCount) {
        return {};
    }
    return joinUrl(serverAddress(Server::Account), m_urlDict[static_cast<size_t>(type)]);
}

TMManager::Parameters TMManager::getDict(int type) const { return startingSet(type, m_session); }

// kLogout gets the basic set plus "login_token", kPaidRecord only "login_token", kServerTime
// nothing.
TMManager::Parameters TMManager::startingSet(int type, const TMSession& session) const
{
    Parameters parameters;
    if (startsFromBasic(type)) {
        parameters = m_basicDict;
    }
    if (isSessionType(type)) {
        parameters["login_token"] = session.loginToken;
    }
    return parameters;
}

bool TMManager::passesGate(int type) const
{
    // Every flag starts false, so before the switch configuration's reply only types 0 and 5 pass;
    // an out-of-range type never passes.
    switch (type) {
    case kServerTime:
    case kSwitchConfig:
        return true;
    case kRegister:
    case kLogin:
    case kLogout:
    case kPaidRecord:
        return m_shouldSDK;
    case kHeartbeat:
        return m_shouldSDK && m_shouldHeart;
    case kGetList:
    case kGetData:
    case kSaveData:
    case kDeleteData:
    case kGetLastestData:
    case kArchiveData:
        return m_shouldSDK && m_shouldStorage;
    default:
        return false;
    }
}

int TMManager::requestWithDictionary(const Parameters& parameters, int type)
{
    return passesGate(type) ? send(parameters, type, m_session, false) : 0;
}

int TMManager::requestWithSession(const Parameters& parameters, int type, const TMSession& session)
{
    // Only session types: a log-in here returns 0 even when the gate would pass it.
    return isSessionType(type) && passesGate(type) ? send(parameters, type, session, false) : 0;
}

int TMManager::loginAside(const Parameters& parameters)
{
    // The aside flag makes finished hand the session to the caller without adopting it.
    return passesGate(kLogin) ? send(parameters, kLogin, m_session, true) : 0;
}

int TMManager::requestDict(const Parameters& parameters, int type)
{
    return send(parameters, type, m_session, false);
}

int TMManager::send(const Parameters& parameters, int type, const TMSession& session, bool aside)
{
    // Checked before getURL indexes the path list; nothing is numbered for a dropped request.
    if (type < 0 || type >= kRequestTypeCount) {
        return 0;
    }
    // A session request needs both the token and the node, since the node becomes "url_to" on the
    // URL.
    if (isSessionType(type) && (session.loginToken.empty() || session.urlTo.empty())) {
        return 0;
    }
    Parameters set = startingSet(type, session);
    for (const auto& [key, value] : parameters) {
        // The caller's values overwrite the starting set, "login_token" included; only the
        // password is hashed.
        set[key] = key == "password" ? tmMD5String(value) : value;
    }
    auto exchange = std::make_unique<Exchange>(m_alive, aside);
    exchange->setPRequestType(type);
    // Pre-increment makes the first number 1, so 0 can mean that nothing was sent.
    exchange->setPRequestId(++m_lastRequestId);
    std::string url = getURL(type);
    // A heartbeat is an unsigned GET: its values go as a query in the map's key order, without
    // token or sign.
    if (type == kHeartbeat) {
        std::string query;
        for (const auto& [key, value] : set) {
            query += (query.empty() ? "" : "&") + encodeURL(key) + "=" + encodeURL(value);
        }
        exchange->setPRequestMehtod("GET");
        exchange->setPRequestURL(url + "?" + query);
    } else {
        exchange->setPRequestMehtod("POST");
        // The server time goes as a POST with no body.
        if (type != kServerTime) {
            // The token uses m_dValue as it stands now.
            std::string token = getToken(m_appKey, m_secretKey, m_dValue);
            std::string json = encodeJsonData(std::move(set), m_secretKey);
            // Base64's "+", "/" and "=" are encoded so that a standard form
            // reader gets them back.
            exchange->setPPostData("token=" + encodeURL(token) + "&json_data=" + encodeURL(json));
            if (isSessionType(type)) {
                // Session requests name their node on the URL, not in the signed data.
                url += "?url_to=" + encodeURL(session.urlTo);
            }
        }
        exchange->setPRequestURL(url);
    }
    // The request layer takes ownership of the exchange.
    TMCoreRequest::requestOneOff(std::move(exchange));
    return m_lastRequestId;
}

void TMManager::adoptSession(const TMSession& session)
{
    // Equal numbers pass, so adopting the same log-in again restarts the heartbeat. Log-ins 3 and
    // 5 in flight: if 5 is adopted first, 3's later reply is ignored.
    if (session.loginRequest < m_session.loginRequest) {
        return;
    }
    m_session = session;
    if (m_shouldHeart) {
        // Stops the old timer, sends one heartbeat at once, then repeats every m_heartNumber
        // minutes.
        stopHeartbeat();
        startHeart();
        // An interval of 0 would send a heartbeat every frame.
        if (m_heartNumber > 0) {
            m_heartTimer.schedule(m_heartNumber * 60.0, true, [this] { startHeart(); });
        }
    }
}

void TMManager::startHeart()
{
    // Empty session values are left out, and the request still goes through the gate, so it is
    // dropped when the flags are off.
    Parameters parameters;
    const std::pair<const char*, const std::string*> fields[] = {
        { "user_id", &m_session.userId },
        { "user_name", &m_session.userName },
        { "login_time", &m_session.loginTime },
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
    // While the heartbeat has not been turned on, the timer is left as it is.
    if (!m_shouldHeart) {
        return;
    }
    m_heartTimer.invalidate();
}

std::string TMManager::tokenAt(std::int64_t unixSeconds, const std::string& appKey, const std::string& secretKey)
{
    const std::string time = std::to_string(unixSeconds);
    // With t = 100 the digest is the first 16 hex digits of MD5("100" + appKey + secretKey), and
    // the token is Base64 of appKey + "." + digest + ".100".
    const std::string digest = tmMD5String(time + appKey + secretKey).substr(0, 16);
    return tmBase64EncodeString(appKey + "." + digest + "." + time);
}

std::string TMManager::getToken(const std::string& appKey, const std::string& secretKey, std::int32_t dValue)
{
    // The local clock plus the offset from the last server-time reply, so that the time in the
    // token follows the server's clock.
    return tokenAt(static_cast<std::int64_t>(CorvaneClock::now()) + dValue, appKey, secretKey);
}

bool TMManager::keyOrder(const std::string& a, const std::string& b)
{
    std::string digitsA;
    std::string digitsB;
    size_t restA = 0;
    size_t restB = 0;
    if (leadingNumber(a, digitsA, restA) && leadingNumber(b, digitsB, restB)) {
        // A shorter number is smaller, so "2b" sorts before "10a" without converting the digits.
        if (digitsA.size() != digitsB.size()) {
            return digitsA.size() < digitsB.size();
        }
        if (digitsA != digitsB) {
            return digitsA < digitsB;
        }
        // "007a" and "7A" rank equal both ways, and the stable sort then keeps their map order.
        return compareIgnoringCase(a.substr(restA), b.substr(restB)) < 0;
    }
    // When only one key starts with a digit, the whole-key comparison puts it before any key
    // starting with a letter.
    return compareIgnoringCase(a, b) < 0;
}

std::string TMManager::signOf(const Parameters& parameters, const std::string& secretKey)
{
    // Pointers into the map let the entries be re-sorted without copying them.
    std::vector<const Parameters::value_type*> entries;
    for (const auto& entry : parameters) {
        entries.push_back(&entry);
    }
    std::stable_sort(entries.begin(), entries.end(),
        [](const auto* x, const auto* y) { return keyOrder(x->first, y->first); });
    std::string joined;
    for (const auto* entry : entries) {
        // Only the values are joined, not the keys: {"a":"1","b":"2"} signs MD5(MD5("12") +
        // secretKey).
        joined += entry->second;
    }
    return tmMD5String(tmMD5String(joined) + secretKey);
}

std::string TMManager::encodeJsonData(Parameters parameters, const std::string& secretKey)
{
    // The sign is taken before it is inserted, so it does not cover itself; the set is a copy, so
    // the caller's is unchanged.
    parameters["sign"] = signOf(parameters, secretKey);
    Json::Value object(Json::objectValue);
    for (const auto& [key, value] : parameters) {
        object[key] = value;
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    // JSON, then Base64, then the character swap.
    return ckEncode(tmBase64EncodeString(Json::writeString(writer, object)));
}

std::string TMManager::ckEncode(std::string text)
{
    // data() of a std::string is null-terminated, so the routine gets a C string and swaps this
    // copy in place.
    SwapAdjacentChars(text.data());
    return text;
}

std::string TMManager::encodeURL(const std::string& text)
{
    return engine2d::HttpClient::percentEncode(text);
}

void TMManager::finished(const std::string& body, int type, int id, bool aside)
{
    Json::Value reply;
    // Strict parsing; any parse failure or non-object reply goes to badReply.
    if (!JsonParse::parse(body, JsonParse::Syntax::Strict, reply, "the account server's reply")
        || !reply.isObject()) {
        badReply(type, id, "is no JSON object");
        return;
    }
    TMUCReslut result = resultOf(type, id, TMUCReslut::kReasonOk, reply.get("data", Json::Value()));
    // Checked before the status, so the error number stops the heartbeat on a "fail" too.
    if (holdsErrorNumber(result.data, kErrorStopHeartbeat)) {
        stopHeartbeat();
    }
    const Json::Value& status = reply["status"];
    // A status that is not text counts as empty and so as unknown.
    const std::string statusText = status.isString() ? status.asString() : std::string();
    if (statusText == TMUCReslut::kReasonOk) {
        TMSession session;
        // The request number orders this session against other log-ins in adoptSession.
        session.loginRequest = id;
        // applyOk may change data: a log-in loses its "login_token".
        if (!applyOk(type, result.data, session)) {
            badReply(type, id, "holds values of the wrong kinds");
            return;
        }
        if (type == kLogin) {
            if (!aside) {
                adoptSession(session);
            }
            result.session = session;
        }
        tell(true, result);
    } else if (statusText == TMUCReslut::kReasonFail) {
        result.reason = TMUCReslut::kReasonFail;
        tell(false, result);
    } else {
        badReply(type, id, "has no status the client knows");
    }
}

bool TMManager::applyOk(int type, Json::Value& data, TMSession& session)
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
        // Server 1000 and local 990 give an offset of 10, added to the local time in each token.
        long long offset = *serverTime - localTime;
        // Checked so that the narrowing cast to 32 bits keeps the value.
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
            { "login_token", &session.loginToken },
            { "user_id", &session.userId },
            { "login_time", &session.loginTime },
            { "user_name", &session.userName },
            { "url_to", &session.urlTo },
        };
        for (const auto& [key, field] : fields) {
            // A missing key, or one that is neither text nor a whole number, leaves the field
            // empty.
            if (std::optional<std::string> text = textOf(data[key])) {
                *field = *text;
            }
        }
        // The delegate gets the token only through result.session.
        data.removeMember("login_token");
        return true;
    }
    case kLogout:
        // Only the heartbeat stops; the engine's session stays as it was.
        stopHeartbeat();
        return true;
    case kSwitchConfig: {
        if (!data.isObject()) {
            return false;
        }
        // A missing or unreadable key leaves its flag as it was.
        if (std::optional<long long> general = countOf(data["general"])) {
            m_shouldSDK = *general != 0;
        }
        if (std::optional<long long> minutes = countOf(data["heartbeat"])) {
            // "90" gives 90 minutes, 5000 gives 1440; 0 leaves m_shouldHeart as it was.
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
        // The other types change no engine state on "ok".
        return true;
    }
}

void TMManager::badReply(int type, int id, const char* why)
{
    engine2d::report("the account server's reply to request %d %s", type, why);
    // The failure carries null data, whatever the reply held.
    tell(false, resultOf(type, id, TMUCReslut::kReasonFail));
}

void TMManager::failed(int type, int id)
{
    // A failed heartbeat is ignored and its timer keeps running; any other network failure stops
    // the heartbeat.
    if (type == kHeartbeat) {
        return;
    }
    stopHeartbeat();
    tell(false, resultOf(type, id, TMUCReslut::kReasonNoNetwork));
}

void TMManager::tell(bool success, const TMUCReslut& result)
{
    // Heartbeat outcomes are never reported, and with no delegate every outcome is dropped.
    if (result.requestCode == kHeartbeat || !m_delegate) {
        return;
    }
    if (success) {
        m_delegate->didSuccessWithResult(result);
    } else {
        m_delegate->didFailWithResult(result);
    }
}
