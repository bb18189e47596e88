#include "online/OnlineServices.h"

#include "analytics/CGameDataManager.h"
#include "analytics/ServerSettings.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/Report.h"
#include "game/fish/FishNetCollideHandler.h"
#include "game/ports/ShellPort.h"
#include "online/DRFreeWeaponController.h"
#include "online/DRFreeWeaponModel.h"
#include "online/GameNoticeRequest.h"

#include <algorithm>

std::unique_ptr<JSONLoaderCPP> OnlineServices::requestCatchOddsVersion(JSONLoaderDelegateCPP& receiver)
{
    std::string version = ShellPort::shared().getBundleVersionString();
    version.erase(std::remove(version.begin(), version.end(), '.'), version.end());
    // The install id stands for both device identifiers the server asks for:
    // no hardware address leaves the machine.
    const std::string id = engine2d::InstallId::get();
    std::string url = joinUrl(serverAddress(Server::Game), "zqvm/index.php?Zelt1peizhi/getPeizhi/udid=") + id
        + "&mac=" + id + "&iosVersion=" + version;
    auto request = std::make_unique<JSONLoaderCPP>();
    request->initWithURL(FishNetCollideHandler::urlEncode(url).c_str(), &receiver);
    request->start();
    return request;
}

std::shared_ptr<engine2d::HttpTransfer> OnlineServices::downloadCatchOdds(
    const std::string& url, CatchOddsDownloaded done)
{
    if (!isOnServer(Server::Game, url)) {
        engine2d::report(
            "catch odds: refused to download from %s, which is not the game server", url.c_str());
        return nullptr;
    }
    engine2d::HttpRequest request;
    request.url = url;
    return engine2d::HttpClient::start(std::move(request), [url, done](const engine2d::HttpResponse& response) {
        // The transfer's own failure is reported where it happens.
        if (!response.completed) {
            done(nullptr);
            return;
        }
        // The server enciphers the document as it enciphers the cache file.
        std::string document;
        CGameDataManager cipher;
        if (response.status != 200 || response.body.empty()
            || !cipher.Crypt(response.body.c_str(), document, CGameDataManager::kDecipher, nullptr)
            || document.empty()) {
            engine2d::report("catch odds: the download from %s failed; the current odds are kept", url.c_str());
            done(nullptr);
            return;
        }
        done(&document);
    });
}

void OnlineServices::requestNotice() { GameNoticeRequest::sharedGameNoticeRequest().requestNotice(); }

bool OnlineServices::isUsingFreeWeapon() { return DRFreeWeaponController::sharedController().isUsingFreeWeapon(); }

void OnlineServices::setUsingFreeWeapon(bool using_)
{
    DRFreeWeaponController::sharedController().setUsingFreeWeapon(using_);
}

bool OnlineServices::hasFreeWeapon(int cannonLevel)
{
    return DRFreeWeaponController::sharedController().hasFreeWeapon(cannonLevel);
}

int OnlineServices::freeWeaponUses(int cannonLevel) { return DRFreeWeaponModel::sharedModel().getUses(cannonLevel); }

void OnlineServices::consumeFreeUse() { DRFreeWeaponController::sharedController().consumeFreeUse(); }

void OnlineServices::saveFreeWeapons() { DRFreeWeaponController::sharedController().saveFreeWeapons(); }

void OnlineServices::equipAvailableFreeWeapon() { DRFreeWeaponController::sharedController().equipAvailableFreeWeapon(); }
