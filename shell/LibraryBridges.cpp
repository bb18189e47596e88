/*
 * Connects the shell's outside libraries to the engine. The ad library is started once with
 * per-device ids and a delegate whose presence also gates its background calls; ad events and
 * banner requests pass only while a game scene past its tutorial runs. The offer wall is connected
 * with per-device ids and a fixed look. The more-games library gets a factory that lays its panel
 * over the GL view and a presenter that shows its messages as engine alerts moved above that
 * panel; one static delegate carries each alert's dismissal callback. A scene change or a teardown
 * closes the panel directly.
 */
#include "shell/LibraryBridges.h"

#include "shell/ADFlurryHandle.h"
#include "shell/AdLibraryCalls.h"
#include "shell/AppController.h"
#include "shell/GLViewSubviews.h"
#include "shell/LocalizedStrings.h"
#include "shell/ManageOc.h"
#include "shell/OfferWallDelegate.h"
#include "shell/UsageEvents.h"

#include "analytics/ServerSettings.h"

#include "engine2d/platform/AppSettings.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "framework/QNGameController.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/GameSceneBase.h"
#include "game/ui/AlertViewLayer.h"
#include "game/ui/CCAlertView.h"
#include "sdk/ads/TMAdManager.h"
#include "sdk/ads/TessimoAd.h"
#include "sdk/moregames/TMMoreGameController.h"
#include "sdk/moregames/TMMoreGameView.h"

#include <functional>
#include <iterator>
#include <string>

namespace {

// Both the ad library's delegate and the sign that set-up ran: null before set-up and after
// tear-down, which makes the background and foreground calls do nothing.
ManageOc* g_adDelegate = nullptr;

// The main player's place once a game scene has been built.
constexpr int kInGameScene = 2;

// The event names of the ad event kinds 0 to 8; kind 1 asks for the banner.
constexpr int kFixedBannerKind = 1;
// Indexed by kind, nine entries. Entry 1 is null because that kind requests the banner and never
// reaches logSingleEvent.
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
    // Example: for "AdAppId", a pad reads the setting "AdAppIdPad" with the pad default, and a
    // phone reads "AdAppIdPhone" with the phone default.
    const bool pad = engine2d::isPad();
    return engine2d::AppSettings::text(name + (pad ? "Pad" : "Phone"), pad ? padDefault : phoneDefault);
}

// The panel stands over the GL view's other views; its alert over it.
constexpr int kMoreGamesZ = 100;
constexpr int kMoreGamesAlertZ = 101;
constexpr float kBannerAfterPanelSeconds = 1.0f;
constexpr int kLandscape = 1;

TMMoreGameViewProtocol* makeMoreGamesPanel(
    engine2d::CCNode* rootView, bool isPad, int orientation, const engine2d::CCSize& winSize)
{
    // Without a root the library gets no panel. The root itself is used only for this check, since
    // the panel always goes onto the GL view.
    if (!rootView) {
        return nullptr;
    }
    TMMoreGameView* panel = TMMoreGameView::create(isPad, orientation, winSize);
    if (!panel) {
        return nullptr;
    }
    // When the panel closes, the banner is asked for one second later; requestFixedAdWithDelay
    // still drops the request outside a game scene.
    panel->setWillClose([] { requestFixedAdWithDelay(kBannerAfterPanelSeconds); });
    // Over the GL view, whatever root the library was handed: there it
    // takes the back key.
    GLViewSubviews::shared()->addSubview(panel, kMoreGamesZ);
    return panel;
}

// Hears the connection alert's button and passes it on.
class MoreGamesAlert : public wrapper::CCAlertViewDelegate, public engine2d::CCObject {
public:
    engine2d::CCObject* getCCObject() override { return this; }
    void alertViewClickedButtonAtIndex(int) override
    {
        // The callback is taken out before it runs, so a second click, or one made from inside the
        // callback, finds nothing and does nothing.
        if (auto dismissed = std::exchange(m_dismissed, nullptr)) {
            dismissed();
        }
    }
    void setDismissed(std::function<void()> dismissed) { m_dismissed = std::move(dismissed); }

private:
    std::function<void()> m_dismissed;
};

MoreGamesAlert& moreGamesAlert()
{
    // One delegate serves every more-games alert; a new alert replaces the callback of one not yet
    // answered.
    static MoreGamesAlert alert;
    return alert;
}

// The library's message in its own table, as an engine alert over the panel.
void showMoreGamesAlert(const std::string& table, const std::string& key, std::function<void()> dismissed)
{
    MoreGamesAlert& delegate = moreGamesAlert();
    // The callback is stored before the alert exists, so a click can never find an older callback.
    delegate.setDismissed(std::move(dismissed));
    wrapper::CCAlertView* alert
        = wrapper::CCAlertView::create("", localizedStringFromTable(key, table), &delegate, { "OK" });
    alert->show();
    // The engine puts its alerts on the scene; this one goes over the panel.
    if (AlertViewLayer* dialog = alert->getDialog()) {
        // The retain keeps the dialog alive between leaving the scene and joining the GL view;
        // otherwise the removal could free it.
        dialog->retain();
        dialog->removeFromParentAndCleanup(false);
        GLViewSubviews::shared()->addSubview(dialog, kMoreGamesAlertZ);
        dialog->release();
    }
}

} // namespace

void setUpAdLibrary()
{
    // A repeated set-up keeps the first delegate and the library as it was started.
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
    // The library is detached from the delegate before the library is purged and the delegate
    // deleted, so the library keeps no pointer to the freed object.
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
    // Example: with the player's mode at 2 and a scene that is a GameSceneBase not in its
    // tutorial, ads are on; a menu scene or the tutorial turns them off.
    if (!player || player->getGameMode() != kInGameScene) {
        return false;
    }
    auto* scene = dynamic_cast<GameSceneBase*>(QNGameController::sharedGame()->getScene());
    return scene && !scene->isTutorial();
}

void logAdEvent(int kind)
{
    // Example: kind 9 or -1 returns here; kind 3 logs "GameChestGold"; kind 1 asks for the banner.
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
    // The ad manager hears about the background only once set-up has run.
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
        perDevice("OfferWallKey", "Qm3RtY7uPw2XzN5vKc9L", "Zb0KmN9xHv5YlJ5aSm3D"), OfferWallDelegate::sharedManager());
    wall.setTransitionEffect(kOfferWallTransition);
    wall.setCustomColor(kOfferWallRed, kOfferWallGreen, kOfferWallBlue);
    // The answer is 1 whatever connect did.
    return 1;
}

void initOfferWallDelegate() { OfferWallDelegate::sharedManager(); }

void requestOfferWallPoints() { OfferWall::shared().requestPoints(OfferWallDelegate::sharedManager()); }

void presentOfferWall()
{
    // The press is logged before the show, so it is counted even when the wall cannot appear.
    flurryLogEvent("OfferWallButton");
    if (!OfferWall::shared().show()) {
        engine2d::report("offer wall: cannot be shown (no offer wall on this platform)");
    }
}

void showTapjoyOffers() { presentOfferWall(); }

void flurryStartSession() { ADFlurryHandle::sharedHandle()->startSession(); }

void initMoreGames()
{
    // The factory and the presenter are installed before the library is initialized, so they are
    // in place when it starts.
    TMMoreGameController::setViewFactory(makeMoreGamesPanel);
    TMMoreGameController::setAlertPresenter(showMoreGamesAlert);
    TMMoreGameController::initializeWithAppID(storeId(), AppController::sharedAppController());
}

void showMoreGames()
{
    if (TMMoreGameController* controller = TMMoreGameController::sharedController()) {
        // The GL view is the root handed over; makeMoreGamesPanel adds the panel to the GL view
        // whatever root it receives.
        controller->showMoreGameViewWithRootView(GLViewSubviews::shared()->view(), kLandscape);
    }
}

void moreGamesSceneChanged()
{
    TMMoreGameController* controller = TMMoreGameController::sharedController();
    // Only a panel of the engine's own type is closed; with no controller or no such panel nothing
    // happens.
    auto* panel = controller ? dynamic_cast<TMMoreGameView*>(controller->moreGameView()) : nullptr;
    if (!panel) {
        return;
    }
    // Its alert answers OK, which would only have closed the panel.
    wrapper::CCAlertView* alert = moreGamesAlert().getAlertView();
    if (alert && alert->getDialog()) {
        alert->clickButton(wrapper::CCAlertView::kCancelButtonIndex);
    }
    panel->closeAtOnce();
}

void moreGamesWillEnterForeground()
{
    if (TMMoreGameController* controller = TMMoreGameController::sharedController()) {
        controller->applicationWillEnterForeground();
    }
}

void moreGamesWillTerminate()
{
    if (TMMoreGameController* controller = TMMoreGameController::sharedController()) {
        controller->applicationWillTerminate();
    }
}

void tearDownMoreGames()
{
    if (TMMoreGameController* controller = TMMoreGameController::sharedController()) {
        // The panel leaves its parent, with cleanup, before the library is purged, so no panel
        // node stays on the GL view after it.
        if (auto* panel = dynamic_cast<engine2d::CCNode*>(controller->moreGameView())) {
            panel->removeFromParentAndCleanup(true);
        }
    }
    TMMoreGameController::purgeShared();
}
