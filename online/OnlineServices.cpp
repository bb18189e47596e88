/*
 * Gathers the online features behind one set of static calls. Most of them forward to a shared
 * controller, model, sprite or request. The catch-odds request and download are built here, and
 * the loader or transfer is returned for the caller to keep.
 */
#include "online/OnlineServices.h"

#include "analytics/ServerSettings.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/NetworkStatus.h"
#include "game/fish/FishNetCollideHandler.h"
#include "game/ports/ShellPort.h"
#include "online/GameConfigRequest.h"
#include "online/DRFreeWeaponController.h"
#include "online/DRFreeWeaponModel.h"
#include "online/DRFreeWeaponSprite.h"
#include "online/DRLayer.h"
#include "online/DRRewardModel.h"
#include "online/DailyRewardController.h"
#include "online/GameNoticeRequest.h"
#include "online/ServerDocument.h"

#include <algorithm>

std::unique_ptr<JSONLoaderCPP> OnlineServices::requestCatchOddsVersion(JSONLoaderDelegateCPP& receiver)
{
    std::string version = ShellPort::shared().getBundleVersionString();
    // The dots are removed, so "1.7.0" is sent as "170".
    version.erase(std::remove(version.begin(), version.end(), '.'), version.end());
    // The install id stands for both device identifiers the server asks for:
    // no hardware address leaves the machine.
    const std::string id = engine2d::InstallId::get();
    std::string url = joinUrl(serverAddress(Server::Game), "zqvm/index.php?Zelt1peizhi/getPeizhi/udid=") + id
        + "&mac=" + id + "&iosVersion=" + version;
    auto request = std::make_unique<JSONLoaderCPP>();
    // The whole address, values included, goes through urlEncode before the loader takes it.
    request->initWithURL(FishNetCollideHandler::urlEncode(url).c_str(), &receiver);
    request->start();
    // The caller keeps the returned loader; the receiver gets its reply or failure.
    return request;
}

std::shared_ptr<engine2d::HttpTransfer> OnlineServices::downloadCatchOdds(
    const std::string& url, CatchOddsDownloaded done)
{
    // Uses the same download path as the game configuration's document, labelled for its log
    // lines.
    return downloadServerDocument("catch odds", url, std::move(done));
}

void OnlineServices::requestNotice() { GameNoticeRequest::sharedGameNoticeRequest().requestNotice(); }

// The global function is named explicitly, because the unqualified name would resolve to this
// member.
void OnlineServices::requestGameConfig() { ::requestGameConfig(); }

bool OnlineServices::isNetworkAvailable() { return engine2d::NetworkStatus::isReachable(); }
bool OnlineServices::isUsingFreeWeapon() { return DRFreeWeaponController::sharedController().isUsingFreeWeapon(); }

void OnlineServices::setUsingFreeWeapon(bool using_)
{
    DRFreeWeaponController::sharedController().setUsingFreeWeapon(using_);
}

bool OnlineServices::hasFreeWeapon(int cannonLevel)
{
    return DRFreeWeaponController::sharedController().hasFreeWeapon(cannonLevel);
}

// This one reads from the model directly, where the other free-weapon calls go through the
// controller.
int OnlineServices::freeWeaponUses(int cannonLevel) { return DRFreeWeaponModel::sharedModel().getUses(cannonLevel); }

void OnlineServices::consumeFreeUse() { DRFreeWeaponController::sharedController().consumeFreeUse(); }

void OnlineServices::saveFreeWeapons() { DRFreeWeaponController::sharedController().saveFreeWeapons(); }

void OnlineServices::equipAvailableFreeWeapon() { DRFreeWeaponController::sharedController().equipAvailableFreeWeapon(); }

void OnlineServices::showFreeWeaponButton() { DRFreeWeaponSprite::sharedSprite().show(); }

void OnlineServices::hideFreeWeaponButton() { DRFreeWeaponSprite::sharedSprite().hideFreeWeapon(); }

void OnlineServices::resetFreeWeaponButton() { DRFreeWeaponSprite::sharedSprite().reset(); }

engine2d::CCNode* OnlineServices::createRewardLayerIfDue()
{
    return DailyRewardController::sharedController().createRewardLayerIfDue();
}

void OnlineServices::settleDailyPrizes() { DRRewardModel::settlePendingPrizes(); }
