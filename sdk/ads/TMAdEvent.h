// The ad library's event reports: each event the application logs goes to the
// ad server's event address as a POST of a one-line JSON object, and the
// server may answer with an event ad, which the shared instance's builder
// shows. A report that cannot be delivered waits in the offline queue, marked
// as sent offline ("oo" "0"). For 5 s after an event ad appeared, reports are
// dropped.
//
// Every report travels in an exchange of its own (its own URL, type, body and
// reply buffer), so reports sent close together never mix. The class also
// serves one-off requests of the video ads (types 7 and 8): such an instance,
// given its URL, type and body, goes out through TMCoreRequest::requestOneOff;
// a failure of it waits in the offline queue like a report's.
#pragma once

#include "sdk/ads/TMCreateAdView.h"
#include "sdk/common/TMCoreRequest.h"

#include "engine2d/cocoa/CCObject.h"

#include <map>
#include <string>

class TMRequestGate;

// Report values by key ("dn", "dm", "cu", "ds", "fr", "to", "spt").
using TMEventValues = std::map<std::string, std::string>;

// The engine object comes first: the scheduler calls the timers through it.
class TMAdEvent : public engine2d::CCObject,
                  public TMCoreRequest,
                  public TMCoreRequestDelegate,
                  public TMCreateAdViewDelegate {
public:
    // The request types of reports and of the video ads' requests.
    enum RequestType {
        kSingleEvent = 1,
        kPurchaseEvent = 2,
        kScoreEvent = 3,
        kSpendSecondsEvent = 4,
        kFixedAdAuto = 5,
        kFixedAd = 6,
        kVideoStatistics = 7,
        kVideoTracking = 8,
    };
    // What the application hears when a report or an ad request failed.
    static constexpr int kRequestFailedCode = 101;

    // POST, answered to by itself, with a builder of its own.
    TMAdEvent();
    ~TMAdEvent() override;

    // Made on first use; lives until purged.
    static TMAdEvent& shareTMAdEvent();
    // Stops the shared instance's timers, removes its ad and forgets it;
    // opens the event gate.
    static void purgeShared();

    // The event gate: closed for 5 s after an event ad appeared.
    static bool shouldRequest();
    static void setShouldRequest();

    const std::string& eventName() const { return m_eventName; }
    void setEventName(const std::string& name) { m_eventName = name; }
    TMCreateAdView* tmCreateAdView() const { return m_builder; }

    // Sends one report with the current URL, type and event name, and the
    // values the type takes (null: none). Dropped while the gate is closed;
    // otherwise an event ad still up goes first.
    void requestWithDict(const TMEventValues* values);
    // The report body: {"n":..,"oo":"1",...} in the order the type gives,
    // every value a JSON string. The current time stands for "fr" of types
    // 1 to 3.
    static std::string reportBody(const std::string& eventName, int requestType, const TMEventValues* values);
    // The body as the offline queue keeps it: its first "oo" value "1"
    // becomes "0".
    static std::string offLineBody(const std::string& body);

    // Ends the event ad on screen.
    void removeAd();

    // Reports of the shared instance on the network; for tests.
    static int reportsInFlight();

    // TMCoreRequestDelegate
    void didFinishWithData(const std::string& data, TMCoreRequest* request) override;
    void didFailWithError(const std::string& description, int requestType) override;

    // TMCreateAdViewDelegate
    void didEventAdFinished(unsigned seconds) override;

private:
    class Report;

    static TMRequestGate& gate();
    // A report or one-off request that could not be delivered.
    static void storeFailed(const std::string& url, const std::string& body, int requestType);
    void closeAdTimerFired(float);

    TMCreateAdView* m_builder = nullptr;
    bool m_closeAdTimerRunning = false;
    std::string m_eventName;
};
