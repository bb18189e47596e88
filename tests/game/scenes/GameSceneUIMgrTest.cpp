// The game scene's overlays as its UI manager builds them: the backdrop and
// the score bar, the prompts that show once, the banner's amount, the help
// animation's end, the pause without a menu and the snapshot file.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/CCSessionController.h"
#include "framework/PlaySessionServices.h"
#include "game/effects/CameraAnimation.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/GameBackgroundLayer.h"
#include "game/scenes/GameScenePlaySession.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/TutorialConfirmLayer.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

// Records every sound file name it is asked to play, in call order, and plays nothing; start
// installs it so each test can check which sounds a step asked for and in what order.
class OverlaySounds : public GameScenePlaySession {
public:
    unsigned int playSoundEffect(const std::string& file) override
    {
        sounds.push_back(file);
        return kNothingPlayed;
    }
    std::vector<std::string> sounds;
};

// A scene whose screen grab fails, as on a device that refuses the read.
class BlindGameScene : public GameScene {
public:
    // Every grab reports failure whatever rectangle is asked for, so onSnapshotButton takes its
    // failed-read branch.
    bool grabScreenRect(CCImage*, int, int, int, int) override { return false; }
};

// Both recorders push into this log without a null check, so it must point at a live vector before
// any frame of a StepRecordingScene or TickRecorder runs; the frame-order test sets it for each
// case and clears it afterwards.
std::vector<std::string>* g_frameSteps = nullptr;

// A scene that writes down its HUD step.
class StepRecordingScene : public GameScene {
public:
    // The entry is pushed before the base HUD step runs, and the base step still runs, so the
    // scene behaves as usual apart from the log.
    void updateHud(float dt, const CCPoint& first, const CCPoint& second) override
    {
        g_frameSteps->push_back("hud");
        GameScene::updateHud(dt, first, second);
    }
};

// A session controller that writes down its ticks.
class TickRecorder : public CCSessionController {
public:
    // Only logs the tick; the base controller's update never runs.
    void update(float) override { g_frameSteps->push_back("tick"); }
};

class GameSceneUIMgrTest : public velorin_test::SceneTest {
protected:
    void TearDown() override
    {
        // Uninstalls the recorder, since the installed pointer refers to the fixture's own sounds
        // member and must not outlive it.
        PlaySessionServices::install(nullptr);
        velorin_test::SceneTest::TearDown();
    }

    // The recorder is installed only when play returned a scene; callers ASSERT on null before
    // using it.
    GameScene* start(int stage = 1)
    {
        GameScene* scene = play(stage);
        if (scene) {
            PlaySessionServices::install(&sounds);
        }
        return scene;
    }

    // The root node's children of a class.
    template <typename T> static int countInRoot(GameSceneBase* scene)
    {
        int count = 0;
        CCArray* children = scene->getCCScene()->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            count += dynamic_cast<T*>(children->objectAtIndex(i)) ? 1 : 0;
        }
        return count;
    }

    static int countAtZ(GameSceneBase* scene, int z)
    {
        int count = 0;
        CCArray* children = scene->getCCScene()->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            count += static_cast<CCNode*>(children->objectAtIndex(i))->getZOrder() == z ? 1 : 0;
        }
        return count;
    }

    // Gives zero when the node has no children array instead of dereferencing null.
    static unsigned childCount(CCNode* node) { return node->getChildren() ? node->getChildren()->count() : 0; }

    void seconds(float total)
    {
        // Runs total * 60 ticks, truncated, plus one more; seconds(0.5f) runs 31 ticks.
        for (int i = 0; i < static_cast<int>(total * 60) + 1; ++i) {
            tick();
        }
    }

    std::string snapshotPath() const
    {
        // Joins the documents folder and kSnapshotFile with a slash; the snapshot test reads this
        // file back and also writes it.
        return AppFolders::documents() + "/" + GameSceneUIMgr::kSnapshotFile;
    }

    OverlaySounds sounds;
    // The shared player outlives each scene, so level and game mode set by one case carry into the
    // next unless reset.
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
};

TEST_F(GameSceneUIMgrTest, AFrameRunsTheHudStepThenTheSessionsThenTheCamera)
{
    struct Case {
        const char* name;
        bool paused;
        bool leaving;
        bool tutorial;
        std::vector<std::string> steps;
        bool cameraMoves;
    };
    // Paused and leaving frames run neither step; a tutorial frame runs both, but the camera's
    // elapsed time stays put.
    const Case cases[] = {
        { "playing", false, false, false, { "hud", "tick" }, true },
        { "tutorial", false, false, true, { "hud", "tick" }, false },
        { "paused", true, false, false, {}, false },
        { "leaving", false, true, false, {}, false },
    };
    for (const Case& c : cases) {
        std::vector<std::string> steps;
        g_frameSteps = &steps;
        StepRecordingScene* scene = play<StepRecordingScene>(1);
        ASSERT_NE(scene, nullptr);
        // Each case builds its own scene and recorder, so no steps carry over between cases.
        auto* recorder = new TickRecorder();
        scene->runSessionController(recorder);
        // The release balances the new; from here the recorder is reached only through the scene.
        recorder->release();
        // The recorder runs from the next frame on.
        scene->update(0);
        // Drops whatever the warm-up frame logged, so only the frame under test is compared.
        steps.clear();
        CameraAnimation* camera = CameraAnimation::sharedCameraAnimation();
        camera->startShake(3, 0.02f, 10);
        // A change in elapsed time after the update is taken as proof that the camera step ran.
        const float elapsed = camera->getElapsed();
        scene->setTutorial(c.tutorial);
        scene->setPauseFlag(c.paused);
        scene->setLeaving(c.leaving);
        // Shorter than the shake's interval: the camera's clock shows it.
        scene->update(0.01f);
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(camera->getElapsed() != elapsed, c.cameraMoves) << c.name;
        // The camera is a shared object, so its shake and the scene's flags are reset before the
        // next case.
        camera->resetShake();
        scene->setTutorial(false);
        scene->setPauseFlag(false);
        scene->setLeaving(false);
        leave(scene);
        g_frameSteps = nullptr;
    }
}

TEST_F(GameSceneUIMgrTest, TheSceneGetsItsBackdropAndScoreBarFromItsManagerAndLeavesWithoutThem)
{
    // Each stage's backdrop must report that stage and sit at kBackgroundZ, and the score bar must
    // hang under the HUD layer.
    for (int stage : { 1, 2, 3 }) {
        GameScene* scene = start(stage);
        ASSERT_NE(scene, nullptr);
        GameSceneUIMgr* manager = scene->getUIMgr();
        auto* background = dynamic_cast<GameBackgroundLayer*>(
            scene->getCCScene()->getChildByTag(GameSceneUIMgr::kBackgroundTag));
        ASSERT_NE(background, nullptr) << stage;
        EXPECT_EQ(background, manager->getBackground());
        EXPECT_EQ(background->getZOrder(), GameSceneUIMgr::kBackgroundZ);
        EXPECT_EQ(background->getStage(), stage);
        ASSERT_NE(scene->getScoreBar(), nullptr);
        EXPECT_EQ(scene->getScoreBar(), manager->getScoreBar());
        EXPECT_EQ(scene->getScoreBar()->getParent(), scene->getHudLayer());
        EXPECT_EQ(scene->getScoreBar()->getZOrder(), GameSceneUIMgr::kScoreBarZ);
        leave(scene);
    }
}

TEST_F(GameSceneUIMgrTest, TheNewStagePromptsShowOnceInThePlayersLifetime)
{
    struct Case {
        int level;
        int gameMode;
        bool askedBefore;
        bool stage2Prompt;
        bool stage3Prompt;
    };
    // Level 5 gives the stage-2 prompt and level 10 the stage-3 prompt, each only when not asked
    // before; level 6 gives neither.
    const Case cases[] = {
        { 5, 2, false, true, false },
        { 5, 2, true, false, false },
        { 10, 2, false, false, true },
        { 10, 2, true, false, false },
        { 6, 2, false, false, false },
        // The two-player game shows no level-up at all.
        { 5, 3, false, false, false },
    };
    for (const Case& c : cases) {
        GameScene* scene = start();
        ASSERT_NE(scene, nullptr);
        // Both flags take the same value, so askedBefore covers whichever prompt the level would
        // pick.
        setBoolSetting("beAskTurnScene2", c.askedBefore);
        setBoolSetting("beAskTurnScene3", c.askedBefore);
        player->setLevel(c.level);
        player->setGameMode(c.gameMode);
        scene->showLevelUpPrompt();
        GameSceneUIMgr* manager = scene->getUIMgr();
        EXPECT_EQ(manager->getStage2Dialog() != nullptr, c.stage2Prompt) << c.level << " " << c.askedBefore;
        EXPECT_EQ(manager->getStage3Dialog() != nullptr, c.stage3Prompt) << c.level << " " << c.askedBefore;
        // At most one confirm layer appears, since no case expects both prompts.
        EXPECT_EQ(countInRoot<TutorialConfirmLayer>(scene), c.stage2Prompt || c.stage3Prompt ? 1 : 0);
        // Declined or not, the prompt is not offered again.
        scene->closeNewStagePrompt2();
        scene->closeNewStagePrompt3();
        EXPECT_EQ(manager->getStage2Dialog(), nullptr);
        scene->showLevelUpPrompt();
        EXPECT_EQ(manager->getStage2Dialog(), nullptr);
        EXPECT_EQ(manager->getStage3Dialog(), nullptr);
        if (c.gameMode == 2) {
            // In mode 2, closing the prompt must leave its stage flag set; level 6 is exempt
            // because no prompt belongs to it.
            EXPECT_TRUE(getBoolSetting(c.level == 10 ? "beAskTurnScene3" : "beAskTurnScene2", false) || c.level == 6);
        }
        // Restores mode 2 on the shared player so the next case starts from it.
        player->setGameMode(2);
        leave(scene);
    }
}

TEST_F(GameSceneUIMgrTest, TheLevelUpPanelRisesAndGoesAndTheCelebrationRuns)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    // The stage-2 flag is marked as asked before the level is set to 3.
    setBoolSetting("beAskTurnScene2", true);
    player->setLevel(3);
    scene->showLevelUpPrompt();
    ASSERT_FALSE(sounds.sounds.empty());
    // The level-up sound must be the first sound the prompt asks for.
    EXPECT_EQ(sounds.sounds.front(), "sound_LevelUp.mp3");
    EXPECT_EQ(countAtZ(scene, GameSceneUIMgr::kLevelUpPanelZ), 1);
    // After 31 ticks the celebration clock has started; after 181 more the panel at kLevelUpPanelZ
    // is gone.
    seconds(0.5f);
    EXPECT_GT(scene->getCelebrationClock(), 0.0f);
    seconds(3.0f);
    EXPECT_EQ(countAtZ(scene, GameSceneUIMgr::kLevelUpPanelZ), 0);
    leave(scene);
}

TEST_F(GameSceneUIMgrTest, TheShopPromptShowsOncePerSceneAndNeverInTheTutorial)
{
    // Outside the tutorial the prompt shows once; inside it never shows, and in both cases a
    // cancel stops any later show.
    for (bool tutorial : { false, true }) {
        GameScene* scene = start();
        ASSERT_NE(scene, nullptr);
        scene->setTutorial(tutorial);
        GameSceneUIMgr* manager = scene->getUIMgr();
        manager->showEnterShopPrompt();
        EXPECT_EQ(manager->isShopPromptShown(), !tutorial);
        EXPECT_EQ(countInRoot<TutorialConfirmLayer>(scene), tutorial ? 0 : 1);
        manager->cancelEnterShop();
        EXPECT_EQ(manager->getEnterShopDialog(), nullptr);
        manager->showEnterShopPrompt();
        EXPECT_EQ(manager->getEnterShopDialog(), nullptr) << tutorial;
        scene->setTutorial(false);
        leave(scene);
    }
}

TEST_F(GameSceneUIMgrTest, TheBigCatchBannerShowsTheCoinsTheCatchPaid)
{
    GameScene* scene = start(2);
    ASSERT_NE(scene, nullptr);
    // The multiplier is read from the scene so the expected amount follows the stage; with a
    // multiplier of 2 the label would read 180.
    const int multiplier = scene->getStageCoinMultiplier();
    scene->addCatchCoins(90);
    scene->showBigCatchBanner(CCPointZero);
    CCSprite* banner = scene->getBannerNode();
    ASSERT_EQ(scene->getCCScene()->getChildByTag(GameSceneUIMgr::kBannerTag), banner);
    auto* amount = dynamic_cast<CCLabelAtlas*>(banner->getChildByTag(GameSceneUIMgr::kBannerAmountTag));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(std::string(amount->getString()), std::to_string(90 * multiplier));
    // One at a time; it ends 2 s after it has grown.
    scene->showBigCatchBanner(CCPointZero);
    // The second call adds nothing, so the banner keeps the same three children.
    EXPECT_EQ(childCount(banner), 3u);
    // 151 ticks later the banner is hidden and all its children are removed.
    seconds(2.5f);
    EXPECT_FALSE(scene->isBannerShowing());
    EXPECT_EQ(childCount(banner), 0u);
    leave(scene);
}

TEST_F(GameSceneUIMgrTest, TheHelpAnimationIsGoneAfterFiveSeconds)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    scene->getUIMgr()->showHelpAnimation();
    EXPECT_EQ(countAtZ(scene, GameSceneUIMgr::kHelpFingerZ), 1);
    EXPECT_EQ(countAtZ(scene, GameSceneUIMgr::kHelpCircleZ), 1);
    // 271 ticks leave the finger and circle in place; 37 more remove both.
    seconds(4.5f);
    EXPECT_EQ(countAtZ(scene, GameSceneUIMgr::kHelpFingerZ), 1);
    seconds(0.6f);
    EXPECT_EQ(countAtZ(scene, GameSceneUIMgr::kHelpFingerZ), 0);
    EXPECT_EQ(countAtZ(scene, GameSceneUIMgr::kHelpCircleZ), 0);
    leave(scene);
}

TEST_F(GameSceneUIMgrTest, APauseWhoseMenuCannotBeBuiltIsUndone)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    velorin_test::ReportLog log;
    // A bundle without the menu's layout.
    setenv("VELORIN_BUNDLE", bundle.path().c_str(), 1);
    scene->pauseGame();
    setenv("VELORIN_BUNDLE", VELORIN_BUILT_BUNDLE, 1);
    // A failed menu build must undo the pause, log one line, leave no pause-menu node and keep
    // taps working.
    EXPECT_FALSE(scene->isPaused());
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back(), "the pause menu cannot be built; the game goes on");
    EXPECT_EQ(scene->getCCScene()->getChildByTag(GameSceneBase::kPauseMenuTag), nullptr);
    // Play goes on: a tap queues a shot.
    scene->onTouchBegan(nullptr, CCPoint(200, 200), GameScene::kMinimumTouchY);
    EXPECT_EQ(scene->getShotQueue()->count(), 1u);
    leave(scene);
}

TEST_F(GameSceneUIMgrTest, ASnapshotIsWrittenOnlyWhenTheScreenIsRead)
{
    {
        GameScene* scene = start();
        ASSERT_NE(scene, nullptr);
        scene->onSnapshotButton(nullptr);
        EXPECT_TRUE(scene->isSnapshotUnderWay());
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(FileIO::readWholeFile(snapshotPath(), "rb", bytes));
        ASSERT_GT(bytes.size(), 2u);
        // The file must begin with the two bytes that open every JPEG file.
        EXPECT_EQ(bytes[0], 0xFF);
        EXPECT_EQ(bytes[1], 0xD8);
        ASSERT_FALSE(sounds.sounds.empty());
        // The shutter sound is the latest one asked for.
        EXPECT_EQ(sounds.sounds.back(), GameSceneUIMgr::kSnapshotSound);
        // The flash fades and the snapshot ends.
        seconds(0.6f);
        EXPECT_FALSE(scene->isSnapshotUnderWay());
        EXPECT_EQ(scene->getCCScene()->getChildByTag(GameSceneUIMgr::kSnapshotBlockerTag), nullptr);
        leave(scene);
    }
    // A failed grab leaves the earlier snapshot as it was; the rest follows.
    ASSERT_TRUE(FileIO::writeFileAtomically(snapshotPath(), "old", 3));
    BlindGameScene* scene = play<BlindGameScene>(1);
    ASSERT_NE(scene, nullptr);
    velorin_test::ReportLog log;
    scene->onSnapshotButton(nullptr);
    // The failed grab must log at least one line, and the snapshot still ends after the same 37
    // ticks.
    EXPECT_GE(log.lines().size(), 1u);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(FileIO::readWholeFile(snapshotPath(), "rb", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old");
    seconds(0.6f);
    EXPECT_FALSE(scene->isSnapshotUnderWay());
    leave(scene);
}

TEST_F(GameSceneUIMgrTest, AnAchievementPastTheLastRaisesTheAssertionBoxAndShowsNoCard)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    // Clears earlier assertions so the count covers only the calls below.
    asserts.clear();
    // One past the last id raises one assertion reported under playGetAchievement, plays no sound
    // and adds no card.
    scene->playGetAchievement(GameSceneUIMgr::kLastAchievement + 1);
    EXPECT_EQ(asserts.count(), 1);
    EXPECT_TRUE(lastReportIs("playGetAchievement"));
    EXPECT_TRUE(sounds.sounds.empty());
    EXPECT_EQ(scene->getCCScene()->getChildByTag(GameScene::kAchievementCardTag), nullptr);
    // The last valid id raises no further assertion and plays the achievement sound.
    scene->playGetAchievement(GameSceneUIMgr::kLastAchievement);
    EXPECT_EQ(asserts.count(), 1);
    ASSERT_FALSE(sounds.sounds.empty());
    EXPECT_EQ(sounds.sounds.back(), "sound_Achievement.mp3");
    leave(scene);
}

} // namespace
