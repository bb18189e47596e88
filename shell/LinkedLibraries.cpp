/*
 * Forwards each LinkedLibraries member to the free function or shared object that does the work:
 * the analytics recorder, the ad and offer-wall bridges, the more-games bridge, the account client
 * and the online chest and free-cannon models. The recorder gets its game facts before it starts.
 * The foreground and open-game steps send stored data before they log the opening coins. Several
 * members share names with the free functions they call, hence the global-scope qualification.
 */
#include "shell/LinkedLibraries.h"

#include "analytics/CorvaneDataManager.h"
#include "game/player/PlayerActorBase.h"
#include "online/DRDataRequest.h"
#include "online/DRFreeWeaponController.h"
#include "online/DRRewardModel.h"
#include "online/account/TMUserCenterController.h"
#include "shell/AppController.h"
#include "shell/LibraryBridges.h"
#include "shell/account/AccountPanels.h"

#include <string>

namespace {

// The opening coins, event "6" of the recorder.
void logOpeningCoins(int coins)
{
    // The coins go as decimal text, 250 becoming "250".
    logAnalyticsEvent("6", std::to_string(coins).c_str(), "OpenGameMoney", nullptr);
}

} // namespace

void LinkedLibraries::initAnalytics()
{
    // The recorder sits below the game: it reads the player through this.
    setAnalyticsGameFacts(AppController::AppVersion(), [] {
        // The player is read each time the recorder calls this lambda, not when it is handed over.
        PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
        return AnalyticsPlayerFacts { player->getLevel(), player->titleIndex(), player->getExperience(),
            player->money().intValue() };
    });
    ::initAnalytics();
}

void LinkedLibraries::analyticsDidEnterBackground()
{
    saveAnalyticsData();
    ::analyticsDidEnterBackground();
}

void LinkedLibraries::analyticsWillEnterForeground(int coins)
{
    sendAnalyticsData();
    // The session restart comes after the stored data is sent, and the opening coins are logged
    // after both.
    restartAnalyticsSessionIfNeeded();
    logOpeningCoins(coins);
}

void LinkedLibraries::analyticsOpenGame(int coins)
{
    sendAnalyticsData();
    logOpeningCoins(coins);
}

void LinkedLibraries::analyticsWillTerminate() { ::analyticsWillTerminate(); }

void LinkedLibraries::analyticsCoinsEarned(int coins) { addAnalyticsCoinsEarned(coins); }

void LinkedLibraries::logAnalyticsEvent(
    const std::string& name, const std::map<std::string, std::string>& parameters)
{
    ::logAnalyticsEvent(name, parameters);
}

void LinkedLibraries::setUpAccountClient()
{
    TMUserCenterController& account = TMUserCenterController::sharedController();
    // The panels are given before initialization, so the client has them from its start.
    account.setPanels(&AccountPanels::shared());
    account.initTMUserCenter();
}
// The global qualifier calls the free function of the same name; without it this member would call
// itself.
void LinkedLibraries::setUpAdLibrary() { ::setUpAdLibrary(); }

void LinkedLibraries::adLibraryDidEnterBackground() { ::adLibraryDidEnterBackground(); }

void LinkedLibraries::adLibraryWillEnterForeground() { ::adLibraryWillEnterForeground(); }

void LinkedLibraries::connectOfferWall() { ::connectOfferWall(); }

void LinkedLibraries::refreshOfferWallPoints() { requestOfferWallPoints(); }

void LinkedLibraries::startUsageSession() { flurryStartSession(); }

void LinkedLibraries::setUpMoreGames() { initMoreGames(); }

void LinkedLibraries::moreGamesWillEnterForeground() { ::moreGamesWillEnterForeground(); }

void LinkedLibraries::moreGamesWillTerminate() { ::moreGamesWillTerminate(); }

void LinkedLibraries::loadChestTables() { DRDataRequest::sharedRequest().loadAndUpdate(); }

void LinkedLibraries::loadFreeCannons() { DRFreeWeaponController::sharedController().loadFreeWeapons(); }

int LinkedLibraries::takeOpenedChestCount()
{
    // Read-and-reset: with 3 chests opened this answers 3 and leaves 0, so the next call answers 0
    // until more open. Without a model it answers 0 and changes nothing.
    DRRewardModel* model = DRRewardModel::sharedModel();
    if (!model) {
        return 0;
    }
    const int opened = model->getOpenChestNum();
    model->setOpenChestNum(0);
    return opened;
}
