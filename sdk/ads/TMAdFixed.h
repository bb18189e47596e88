// The fixed ad: asks the ad server's impression address for the banner,
// hands the reply to its own builder and keeps the ad fresh. The fixed ad
// (type 6) is asked again each time the reply's display interval has
// passed; the automatic fixed ad (type 5) stays for the impression duration,
// goes, and is asked again when the rest of the display interval has passed.
//
// The fixed ads share one gate, closed for 5 s from the start of each display
// interval, which holds back requests of type 6. A request of type 6 that
// meets the closed gate waits for it to open and is then sent, so that a
// fixed ad asked for again right after the last one came is not lost.
//
// The cycle's times are timers of the run loop: they go on while the window
// lacks the focus.
#pragma once

#include "sdk/ads/TMCreateAdView.h"
#include "sdk/common/TMCoreRequest.h"

#include "engine2d/cocoa/CCObject.h"
#include "engine2d/platform/RunLoopTimer.h"

#include <string>

class TMRequestGate;

class TMAdFixed : public engine2d::CCObject,
                  public TMCoreRequest,
                  public TMCoreRequestDelegate,
                  public TMCreateAdViewDelegate {
public:
    static constexpr const char* kFixedAdName = "fixedAdName";
    static constexpr const char* kFixedAdAutoName = "fixedAdName_Auto";
    // The wait before the next automatic request when the display interval
    // is shorter than the impression duration, seconds.
    static constexpr double kShortIntervalWait = 60.0;

    // GET, answered to by itself, with a builder of its own.
    TMAdFixed();
    ~TMAdFixed() override;

    // The gate of the type 6 requests.
    static bool shouldRequest();
    static void setShouldRequest();

    int lastRequestInterval() const { return m_lastRequestInterval; }
    const std::string& eventName() const { return m_eventName; }
    void setEventName(const std::string& name) { m_eventName = name; }
    bool haveRequest() const { return m_haveRequest; }
    void setHaveRequest(bool want) { m_haveRequest = want; }
    TMCreateAdView* tmCreateAdView() const { return m_builder; }
    // Whether a re-request timer is pending.
    bool hasUpdateTimer() const { return m_updateTimer.isValid(); }

    // Sends the impression request when the ad is wanted (and, for type 6,
    // the gate is open; else once it opens).
    void request();
    // The automatic fixed ad's impression ended: it goes and is asked again.
    void requestAgain();
    // Stops the timer, removes the ad and stops wanting it.
    void removeAd();

    // TMCoreRequestDelegate
    void didFinishWithData(const std::string& data, TMCoreRequest* request) override;
    void didFailWithError(const std::string& description, int requestType) override;

    // TMCreateAdViewDelegate
    void didFixedAdFinished(unsigned seconds) override;

private:
    static TMRequestGate& gate();
    void updateTimerFired();
    void scheduleRequest(double delay);

    int m_lastRequestInterval = 0;
    // The next request after the display interval.
    engine2d::RunLoopTimer m_updateTimer;
    // The automatic ad's request after the rest of the interval.
    engine2d::RunLoopTimer m_delayedRequest;
    // A request of type 6 waiting for the gate to open.
    engine2d::RunLoopTimer m_gateWait;
    TMCreateAdView* m_builder = nullptr;
    std::string m_eventName;
    bool m_haveRequest = false;
};
