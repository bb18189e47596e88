// A game scene world on the bundle the build made: the framework world of
// the framework tests with the resolver on a high-density phone (so the
// "-hd" art is found), the main player in a fresh home with the tutorial
// played, and recorders in place of the analytics and shell services.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "audio/SimpleAudioEngine.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/UserDefaults.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/textures/CCTextureCache.h"
#include "game/fish/FishFactoryManager.h"
#include "game/fish/FishGroup.h"
#include "game/player/CorrinDBManager.h"
#include "game/player/PlayerActorBase.h"
#include "game/player/PlayerEntity_Wrapper.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/OnlinePort.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneServices.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/MusicManagerLayerBred.h"
#include "game/ui/ScoreBarLayer.h"
#include "tests/framework/FrameworkFixture.h"

namespace velorin_test {

// The shell shows the running game scene, so that affordability counts the
// stage's multiplier.
class SceneShell : public ShellPort {
public:
    PlaySession* shownPlaySession() override { return GameSceneBase::sharedGameScene(); }
};

class RecordingAnalytics : public AnalyticsPort {
public:
    void logEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override
    {
        events.emplace_back(name, parameters);
    }
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
};

class RecordingSceneServices : public GameSceneServices, public OnlinePort {
public:
    engine2d::CCNode* createRewardLayerIfDue() override { return board; }
    void equipAvailableFreeWeapon() override { ++freeWeaponChecks; }
    // The tutorial "runs" (the test plays its part) unless turned off.
    bool startTutorial(GameSceneBase&) override { return tutorialInstalled; }
    engine2d::CCNode* board = nullptr;
    int freeWeaponChecks = 0;
    bool tutorialInstalled = true;
};

class SceneTest : public FrameworkTest {
protected:
    using FrameworkTest::FrameworkTest;

    void SetUp() override
    {
        FrameworkTest::SetUp();
        setenv("VELORIN_BUNDLE", VELORIN_BUILT_BUNDLE, 1);
        // The settings outlive the test that first made them, on its own
        // bundle: their bundle tables are this bundle's again.
        GameSetting::sharedGameSetting()->loadBundleTables();
        savedDevice = engine2d::deviceProfile();
        engine2d::setDeviceProfile({ false, 2.0f });
        AnalyticsPort::install(&playerServices);
        GameSceneServices::install(&sceneServices);
        OnlinePort::install(&sceneServices);
        setBoolSetting("TutorialPlayed", true);
        PlayerActorBase::sharedPlayerActor()->setTutorialPlayed(true);
        GameSetting* settings = GameSetting::sharedGameSetting();
        savedTables = { settings->kindPercent, settings->fishBaseValue, settings->levelKindPercent,
            settings->kindPartPercent };
        savedCatchCounter = settings->getCatchCounter();
    }

    void TearDown() override
    {
        if (QNGameController* game = installedGame()) {
            game->setScene(nullptr);
        }
        // The director still shows the last scene: it goes now, while the
        // player and the preferences it leaves are still this test's.
        director->replaceScene(engine2d::CCScene::create());
        director->mainLoop();
        // A scene made the shared fish group and factories on its bundle and
        // put its stage's tables and catches into the shared settings: later
        // tests start from their own bundle and the settings as they were.
        MusicManagerLayerBred::purgeShared();
        FishFactoryManager::purgeSharedFishFactoryManager();
        FishGroup::purgeSharedFishGroup();
        restoreSettings();
        OnlinePort::install(nullptr);
        GameSceneServices::install(nullptr);
        AnalyticsPort::install(nullptr);
        PlayerEntity_Wrapper::purgeSharedPlayerEntity();
        PlayerActorBase::purgeSharedPlayers();
        CorrinDBManager::purgeSharedManager();
        engine2d::UserDefaults::resetStandardUserDefaults();
        engine2d::SimpleAudioEngine::end();
        FrameworkTest::TearDown();
        engine2d::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine2d::CCTextureCache::purgeSharedTextureCache();
        engine2d::setDeviceProfile(savedDevice);
    }

    // A single-player scene of the stage, set up and shown by a game
    // controller, play started (its UI manager lays out the backdrop and
    // the score bar). A test's own scene class may stand in for GameScene.
    template <typename Scene = GameScene> Scene* play(int stage)
    {
        auto* scene = new Scene();
        if (!scene->initWithStage("Scene_Main", stage)) {
            scene->release();
            return nullptr;
        }
        if (!installedGame()) {
            installGame(scene);
        } else {
            QNGameController::sharedGame()->setScene(scene);
        }
        scene->release();
        if (director->getRunningScene()) {
            director->replaceScene(scene->getCCScene());
        } else {
            QNGameController::sharedGame()->run();
        }
        director->mainLoop();
        scene->bindDefaultControl();
        return scene;
    }

    // Stage 1 brings back the built-in spend and level thresholds, which
    // have no setter; the rest are the values saved at set-up.
    void restoreSettings()
    {
        GameSetting* settings = GameSetting::sharedGameSetting();
        settings->loadStageTables(1);
        settings->kindPercent = savedTables.kind;
        settings->fishBaseValue = savedTables.base;
        settings->levelKindPercent = savedTables.levelKind;
        settings->kindPartPercent = savedTables.kindPart;
        settings->setCatchCounter(savedCatchCounter);
    }

    // Leaves the scene the way the game does, then lets go of it.
    void leave(GameSceneBase* scene)
    {
        scene->cleanupScene();
        QNGameController::sharedGame()->setScene(nullptr);
        director->mainLoop();
    }

    engine2d::DeviceProfile savedDevice;
    struct {
        std::vector<int> kind, base;
        std::vector<std::vector<int>> levelKind, kindPart;
    } savedTables;
    int savedCatchCounter = 0;
    RecordingAnalytics playerServices;
    RecordingSceneServices sceneServices;
};

} // namespace velorin_test
