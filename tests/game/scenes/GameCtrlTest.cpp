// The game controller: its loading lists, the road into a stage through the
// loading scene, the scene it makes current, its play state and what it
// does when the application goes to the background.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/VisibleRect.h"
#include "game/effects/SceneNode.h"
#include "game/fish/FishServices.h"
#include "game/scenes/FightScene.h"
#include "game/scenes/GameCtrl.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/scenes/LoadingDelegate.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/LogoSceneBase.h"
#include "game/scenes/MainMenuScene.h"
#include "game/settings/GamePreference.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/BaseBoardLayer.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/StageSelectLayerBase.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

// Copies each entry's name into a vector in list order, so the tests can search by name; an empty
// list gives an empty vector.
std::vector<std::string> namesOf(const std::vector<ResourceEntry>& list)
{
    std::vector<std::string> names;
    for (const ResourceEntry& entry : list) {
        names.emplace_back(entry.name);
    }
    return names;
}

// Exact string match by linear search; true when the name occurs at least once.
bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A board that counts its closing steps.
class ClosingBoard : public BaseBoardLayer {
public:
    // Counts the call before handing on to the base step, so the board is still closed the usual
    // way and the test can check it ran once.
    void removeBoard() override
    {
        ++closings;
        BaseBoardLayer::removeBoard();
    }
    // Zero until the first closing; each call to removeBoard adds one.
    int closings = 0;
};

// Takes the controller's place as the loading scene's delegate, so a test can see when loading
// hands over without a scene change following.
class CountingHandOver : public LoadingDelegate {
public:
    // One per hand-over; the loading loop below stops as soon as this is non-zero.
    void enterNextScene() override { ++calls; }
    int calls = 0;
};

// A framework scene that counts its bindings.
class CountedScene : public QNScene {
public:
    // Counted before the base binding runs, so the count covers every binding the controller asks
    // for.
    void bindDefaultControl() override
    {
        ++binds;
        QNScene::bindDefaultControl();
    }
    // Counted the same way; the test below expects this to stay at zero.
    void unbindControl() override
    {
        ++unbinds;
        QNScene::unbindControl();
    }
    // Both start at zero on construction.
    int binds = 0, unbinds = 0;
};

// Each test gets a new controller installed as the shared game, so play state and stage start at
// their defaults. TearDown cleans up a current game scene first, then has the controller drop its
// scene, and only then uninstalls the shared game.
class GameCtrlTest : public velorin_test::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        game = new GameCtrl();
        QNGameController::setSharedGame(game);
    }

    void TearDown() override
    {
        // The cast gives null for a menu scene or no scene, so only a game scene is cleaned up.
        if (auto* scene = dynamic_cast<GameSceneBase*>(game->getScene())) {
            scene->cleanupScene();
        }
        game->setScene(nullptr);
        QNGameController::setSharedGame(nullptr);
        SceneTest::TearDown();
    }

    // The clock is advanced before each main loop, so scheduled actions and loading see time pass;
    // a count of zero runs nothing.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            FrameClock::advance();
            director->mainLoop();
        }
    }

    // Frames until the controller shows a game scene, at most the limit.
    GameSceneBase* untilPlaying(int limit)
    {
        // Stops at the first frame after which the controller shows a game scene, or after limit
        // frames; with a limit of 60 at most 60 frames run, and null is returned if none came.
        for (int i = 0; i < limit && !dynamic_cast<GameSceneBase*>(game->getScene()); ++i) {
            frames(1);
        }
        return dynamic_cast<GameSceneBase*>(game->getScene());
    }

    GameCtrl* game = nullptr;
};

// Pins the loading lists: the length for each stage with and without the tutorial played, their
// first entries and the fight list.
TEST_F(GameCtrlTest, TheListsOfEachStageAndOfTheTwoPlayerGame)
{
    struct Case {
        int stage;
        bool tutorialPlayed;
        // The expected list length for that stage and tutorial state.
        size_t size;
    } cases[] = {
        { 1, false, 32 },
        { 1, true, 31 },
        { 2, false, 33 },
        { 2, true, 32 },
        { 3, false, 32 },
        { 3, true, 32 },
        { 4, false, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " tutorial played " << c.tutorialPlayed);
        const std::vector<ResourceEntry> list = GameCtrlBase::stageResources(c.stage, c.tutorialPlayed);
        EXPECT_EQ(list.size(), c.size);
        // Guards the indexing below; 8 is the shortest length in the table, that of stage 4.
        ASSERT_GE(list.size(), 8u);
        EXPECT_STREQ(list[0].name, "FishActor-Large.png");
        EXPECT_STREQ(list[5].name, "cannon.plist");
        EXPECT_EQ(list[5].resolve, 1);
        // The tutorial picture is only listed for stages 1 and 2 when the tutorial has not been
        // played: stage 1 goes from 32 to 31 and stage 2 from 33 to 32 once played, while stage 3
        // has 32 either way.
        EXPECT_EQ(contains(namesOf(list), "ui_teach_002.png"), !c.tutorialPlayed && c.stage < 3);
    }
    // Stage 3 loads the backdrop and the blurred picture it shows.
    const std::vector<std::string> stage3 = namesOf(GameCtrlBase::stageResources(3, true));
    // Stage 3 with the tutorial played must hold its own backdrop, blur, track and settings files.
    for (const char* name : { "bj03_01.png", "bgblur03_01.png", "Track1_25.plist", "sceneSetting1.plist" }) {
        EXPECT_TRUE(contains(stage3, name)) << name;
    }
    // And none of stage 1's backdrop or of another blur.
    for (const char* name : { "bj01_01.png", "bgblur01_03.png" }) {
        EXPECT_FALSE(contains(stage3, name)) << name;
    }

    const std::vector<ResourceEntry> fight = GameCtrlBase::fightResources();
    // 51 entries, the same total the loading scene counts for the two-player game below.
    EXPECT_EQ(fight.size(), 51u);
    EXPECT_STREQ(fight[0].name, "jindun.plist");
    // The fourth entry asks for pixel format 1, where others may keep the default.
    EXPECT_EQ(fight[3].pixelFormat, 1);
    EXPECT_FALSE(contains(namesOf(fight), "Item-chaojiwuqi.png")) << "the common list is not loaded";
    // The snapshot's sound is preloaded under the name it is played by.
    EXPECT_TRUE(contains(namesOf(fight), "bgm_camera.mp3"));
    EXPECT_FALSE(contains(namesOf(fight), "bgm_camera.ogg"));
}

// Loads every stage list and the fight list through a real loading scene on the built bundle, and
// checks each entry loads without a report.
TEST_F(GameCtrlTest, TheBundleHoldsEveryListedResourceAndTheLoadingPanel)
{
    const std::vector<std::vector<ResourceEntry>> lists
        = { GameCtrlBase::stageResources(1, false), GameCtrlBase::stageResources(2, false),
              GameCtrlBase::stageResources(3, false), GameCtrlBase::fightResources() };
    // A running scene is needed first, so each loading scene can replace it.
    director->runWithScene(CCScene::create());
    for (const std::vector<ResourceEntry>& list : lists) {
        velorin_test::ReportLog log;
        CountingHandOver delegate;
        // The delegate is a local passed by pointer; it lives through the frames of this
        // iteration.
        LoadingScene* loading = LoadingScene::create(list, &delegate);
        ASSERT_NE(loading, nullptr);
        director->replaceScene(loading);
        // At most 60 frames, stopping at the first hand-over.
        for (int i = 0; i < 60 && delegate.calls == 0; ++i) {
            frames(1);
        }
        // Exactly one hand-over per loading scene.
        EXPECT_EQ(delegate.calls, 1);
        // The loading scene counts every entry of its list as loaded.
        EXPECT_EQ(loading->getLoaded(), static_cast<int>(list.size()));
        ASSERT_NE(loading->getPanel(), nullptr);
        // Both grow from their left edge.
        for (CCSprite* sprite :
            { loading->getPanel()->getProgressBar(), loading->getPanel()->getLoadingText() }) {
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getAnchorPoint().x, 0);
        }
        EXPECT_TRUE(log.lines().empty()) << log.text();
    }
}

// Follows startGame through the loading scene to the game scene and checks what the controller and
// the shared services show once play begins.
TEST_F(GameCtrlTest, AStageIsEnteredThroughTheLoadingScene)
{
    // A new controller starts in the menu at stage 1.
    EXPECT_EQ(game->getPlayState(), GameCtrlBase::kInMenu);
    EXPECT_EQ(game->getStage(), 1);
    // Starting a stage only sets the target and reports the screen; no scene is made until the
    // next frame.
    game->startGame(2);
    EXPECT_EQ(game->getNextSceneTarget(), GameCtrlBase::kGameSceneTarget);
    EXPECT_EQ(game->getScene(), nullptr);
    ASSERT_EQ(playerServices.events.size(), 1u);
    EXPECT_EQ(playerServices.events[0].first, "Scene#2/3 Screen");
    // The screen report carries four parameters.
    EXPECT_EQ(playerServices.events[0].second.size(), 4u);

    frames(1);
    auto* loading = dynamic_cast<LoadingScene*>(director->getRunningScene());
    ASSERT_NE(loading, nullptr);
    // 32 entries, the length the first test expects of stage 2's list with the tutorial played.
    EXPECT_EQ(loading->getTotal(), 32);

    // Up to 60 more frames for loading to hand over to the game scene.
    GameSceneBase* scene = untilPlaying(60);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getSceneKind(), PlaySession::kGameScene);
    EXPECT_EQ(scene->getStage(), 2);
    EXPECT_EQ(game->getPlayState(), GameCtrlBase::kInPlay);
    // The stage just entered is saved as the previously played stage.
    EXPECT_EQ(getIntegerSetting("UserPreviousPlayedStage", 0), 2);
    // The stage's tracks came in with the list.
    EXPECT_NE(FishGroup::sharedFishGroup()->getTrackDict()->objectForKey("Track25"), nullptr);
    EXPECT_NE(scene->getCCScene()->getChildByTag(GameSceneUIMgr::kBackgroundTag), nullptr);
    // The controller names the scene before the director runs it; one more frame makes it the
    // running scene.
    frames(1);
    EXPECT_EQ(director->getRunningScene(), scene->getCCScene());
    // The fish hear the play state as the controller's mark.
    EXPECT_EQ(FishServices::shared().gameControllerMark(), GameCtrlBase::kInPlay);
    // Any play state, not only kInPlay, is passed on to the fish as the mark.
    game->setPlayState(3);
    EXPECT_EQ(FishServices::shared().gameControllerMark(), 3);
}

TEST_F(GameCtrlTest, TheMainMenuLeavesThePlaySceneAndReportsTheScreen)
{
    // Before any stage the hand-over's target is the main menu.
    EXPECT_EQ(game->getNextSceneTarget(), GameCtrlBase::kMainMenuTarget);
    game->enterNextScene();
    ASSERT_EQ(playerServices.events.size(), 1u);
    EXPECT_EQ(playerServices.events[0].first, "StartScreen");
    EXPECT_NE(dynamic_cast<MainMenuScene*>(game->getScene()), nullptr);

    game->startGame(1);
    GameSceneBase* scene = untilPlaying(60);
    ASSERT_NE(scene, nullptr);
    // The game scene is cleaned up and the old events cleared, so only the menu's report is
    // counted below.
    scene->cleanupScene();
    playerServices.events.clear();

    game->showMainMenu();
    auto* menu = dynamic_cast<MainMenuScene*>(game->getScene());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(game->getPlayState(), GameCtrlBase::kInMenu);
    ASSERT_EQ(playerServices.events.size(), 1u);
    EXPECT_EQ(playerServices.events[0].first, "StartScreen");
    const std::map<std::string, std::string>& parameters = playerServices.events[0].second;
    // Each of the four player values is among the report's parameters exactly once.
    for (const char* key : { "playerLevel", "playerCurMoney", "hightestPlayerMoney", "playerGemNum" }) {
        EXPECT_EQ(parameters.count(key), 1u) << key;
    }
    // The menu is current at once but runs in the director only after a frame.
    frames(1);
    EXPECT_EQ(director->getRunningScene(), menu->getCCScene());
}

// The new-stage prompts' first button: the main menu with the stage map
// showing the stage the prompt named, which at level 5 still has to be
// unlocked.
TEST_F(GameCtrlTest, TheNewStagePromptLeadsToItsStageOnTheMap)
{
    // The player level, the stage the prompt names and whether the map then lets that stage be
    // entered.
    struct Case {
        int level;
        int stage;
        bool enterable;
    };
    // At level 5 stage 2 stays locked; at level 10 stage 3 can be entered.
    const Case cases[] = { { 5, 2, false }, { 10, 3, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // Each case starts its own game on stage 1 and waits up to 60 frames for it.
        game->startGame(1);
        auto* scene = dynamic_cast<GameScene*>(untilPlaying(60));
        ASSERT_NE(scene, nullptr);
        PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
        player->setLevel(c.level);
        // Both stage flags are cleared before the prompt; the assert after it expects the dialog
        // of the case's stage.
        setBoolSetting("beAskTurnScene2", false);
        setBoolSetting("beAskTurnScene3", false);
        scene->showLevelUpPrompt();
        GameSceneUIMgr* manager = scene->getUIMgr();
        ASSERT_NE(c.stage == 2 ? manager->getStage2Dialog() : manager->getStage3Dialog(), nullptr);
        if (c.stage == 2) {
            scene->goToStage2();
        } else {
            scene->goToStage3();
        }
        ASSERT_NE(dynamic_cast<MainMenuScene*>(game->getScene()), nullptr);
        StageSelectLayerBase* map = StageSelectLayerBase::sharedStageSelectLayer();
        ASSERT_NE(map, nullptr);
        // The map counts stages from zero: stage 2 shows as 1, stage 3 as 2.
        EXPECT_EQ(map->getCurrentStage(), c.stage - 1);
        // The map is moved left by one visible width for each stage past the first: for stage 3 on
        // a 480-point-wide screen, -960.
        EXPECT_FLOAT_EQ(map->getMap()->getPositionX(), -VisibleRect::getVisibleRect().size.width * (c.stage - 1));
        EXPECT_EQ(StageSelectLayerBase::canEnterStage(c.stage), c.enterable);
        // Two frames run the menu before the next case starts a new game.
        frames(2);
    }
}

TEST_F(GameCtrlTest, ALaunchShowsTheLogoThenTheMainMenuOverTheWater)
{
    // Clears the menu's process-wide state, such as whether the splash was shown, so this launch
    // shows the logo; it is cleared again at the end for later tests.
    MainMenuSceneBase::resetProcessState();
    game->run();
    frames(1);
    // The logo is run by the director alone; the controller has no scene of its own yet.
    EXPECT_NE(dynamic_cast<LogoSceneBase*>(director->getRunningScene()), nullptr);
    EXPECT_EQ(game->getScene(), nullptr);
    // The logo's only action hands over on its first step.
    frames(1);
    auto* menu = dynamic_cast<MainMenuScene*>(game->getScene());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(director->getRunningScene(), menu->getCCScene());
    EXPECT_EQ(game->getPlayState(), GameCtrlBase::kInMenu);
    // The splash counts as shown once the menu is up.
    EXPECT_TRUE(MainMenuSceneBase::splashShown());
    ASSERT_NE(menu->getWater(), nullptr);
    EXPECT_NE(menu->getWater()->getModel(), nullptr);
    EXPECT_NE(menu->getStartMenu(), nullptr);
    // The library's fish swim in.
    frames(240);
    // 240 frames later at least one fish is in the menu.
    EXPECT_GT(menu->getFish()->count(), 0u);
    MainMenuSceneBase::resetProcessState();
}

// Making the current scene current again must neither bind nor unbind its controls a second time.
TEST_F(GameCtrlTest, TheCurrentSceneMadeCurrentAgainIsLeftAsItIs)
{
    // Made and initialised by the test, then handed over; the release drops the test's reference
    // while the controller keeps using the scene.
    auto* scene = new CountedScene();
    ASSERT_TRUE(scene->init("counted"));
    game->changeScene(scene);
    scene->release();
    // One binding from the first change; the second change leaves the count as it was.
    EXPECT_EQ(scene->binds, 1);
    game->changeScene(scene);
    EXPECT_EQ(scene->binds, 1);
    EXPECT_EQ(scene->unbinds, 0);
    frames(1);
    // The director runs the scene after one frame.
    EXPECT_EQ(director->getRunningScene(), scene->getCCScene());
}

// Going to the background saves the preferences, and removing the modal panel takes a waiting
// board and the pause with it.
TEST_F(GameCtrlTest, GoingToTheBackgroundSavesThePreferencesAndDropsAWaitingBoard)
{
    game->startGame(1);
    GameSceneBase* scene = untilPlaying(60);
    ASSERT_NE(scene, nullptr);
    auto* board = CCNode::create();
    // The board sits at the pending board's z and tag, the way a waiting board is found; the pause
    // and the cleared save flag make both effects visible.
    scene->getCCScene()->addChild(board, GameSceneBase::kPendingBoardZ, GameSceneBase::kPendingBoardTag);
    scene->setPauseFlag(true);
    setBoolSetting("haveSaveData", false);

    // The save flag reads true afterwards, so entering the background wrote the preferences; the
    // panel removal then takes the board and unpauses.
    game->onEnterBackground();
    game->removeModalPanel();
    EXPECT_TRUE(getBoolSetting("haveSaveData", false));
    EXPECT_FALSE(scene->isPaused());
    EXPECT_EQ(scene->getCCScene()->getChildByTag(GameSceneBase::kPendingBoardTag), nullptr);

    // Without a board the pause stays.
    scene->setPauseFlag(true);
    // With no board at the tag nothing is removed and the scene stays paused.
    game->removeModalPanel();
    EXPECT_TRUE(scene->isPaused());
}

TEST_F(GameCtrlTest, GoingToTheBackgroundClosesAWaitingHangingBoardThroughItsOwnClosingStep)
{
    game->startGame(1);
    GameSceneBase* scene = untilPlaying(60);
    ASSERT_NE(scene, nullptr);
    // A board whose closing step counts, so the test can tell the controller used it rather than
    // just detaching the node.
    auto* board = new ClosingBoard();
    scene->getCCScene()->addChild(board, GameSceneBase::kPendingBoardZ, GameSceneBase::kPendingBoardTag);
    scene->setPauseFlag(true);

    // The extra reference keeps the board alive after its removal so its count and parent can be
    // read; the two releases at the end drop this one and the one from new.
    board->retain();
    game->removeModalPanel();
    EXPECT_EQ(board->closings, 1) << "what the board holds back is handed out as it goes";
    EXPECT_EQ(board->getParent(), nullptr);
    EXPECT_FALSE(scene->isPaused());
    board->release();
    board->release();
}

TEST_F(GameCtrlTest, TheTwoPlayerGameLoadsItsOwnListThenPlaysInTheTwoPlayerScene)
{
    // The two-player game takes the fight target and goes through the same loading scene with the
    // fight list.
    game->startFightGame(1);
    EXPECT_EQ(game->getNextSceneTarget(), GameCtrlBase::kFightSceneTarget);
    frames(1);
    auto* loading = dynamic_cast<LoadingScene*>(director->getRunningScene());
    ASSERT_NE(loading, nullptr);
    // 51, the fight list's length from the first test.
    EXPECT_EQ(loading->getTotal(), 51);
    // 60 frames are enough for the fight list to load and hand over.
    frames(60);
    auto* fight = dynamic_cast<FightScene*>(game->getScene());
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->getSceneKind(), PlaySession::kTwoPlayerScene);
    EXPECT_EQ(game->getPlayState(), GameCtrlBase::kInPlay);
    EXPECT_EQ(director->getRunningScene(), fight->getCCScene());
}

} // namespace
