/*
 * The ad-network banner calls do nothing here: no banner is asked for or held, each banner slot
 * reads null, and removing a slot has no effect.
 */
#include "sdk/ads/TMCreateAdView.h"

void TMCreateAdView::createAdmobView(const engine2d::CCRect&, int) { }

void TMCreateAdView::bannerDidReceiveAd(engine2d::CCNode*) { }

void TMCreateAdView::bannerDidFail(engine2d::CCNode*, int) { }

engine2d::CCNode* TMCreateAdView::eventAdmobView()
{
    return nullptr;
}

engine2d::CCNode* TMCreateAdView::fixedAdmobView()
{
    return nullptr;
}

engine2d::CCNode* TMCreateAdView::fixedAutoAdmobView()
{
    return nullptr;
}

void TMCreateAdView::removeEventAdmobView() { }

void TMCreateAdView::removeFixedAdmobView() { }

void TMCreateAdView::removeFixedAutoAdmobView() { }

// Returning true means the gate never holds a banner request back.
bool TMCreateAdView::shouldRequestAdmob()
{
    return true;
}
