// Counts the ad carousel's will-show and will-hide notices as the
// notification centre posts them, for as long as the counter lives.
#pragma once

#include "engine2d/cocoa/CCObject.h"
#include "engine2d/support/CCNotificationCenter.h"
#include "sdk/carousel/UIInfiniteAdCircleViewController.h"

namespace velorin_test {

// Adds observers for both notice names with no sender filter, so notices from any carousel are
// counted. The destructor removes both, after which posts no longer reach this object.
class CarouselNotices : public engine2d::CCObject {
public:
    CarouselNotices()
    {
        auto* centre = engine2d::CCNotificationCenter::sharedNotificationCenter();
        centre->addObserver(this, callfuncO_selector(CarouselNotices::willShow),
            UIInfiniteAdCircleViewController::kWillShowNotification, nullptr);
        centre->addObserver(this, callfuncO_selector(CarouselNotices::willHide),
            UIInfiniteAdCircleViewController::kWillHideNotification, nullptr);
    }
    ~CarouselNotices() override
    {
        auto* centre = engine2d::CCNotificationCenter::sharedNotificationCenter();
        centre->removeObserver(this, UIInfiniteAdCircleViewController::kWillShowNotification);
        centre->removeObserver(this, UIInfiniteAdCircleViewController::kWillHideNotification);
    }
    void willShow(engine2d::CCObject*) { ++shows; }
    void willHide(engine2d::CCObject*) { ++hides; }
    // Tests read these directly; each starts at zero and grows by one per notice received.
    int shows = 0;
    int hides = 0;
};

} // namespace velorin_test
