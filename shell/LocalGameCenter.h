// The Game Center the shell installs: a local stand-in for the platform's
// service. The local player is signed in unless the setting "GameCenter"
// reads "unavailable"; scores and achievements go to the Game Center store
// (GameCenterStore) under the player's name (the setting "GameCenterPlayer",
// else the login name); its leaderboard and achievement screens are drawn
// by the engine over the running scene.
//
// As on the device, achievement progress only rises: the player's
// achievements are loaded once into a cache and a report that does not
// raise the cached progress is not sent. A player who is not signed in gets
// the "Connect Error" alert for a screen, and reports go nowhere.
#pragma once

#include <map>
#include <string>

#include "game/player/GameCenterManager.h"
#include "shell/GameCenterStore.h"

class GameCenterScreen;

class LocalGameCenter : public wrapper::GameCenterManager {
public:
    // The store at the path (by default the Library folder's).
    explicit LocalGameCenter(const std::string& storePath = GameCenterStore::defaultPath());
    ~LocalGameCenter() override;
    LocalGameCenter(const LocalGameCenter&) = delete;
    LocalGameCenter& operator=(const LocalGameCenter&) = delete;

    // The leaderboard title a screen may be asked for by instead of its
    // category: "Top Coins" is "com.tessimo.velorin.Highscore_01".
    static std::string categoryForTitle(const std::string& titleOrCategory);

    bool available() const override;
    void authenticateLocalPlayer() override;
    bool isAuthenticated() const { return m_authenticated; }
    const std::string& playerName() const { return m_player; }

    void reportScore(int value, const std::string& category) override;
    void reportAchievement(const std::string& identifier, double percent) override;
    void showLeaderboard(const std::string& category) override;
    void showAchievements() override;
    void dismiss() override;

    // The screen shown now, or null.
    GameCenterScreen* shownScreen() const { return m_screen; }

private:
    // Signed in, and the service still there.
    bool signedIn() const;
    bool loadAchievementCache();
    void present(GameCenterScreen* screen);

    GameCenterStore m_store;
    bool m_authenticated = false;
    std::string m_player;
    // Missing until the first successful load.
    bool m_cacheLoaded = false;
    std::map<std::string, double> m_cache;
    GameCenterScreen* m_screen = nullptr; // retained while shown
};
