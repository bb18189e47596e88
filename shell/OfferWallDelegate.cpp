/*
 * Listens to the offer wall as one lazily made shared object: connection outcomes go to the log or
 * the report, and each positive points update is granted as coins and then spent on the wall so
 * the same points do not pay twice.
 */
#include "shell/OfferWallDelegate.h"

#include "shell/AppController.h"

#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/Report.h"

namespace {

OfferWallDelegate* g_shared = nullptr;

} // namespace

OfferWallDelegate* OfferWallDelegate::sharedManager()
{
    if (!g_shared) {
        g_shared = new OfferWallDelegate();
    }
    return g_shared;
}

void OfferWallDelegate::purgeShared() { delete g_shared; }

OfferWallDelegate::~OfferWallDelegate()
{
    if (g_shared == this) {
        g_shared = nullptr;
    }
}

void OfferWallDelegate::offerWallConnected() { engine2d::CCLog("offer wall: connected"); }

void OfferWallDelegate::offerWallConnectionFailed()
{
    engine2d::report("offer wall: could not connect (no offer wall on this platform)");
}

void OfferWallDelegate::getUpdatePoints(int points)
{
    engine2d::CCLog("offer wall: %d points", points);
    // Zero or negative counts are logged but grant and spend nothing.
    if (points < 1) {
        return;
    }
    AppController::grantRewardCoins(points);
    OfferWall::shared().spendPoints(points);
}
