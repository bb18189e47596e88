#include "shell/LibraryBridges.h"

#include "shell/AdLibraryCalls.h"
#include "shell/GLViewSubviews.h"
#include "shell/ManageOc.h"
#include "shell/OfferWallDelegate.h"
#include "shell/UsageEvents.h"

#include "engine2d/platform/AppSettings.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "framework/QNGameController.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/GameSceneBase.h"
#include "sdk/ads/TMAdManager.h"
#include "sdk/ads/TessimoAd.h"

#include <iterator>
#include <string>

namespace {

ManageOc* g_adDelegate = nullptr;

// The main player's place once a game scene has been built.
constexpr int kInGameScene = 2;

// The event names of the ad event kinds 0 to 8; kind 1 asks for the banner.
constexpr int kFixedBannerKind = 1;
constexpr const char* kAdEventNames[] = { "GameStart", nullptr, "AppStarting", "GameChestGold", "GameChestExp",
    "GameChestLaser", "GameChestToxic", "GameGoldMoreThan1000", "GameGoldZero" };

// The offer wall's look.
constexpr int kOfferWallTransition = 10;
constexpr int kOfferWallRed = 24;
constexpr int kOfferWallGreen = 98;
constexpr int kOfferWallBlue = 161;

// A setting of the build with one value per device class.
std::string perDevice(const std::string& name, const char* padDefault, const char* phoneDefault)
{
    const bool pad = engine2d::isPad();
    return engine2d::AppSettings::text(name + (pad ? "Pad" : "Phone"), pad ? padDefault : phoneDefault);
}

} // namespace

void setUpAdLibrary()
{
    if (g_adDelegate) {
        return;
    }
    g_adDelegate = new ManageOc();
    TessimoAd::setAdmobID(perDevice("AdPublisherId", "velorin-publisher-pad", "velorin-publisher-phone"));
    // The ad network's banners stand over the GL view with the other views.
    TessimoAd::setAdmobBannerViewController(GLViewSubviews::shared()->view());
    TessimoAd::isTest(false);
    TessimoAd::startSession(perDevice("AdAppId", "velorin-ads-pad", "velorin-ads-phone"));
    TessimoAd::setDelegate(g_adDelegate);
}

void tearDownAdLibrary()
{
    if (!g_adDelegate) {
        return;
    }
    TessimoAd::setDelegate(nullptr);
    TessimoAd::purge();
    delete g_adDelegate;
    g_adDelegate = nullptr;
}

bool adsEnabled()
{
    if (!QNGameController::hasSharedGame()) {
        return false;
    }
    PlayerActorBase* player = PlayerActorBase::existingPlayerActor();
    if (!player || player->getGameMode() != kInGameScene) {
        return false;
    }
    auto* scene = dynamic_cast<GameSceneBase*>(QNGameController::sharedGame()->getScene());
    return scene && !scene->isTutorial();
}

void logAdEvent(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(std::size(kAdEventNames)) || !adsEnabled()) {
        return;
    }
    AdLibraryCalls& library = AdLibraryCalls::shared();
    if (kind == kFixedBannerKind) {
        library.requestFixedAd();
    } else {
        library.logSingleEvent(kAdEventNames[kind]);
    }
}

void requestFixedAdWithDelay(float seconds)
{
    if (adsEnabled()) {
        AdLibraryCalls::shared().requestFixedAdWithDelay(seconds);
    }
}

void removeAds()
{
    AdLibraryCalls& library = AdLibraryCalls::shared();
    library.removeFixedAd();
    library.removeEventAd();
}

void adLibraryDidEnterBackground()
{
    if (g_adDelegate) {
        TMAdManager::shareTMAdManager().enterBackground();
    }
}

void adLibraryWillEnterForeground()
{
    if (g_adDelegate) {
        TMAdManager::shareTMAdManager().enterForeground();
    }
}

int connectOfferWall()
{
    initOfferWallDelegate();
    OfferWall& wall = OfferWall::shared();
    wall.connect(perDevice("OfferWallAppId", "7f1e2a3b-4c5d-4e6f-8a9b-0c1d2e3f4a5b",
                     "9e8d7c6b-1a29-4382-a716-2f0e4d3c6b7a"),
        perDevice("OfferWallKey", "Qm3RtY7uPw2XzN5vKc9L", "Zb6HnE4jTq8WsD1gMx7R"), OfferWallDelegate::sharedManager());
    wall.setTransitionEffect(kOfferWallTransition);
    wall.setCustomColor(kOfferWallRed, kOfferWallGreen, kOfferWallBlue);
    return 1;
}

void initOfferWallDelegate() { OfferWallDelegate::sharedManager(); }

void requestOfferWallPoints() { OfferWall::shared().requestPoints(OfferWallDelegate::sharedManager()); }

void presentOfferWall()
{
    flurryLogEvent("OfferWallButton");
    if (!OfferWall::shared().show()) {
        engine2d::report("offer wall: cannot be shown (no offer wall on this platform)");
    }
}

void showTapjoyOffers() { presentOfferWall(); }
