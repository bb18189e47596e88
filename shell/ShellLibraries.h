// What the application shell asks, at launch and on the way to and from the
// background, of the libraries that come later: the statistics recorder, the
// ad library and its offer wall, the more-games library, the daily reward's
// chest tables and free cannons, and Game Center. Until a library installs
// its provider the do-nothing one answers, so the shell starts and plays
// without any of them, and tests install fakes to see the order of calls.
#pragma once

#include "game/player/GameCenterManager.h"
#include "game/ports/Port.h"

#include <map>
#include <string>

class ShellLibraries : public Port<ShellLibraries> {
public:
    // The statistics recorder: started at launch; its data saved and its
    // session told of the background; on the way back and when the main
    // menu opens, its data sent and the opening coins logged as event "6".
    virtual void initAnalytics() { }
    virtual void analyticsDidEnterBackground() { }
    virtual void analyticsWillEnterForeground(int /*coins*/) { }
    virtual void analyticsOpenGame(int /*coins*/) { }
    // The recorder's threads end before the process does.
    virtual void analyticsWillTerminate() { }
    // What the game tells the recorder: coins for the day's and the
    // session's records, and its own numbered events (a purchase).
    virtual void analyticsCoinsEarned(int /*coins*/) { }
    virtual void logAnalyticsEvent(
        const std::string& /*name*/, const std::map<std::string, std::string>& /*parameters*/)
    {
    }

    // The ad library, set up in the second launch phase; the ad network's
    // conversion ping whenever the application becomes active.
    virtual void setUpAdLibrary() { }
    virtual void sendConversionPing() { }
    // The ad library follows the application to the background and back.
    virtual void adLibraryDidEnterBackground() { }
    virtual void adLibraryWillEnterForeground() { }
    // The offer wall: connected when the main menu opens; its points asked
    // for on scene switches.
    virtual void connectOfferWall() { }
    virtual void refreshOfferWallPoints() { }
    // The usage-analytics session, started when the main menu opens.
    virtual void startUsageSession() { }

    // The more-games library and the account client, set up at launch; the
    // more-games library follows the application back from the background
    // and saves its store at the end.
    virtual void setUpMoreGames() { }
    virtual void moreGamesWillEnterForeground() { }
    virtual void moreGamesWillTerminate() { }
    virtual void setUpAccountClient() { }

    // The daily reward: the chest tables and the free cannons loaded at
    // launch, the free cannons again on the way back; the chests opened this
    // session, read and reset at the background.
    virtual void loadChestTables() { }
    virtual void loadFreeCannons() { }
    virtual int takeOpenedChestCount() { return 0; }

    // Game Center: the local player signed in when the main menu opens;
    // by default the installed Game Center answers.
    virtual bool isGameCenterAvailable() { return wrapper::GameCenterManager::isGameCenterAvailable(); }
    virtual void authenticateLocalPlayer() { wrapper::GameCenterManager::sharedManager()->authenticateLocalPlayer(); }
};
