// The ad network that serves banners when the ad server has no ad. A banner
// is an engine node the application may put on screen; the network answers
// each load once, with "received" (the banner has an ad) or "failed" with
// the network's error code. This system links no ad network: the form
// installed at start answers every load at once with "failed" (kNoFill).
// Tests install a fake to reach the paths behind a received banner.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"

#include <string>

namespace engine2d {
class CCNode;
}

class TMBannerDelegate {
public:
    virtual void bannerDidReceiveAd(engine2d::CCNode* banner) = 0;
    virtual void bannerDidFail(engine2d::CCNode* banner, int code) = 0;

protected:
    ~TMBannerDelegate() = default;
};

class TMBannerNetwork {
public:
    // The network's code for "no ad to show".
    static constexpr int kNoFill = 1;

    virtual ~TMBannerNetwork() = default;

    // The installed network; the no-ad form until one is installed.
    static TMBannerNetwork& shared();
    // Not owned; null goes back to the no-ad form.
    static void install(TMBannerNetwork* network);

    // A new banner view at the frame (points, top left of the screen),
    // autoreleased.
    virtual engine2d::CCNode* createBanner(const engine2d::CCRect& frame) = 0;
    // Loads a default request for the publisher's ad unit; the delegate hears
    // the answer. presenter: where the banner may show its full-screen page.
    virtual void load(engine2d::CCNode* banner, const std::string& adUnitId, TMBannerDelegate* delegate,
        engine2d::CCNode* presenter)
        = 0;
};
