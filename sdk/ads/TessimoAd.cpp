/*
 * Holds the ad library's public calls and the process-wide state behind them: the started and test
 * flags and the one fixed ad in g_fixed. Each logging call returns early while gated, trims the
 * name, checks any numbers and their ranges before the name, and then goes through requestEvent.
 * requestEvent fills the shared TMAdEvent with the event address. startEvent and endEvent keep
 * timed events in TMBasicData's dictionary between the two calls. purge frees the fixed ad and the
 * shared objects and clears both flags, so startSession works again.
 */
#include "sdk/ads/TessimoAd.h"

#include "sdk/ads/TMAdFixed.h"
#include "sdk/ads/TMAdManager.h"
#include "sdk/ads/TMBasicData.h"
#include "sdk/common/TMTextHelpers.h"
#include "sdk/common/TessimoOffLine.h"

#include "analytics/ServerSettings.h"
#include "engine2d/label_nodes/CCLabelBMFont.h"
#include "engine2d/platform/Report.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool g_started = false;
bool g_test = false;
TMAdFixed* g_fixed = nullptr;

// The largest count and score. An amount must lie strictly between 0 and kMaxAmount, and it is
// sent multiplied by kAmountScale as a whole number: 2.5 gives "250000".
constexpr long long kMaxCount = 99999999;
constexpr float kMaxAmount = 100000000.0f;
constexpr float kAmountScale = 100000.0f;

bool isNameCharacter(char16_t unit)
{
    // ASCII letters, digits, '_' and the UTF-16 units from U+4E00 to U+9FA5, the CJK unified
    // ideographs.
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9')
        || unit == u'_' || (unit >= 0x4E00 && unit <= 0x9FA5);
}

// The leading whole number of a text, as the platform's text-to-number
// reading gives it: white space skipped, digits read as far as they go, out
// of range held at the type's limit, no number at all 0.
long long leadingInteger(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

int intValue(const std::string& text)
{
    // Held to int's range. Example: "3000000000" gives INT_MAX.
    return static_cast<int>(std::clamp<long long>(leadingInteger(text), INT_MIN, INT_MAX));
}

float floatValue(const std::string& text)
{
    return std::strtof(text.c_str(), nullptr);
}

std::string formatted(const char* format, long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void reportInvalidName(const std::string& name)
{
    engine2d::report("ad library: EventName is invalid: \"%s\"", name.c_str());
}

} // namespace

bool TessimoAd::gated()
{
    // Every public call but purge and the setters returns early while this is true.
    return !TMAdManager::shouldRequestSDK();
}

void TessimoAd::startSession(const std::string& appId)
{
    // Later calls are ignored until purge clears the flag.
    if (g_started) {
        return;
    }
    TMBasicData& basic = TMBasicData::shareTMBasicData();
    basic.setAppId(appId);
    g_started = true;
    // Before the session starts, so that its first row carries the flag too.
    basic.setTestMode(g_test);
    TMAdManager::shareTMAdManager();
}

void TessimoAd::isTest(bool test)
{
    // Read only by startSession, so a change after the session has started has no effect until it
    // starts again.
    g_test = test;
}

void TessimoAd::setDelegate(TessimoAdDelegate* delegate)
{
    TMBasicData::shareTMBasicData().setDelegate(delegate);
}

void TessimoAd::setAdmobID(const std::string& publisherId)
{
    TMBasicData::shareTMBasicData().setAdmobId(publisherId);
}

void TessimoAd::setAdmobBannerViewController(engine2d::CCNode* view)
{
    TMBasicData::shareTMBasicData().setAdmobViewController(view);
}

void TessimoAd::requestFixedAd()
{
    if (gated()) {
        return;
    }
    requestFixedAdOfType(TMAdEvent::kFixedAd);
}

void TessimoAd::requestFixedAdWithDelay(double seconds)
{
    if (gated()) {
        return;
    }
    // A delay that is zero or less keeps the one already set.
    if (seconds > 0) {
        TMBasicData::shareTMBasicData().setAnimationDelay(seconds);
    }
    requestFixedAdOfType(TMAdEvent::kFixedAdAuto);
}

void TessimoAd::requestFixedAdOfType(int requestType)
{
    // Only one fixed ad exists at a time; the old one is removed and released first.
    removeFixedAd();
    g_fixed = new TMAdFixed();
    g_fixed->setHaveRequest(true);
    g_fixed->setEventName(requestType == TMAdEvent::kFixedAd ? TMAdFixed::kFixedAdName : TMAdFixed::kFixedAdAutoName);
    g_fixed->setPRequestType(requestType);
    g_fixed->request();
}

void TessimoAd::removeFixedAd()
{
    if (gated() || !g_fixed) {
        return;
    }
    g_fixed->removeAd();
    g_fixed->release();
    g_fixed = nullptr;
}

void TessimoAd::removeEventAd()
{
    if (gated()) {
        return;
    }
    TMAdEvent::shareTMAdEvent().removeAd();
}

void TessimoAd::logSingleEvent(const std::string& name)
{
    if (gated()) {
        return;
    }
    std::string trimmed = tmTrimString(name);
    if (!knownValidName(trimmed)) {
        reportInvalidName(trimmed);
        return;
    }
    requestEvent(trimmed, nullptr, TMAdEvent::kSingleEvent);
}

void TessimoAd::logPurchaseEvent(
    const std::string& name, const std::string& count, const std::string& amount, const std::string& currency)
{
    if (gated()) {
        return;
    }
    std::string trimmed = tmTrimString(name);
    if (!isNumber(count) || !isNumber(amount)) {
        engine2d::report("ad library: dn or dm isn't Number: \"%s\", \"%s\"", count.c_str(), amount.c_str());
        return;
    }
    // The count is the integer part of the number. Example: "2.5" passes isNumber and counts as 2.
    int countValue = intValue(count);
    float amountValue = floatValue(amount);
    // Out-of-range values are dropped without a report.
    if (countValue < 1 || countValue > kMaxCount || !(amountValue > 0 && amountValue < kMaxAmount)) {
        return;
    }
    if (!knownValidName(trimmed)) {
        reportInvalidName(trimmed);
        return;
    }
    float scaled = amountValue * kAmountScale;
    char dm[48];
    std::snprintf(dm, sizeof dm, "%.f", static_cast<double>(scaled));
    TMEventValues values {
        { "dn", formatted("%lli", countValue) },
        { "dm", dm },
        { "cu", tmTrimString(currency) },
    };
    requestEvent(trimmed, &values, TMAdEvent::kPurchaseEvent);
}

void TessimoAd::logScoreEvent(const std::string& name, const std::string& score)
{
    if (gated()) {
        return;
    }
    std::string trimmed = tmTrimString(name);
    if (!isNumber(score)) {
        engine2d::report("ad library: score isn't Number: \"%s\"", score.c_str());
        return;
    }
    long long scoreValue = leadingInteger(score);
    if (scoreValue < 1 || scoreValue > kMaxCount) {
        return;
    }
    if (!knownValidName(trimmed)) {
        reportInvalidName(trimmed);
        return;
    }
    TMEventValues values { { "ds", formatted("%lli", scoreValue) } };
    requestEvent(trimmed, &values, TMAdEvent::kScoreEvent);
}

void TessimoAd::startEvent(const std::string& name)
{
    if (gated()) {
        return;
    }
    std::string trimmed = tmTrimString(name);
    if (!knownValidName(trimmed)) {
        return;
    }
    auto& started = TMBasicData::shareTMBasicData().gSpendSecondsDict();
    auto found = started.find(trimmed);
    // A second start clears the first and starts nothing, so the event must be started once more.
    if (found != started.end()) {
        started.erase(found);
        const char* text = trimmed.c_str();
        engine2d::report("ad library: You have started Event \"%s\" and you have to end Event \"%s\" before "
                         "restarting Event \"%s\"",
            text, text, text);
        return;
    }
    started[trimmed] = TMBasicData::getFR();
}

void TessimoAd::endEvent(const std::string& name)
{
    if (gated()) {
        return;
    }
    std::string trimmed = tmTrimString(name);
    auto& started = TMBasicData::shareTMBasicData().gSpendSecondsDict();
    auto found = started.find(trimmed);
    // An end without a start is ignored.
    if (found == started.end()) {
        return;
    }
    std::string from = found->second;
    started.erase(found);
    logSpendSecondsEvent(trimmed, from, TMBasicData::getTO());
}

void TessimoAd::logSpendSecondsEvent(const std::string& name, const std::string& from, const std::string& to)
{
    if (gated()) {
        return;
    }
    std::string trimmed = tmTrimString(name);
    std::string fromText = tmTrimString(from);
    std::string toText = tmTrimString(to);
    if (!knownValidName(trimmed)) {
        return;
    }
    // Taken in long long, so the difference of two ints cannot overflow. Example: fr "100" and to
    // "160" give spt "60".
    long long span = static_cast<long long>(intValue(toText)) - intValue(fromText);
    TMEventValues values {
        { "fr", fromText },
        { "to", toText },
        { "spt", formatted("%lli", span) },
    };
    requestEvent(trimmed, &values, TMAdEvent::kSpendSecondsEvent);
}

void TessimoAd::requestEvent(const std::string& name, const TMEventValues* values, int requestType)
{
    TMBasicData& basic = TMBasicData::shareTMBasicData();
    // Events are dropped while eventFreq is at kMaxEventsPerMinute or above.
    if (basic.eventFreq() >= kMaxEventsPerMinute) {
        return;
    }
    TMAdEvent& event = TMAdEvent::shareTMAdEvent();
    event.setEventName(name);
    event.setPRequestType(requestType);
    event.setPRequestURL(joinUrl(serverAddress(Server::Ad), "evt/?") + basic.getBasicURL() + basic.getRND()
        + "&t=" + std::to_string(requestType) + "&test=" + (basic.testMode() ? "1" : "0"));
    event.requestWithDict(values);
}

bool TessimoAd::isValidEventName(const std::string& name)
{
    // Besides checking, this adds a valid name to the shared list while the list has room.
    if (name.empty() || name.find('\0') != std::string::npos) {
        return false;
    }
    std::u16string units = engine2d::utf8ToUtf16(name.c_str());
    if (!std::all_of(units.begin(), units.end(), isNameCharacter)) {
        return false;
    }
    if (name == TMAdFixed::kFixedAdName || name == TMAdFixed::kFixedAdAutoName) {
        return false;
    }
    // A name too long to be sent takes no place in the list.
    if (units.size() > kMaxEventNameLength) {
        return false;
    }
    std::vector<std::string>& names = TMBasicData::shareTMBasicData().eventNameArray();
    // With the list full, a new name is still valid but stays out of the list, so knownValidName
    // rejects it.
    if (std::find(names.begin(), names.end(), name) == names.end() && names.size() < kMaxEventNames) {
        names.push_back(name);
    }
    return true;
}

bool TessimoAd::knownValidName(const std::string& name)
{
    if (!isValidEventName(name)) {
        return false;
    }
    const std::vector<std::string>& names = TMBasicData::shareTMBasicData().eventNameArray();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool TessimoAd::isNumber(const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    // The whole text must be one number with nothing before or after it. "1e3" passes; "inf"
    // parses but fails the finiteness check.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end && std::isfinite(value);
}

TMAdFixed* TessimoAd::fixedAd()
{
    return g_fixed;
}

void TessimoAd::purge()
{
    // Runs even while gated, unlike removeFixedAd.
    if (g_fixed) {
        g_fixed->removeAd();
        g_fixed->release();
        g_fixed = nullptr;
    }
    TMAdFixed::setShouldRequest();
    TMAdEvent::purgeShared();
    TMAdManager::purgeShared();
    TessimoOffLine::purgeShared();
    TMBasicData::purgeShared();
    g_started = false;
    g_test = false;
}
