/*
 * Handles the ad library's delegate calls. A received view is animated in and attached to the GL
 * view's subviews, and a dismissed one is animated out. The game scene's buttons move only for the
 * automatic banner's event, and nothing happens while ads are disabled.
 */
#include "shell/ManageOc.h"

#include "shell/AdItem.h"
#include "shell/GLViewSubviews.h"
#include "shell/LibraryBridges.h"

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/platform/CCCommon.h"
#include "framework/QNGameController.h"
#include "game/scenes/GameSceneBase.h"
#include "sdk/ads/TMCreateAdView.h"

namespace {

// The current scene when it is a game scene.
GameSceneBase* currentGameScene()
{
    if (!QNGameController::hasSharedGame()) {
        return nullptr;
    }
    return dynamic_cast<GameSceneBase*>(QNGameController::sharedGame()->getScene());
}

bool isAutomaticBanner(const TMAdParameters& parameters)
{
    auto name = parameters.find("eventName");
    // An ad whose parameters lack "eventName" counts as not automatic and leaves the scene's
    // buttons where they are.
    return name != parameters.end() && name->second == TMCreateAdView::kFixedAutoEventName;
}

} // namespace

void ManageOc::didReceived(engine2d::CCNode* adView, const TMAdParameters& parameters)
{
    if (!adView || !adsEnabled()) {
        return;
    }
    AdItem::shared().AdViewStartAnimation(adView);
    if (GameSceneBase* scene = currentGameScene(); scene && isAutomaticBanner(parameters)) {
        scene->moveHudForAd();
    }
    // A view that already has a parent is not added a second time.
    if (!adView->getParent()) {
        GLViewSubviews::shared()->addAdView(adView);
    }
}

void ManageOc::willDismiss(engine2d::CCNode* adView, const TMAdParameters& parameters)
{
    if (!adView || !adsEnabled()) {
        return;
    }
    AdItem::shared().AdViewEndAnimation(adView);
    if (GameSceneBase* scene = currentGameScene(); scene && isAutomaticBanner(parameters)) {
        scene->restoreHudAfterAd();
    }
}

void ManageOc::didFailWithMessage(int code) { engine2d::CCLog("errorCode:%i", code); }
