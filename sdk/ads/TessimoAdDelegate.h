// How the application hears from the ad library: an ad view is ready to be
// put on screen, one is about to go, or something failed. The parameters
// hold "eventName" with the event of the request that brought the ad, or
// nothing when no event name is set.
#pragma once

#include <map>
#include <string>

namespace engine2d {
class CCNode;
}

using TMAdParameters = std::map<std::string, std::string>;

class TessimoAdDelegate {
public:
    virtual void didReceived(engine2d::CCNode* adView, const TMAdParameters& parameters) = 0;
    virtual void willDismiss(engine2d::CCNode* adView, const TMAdParameters& parameters) = 0;
    // 101: a request or report failed, or an ad page failed to load; else the
    // reply's "err" or the ad network's code.
    virtual void didFailWithMessage(int code) = 0;

protected:
    ~TessimoAdDelegate() = default;
};
