// A play world for the game's actors: the framework world of the framework
// tests with a scene installed in a game controller, the main player in a
// fresh home, the actor classes registered, and a fake play session (the
// current one, seating the shared players) that records what the actors ask
// of it, of the framework's hooks and of the ad libraries.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/platform/UserDefaults.h"
#include "framework/CCSessionController.h"
#include "framework/PlaySessionServices.h"
#include "game/ActorGroups.h"
#include "game/actors/ActorBaseClasses.h"
#include "game/player/CorrinDBManager.h"
#include "game/player/PlayerActor.h"
#include "game/player/PlayerEntity_Wrapper.h"
#include "game/ports/AdsPort.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/game/StandInPlaySession.h"

namespace velorin_test {

// It plays in no scene of the tests, so that what asks for the session of a
// scene finds none.
class FakePlaySession : public StandInPlaySession, public PlaySessionServices, public AdsPort {
public:
    bool isShown() override { return gameScene; }
    int getStageCoinMultiplier() const override { return multiplier; }
    engine2d::CCNode* chestGameLayer() override { return layer; }
    void addCatchCoins(int coins) override { catchCoins.push_back(coins); }
    void spawnBigChests() override { ++bigChestLayouts; }
    void addGoButton() override { ++goButtons; }
    void startChestShuffle() override { ++shuffles; }
    void showPrizeNumber(int coins, const engine2d::CCPoint&) override { prizeNumbers.push_back(coins); }
    // Each sound gets the next id, from 1.
    unsigned int playSoundEffect(const std::string& file) override
    {
        sounds.push_back(file);
        return static_cast<unsigned int>(sounds.size());
    }
    void logAdEvent(int type) override { adEvents.push_back(type); }
    void playShellBurst(int shellKind, const engine2d::CCPoint&, int level) override
    {
        shellBursts.emplace_back(shellKind, level);
    }

    bool gameScene = true;
    int multiplier = 1;
    engine2d::CCNode* layer = nullptr;
    std::vector<int> catchCoins, prizeNumbers, adEvents;
    std::vector<std::string> sounds;
    std::vector<std::pair<int, int>> shellBursts; // shell kind, level
    int bigChestLayouts = 0, goButtons = 0, shuffles = 0;
};

// Ticks the coins every frame, as the play session's prize pass does.
class CoinPass : public CCSessionController {
public:
    void update(float dt) override
    {
        engine2d::CCArray* coins = getOwner()->objectsInGroup(ActorGroups::kGoldPrize);
        for (unsigned i = 0; i < coins->count(); ++i) {
            coins->objectAtIndex(i)->update(dt);
        }
    }
};

class ActorTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        PlaySessionServices::install(&session);
        AdsPort::install(&session);
        registerActorBaseClasses();
        // Every actor sheet is the fixture's plain sheet image.
        for (const char* sheet : { "SmallItem.png", "Item-GoldStar.png", "Item-Chest.png" }) {
            bundle.write(sheet, readFile(bundle.path() + "/sheet.png"));
        }
        scene = new QNSceneWithSessionController();
        ASSERT_TRUE(scene->init("play"));
        installGame(scene);
        scene->release();
        // The running scene: its nodes' actions and timers go.
        QNGameController::sharedGame()->run();
        director->mainLoop();
    }

    void TearDown() override
    {
        PlaySessionServices::install(nullptr);
        AdsPort::install(nullptr);
        PlayerEntity_Wrapper::purgeSharedPlayerEntity();
        PlayerActorBase::purgeSharedPlayers();
        CorrinDBManager::purgeSharedManager();
        engine2d::UserDefaults::resetStandardUserDefaults();
        FrameworkTest::TearDown();
    }

    static std::string readFile(const std::string& path)
    {
        std::string bytes;
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
                bytes.append(buffer, n);
            }
            std::fclose(file);
        }
        return bytes;
    }

    // An actor of the class from its pool, placed, activated and in the scene.
    template <class Actor> Actor* spawn(const std::string& className, const engine2d::CCPoint& at)
    {
        createActorPool(className);
        auto* actor = dynamic_cast<Actor*>(takeActorFromPool(className));
        if (!actor) {
            return nullptr;
        }
        actor->activate();
        actor->setPosition(at);
        scene->addObject(actor);
        return actor;
    }

    // The coins fly from here on.
    void runCoinPass()
    {
        auto* pass = new CoinPass();
        pass->initWithDelegate(scene, scene);
        scene->runSessionController(pass);
        pass->release();
    }

    // Fixed-step frames of the scheduler.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            tick();
        }
    }

    FakePlaySession session;
    QNSceneWithSessionController* scene = nullptr;
};

} // namespace velorin_test
