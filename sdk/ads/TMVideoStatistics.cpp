/*
 * Builds and sends a video ad's play figures. body turns the id and the millisecond counts into a
 * one-line JSON object whose values are all strings, and playTrackingAddress fills the tracking
 * address's placeholders. milliseconds and totalPlayed turn seconds of playing into whole
 * milliseconds. sendStatistics posts a body and sendTracking gets an address, each as a one-off
 * TMAdEvent handed over to TMCoreRequest.
 */
#include "sdk/ads/TMVideoStatistics.h"

#include "analytics/ServerSettings.h"
#include "sdk/ads/TMAdEvent.h"
#include "sdk/ads/TMBasicData.h"

#include <json/writer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace TMVideoStatistics {

namespace {

void replacePlaceholder(std::string& text, const std::string& placeholder, const std::string& value)
{
    // The search resumes after the inserted value, so a value that itself holds the placeholder is
    // not replaced again.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

std::string quotedNumber(std::uint32_t value) { return "\"" + std::to_string(value) + "\""; }

} // namespace

std::string body(const std::string& sbd, std::uint32_t tp, std::uint32_t vpos, std::uint32_t replay)
{
    return "{\"sbd\":" + Json::valueToQuotedString(sbd.c_str()) + ",\"tp\":" + quotedNumber(tp)
        + ",\"vpos\":" + quotedNumber(vpos) + ",\"replay\":" + quotedNumber(replay) + "}";
}

std::string playTrackingAddress(const std::string& pturl, std::uint32_t tp, std::uint32_t replay)
{
    std::string address = pturl;
    replacePlaceholder(address, "spantime", std::to_string(tp));
    replacePlaceholder(address, "playtimes", std::to_string(replay));
    return address;
}

// Negative or NaN seconds fail the `ms > 0` test and give 0; values past the 32-bit range are held
// at its maximum. Example: 2.5 s gives 2500.
std::uint32_t milliseconds(double seconds)
{
    // The clock adds frame steps of float precision: a hair below a whole
    // millisecond still counts as it.
    const double ms = std::floor(seconds * 1000.0 + 1e-6);
    if (!(ms > 0)) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::min(ms, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

std::uint32_t totalPlayed(double position, double duration, std::uint32_t plays)
{
    // Plays counts the current one, and 0 reads as the first. Example: position 4 s, duration 10
    // s, plays 3 gives 4 + 2 × 10 = 24 s, so 24000.
    const std::uint32_t earlier = plays > 0 ? plays - 1 : 0;
    return milliseconds(position + earlier * duration);
}

void sendStatistics(const std::string& body)
{
    const TMBasicData& basic = TMBasicData::shareTMBasicData();
    auto request = std::make_unique<TMAdEvent>();
    request->setPRequestType(TMAdEvent::kVideoStatistics);
    request->setPRequestMehtod("POST");
    // The query parts are appended directly after "vps/?", in this order.
    request->setPRequestURL(joinUrl(serverAddress(Server::Ad), "vps/?") + basic.getBasicURL() + basic.getRND()
        + "&test=" + (basic.testMode() ? "1" : "0"));
    request->setPPostData(body);
    TMCoreRequest::requestOneOff(std::move(request));
}

void sendTracking(const std::string& address)
{
    auto request = std::make_unique<TMAdEvent>();
    request->setPRequestType(TMAdEvent::kVideoTracking);
    request->setPRequestMehtod("GET");
    request->setPRequestURL(address);
    request->clearPPostData();
    request->setPRequestJumpCount(kTrackingRedirects);
    request->setPRequestTimeout(kTrackingTimeoutSeconds);
    TMCoreRequest::requestOneOff(std::move(request));
}

} // namespace TMVideoStatistics
