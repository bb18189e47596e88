// The ad library's public face: the application configures and starts the
// library, asks for and removes the fixed ad, removes the event ad, and logs
// single events, purchases, scores and timed events. Operations other than
// the setters, requestEvent and the two checks do nothing until startSession
// has run. Messages about wrong arguments are log lines for the developer.
#pragma once

#include "sdk/ads/TMAdEvent.h"
#include "sdk/ads/TessimoAdDelegate.h"

#include <cstddef>
#include <string>

namespace engine2d {
class CCNode;
}

class TMAdFixed;

class TessimoAd {
public:
    // The list of accepted event names holds at most this many.
    static constexpr std::size_t kMaxEventNames = 50;
    static constexpr std::size_t kMaxEventNameLength = 63;
    // Event reports between two session updates at most.
    static constexpr unsigned kMaxEventsPerMinute = 10;

    // First call only: starts the library.
    static void startSession(const std::string& appId);
    // Only a call before startSession has an effect.
    static void isTest(bool test);
    static void setDelegate(TessimoAdDelegate* delegate);
    static void setAdmobID(const std::string& publisherId);
    static void setAdmobId(const std::string& publisherId) { setAdmobID(publisherId); }
    // The node the ad network's banners are shown in.
    static void setAdmobBannerViewController(engine2d::CCNode* view);

    static void requestFixedAd();
    // A delay above 0 becomes the automatic fixed ad's animation delay.
    static void requestFixedAdWithDelay(double seconds);
    static void removeFixedAd();
    static void removeEventAd();

    static void logSingleEvent(const std::string& name);
    static void logPurchaseEvent(
        const std::string& name, const std::string& count, const std::string& amount, const std::string& currency);
    static void logScoreEvent(const std::string& name, const std::string& score);
    static void startEvent(const std::string& name);
    static void endEvent(const std::string& name);
    static void logSpendSecondsEvent(const std::string& name, const std::string& from, const std::string& to);
    // Sends one event report, whether or not the library has started;
    // dropped beyond the per-minute cap.
    static void requestEvent(const std::string& name, const TMEventValues* values, int requestType);

    // True for a name of 1 to 63 letters, digits, underscores or CJK
    // ideographs other than the fixed ads' own names; a new valid name joins
    // the list while it has room.
    static bool isValidEventName(const std::string& name);
    // Whether the whole text reads as a number.
    static bool isNumber(const std::string& text);

    // The fixed-ad object in use, or null.
    static TMAdFixed* fixedAd();
    // Ends the library: the fixed ad, the event ad, the session and the
    // shared objects go, and the next startSession starts it afresh.
    static void purge();

private:
    static bool gated();
    static bool knownValidName(const std::string& name);
    static void requestFixedAdOfType(int requestType);
};
