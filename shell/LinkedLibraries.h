// The libraries this build links, as the shell's launch and life cycle reach
// them: the statistics recorder, the account client, the ad library and its
// offer wall, the usage-analytics session, the more-games library, and the
// daily reward's chest tables, free cannons and chest tally. The application
// object installs it at launch; the libraries not linked yet keep the
// do-nothing answers. Linux has no ad-network library, so the conversion
// ping on becoming active keeps its do-nothing answer.
#pragma once

#include "shell/ShellLibraries.h"

class LinkedLibraries : public ShellLibraries {
public:
    void initAnalytics() override;
    void analyticsDidEnterBackground() override;
    void analyticsWillEnterForeground(int coins) override;
    void analyticsOpenGame(int coins) override;
    void analyticsWillTerminate() override;
    void analyticsCoinsEarned(int coins) override;
    void logAnalyticsEvent(
        const std::string& name, const std::map<std::string, std::string>& parameters) override;

    // The account front, with its panels over the GL view.
    void setUpAccountClient() override;

    void setUpAdLibrary() override;
    void adLibraryDidEnterBackground() override;
    void adLibraryWillEnterForeground() override;
    void connectOfferWall() override;
    void refreshOfferWallPoints() override;
    void startUsageSession() override;
    void setUpMoreGames() override;
    void moreGamesWillEnterForeground() override;
    void moreGamesWillTerminate() override;

    void loadChestTables() override;
    void loadFreeCannons() override;
    int takeOpenedChestCount() override;
};
