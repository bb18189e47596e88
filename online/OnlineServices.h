// The online services the game reaches through its online port, installed
// at launch: the game server's catch-odds version query and the download of
// the odds document, the game server's notice, the remote game
// configuration, the network check, and the daily reward's board and free
// cannons with their button.
#pragma once

#include "game/ports/OnlinePort.h"

class OnlineServices : public OnlinePort {
public:
    std::unique_ptr<JSONLoaderCPP> requestCatchOddsVersion(JSONLoaderDelegateCPP& receiver) override;
    std::shared_ptr<engine2d::HttpTransfer> downloadCatchOdds(
        const std::string& url, CatchOddsDownloaded done) override;
    void requestNotice() override;
    void requestGameConfig() override;
    bool isNetworkAvailable() override;

    // The free cannons won from daily chests.
    bool isUsingFreeWeapon() override;
    void setUsingFreeWeapon(bool using_) override;
    bool hasFreeWeapon(int cannonLevel) override;
    int freeWeaponUses(int cannonLevel) override;
    void consumeFreeUse() override;
    void saveFreeWeapons() override;
    void equipAvailableFreeWeapon() override;
    void showFreeWeaponButton() override;
    void hideFreeWeaponButton() override;
    void resetFreeWeaponButton() override;

    // The daily-reward board when a reward is due.
    engine2d::CCNode* createRewardLayerIfDue() override;
    void settleDailyPrizes() override;
};
