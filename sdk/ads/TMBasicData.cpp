/*
 * Gathers the device and application facts into one parameter map when the shared instance is
 * first made, then keeps "net" and "ori" current. Every ad request builds its query from that map
 * with getBasicURL, then appends getRND's random number and a check token derived from "app" and
 * "ckid". The constructor starts a once-a-second network check on the engine scheduler, and
 * purgeShared stops it before releasing the instance. requestSwitching posts a one-off core
 * request with this object as its delegate, and the reply or failure sets the impression duration
 * and the AdMob flag.
 */
#include "sdk/ads/TMBasicData.h"

#include "sdk/common/TMDeviceParameters.h"
#include "sdk/common/TMUuidManager.h"
#include "sdk/common/TessimoOffLine.h"
#include "sdk/common/UIDeviceExtend.h"

#include "analytics/CorvaneClock.h"
#include "analytics/JsonParse.h"
#include "analytics/ServerSettings.h"
#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/Locale.h"
#include "engine2d/platform/Report.h"

#include <json/value.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

constexpr float kNetworkCheckInterval = 1.0f;

// The one slot that shareTMBasicData and purgeShared share; null means no instance exists yet.
TMBasicData*& sharedData()
{
    static TMBasicData* data = nullptr;
    return data;
}

// Three characters of a text from start; those it lacks are the fill's.
std::string threeFrom(const std::string& text, std::size_t start)
{
    // The output starts as the fill and only the characters the text has overwrite it. A
    // two-character text keeps the fill's third character, and a start past the end leaves the
    // fill unchanged.
    std::string out(TMCheckToken::kFill);
    for (std::size_t i = 0; i < 3 && start + i < text.size(); ++i) {
        out[i] = text[start + i];
    }
    return out;
}

} // namespace

const std::vector<std::string>& TMBasicData::parameterKeys()
{
    static const std::vector<std::string> keys = { "v", "uid", "ckid", "dt", "osv", "os", "jb", "sr", "ori",
        "gps", "net", "app", "appv", "cc", "lang", "sdk", "dev", "puid", "wmac", "isp" };
    return keys;
}

TMBasicData& TMBasicData::shareTMBasicData()
{
    TMBasicData*& data = sharedData();
    if (!data) {
        // The instance is reference-counted as a CCObject, and the release in purgeShared is what
        // ends this creation.
        data = new TMBasicData();
    }
    return *data;
}

void TMBasicData::purgeShared()
{
    TMBasicData*& data = sharedData();
    if (data) {
        // Unscheduling comes first so checkNetwork is never called on a released instance.
        engine2d::CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(data);
        data->release();
        data = nullptr;
    }
}

TMBasicData::TMBasicData()
{
    m_eventNameArray.reserve(10);
    // Seeded with the current status so the first check reacts only to a real change.
    m_network = engine2d::NetworkStatus::current();
    UIDeviceExtend& device = UIDeviceExtend::currentDevice();
    std::string mac = device.getMacAddress();
    std::vector<std::string> languages = engine2d::Locale::preferredLanguages();
    m_basicDict = {
        { "v", "3" },
        { "uid", engine2d::InstallId::get() },
        { "ckid", TMUuidManager::getCKID(mac) },
        { "dt", tmDeviceType() },
        { "osv", device.systemVersion() },
        { "os", device.platform() },
        // Nothing on this system is a modified device.
        { "jb", "0" },
        { "sr", tmScreenResolution() },
        // A desktop has no orientation of its own: the platform's "unknown".
        { "ori", "0" },
        { "gps", "0,0" },
        { "net", tmNetworkText(m_network) },
        { "app", "" },
        { "appv", tmBundleShortVersion() },
        { "cc", engine2d::Locale::countryCode() },
        { "lang", languages.empty() ? std::string() : languages.front() },
        { "sdk", kSdkVersion },
        { "dev", "" },
        { "puid", "" },
        { "wmac", mac },
        // No carrier on this system.
        { "isp", "" },
    };
    // Runs unpaused every kNetworkCheckInterval seconds, but only while the director's scheduler
    // ticks.
    engine2d::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(TMBasicData::checkNetwork), this, kNetworkCheckInterval, false);
}

TMBasicData::~TMBasicData()
{
    // A switching reply still under way would otherwise land on a purged library.
    TMCoreRequest::cancelOneOffRequestsOf(this);
}

std::string TMBasicData::parameter(const std::string& key) const
{
    auto found = m_basicDict.find(key);
    return found != m_basicDict.end() ? found->second : std::string();
}

void TMBasicData::setAppId(const std::string& appId)
{
    m_appId = appId;
    // Keeping "app" in the map in step means later queries and check tokens carry the new id.
    m_basicDict["app"] = appId;
}

std::string TMBasicData::getBasicURL() const
{
    std::string query;
    // Iterating the fixed key list rather than the sorted map keeps the protocol's order. It also
    // writes keys with empty values, such as "app=" before setAppId.
    for (const std::string& key : parameterKeys()) {
        if (!query.empty()) {
            query += '&';
        }
        query += key + "=" + engine2d::HttpClient::percentEncode(parameter(key));
    }
    return query;
}

std::string TMBasicData::getRND() const
{
    static std::mt19937 random { std::random_device {}() };
    // The modulo keeps the number in 0 to 9999. The generator is seeded once per process and
    // shared by every call.
    return getRND(static_cast<int>(random() % 10000));
}

std::string TMBasicData::getRND(int rnd) const
{
    std::string token = checkToken(parameter("app"), parameter("ckid"), rnd);
    return "&rnd=" + std::to_string(rnd) + "&at=" + engine2d::HttpClient::percentEncode(token);
}

std::string TMBasicData::checkToken(const std::string& appId, const std::string& ckid, int rnd)
{
    // The start depends on the app id's length alone: an id of seven or more characters makes both
    // the id and the device key use the characters from kWindowStart.
    std::size_t start = appId.size() > TMCheckToken::kLongAppId ? TMCheckToken::kWindowStart : 0;
    std::string app = threeFrom(appId, start);
    std::string key = threeFrom(ckid, start);
    // Negative numbers count as 0, and only the last three digits are used. For example, 1234
    // gives "234", while 7 gets the fill's first two characters in front of it.
    std::string digits = std::to_string(rnd < 0 ? 0 : rnd);
    std::string random = digits.size() >= 3 ? digits.substr(digits.size() - 3)
                                            : std::string(TMCheckToken::kFill).substr(0, 3 - digits.size()) + digits;
    // Nine bytes, interleaved per position as app, key, random; the & 0xFF keeps each sum within a
    // byte.
    std::string bytes(9, '\0');
    for (std::size_t i = 0; i < 3; ++i) {
        bytes[3 * i] = static_cast<char>((static_cast<unsigned char>(app[i]) + TMCheckToken::kAppAddend) & 0xFF);
        bytes[3 * i + 1] = static_cast<char>((static_cast<unsigned char>(key[i]) + TMCheckToken::kKeyAddend) & 0xFF);
        bytes[3 * i + 2]
            = static_cast<char>((static_cast<unsigned char>(random[i]) + TMCheckToken::kRandomAddend) & 0xFF);
    }
    return TMUuidManager::base64forData(bytes);
}

std::string TMBasicData::getFR()
{
    // The library's calendar clock, which tests fix and move with the frames.
    return std::to_string(static_cast<long long>(CorvaneClock::now()));
}

void TMBasicData::requestSwitching()
{
    auto request = std::make_unique<TMCoreRequest>();
    request->setPDelegate(this);
    request->setPRequestMehtod("POST");
    // The app id and version come from the parameter map, so the request names the app only if
    // setAppId has run first.
    request->setPRequestURL(serverAddress(Server::Switching) + "?appid="
        + engine2d::HttpClient::percentEncode(parameter("app"))
        + "&ver=" + engine2d::HttpClient::percentEncode(parameter("appv")));
    // The request is handed over here; the destructor cancels it so its delegate pointer never
    // outlives this object.
    TMCoreRequest::requestOneOff(std::move(request));
}

void TMBasicData::checkNetwork(float)
{
    engine2d::NetworkStatus::Kind kind = engine2d::NetworkStatus::current();
    // Equal readings do nothing; only a change of kind updates "net" and may start the queue.
    if (kind != m_network) {
        reachabilityChanged(kind);
    }
}

void TMBasicData::reachabilityChanged(engine2d::NetworkStatus::Kind kind)
{
    m_network = kind;
    m_basicDict["net"] = tmNetworkText(kind);
    // The queue starts on every change to a reachable kind, Wi-Fi to cellular included. Losing the
    // network only updates "net".
    if (kind != engine2d::NetworkStatus::kNone) {
        TessimoOffLine::shareTessimoOffLine().sendOffLine();
    }
}

void TMBasicData::orientationChanged(int orientation)
{
    m_basicDict["ori"] = std::to_string(orientation);
}

void TMBasicData::didFinishWithData(const std::string& data, TMCoreRequest*)
{
    applySwitching(data);
}

void TMBasicData::didFailWithError(const std::string&, int)
{
    // A failed request resets both settings to their defaults, undoing any earlier reply.
    m_shouldLoadAdmob = false;
    m_fixedAdRequestInterval = kDefaultImpressDuration;
}

void TMBasicData::applySwitching(const std::string& body)
{
    Json::Value reply;
    // An unparsable reply, or one that is not an object, leaves both settings as they were.
    if (!JsonParse::parse(body, JsonParse::Syntax::Strict, reply, "ad switching configuration") || !reply.isObject()) {
        return;
    }
    const Json::Value& tessimo = reply["Tessimo"];
    if (tessimo.isObject() && tessimo.isMember("Impress-Duration")) {
        const Json::Value& duration = tessimo["Impress-Duration"];
        if (duration.isNumeric() && std::isfinite(duration.asDouble())) {
            // The fraction is dropped and the value is capped at a day: 20.7 gives 20 and 100000
            // gives 86400. A negative number resets to the default of 15.
            double seconds = std::trunc(duration.asDouble());
            m_fixedAdRequestInterval = seconds < 0 ? kDefaultImpressDuration : std::min(seconds, kMaxImpressDuration);
        } else {
            engine2d::report("ad switching configuration: \"Impress-Duration\" is not a number; kept");
        }
    }
    const Json::Value& others = reply["other-sdks"];
    // A missing key keeps the current flag. A number counts as true when it is nonzero, so 0.5
    // means load.
    if (others.isObject() && others.isMember("AdMob")) {
        const Json::Value& admob = others["AdMob"];
        if (admob.isBool() || admob.isNumeric()) {
            m_shouldLoadAdmob = admob.isBool() ? admob.asBool() : admob.asDouble() != 0;
        } else {
            engine2d::report("ad switching configuration: \"AdMob\" is not a truth value; kept");
        }
    }
}
