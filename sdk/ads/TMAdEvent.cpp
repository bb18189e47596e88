/*
 * Sends the ad library's event reports. requestWithDict builds a JSON body through reportBody and
 * sends it in a Report, a one-off request that counts itself in g_reportsInFlight while it exists.
 * Replies from any Report go to the shared instance, whose builder may show an event ad. When that
 * ad reports it has finished, a scheduler timer is set to remove it and the event gate closes.
 * Failed reports and video requests get the offline mark and are queued in TessimoOffLine; for
 * types 1 to 5 the delegate also hears code 101.
 */
#include "sdk/ads/TMAdEvent.h"

#include "sdk/ads/TMBasicData.h"
#include "sdk/ads/TMRequestGate.h"
#include "sdk/common/TessimoOffLine.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"

#include <json/value.h>
#include <json/writer.h>

#include <initializer_list>
#include <memory>

namespace {

// Set by the first shareTMAdEvent and cleared by purgeShared. Reports check it, so a reply
// arriving after a purge is dropped.
TMAdEvent* g_sharedEvent = nullptr;
TMRequestGate* g_eventGate = nullptr;
// Raised in Report's constructor and lowered in its destructor, so it counts the Report objects
// that exist.
int g_reportsInFlight = 0;

// Written verbatim into every body, so that offLineBody can find and swap it as plain text.
constexpr const char* kLiveMark = "\"oo\":\"1\"";
constexpr const char* kOffLineMark = "\"oo\":\"0\"";

// A JSON string of the text, UTF-8 kept: the values come from the
// application (a currency text may hold anything).
std::string quoted(const std::string& text)
{
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, Json::Value(text));
}

std::string valueOf(const TMEventValues* values, const char* key)
{
    // A null map or a missing key gives an empty string, which is still written as "".
    if (!values) {
        return {};
    }
    auto found = values->find(key);
    return found == values->end() ? std::string() : found->second;
}

} // namespace

// One report on the network: a one-off exchange with its own URL, type, body
// and reply buffer. Its reply goes to the shared instance's builder.
class TMAdEvent::Report : public TMCoreRequest, public TMCoreRequestDelegate {
public:
    Report(const TMAdEvent& from, std::string body)
    {
        setPDelegate(this);
        setPRequestMehtod("POST");
        setPRequestURL(from.pRequestURL());
        setPRequestType(from.pRequestType());
        setPPostData(body);
        ++g_reportsInFlight;
    }
    ~Report() override { --g_reportsInFlight; }

    void didFinishWithData(const std::string& data, TMCoreRequest* request) override
    {
        // Only the shared instance's builder shows ads; when there is no shared instance, the
        // reply is dropped.
        if (g_sharedEvent) {
            g_sharedEvent->didFinishWithData(data, request);
        }
    }
    void didFailWithError(const std::string& /*description*/, int requestType) override
    {
        // The Report's own URL and body go to the queue, not those of the shared instance.
        storeFailed(pRequestURL(), pPostData(), requestType);
    }
};

TMAdEvent::TMAdEvent()
    : m_builder(new TMCreateAdView())
{
    setPDelegate(this);
    setPRequestMehtod("POST");
    m_builder->setDelegate(this);
}

TMAdEvent::~TMAdEvent()
{
    // The builder may outlive this object (its delayed removals keep it).
    m_builder->setDelegate(nullptr);
    m_builder->release();
}

TMAdEvent& TMAdEvent::shareTMAdEvent()
{
    if (!g_sharedEvent) {
        g_sharedEvent = new TMAdEvent();
    }
    return *g_sharedEvent;
}

void TMAdEvent::purgeShared()
{
    // The gate is opened even when no instance exists.
    gate().setShouldRequest();
    if (!g_sharedEvent) {
        return;
    }
    TMAdEvent* shared = g_sharedEvent;
    // The pointer is cleared before removeAd and release, so Report replies that arrive meanwhile
    // find no instance.
    g_sharedEvent = nullptr;
    shared->removeAd();
    engine2d::CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(shared);
    shared->release();
}

TMRequestGate& TMAdEvent::gate()
{
    if (!g_eventGate) {
        g_eventGate = new TMRequestGate();
    }
    return *g_eventGate;
}

bool TMAdEvent::shouldRequest()
{
    return gate().isOpen();
}

void TMAdEvent::setShouldRequest()
{
    gate().setShouldRequest();
}

int TMAdEvent::reportsInFlight()
{
    return g_reportsInFlight;
}

std::string TMAdEvent::reportBody(const std::string& eventName, int requestType, const TMEventValues* values)
{
    // Example: event "win" of type 3 with values {ds: "10"} gives {"n":"win","oo":"1","fr":<getFR
    // text>,"ds":"10"}.
    std::string body = "{\"n\":" + quoted(eventName) + "," + kLiveMark;
    auto add = [&body, values](std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            body += ",\"" + std::string(key) + "\":" + quoted(valueOf(values, key));
        }
    };
    switch (requestType) {
    case kSingleEvent:
    case kPurchaseEvent:
    case kScoreEvent:
        body += ",\"fr\":" + quoted(TMBasicData::getFR());
        if (requestType == kPurchaseEvent) {
            add({ "dn", "dm", "cu" });
        } else if (requestType == kScoreEvent) {
            add({ "ds" });
        }
        break;
    case kSpendSecondsEvent:
        // Type 4 takes "fr" from the values rather than from TMBasicData.
        add({ "fr", "to", "spt" });
        break;
    // Types 5 to 8, and any other type, get only the name and the live mark.
    default:
        break;
    }
    return body + "}";
}

std::string TMAdEvent::offLineBody(const std::string& body)
{
    std::string stored = body;
    std::size_t mark = stored.find(kLiveMark);
    if (mark != std::string::npos) {
        // Only the first occurrence is swapped; a body without the mark is kept unchanged.
        stored.replace(mark, std::string(kLiveMark).size(), kOffLineMark);
    }
    return stored;
}

void TMAdEvent::requestWithDict(const TMEventValues* values)
{
    if (!shouldRequest()) {
        return;
    }
    // An event ad that is still up is removed before the new report goes out.
    removeAd();
    TMBasicData::shareTMBasicData().addEventFreq();
    m_builder->setCurrentEventName(m_eventName);
    std::string body = reportBody(m_eventName, pRequestType(), values);
    // Each report has its own Report object, so the bodies and replies of reports sent close
    // together do not mix.
    TMCoreRequest::requestOneOff(std::make_unique<Report>(*this, body));
}

void TMAdEvent::removeAd()
{
    if (m_closeAdTimerRunning) {
        engine2d::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(schedule_selector(TMAdEvent::closeAdTimerFired), this);
        m_closeAdTimerRunning = false;
    }
    m_builder->removeEventAd();
}

void TMAdEvent::closeAdTimerFired(float)
{
    m_closeAdTimerRunning = false;
    removeAd();
}

void TMAdEvent::didFinishWithData(const std::string& data, TMCoreRequest* request)
{
    // A Report passes itself as request. A null request falls back to this instance's own type.
    int type = request ? request->pRequestType() : pRequestType();
    // Video replies carry no ad to show.
    if (type == kVideoStatistics || type == kVideoTracking) {
        return;
    }
    m_builder->newEventAdWithData(data);
}

void TMAdEvent::didFailWithError(const std::string& /*description*/, int requestType)
{
    storeFailed(pRequestURL(), pPostData(), requestType);
}

void TMAdEvent::storeFailed(const std::string& url, const std::string& body, int requestType)
{
    // Types outside 1 to 8 are neither queued nor reported to the delegate.
    if (requestType < kSingleEvent || requestType > kVideoTracking) {
        return;
    }
    TessimoOffLine::shareTessimoOffLine().saveOffLine(url, offLineBody(body));
    if (requestType <= kFixedAdAuto) {
        if (TessimoAdDelegate* delegate = TMBasicData::shareTMBasicData().delegate()) {
            delegate->didFailWithMessage(kRequestFailedCode);
        }
    }
}

void TMAdEvent::didEventAdFinished(unsigned seconds)
{
    // Any earlier close timer is dropped first, so a second ad restarts the countdown instead of
    // adding a second timer.
    engine2d::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(schedule_selector(TMAdEvent::closeAdTimerFired), this);
    engine2d::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(TMAdEvent::closeAdTimerFired), this, static_cast<float>(seconds), false, 0, 0.0f);
    m_closeAdTimerRunning = true;
    // While the gate is closed, requestWithDict drops reports.
    gate().close();
}
