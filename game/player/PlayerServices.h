// The calls the player record makes into the screens, the shell, the online
// services and analytics, which sit beside or above it. Those layers install
// their implementation at start-up; until then every call does nothing and
// answers "nothing there", so the record works on its own (and tests install
// fakes).
#pragma once

#include "game/ports/Port.h"

#include <map>
#include <string>

class PlaySession;

class PlayerServices : public Port<PlayerServices> {
public:
    // Game controller: the play session of the scene it shows, when that is
    // a game scene.
    virtual PlaySession* shownPlaySession() { return nullptr; }

    // Backpack bar, score bar and shop of the running game.
    virtual void setLaserNumber(int /*n*/) { }
    virtual void setGemNumber(int /*n*/) { }
    virtual void refreshShellButtons() { }
    virtual void refreshWeaponTypeSwitch() { }
    virtual void showJackpotBubble(int /*amount*/) { }
    // The equipped special shell kind (0 none, 1 toxic fog, 2 strengthen).
    virtual int sharedShellType() { return 0; }
    // Nonzero when a special shell of the kind is available (consume false).
    virtual int useEquippedShell(int /*kind*/, bool /*consume*/) { return 0; }

    // Free cannons of the online services.
    virtual bool isUsingFreeWeapon() { return false; }
    virtual void setUsingFreeWeapon(bool /*using*/) { }
    virtual bool hasFreeWeapon(int /*cannonLevel*/) { return false; }
    virtual void consumeFreeUse() { }
    virtual void saveFreeWeapons() { }
    virtual void showFreeWeapon(int /*cannonLevel*/) { }
    virtual void hideFreeWeapon() { }

    // Application shell and analytics.
    virtual std::string getBundleVersionString() { return ""; }
    virtual std::string getLocalizedString(const std::string& key) { return key; }
    virtual void showAlert(
        const std::string& /*title*/, const std::string& /*message*/, const std::string& /*button*/)
    {
    }
    virtual void logEvent(
        const std::string& /*name*/, const std::map<std::string, std::string>& /*parameters*/)
    {
    }
    virtual void userCenterArchiveData(const std::string& /*key*/, const std::string& /*text*/) { }
    virtual void addAnalyticsCoinsEarned(int /*n*/) { }
};
