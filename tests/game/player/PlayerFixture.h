// A player test in a fresh home: fake scene and services installed, every
// singleton of the player side purged afterwards.
#pragma once

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/UserDefaults.h"
#include "game/player/CorrinDBManager.h"
#include "game/player/GameCenterManager.h"
#include "game/player/PlayerActor.h"
#include "game/player/PlayerEntity_Wrapper.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/HudPort.h"
#include "game/ports/OnlinePort.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/GameSceneBase.h"
#include "game/settings/SettingsAPI.h"
#include "tests/support/EngineObjectTest.h"
#include "tests/support/TempHome.h"

#include <map>
#include <string>
#include <vector>

namespace velorin_test {

// Game scene whose coin multiplier and pause state are plain fields a test sets; it appends each
// achievement panel it is asked to play to panels.
class FakeGameScene : public GameSceneBase {
public:
    int getStageCoinMultiplier() const override { return multiplier; }
    bool isPaused() const override { return paused; }
    void playGetAchievement(int number) override { panels.push_back(number); }

    int multiplier = 1;
    bool paused = false;
    std::vector<int> panels;
};

// Every port the player record calls, recorded.
class FakeServices : public HudPort, public ShellPort, public OnlinePort, public AnalyticsPort {
public:
    PlaySession* shownPlaySession() override { return shown; }
    void setLaserNumber(int n) override { laserShown.push_back(n); }
    void setGemNumber(int n) override { gemsShown.push_back(n); }
    void refreshShellButtons() override { ++shellRefreshes; }
    void showJackpotBubble(int amount) override { jackpots.push_back(amount); }
    bool isUsingFreeWeapon() override { return usingFree; }
    void setUsingFreeWeapon(bool on) override { usingFree = on; }
    // A level has a free weapon only when freeUses holds a positive entry for it.
    bool hasFreeWeapon(int level) override { return freeUses.count(level) && freeUses[level] > 0; }
    // Counts the uses taken without lowering freeUses, so hasFreeWeapon keeps giving the same
    // answer until a test changes the map.
    void consumeFreeUse() override { ++freeUsesTaken; }
    void showFreeWeapon(int level) override { freeShown.push_back(level); }
    void hideFreeWeapon() override { ++freeHidden; }
    std::string getBundleVersionString() override { return version; }
    // The third argument is dropped; each alert is stored as title and message joined by a bar.
    void showAlert(const std::string& title, const std::string& message, const std::string&) override
    {
        alerts.push_back(title + "|" + message);
    }
    void logEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override
    {
        events.emplace_back(name, parameters);
    }
    void addAnalyticsCoinsEarned(int n) override { coinsReported.push_back(n); }

    PlaySession* shown = nullptr;
    std::vector<int> laserShown, gemsShown, jackpots, freeShown, coinsReported;
    int shellRefreshes = 0, freeUsesTaken = 0, freeHidden = 0;
    bool usingFree = false;
    std::map<int, int> freeUses;
    // The bundle version reported until a test replaces it.
    std::string version = "1.0";
    std::vector<std::string> alerts;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
};

// The fake in every port it stands for, or null in each.
inline void installServices(FakeServices* services)
{
    HudPort::install(services);
    ShellPort::install(services);
    OnlinePort::install(services);
    AnalyticsPort::install(services);
}

class PlayerTest : public EngineObjectTest {
protected:
    void SetUp() override
    {
        // Installs the services before the test body runs and clears the shared GameCenterManager,
        // so the scores and achievements a test reads come from that test alone.
        installServices(&services);
        wrapper::GameCenterManager::sharedManager()->clear();
    }

    void TearDown() override
    {
        // The scene was made with new and is dropped with release; m_scene is reset so a later
        // scene() call would build a new one.
        if (m_scene) {
            m_scene->release();
            m_scene = nullptr;
        }
        // The player-side singletons, stored defaults and installed ports are all cleared so the
        // next test starts empty, and the base teardown runs last.
        PlayerEntity_Wrapper::purgeSharedPlayerEntity();
        PlayerActorBase::purgeSharedPlayers();
        CorrinDBManager::purgeSharedManager();
        engine2d::UserDefaults::resetStandardUserDefaults();
        installServices(nullptr);
        wrapper::GameCenterManager::sharedManager()->clear();
        EngineObjectTest::TearDown();
    }

    // The main player with the tutorial done, playing in the fake scene.
    PlayerActorBase* playingPlayer()
    {
        // This is the shared main player, so every call within a test returns the same object
        // until TearDown purges it.
        PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
        player->setTutorialPlayed(true);
        player->setPlaySession(&scene());
        return player;
    }

    // The fake scene, made on first use: a game scene takes the main
    // player's record, which a test may want to prepare first.
    FakeGameScene& scene()
    {
        if (!m_scene) {
            m_scene = new FakeGameScene();
        }
        return *m_scene;
    }

    // Members are built before SetUp and destroyed after TearDown, so home outlives every purge
    // above.
    TempHome home;
    FakeServices services;

private:
    FakeGameScene* m_scene = nullptr;
};

} // namespace velorin_test
