// What the game asks of the online services (online/): the game server's
// catch odds, the free cannons it grants, the daily reward and the remote
// game configuration. Every request runs off the main
// thread and answers on it, in a later frame; a frame never waits on the
// network. Without online services nothing is requested, no free cannon is
// granted and the game plays on its built-in values.
#pragma once

#include "game/ports/Port.h"
#include "services/JSONLoaderCPP.h"

#include <functional>
#include <memory>
#include <string>

namespace engine2d {
class CCNode;
class HttpTransfer;
}

class OnlinePort : public Port<OnlinePort> {
public:
    // The deciphered odds document, or null when the download failed (the
    // failure is reported).
    using CatchOddsDownloaded = std::function<void(const std::string* document)>;

    // Asks the game server which catch-odds version it holds; the reply
    // goes to the receiver. Destroying the request cancels it. Null when
    // nothing is asked.
    virtual std::unique_ptr<JSONLoaderCPP> requestCatchOddsVersion(JSONLoaderDelegateCPP& /*receiver*/)
    {
        return nullptr;
    }
    // Downloads the odds document at an address the version reply gave.
    // Cancelling the transfer drops the answer. Null, and no answer, when
    // nothing is downloaded (an address off the game server is refused and
    // reported).
    virtual std::shared_ptr<engine2d::HttpTransfer> downloadCatchOdds(
        const std::string& /*url*/, CatchOddsDownloaded /*done*/)
    {
        return nullptr;
    }

    // Free cannons: whether one is in use, which levels have uses left,
    // the use of a shot, and saving them.
    virtual bool isUsingFreeWeapon() { return false; }
    virtual void setUsingFreeWeapon(bool /*using*/) { }
    virtual bool hasFreeWeapon(int /*cannonLevel*/) { return false; }
    // The free shots a cannon level has left.
    virtual int freeWeaponUses(int /*cannonLevel*/) { return 0; }
    virtual void consumeFreeUse() { }
    virtual void saveFreeWeapons() { }
    // Equips the free cannon of the current level when one is available.
    virtual void equipAvailableFreeWeapon() { }

    // A daily-reward board when a reward is due (autoreleased), or null.
    virtual engine2d::CCNode* createRewardLayerIfDue() { return nullptr; }
    // Pays the stock prizes that daily chests opened before a kill still
    // owe; called once the player's stocks are loaded.
    virtual void settleDailyPrizes() { }

    // Asks for the server's game configuration, which the reply writes into
    // the game settings' remote values.
    virtual void requestGameConfig() { }

    // Whether the network can be reached; without online services it
    // cannot.
    virtual bool isNetworkAvailable() { return false; }

    // Asks the game server for its current notice; the reply stores a newer
    // one and lets the shown game scene's notice button blink.
    virtual void requestNotice() { }

    // The free-cannon button with its shots left, which the score bar puts
    // up and takes down for the free cannon in use, and forgets for a new
    // scene.
    virtual void showFreeWeaponButton() { }
    virtual void hideFreeWeaponButton() { }
    virtual void resetFreeWeaponButton() { }
};
