/*
 * Builds game scenes on the fixture's stages and checks what they hold and do: per-stage layers,
 * actor pools, batch nodes and coin multiplier, the double-coin banner's timing, and the main
 * session and fish season controllers taking turns. Other tests follow reward boards around the
 * tutorial, what leaving takes with it, golden fish counts, how catch coins are credited and
 * bounded, and how long the shared scene pointer lives. play and leave build and tear down a
 * scene, and tick runs one frame, so each test pairs every play with a leave or clears the scene
 * itself. Free tests cover the money bands, the starfish fan's arc and the special-fish clock's
 * flight past the coin counter.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCAffineTransform.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/pools/ActorPools.h"
#include "game/ActorGroups.h"
#include "game/PlaySession.h"
#include "game/actors/FishNetActorBase.h"
#include "game/fish/BaseFishActorBase.h"
#include "game/fish/FishClasses.h"
#include "game/fish/FishFactoryManager.h"
#include "game/fish/FishGroup.h"
#include "game/fish/FishGroupInfoData.h"
#include "game/fish/SpecialFishManage.h"
#include "game/fish/StarfishBase.h"
#include "game/player/MoneyBands.h"
#include "game/scenes/FishSeasonSessionController.h"
#include "game/scenes/GameMainSessionController.h"
#include "game/scenes/StageTracks.h"
#include "game/settings/SceneSettingDataModel.h"
#include "game/ui/HelpClockSprite.h"
#include "game/ui/NumberScrollLabel.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/weapons/BulletActor.h"
#include "game/weapons/CreateGameObject.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

// A scene whose double-coin text is not among the loaded frames when its
// entry comes to the banner (the score bar's layout loads them otherwise).
class TextlessScene : public GameScene {
public:
    // Runs the usual button build, then drops the double-coin text's frame from the cache, so when
    // the banner's turn comes its text cannot be found; the last part of the banner test expects
    // no banner and a report naming the frame.
    void buildButtons() override
    {
        GameScene::buildButtons();
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrameByName("fonts_other_40.png");
    }
};

class GameSceneTest : public velorin_test::SceneTest {
protected:
    // The one running controller, after the frame that puts it in.
    CCSessionController* runningSession(GameSceneBase* scene)
    {
        // One frame first, so a controller added in the previous step is running; the result is
        // null unless exactly one controller runs, so both none and two fail the callers'
        // ASSERT_NE.
        tick();
        CCArray* running = scene->getRunningControllers();
        return running->count() == 1 ? dynamic_cast<CCSessionController*>(running->objectAtIndex(0))
                                     : nullptr;
    }

    // The shared player actor, looked up as the fixture is made; tests set its money and levels
    // directly.
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
};

// Plays stages 1 to 3 in turn and checks the layers, pools, sheets, timing values and the
// stage-selection report each one brings.
TEST_F(GameSceneTest, EachStageGetsItsLayersPoolsBatchNodesAndMultiplier)
{
    struct Stage {
        int number;
        // sheets must each get a batch node on that stage, absent must get none.
        std::vector<const char*> sheets, absent;
    };
    // Stage 3 alone has the bullet10 sheet, stage 2 alone the marlin sheet; stages 1 and 3 share
    // the shark sheet.
    const std::vector<Stage> stages = {
        { 1, { "FishActor-Shark.png" }, { "bullet10.png", "FishActor-Marlin.png" } },
        { 2, { "FishActor-Marlin.png" }, { "bullet10.png", "FishActor-Shark.png" } },
        { 3, { "FishActor-Shark.png", "bullet10.png" }, { "FishActor-Marlin.png" } },
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.number);
        // Level 4 is set before every stage; stage 3 raises it to 10, the others keep it.
        player->setCannonLevel(4);
        GameScene* scene = play(stage.number);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(GameSceneBase::sharedGameScene(), scene);
        EXPECT_EQ(scene->getStage(), stage.number);
        // Game mode 2 while a scene is live; the shared-scene test below sees 0 once none is left.
        EXPECT_EQ(player->getGameMode(), 2);
        EXPECT_EQ(player->getPlaySession(), scene);
        EXPECT_EQ(player->getCannonLevel(), stage.number == 3 ? 10 : 4);
        // The multiplier is taken from the stage's settings value oddNumber.
        EXPECT_EQ(scene->getStageCoinMultiplier(),
            SceneSettingDataModel::sharedSceneSettingDataModel()->getOddNumber());

        CCScene* root = scene->getCCScene();
        // The HUD sits on the root above the effect layer (10 over 9) and the lower HUD (5); its
        // sub-layer is a child of it at 4.
        EXPECT_EQ(scene->getHudLayer()->getParent(), root);
        EXPECT_EQ(scene->getHudLayer()->getZOrder(), 10);
        EXPECT_EQ(scene->getEffectLayer()->getZOrder(), 9);
        EXPECT_EQ(scene->getLowerHudLayer()->getZOrder(), 5);
        EXPECT_EQ(scene->getHudSubLayer()->getParent(), scene->getHudLayer());
        EXPECT_EQ(scene->getHudSubLayer()->getZOrder(), 4);

        for (const char* name : { "GSharkActor", "SharkActor", "ShellActor", "FishNetActor", "BulletActor",
                 "BulletActor10", "HarpoonBulletActor", "BasketGameBreamActor", "FishNetActor1",
                 "FishNetActor7", "FishNetActor10" }) {
            // A pool is made for each of these names, while net 8 gets none.
            EXPECT_NE(actorPool(name), nullptr) << name;
        }
        EXPECT_EQ(actorPool("FishNetActor8"), nullptr);
        {
            velorin_test::ReportLog log;
            // The pool lookup for a name with no class gives null and writes exactly one report.
            EXPECT_EQ(takeActorFromPool("LotteryActor"), nullptr) << "a name without a class gives no actor";
            EXPECT_EQ(log.lines().size(), 1u);
        }

        for (const char* sheet : { "FishActor-Large.png", "FishActor-Mid.png", "FishActor-Small.png",
                 "Item-GoldStar.png", "Item-Chest.png" }) {
            // The three fish sheets and two item sheets are made for every stage.
            EXPECT_NE(scene->batchNodeWithFile(sheet, 0, 0), nullptr) << sheet;
        }
        for (const char* sheet : stage.sheets) {
            EXPECT_NE(scene->batchNodeWithFile(sheet, 0, 0), nullptr) << sheet;
        }
        for (const char* sheet : stage.absent) {
            EXPECT_EQ(scene->batchNodeWithFile(sheet, 0, 0), nullptr) << sheet;
        }
        // The chest sheet is drawn at z 156.
        EXPECT_EQ(scene->batchNodeWithFile("Item-Chest.png", 0, 0)->getZOrder(), 156);

        // Eleven textures kept for the scene, and the sheet of the multiplier.
        EXPECT_EQ(scene->getTextureKeepAlive()->count(), 12u);
        // Waves every 6 s, 300 s rounds, fire ready at start with a 0.7 s cooldown and the first
        // track file, the same on every stage.
        EXPECT_EQ(scene->getWaveInterval(), 6.0f);
        EXPECT_EQ(scene->getRoundLength(), 300.0f);
        EXPECT_TRUE(scene->isFireReady());
        EXPECT_FLOAT_EQ(scene->getFireCooldown(), 0.7f);
        EXPECT_EQ(scene->getTrackFile(), "Track1.plist");
        leave(scene);
    }
    // One event per stage played; the third, from stage 3, is the stage selection with five
    // parameters and "3" as curStage.
    ASSERT_EQ(playerServices.events.size(), 3u);
    EXPECT_EQ(playerServices.events[2].first, "UserSelectStage");
    EXPECT_EQ(playerServices.events[2].second.at("curStage"), "3");
    EXPECT_EQ(playerServices.events[2].second.size(), 5u);
}

TEST_F(GameSceneTest, ADoubleCoinStageShowsItsBannerForThreeAndAHalfSeconds)
{
    for (int stage : { 1, 2 }) {
        // The loading scene puts the in-game frames in the cache.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UI_GameMenuLayer.plist");
        GameScene* scene = play(stage);
        CCScene* root = scene->getCCScene();
        // Only a multiplier of 2 shows the banner; stage 2's settings give it, stage 1's do not.
        const bool doubled = scene->getStageCoinMultiplier() == 2;
        EXPECT_EQ(doubled, stage == 2);
        EXPECT_EQ(root->getChildByTag(GameSceneBase::kDoubleCoinBackgroundTag) != nullptr, doubled) << stage;
        EXPECT_EQ(root->getChildByTag(GameSceneBase::kDoubleCoinTextTag) != nullptr, doubled) << stage;
        if (doubled) {
            // The text sits at z 120 on the root.
            EXPECT_EQ(root->getChildByTag(GameSceneBase::kDoubleCoinTextTag)->getZOrder(), 120);
            // Five half-second scalings and a one-second fade.
            for (int i = 0; i < 200; ++i) {
                FrameClock::advance();
                director->mainLoop();
            }
            EXPECT_NE(root->getChildByTag(GameSceneBase::kDoubleCoinTextTag), nullptr);
            for (int i = 0; i < 40; ++i) {
                FrameClock::advance();
                director->mainLoop();
            }
            EXPECT_EQ(root->getChildByTag(GameSceneBase::kDoubleCoinTextTag), nullptr);
            // The background goes with the text.
            EXPECT_EQ(root->getChildByTag(GameSceneBase::kDoubleCoinBackgroundTag), nullptr);
        }
        leave(scene);
    }
    // Without its text the banner could never end: none of it is shown.
    velorin_test::ReportLog log;
    // The same stage 2 through a scene whose text frame is gone.
    GameScene* scene = play<TextlessScene>(2);
    EXPECT_EQ(scene->getCCScene()->getChildByTag(GameSceneBase::kDoubleCoinBackgroundTag), nullptr);
    // The report names the missing frame.
    EXPECT_NE(log.text().find("fonts_other_40"), std::string::npos) << log.text();
    leave(scene);
}

// The main session and the fish season take turns each time one is removed, and stop taking turns
// once the scene is cleaned up.
TEST_F(GameSceneTest, MainSessionAndFishSeasonAlternateForAsLongAsTheSceneLives)
{
    GameScene* scene = play(1);
    CCSessionController* session = runningSession(scene);
    ASSERT_NE(session, nullptr);
    // The first running controller is the main session, and the scene reports it as such.
    EXPECT_EQ(session->getSessionKind(), GameMainSessionController::kKind);
    EXPECT_TRUE(scene->isMainSessionRunning());
    // Each removal brings in the other kind: season, main, season.
    for (int kind : { FishSeasonSessionController::kKind, GameMainSessionController::kKind,
             FishSeasonSessionController::kKind }) {
        scene->removeSessionController(session);
        session = runningSession(scene);
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(session->getSessionKind(), kind);
        EXPECT_EQ(scene->isMainSessionRunning(), kind == GameMainSessionController::kKind);
    }
    // A controller that stops itself leaves the running ones too.
    session->stop();
    session = runningSession(scene);
    ASSERT_NE(session, nullptr);
    // Stopping the season brings back the main session, as removal does.
    EXPECT_EQ(session->getSessionKind(), GameMainSessionController::kKind);

    // Leaving stops the alternation.
    scene->cleanupScene();
    // After cleanup, stopping the last controller starts no new one: no controllers are left
    // added.
    session->stop();
    EXPECT_EQ(scene->getAddedControllers()->count(), 0u);
    // No leave here, so the controller's scene is cleared directly.
    QNGameController::sharedGame()->setScene(nullptr);
}

// The tutorial's session: stopping it starts play with the due reward board.
class TutorialSession : public CCSessionController {
public:
    // Reports kind 4; removing a controller of this kind is what brings the pending board out in
    // the test below.
    int getSessionKind() override { return 4; }
};

TEST_F(GameSceneTest, ADueRewardBoardWaitsForTheEndOfTheTutorial)
{
    // With the tutorial not played, stage 1 starts as a tutorial.
    setBoolSetting("TutorialPlayed", false);
    // The service offers this board on entry.
    sceneServices.board = CCNode::create();
    GameScene* scene = play(1);
    EXPECT_TRUE(scene->isTutorial());
    tick();
    EXPECT_EQ(scene->getRunningControllers()->count(), 0u) << "the tutorial runs its own session";
    // In the tutorial the board is kept pending instead of being shown.
    EXPECT_EQ(scene->getPendingBoard(), sceneServices.board);

    auto* tutorial = new TutorialSession();
    // The scene is both the session's delegates, as the scene's own sessions are.
    tutorial->initWithDelegate(scene, scene);
    scene->runSessionController(tutorial);
    // The scene holds the session once it runs it.
    tutorial->release();
    tick();
    // Removing the tutorial's session shows the board at the pending tag and z 2000, pauses play
    // and clears the pending board.
    scene->removeSessionController(tutorial);
    CCNode* board = scene->getCCScene()->getChildByTag(GameSceneBase::kPendingBoardTag);
    EXPECT_EQ(board, sceneServices.board);
    EXPECT_EQ(board->getZOrder(), 2000);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_EQ(scene->getPendingBoard(), nullptr);
    // Once the board lets play go on, the main session runs.
    scene->setPauseFlag(false);
    CCSessionController* session = runningSession(scene);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->getSessionKind(), GameMainSessionController::kKind);
    leave(scene);
}

TEST_F(GameSceneTest, WithoutATutorialTheFirstGamePlaysNormalRounds)
{
    // Tutorial not played but not installed: the scene writes a report and plays normal rounds.
    setBoolSetting("TutorialPlayed", false);
    sceneServices.tutorialInstalled = false;
    velorin_test::ReportLog log;
    GameScene* scene = play(1);
    EXPECT_FALSE(scene->isTutorial());
    EXPECT_NE(log.text().find("no tutorial"), std::string::npos) << log.text();
    CCSessionController* session = runningSession(scene);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->getSessionKind(), GameMainSessionController::kKind);
    leave(scene);
}

// Leaving clears the track dictionary, the fish factory's scene and the group records of formation
// waves.
TEST_F(GameSceneTest, LeavingTakesTheStagesTracksAndFormationWavesAlong)
{
    GameScene* scene = play(1);
    // The stage's tracks go into the fish group's dictionary.
    loadStageTracks(1);
    ASSERT_GT(FishGroup::sharedFishGroup()->getTrackDict()->count(), 0u);
    ASSERT_EQ(FishFactoryManager::sharedFishFactoryManager()->getScene(), scene);
    // Wave group 0 of 3 takes a record into use, which leaving must give back.
    ASSERT_NE(FishGroupInfoDataManager::sharedManager()->createGroupInfo(0, 3), nullptr);
    leave(scene);
    EXPECT_EQ(FishGroup::sharedFishGroup()->getTrackDict()->count(), 0u);
    // A manager made afresh: it has not been given a scene.
    EXPECT_EQ(FishFactoryManager::sharedFishFactoryManager()->getScene(), nullptr);
    // The records in use are empty after leaving.
    EXPECT_EQ(FishGroupInfoDataManager::sharedManager()->getRecordsInUse()->count(), 0u)
        << "the waves' group records went with them";
}

// A golden fish put back in its pool and handed out again for an ordinary swim must no longer
// count in the golden group.
TEST_F(GameSceneTest, AGoldenFishThatLeavesPlayNoLongerCountsWhenItsPoolHandsItOutAgain)
{
    // The fish classes must be registered for the golden group to make its fish.
    registerFishClasses();
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    // Two golden fish, both in the scene's fish group.
    FishGroup::createGoldenFishGroup(2);
    ASSERT_EQ(FishGroup::getGoldenGroupCount(), 2);
    CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
    ASSERT_EQ(fish->count(), 2u);
    auto* golden = static_cast<BaseFishActorBase*>(fish->objectAtIndex(0));
    // Deactivated, the fish goes back into its pool.
    golden->deactivate();
    // The pool hands the same fish out for an ordinary swim.
    ASSERT_EQ(takeActorFromPool(golden->definitionName()), golden);
    golden->activate();
    scene->addObject(golden);
    // The re-added fish no longer counts, so the golden count drops to 1.
    EXPECT_EQ(FishGroup::getGoldenGroupCount(), 1);
    leave(scene);
}

// Outside the tutorial a waiting board is shown at entry and pauses play; without one, no pause,
// and the free-weapon check runs at entry and again at the start.
TEST_F(GameSceneTest, OutsideTheTutorialABoardIsShownAtOnceElseAFreeCannonIsOffered)
{
    sceneServices.board = CCNode::create();
    GameScene* scene = play(1);
    EXPECT_EQ(scene->getCCScene()->getChildByTag(GameSceneBase::kPendingBoardTag), sceneServices.board);
    EXPECT_TRUE(scene->isPaused());
    // The check count before the second scene.
    int checks = sceneServices.freeWeaponChecks;
    leave(scene);

    sceneServices.board = nullptr;
    scene = play(1);
    EXPECT_FALSE(scene->isPaused());
    // More than checks + 1, so the second scene checked at least twice.
    EXPECT_GT(sceneServices.freeWeaponChecks, checks + 1) << "once on entry, once more at the start";
    leave(scene);
}

// A catch credits coins times the stage multiplier to money and to the credited total, and raises
// the highest money only on a new high.
TEST_F(GameSceneTest, CatchCoinsAreCreditedTimesTheMultiplier)
{
    GameScene* scene = play(1);
    scene->setStageCoinMultiplier(3);
    player->money().setInt(100);
    player->setCreditedCoins(7);
    player->setHighestMoney(110);
    // The actors credit through the current play session, the scene.
    PlaySession::current()->addCatchCoins(5);
    EXPECT_EQ(player->money().intValue(), 115);
    EXPECT_EQ(player->getCreditedCoins(), 22);
    EXPECT_EQ(player->getHighestMoney(), 115);
    EXPECT_EQ(PlaySession::current()->getStageCoinMultiplier(), 3);
    EXPECT_TRUE(PlaySession::current()->isShown());

    player->money().setInt(0);
    // 2 times 3 gives 6 from 0; 6 is below the highest 115, which stays.
    scene->addCatchCoins(2);
    EXPECT_EQ(player->money().intValue(), 6);
    EXPECT_EQ(player->getHighestMoney(), 115) << "only a new high is kept";
    leave(scene);
    PlaySession* after = PlaySession::current();
    // After leaving there is either no current session or one that is not shown.
    EXPECT_FALSE(after && after->isShown());
}

// "oddNumber" of a stage's settings becomes its coin multiplier only where
// the stages use it; the writer refuses what a bad multiplier would credit.
TEST_F(GameSceneTest, TheCoinMultiplierIsBounded)
{
    struct Case {
        int oddNumber, multiplier;
        std::size_t lines;
    } cases[] = { { -100, 1, 1 }, { 0, 1, 1 }, { 1, 1, 0 }, { 2, 2, 0 }, { 2147483647, 1, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oddNumber);
        velorin_test::ReportLog log;
        EXPECT_EQ(GameSceneBase::coinMultiplierOf(c.oddNumber), c.multiplier);
        EXPECT_EQ(log.lines().size(), c.lines) << log.text();
    }

    GameScene* scene = play(1);
    player->money().setInt(200);
    velorin_test::ReportLog log;
    // A negative credit is refused with a report, and money stays 200.
    scene->addCatchCoins(-100);
    EXPECT_EQ(player->money().intValue(), 200);
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    scene->setStageCoinMultiplier(GameSceneBase::kMaxCoinMultiplier);
    // 2147483647 times the largest multiplier added to 200 exceeds the int range, so money stays
    // 200 and a second report is written.
    scene->addCatchCoins(2147483647);
    EXPECT_EQ(player->money().intValue(), 200) << "a credit past the largest count";
    EXPECT_EQ(log.lines().size(), 2u) << log.text();
    leave(scene);
}

TEST_F(GameSceneTest, TheSharedSceneGoesWithTheSceneItNames)
{
    // Each new scene becomes the shared one, so the later one is named.
    auto* older = new GameScene();
    auto* newer = new GameScene();
    EXPECT_EQ(GameSceneBase::sharedGameScene(), newer);
    // Only releasing the named scene clears the pointer; then game mode is 0 too.
    older->release();
    EXPECT_EQ(GameSceneBase::sharedGameScene(), newer) << "an older scene going takes nothing";
    newer->release();
    EXPECT_EQ(GameSceneBase::sharedGameScene(), nullptr);
    EXPECT_EQ(player->getGameMode(), 0);
    // Late callbacks find no scene and credit nothing.
    player->money().setInt(10);
    // A late credit finds no current session, or one that adds nothing: money stays 10.
    if (PlaySession* late = PlaySession::current()) {
        late->addCatchCoins(5);
    }
    EXPECT_EQ(player->money().intValue(), 10);
}

// Fifty rounds cycling through stages 1, 2, 3, each leaving a bullet in flight and a net on the
// field, must each free the scene and the bullet pool.
TEST_F(GameSceneTest, BuiltAndLeftFiftyTimesNothingStays)
{
    for (int round = 0; round < 50; ++round) {
        GameScene* scene = play(1 + round % 3);
        ASSERT_NE(scene, nullptr);
        // A bullet in flight and a net on the field when the scene goes.
        auto* bullet = dynamic_cast<BulletActor*>(takeActorFromPool("BulletActor"));
        ASSERT_NE(bullet, nullptr);
        bullet->activate();
        bullet->setPosition(CCPoint(100, 100));
        bullet->setDirection(CCPoint(0, 1));
        bullet->loadLevelSettings();
        scene->addObject(bullet);
        FishNetActorBase* net = CreateGameObject::sharedCreateGameObject()->createFishNet(
            CCPoint(200, 100), 3, 0, 4, true, false);
        ASSERT_NE(net, nullptr);
        scene->addObject(net);
        // Five frames, with the bullet stepped 1/60 s in each, so both are live when the scene
        // goes.
        for (int i = 0; i < 5; ++i) {
            tick();
            bullet->update(1.0f / 60);
        }
        EXPECT_EQ(scene->liveBullets()->count(), 1u);
        EXPECT_EQ(scene->liveNets()->count(), 1u);
        leave(scene);
        // The shared scene is null only when the scene was freed.
        EXPECT_EQ(GameSceneBase::sharedGameScene(), nullptr)
            << "round " << round << ": the scene was not freed";
        // The bullet pool goes with the scene.
        EXPECT_EQ(actorPool("BulletActor"), nullptr);
    }
}

TEST(MoneyBandTest, BandsOfCoinsAndOfTheHighestCoins)
{
    // Pairs of coins and expected band; each band starts at the value listed first for it: 0 to 10
    // is band 1, 11 to 99 band 2, and so on up to 500000 in band 10, while negatives give 0.
    const std::vector<std::pair<int, int>> money
        = { { -1, 0 }, { 0, 1 }, { 10, 1 }, { 11, 2 }, { 99, 2 }, { 100, 3 }, { 499, 3 }, { 500, 4 },
              { 1999, 4 }, { 2000, 5 }, { 4999, 5 }, { 5000, 6 }, { 19999, 6 }, { 20000, 7 }, { 49999, 7 },
              { 50000, 8 }, { 199999, 8 }, { 200000, 9 }, { 499999, 9 }, { 500000, 10 } };
    for (const auto& [coins, band] : money) {
        EXPECT_EQ(moneyBand(coins), band) << coins;
    }
    // The highest-money bands start from 200; 999 gives 2 but 1000 gives 4.
    const std::vector<std::pair<int, int>> highest = { { -5, 0 }, { 199, 0 }, { 200, 1 }, { 499, 1 },
        { 500, 2 }, { 999, 2 }, { 1000, 4 }, { 1999, 4 }, { 2000, 5 }, { 500000, 10 } };
    for (const auto& [coins, band] : highest) {
        EXPECT_EQ(highestMoneyBand(coins), band) << coins;
    }
    // Checked in steps of 7 from -10 to below 600000: the highest-money band never comes out as 3.
    for (int coins = -10; coins < 600000; coins += 7) {
        EXPECT_NE(highestMoneyBand(coins), 3);
    }
}

} // namespace

// The fan's five starfish leave the top-right corner for points on a
// 200-point arc around 50 above the bottom centre, each worth the stage's
// multiplier; the clearing 15 s later takes only those not caught.
TEST_F(GameSceneTest, AStarfishFanRestsOnItsArcAndItsStraysAreCleared)
{
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    scene->setStageCoinMultiplier(3);
    // The fan is launched on a scene whose multiplier is 3.
    scene->launchStarfishFan();

    std::vector<StarfishBase*> fan;
    CCArray* group = scene->objectsInGroup(ActorGroups::kStarfish);
    // Only live starfish of the group are taken; the group may be null.
    for (unsigned int i = 0; group && i < group->count(); ++i) {
        auto* star = dynamic_cast<StarfishBase*>(group->objectAtIndex(i));
        if (star && star->isAlive()) {
            fan.push_back(star);
        }
    }
    ASSERT_EQ(fan.size(), 5u);
    const CCPoint bottom = VisibleRect::bottom();
    // Offsets from the bottom centre on a 200-point arc around 50 above it, at 150, 120, 90, 60
    // and 30 degrees: for 150 degrees, 200 cos 150 = -173.2 and 50 + 200 sin 150 = 150.
    const float expected[5][2] = { { -173.2f, 150 }, { -100, 223.2f }, { 0, 250 }, { 100, 223.2f }, { 173.2f, 150 } };
    for (size_t i = 0; i < fan.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(fan[i]->getEndPoint().x, bottom.x + expected[i][0], 0.1f);
        EXPECT_NEAR(fan[i]->getEndPoint().y, bottom.y + expected[i][1], 0.1f);
        EXPECT_EQ(fan[i]->getValue(), 3);
        // Every starfish starts at the top-right corner of the visible area.
        EXPECT_EQ(fan[i]->getPosition().x, VisibleRect::rightTop().x);
        EXPECT_EQ(fan[i]->getPosition().y, VisibleRect::rightTop().y);
    }

    // The middle one is caught before the clearing runs.
    fan[2]->catchStarfish();
    scene->clearStrayStarfish(0);
    for (size_t i = 0; i < fan.size(); ++i) {
        // The caught one stays alive and the four others are cleared.
        EXPECT_EQ(fan[i]->isAlive(), i == 2) << i;
    }
    leave(scene);
}

// The special-fish clock flies from the hint in the field's middle to its
// place under the title bar, above the coin counter: the counter stays
// uncovered all the way.
TEST_F(GameSceneTest, TheSpecialFishClockFliesToItsPlaceWithoutCrossingTheCoinCounter)
{
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getScoreBar(), nullptr);
    NumberScrollLabel* counter = scene->getScoreBar()->getMoneyCounter();
    ASSERT_NE(counter, nullptr);
    SpecialFishManage* manager = SpecialFishManage::sharedSpecialFishManage();
    HelpClockSprite* clock = manager->getClock();
    ASSERT_NE(clock, nullptr);
    // The node's content box mapped to world space.
    auto drawn = [](CCNode* node) {
        return CCRectApplyAffineTransform(
            CCRect(0, 0, node->getContentSize().width, node->getContentSize().height), node->nodeToWorldTransform());
    };
    // Strict comparisons: rectangles that only touch at an edge do not count as overlapping.
    auto overlap = [](const CCRect& a, const CCRect& b) {
        return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY()
            && b.getMinY() < a.getMaxY();
    };
    // The counter's box is taken once, before the clock flies.
    const CCRect coins = drawn(counter);
    manager->showAppearanceHint();
    int crossed = 0, frames = 0;
    // At most 300 frames, while the clock still has actions; in each frame every part of the clock
    // is tested against the counter.
    for (; frames < 5 * 60 && clock->numberOfRunningActions() > 0; ++frames) {
        tick();
        CCArray* parts = clock->getChildren();
        for (unsigned i = 0; parts && i < parts->count(); ++i) {
            crossed += overlap(drawn(static_cast<CCNode*>(parts->objectAtIndex(i))), coins) ? 1 : 0;
        }
    }
    // More than 60 frames means the clock did fly.
    EXPECT_GT(frames, 60) << "the clock did not fly";
    EXPECT_EQ(crossed, 0) << "times a digit of the clock lay over the coin counter";
    // The flight ends on the manager's clock position at full scale.
    EXPECT_FLOAT_EQ(clock->getPositionX(), manager->getClockPosition().x);
    EXPECT_FLOAT_EQ(clock->getPositionY(), manager->getClockPosition().y);
    EXPECT_FLOAT_EQ(clock->getScaleX(), 1.0f);
    leave(scene);
}
