// The ad library's operations the ad bridges call. By default they go to
// the library itself; tests install their own to see which calls a game
// state lets through.
#pragma once

#include "game/ports/Port.h"
#include "sdk/ads/TessimoAd.h"

#include <string>

class AdLibraryCalls : public Port<AdLibraryCalls> {
public:
    virtual void logSingleEvent(const std::string& name) { TessimoAd::logSingleEvent(name); }
    virtual void requestFixedAd() { TessimoAd::requestFixedAd(); }
    virtual void requestFixedAdWithDelay(double seconds) { TessimoAd::requestFixedAdWithDelay(seconds); }
    virtual void removeFixedAd() { TessimoAd::removeFixedAd(); }
    virtual void removeEventAd() { TessimoAd::removeEventAd(); }
};
