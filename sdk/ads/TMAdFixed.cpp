/*
 * Drives the fixed ad's cycle with three run-loop timers. request builds the impression URL and
 * sends a GET; the builder shows the reply and calls didFixedAdFinished, which schedules the next
 * step and closes the shared gate. A type 6 request that meets a closed gate waits on m_gateWait.
 * Type 5 goes through requestAgain, which removes the ad and then waits the computed delay before
 * asking again. removeAd cancels all three timers and clears m_haveRequest, which request checks
 * first.
 */
#include "sdk/ads/TMAdFixed.h"

#include "sdk/ads/TMAdEvent.h"
#include "sdk/ads/TMBasicData.h"
#include "sdk/ads/TMRequestGate.h"
#include "sdk/common/TMUuidManager.h"

#include "analytics/ServerSettings.h"
#include "engine2d/platform/HttpClient.h"

namespace {

TMRequestGate* g_fixedGate = nullptr;

constexpr int kAutoType = TMCreateAdView::kFixedAutoAd;
constexpr int kFixedType = TMCreateAdView::kFixedAd;

} // namespace

TMAdFixed::TMAdFixed()
    : m_builder(new TMCreateAdView())
{
    setPDelegate(this);
    setPRequestMehtod("GET");
    m_builder->setDelegate(this);
}

TMAdFixed::~TMAdFixed()
{
    // The builder may outlive this object (its delayed removals keep it).
    m_builder->setDelegate(nullptr);
    m_builder->release();
}

TMRequestGate& TMAdFixed::gate()
{
    if (!g_fixedGate) {
        g_fixedGate = new TMRequestGate();
    }
    return *g_fixedGate;
}

bool TMAdFixed::shouldRequest()
{
    return gate().isOpen();
}

void TMAdFixed::setShouldRequest()
{
    gate().setShouldRequest();
}

void TMAdFixed::request()
{
    int type = pRequestType();
    // Nothing is sent unless the ad is wanted and the type is 5 or 6.
    if (!m_haveRequest || (type != kAutoType && type != kFixedType)) {
        return;
    }
    if (type == kFixedType && !shouldRequest()) {
        // Held back, not dropped: it goes once the gate opens, so the ad
        // that was removed to make room for it is replaced.
        if (!m_gateWait.isValid()) {
            // The wait lasts the gate's remaining seconds. A wait already pending is kept, so
            // repeated calls do not stack timers.
            m_gateWait.schedule(gate().secondsLeft(), false, [this] { request(); });
        }
        return;
    }
    // A send cancels any pending gate wait, so the ad is not asked for twice.
    m_gateWait.invalidate();
    m_builder->setCurrentEventName(m_eventName);
    const TMBasicData& basic = TMBasicData::shareTMBasicData();
    // The URL is rebuilt for each request. The event name is base64-encoded and then
    // percent-encoded, and test is "1" or "0" according to the basic data's test mode.
    setPRequestURL(joinUrl(serverAddress(Server::Ad), "imp/?") + basic.getBasicURL() + basic.getRND() + "&n="
        + engine2d::HttpClient::percentEncode(TMUuidManager::base64forData(m_eventName))
        + "&test=" + (basic.testMode() ? "1" : "0"));
    TMCoreRequest::request();
}

void TMAdFixed::requestAgain()
{
    removeAd();
    m_haveRequest = true;
    // Example: a last interval of 90 and a fixed interval of 30 give a wait of 60 s. With 30 and
    // 90 the result is -60, so kShortIntervalWait (60 s) is used instead.
    double delay = m_lastRequestInterval - TMBasicData::shareTMBasicData().fixedAdRequestInterval();
    scheduleRequest(delay < 0 ? kShortIntervalWait : delay);
}

void TMAdFixed::scheduleRequest(double delay)
{
    m_delayedRequest.schedule(delay, false, [this] { request(); });
}

void TMAdFixed::removeAd()
{
    m_updateTimer.invalidate();
    m_delayedRequest.invalidate();
    m_gateWait.invalidate();
    m_builder->removeFixedAd();
    // With m_haveRequest false, request does nothing until requestAgain or setHaveRequest sets it
    // again.
    m_haveRequest = false;
}

void TMAdFixed::updateTimerFired()
{
    // Type 5 removes the ad and asks again after a delay. Any other type asks at once, possibly
    // waiting on the gate.
    if (pRequestType() == kAutoType) {
        requestAgain();
    } else {
        request();
    }
}

void TMAdFixed::didFinishWithData(const std::string& data, TMCoreRequest* /*request*/)
{
    if (pRequestType() == kAutoType) {
        m_builder->newFixedAdAutoWithData(data);
    } else {
        m_builder->newFixedAdWithData(data);
    }
}

void TMAdFixed::didFailWithError(const std::string& /*description*/, int requestType)
{
    if (TessimoAdDelegate* delegate = TMBasicData::shareTMBasicData().delegate()) {
        delegate->didFailWithMessage(TMAdEvent::kRequestFailedCode);
    }
    if (requestType == kAutoType || requestType == kFixedType) {
        // The delegate hears 101 for any failed type, but only the two fixed types tell the
        // builder to prepare for the next request.
        m_builder->forNextRequest();
    }
}

void TMAdFixed::didFixedAdFinished(unsigned seconds)
{
    // Type 5 waits the basic data's fixed-ad interval; otherwise the wait is the seconds the
    // builder reported.
    const double wait = pRequestType() == kAutoType
        ? static_cast<double>(TMBasicData::shareTMBasicData().fixedAdRequestInterval())
        : static_cast<double>(seconds);
    m_updateTimer.schedule(wait, false, [this] { updateTimerFired(); });
    // Stored for requestAgain's delay calculation.
    m_lastRequestInterval = static_cast<int>(seconds);
    gate().close();
}
