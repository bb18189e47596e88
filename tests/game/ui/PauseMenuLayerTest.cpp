// The pause menu over a paused game, built by the scene the way play builds
// it: its resume, the leaving mark that lets one of main menu, stage map and
// options through until the panel that returns clears it, the options'
// close that resumes play, the back key, the laser charge given back on
// leaving, the two-player menu's buttons, and the drop-in that brings the
// menu.
#include <algorithm>

#include <gtest/gtest.h>

#include <functional>

#include "engine2d/CCDirector.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "game/player/PlayerActor.h"
#include "game/scenes/FightScene.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/OptionsLayerBase.h"
#include "game/ui/GameOverLayerBase.h"
#include "game/ui/PauseMenuLayerBase.h"
#include "game/ui/ScoreBarLayerFight.h"
#include "game/ui/StageSelectLayerBase.h"
#include "game/weapons/WeaponBase.h"
#include "game/weapons/WeaponManagerFight.h"
#include "tests/game/ui/PlayPanelFixture.h"
#include "tests/support/MenuItems.h"

using namespace engine2d;

namespace {

// A two-player round's clock starts at the wave interval.
constexpr float kRoundStart = 6.0f;

// Scenes that count their ways out instead of going.
class LeavingGameScene : public GameScene {
public:
    void leaveToMainMenu() override { ++leaves; }
    int leaves = 0;
};

class LeavingFightScene : public FightScene {
public:
    void leaveToMainMenu() override { ++leaves; }
    int leaves = 0;
};

class PauseMenuLayerTest : public velorin_test::PlayPanelTest {
protected:
    static PauseMenuLayerBase* menuOf(GameSceneBase* scene)
    {
        return dynamic_cast<PauseMenuLayerBase*>(
            scene->getCCScene()->getChildByTag(GameSceneBase::kPauseMenuTag));
    }

    // The scene paused with its menu dropped in.
    PauseMenuLayerBase* pause(GameSceneBase* scene)
    {
        scene->pauseGame();
        seconds(1);
        return menuOf(scene);
    }

    static int playState() { return GameCtrlBase::sharedGameCtrl()->getPlayState(); }

    // Escape, as the input pump hands it to the screens.
    static bool backKey() { return CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchBackKey(); }
};

TEST_F(PauseMenuLayerTest, ThePauseButtonBringsTheMenuAndResumeTakesItAway)
{
    GameScene* scene = start<GameScene>();
    ASSERT_NE(scene, nullptr);
    PauseMenuLayerBase* menu = pause(scene);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_EQ(menu->getGameScene(), scene);
    EXPECT_EQ(playState(), GameCtrlBase::kPauseMenuShown);
    for (int which = 0; which < PauseMenuLayerBase::kMemberCount; ++which) {
        EXPECT_NE(menu->member(static_cast<PauseMenuLayerBase::Member>(which)), nullptr)
            << PauseMenuLayerBase::kMemberNames[which];
    }
    EXPECT_FLOAT_EQ(menu->getPositionY(), 0) << "dropped in";

    velorin_test::pressItem(menu, PauseMenuLayerBase::kResume);
    EXPECT_FALSE(menu->member(PauseMenuLayerBase::kBackButton)->isVisible());
    EXPECT_TRUE(menu->member(PauseMenuLayerBase::kBackSp)->isVisible());
    EXPECT_TRUE(scene->isPaused()) << "not before the menu has gone";
    seconds(1);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_EQ(menuOf(scene), nullptr);
    EXPECT_EQ(playState(), GameCtrlBase::kInPlay);
    // Play goes on: a tap queues a shot.
    scene->onTouchBegan(nullptr, CCPoint(200, 200), GameScene::kMinimumTouchY);
    EXPECT_EQ(scene->getShotQueue()->count(), 1u);
    leave(scene);
}

// The menu falls in from above the screen, lands with a hop and a small
// bounce, and settles where it belongs.
TEST_F(PauseMenuLayerTest, TheMenuDropsInWithABounce)
{
    GameScene* scene = start<GameScene>();
    ASSERT_NE(scene, nullptr);
    scene->pauseGame();
    PauseMenuLayerBase* menu = menuOf(scene);
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(menu->getPositionY(), 100) << "above the screen first";
    bool landed = false;
    float afterLanding = 0;
    for (int frame = 0; frame < 60; ++frame) {
        tick();
        const float y = menu->getPositionY();
        EXPECT_GE(y, -0.01f) << "never below its place, frame " << frame;
        if (landed) {
            afterLanding = std::max(afterLanding, y);
        }
        landed = landed || y < 0.5f;
    }
    EXPECT_TRUE(landed);
    EXPECT_GT(afterLanding, 3.0f) << "it bounces up again after touching down";
    EXPECT_FLOAT_EQ(menu->getPositionY(), 0);
    EXPECT_FLOAT_EQ(menu->getPositionX(), 0);
    leave(scene);
}

TEST_F(PauseMenuLayerTest, MainMenuTappedTwiceLeavesOnce)
{
    LeavingGameScene* scene = start<LeavingGameScene>();
    ASSERT_NE(scene, nullptr);
    PauseMenuLayerBase* menu = pause(scene);
    ASSERT_NE(menu, nullptr);
    velorin_test::pressItem(menu, PauseMenuLayerBase::kMainMenu);
    velorin_test::pressItem(menu, PauseMenuLayerBase::kMainMenu);
    EXPECT_EQ(scene->leaves, 0) << "the menu bounces away first";
    seconds(1);
    EXPECT_EQ(scene->leaves, 1);
    // The mark holds the stage map and the options back as well.
    velorin_test::pressItem(menu, PauseMenuLayerBase::kStageSelect);
    velorin_test::pressItem(menu, PauseMenuLayerBase::kOptions);
    seconds(1);
    EXPECT_EQ(overlay<StageSelectLayerBase>(scene), nullptr);
    EXPECT_EQ(overlay<OptionsLayerBase>(scene), nullptr);
    EXPECT_EQ(scene->leaves, 1);
    leave(scene);
}

TEST_F(PauseMenuLayerTest, TheStageMapClosedBringsTheMenuBackAndClearsLeaving)
{
    LeavingGameScene* scene = start<LeavingGameScene>();
    ASSERT_NE(scene, nullptr);
    PauseMenuLayerBase* menu = pause(scene);
    ASSERT_NE(menu, nullptr);
    velorin_test::pressItem(menu, PauseMenuLayerBase::kStageSelect);
    EXPECT_TRUE(menu->isLeaving());
    seconds(1);
    StageSelectLayerBase* map = overlay<StageSelectLayerBase>(scene);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getPauseMenu(), menu);
    EXPECT_FALSE(menu->isVisible());
    velorin_test::pressItem(menu, PauseMenuLayerBase::kMainMenu);
    seconds(1);
    EXPECT_EQ(scene->leaves, 0) << "held back while the map is up";

    map->close(nullptr);
    seconds(2.5f);
    EXPECT_EQ(overlay<StageSelectLayerBase>(scene), nullptr);
    EXPECT_EQ(menuOf(scene), menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(menu->isLeaving());
    EXPECT_FLOAT_EQ(menu->getPositionY(), 0) << "dropped in again";
    EXPECT_TRUE(scene->isPaused());

    velorin_test::pressItem(menu, PauseMenuLayerBase::kMainMenu);
    seconds(1);
    EXPECT_EQ(scene->leaves, 1);
    leave(scene);
}

TEST_F(PauseMenuLayerTest, ClosingTheOptionsResumesWithoutTheMenu)
{
    GameScene* scene = start<GameScene>();
    ASSERT_NE(scene, nullptr);
    PauseMenuLayerBase* menu = pause(scene);
    ASSERT_NE(menu, nullptr);
    velorin_test::pressItem(menu, PauseMenuLayerBase::kOptions);
    for (int tag : { PauseMenuLayerBase::kButtonsTag, PauseMenuLayerBase::kBackgroundTag,
             PauseMenuLayerBase::kResumedMarkTag }) {
        EXPECT_EQ(menu->getChildByTag(tag), nullptr) << tag;
    }
    // Without its buttons the back key does nothing.
    menu->keyBackClicked();
    seconds(1);
    EXPECT_TRUE(scene->isPaused());
    auto* options = overlay<OptionsLayerBase>(scene);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->getReturnMenu(), menu);
    EXPECT_EQ(options->getChildByTag(OptionsLayerBase::kMainMenuOnlyTag), nullptr);

    options->close();
    seconds(1);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_EQ(overlay<OptionsLayerBase>(scene), nullptr);
    EXPECT_EQ(menuOf(scene), nullptr) << "the menu does not come back";
    EXPECT_EQ(playState(), GameCtrlBase::kInPlay);
    leave(scene);
}

TEST_F(PauseMenuLayerTest, TheBackKeyResumesWhileTheButtonsAreThere)
{
    GameScene* scene = start<GameScene>();
    ASSERT_NE(scene, nullptr);
    PauseMenuLayerBase* menu = pause(scene);
    ASSERT_NE(menu, nullptr);
    menu->keyBackClicked();
    seconds(1);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_EQ(menuOf(scene), nullptr);
    leave(scene);
}

TEST_F(PauseMenuLayerTest, LeavingDuringALaserGivesBackTheChargeItTook)
{
    struct Case {
        const char* name;
        bool laser;
        int charge, stored;
        int chargeAfter, storedAfter;
    };
    const Case cases[] = {
        { "a larger stored charge comes back", true, 300, 1500, 1500, 1500 },
        { "a smaller stored charge gives way", true, 300, 100, 300, 300 },
        { "no laser, nothing changes", false, 300, 1500, 300, 1500 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeavingGameScene* scene = start<LeavingGameScene>();
        ASSERT_NE(scene, nullptr);
        if (c.laser) {
            scene->switchToSpecialWeapon(WeaponManagerBase::kLaserLevel);
            for (int i = 0; i < 300
                 && scene->getWeaponManager()->getCurrentWeapon()->getLevel()
                     != WeaponManagerBase::kLaserLevel;
                 ++i) {
                tick();
            }
            ASSERT_EQ(
                scene->getWeaponManager()->getCurrentWeapon()->getLevel(), WeaponManagerBase::kLaserLevel);
        }
        PauseMenuLayerBase* menu = pause(scene);
        ASSERT_NE(menu, nullptr);
        PlayerActorBase* player = scene->getMainPlayer();
        player->setLaserCharge(c.charge);
        setIntegerSetting("OldLaserNum", c.stored);
        velorin_test::pressItem(menu, PauseMenuLayerBase::kMainMenu);
        seconds(1);
        EXPECT_EQ(scene->leaves, 1);
        EXPECT_EQ(player->laserCharge().intValue(), c.chargeAfter);
        EXPECT_EQ(getIntegerSetting("OldLaserNum", -1), c.storedAfter);
        leave(scene);
    }
}

TEST_F(PauseMenuLayerTest, TheTwoPlayerMenuResumesRestartsAndLeavesWithoutTheLaserRestore)
{
    LeavingFightScene* scene = start<LeavingFightScene>();
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->isPaused());
    scene->getScoreBar(1)->onPauseButton(nullptr);
    PauseMenuLayerBase* menu = menuOf(scene);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_EQ(menu->getGameScene(), scene);
    EXPECT_EQ(menu->getChildByTag(PauseMenuLayerBase::kButtonsTag)->getChildren()->count(), 3u);

    // The one-player game's stage map and options are not there.
    velorin_test::pressItem(menu, PauseMenuLayerBase::kStageSelect);
    velorin_test::pressItem(menu, PauseMenuLayerBase::kOptions);
    seconds(1);
    EXPECT_FALSE(menu->isLeaving());
    EXPECT_EQ(menuOf(scene), menu);

    velorin_test::pressItem(menu, PauseMenuLayerBase::kFightResume);
    seconds(1);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_EQ(menuOf(scene), nullptr);
    EXPECT_EQ(scene->getPauseOverlay(), nullptr) << "the blurred backdrop goes";

    // Restart: the menu goes and the countdown holds a fresh round.
    seconds(2);
    ASSERT_GT(scene->getRoundClock(), kRoundStart);
    menu = pause(scene);
    ASSERT_NE(menu, nullptr);
    velorin_test::pressItem(menu, PauseMenuLayerBase::kFightRestart);
    EXPECT_EQ(menuOf(scene), nullptr);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_FLOAT_EQ(scene->getRoundClock(), kRoundStart);

    for (int i = 0; i < 300 && scene->isPaused(); ++i) {
        tick();
    }
    menu = pause(scene);
    ASSERT_NE(menu, nullptr);
    PlayerActorBase* first = scene->seatPlayer(0);
    first->setLaserCharge(300);
    setIntegerSetting("OldLaserNum", 1500);
    velorin_test::pressItem(menu, PauseMenuLayerBase::kFightMainMenu);
    seconds(1);
    EXPECT_EQ(scene->leaves, 1);
    EXPECT_EQ(first->laserCharge().intValue(), 300);
    EXPECT_EQ(getIntegerSetting("OldLaserNum", -1), 1500);
    leave(scene);
}

// The back key goes to the panel on top: over the stage map it closes the
// map (the hidden pause menu under it does not resume and go), the menu
// drops in again, and the next back key resumes play.
TEST_F(PauseMenuLayerTest, TheBackKeyClosesTheStageMapThenResumes)
{
    LeavingGameScene* scene = start<LeavingGameScene>();
    ASSERT_NE(scene, nullptr);
    PauseMenuLayerBase* menu = pause(scene);
    ASSERT_NE(menu, nullptr);
    velorin_test::pressItem(menu, PauseMenuLayerBase::kStageSelect);
    seconds(1);
    ASSERT_NE(overlay<StageSelectLayerBase>(scene), nullptr);

    EXPECT_TRUE(backKey());
    seconds(2.5f);
    EXPECT_EQ(overlay<StageSelectLayerBase>(scene), nullptr);
    EXPECT_EQ(menuOf(scene), menu) << "the menu stayed under the map";
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(menu->isLeaving());
    EXPECT_TRUE(scene->isPaused());

    EXPECT_TRUE(backKey());
    seconds(1);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_EQ(menuOf(scene), nullptr);
    EXPECT_EQ(scene->leaves, 0);
    leave(scene);
}

// Over the unlock dialog the back key closes the dialog only; the map's own
// close then brings back the pause menu, which was never let go.
TEST_F(PauseMenuLayerTest, TheBackKeyOnTheUnlockDialogClosesOnlyTheDialog)
{
    GameScene* scene = start<GameScene>();
    ASSERT_NE(scene, nullptr);
    PauseMenuLayerBase* menu = pause(scene);
    ASSERT_NE(menu, nullptr);
    velorin_test::pressItem(menu, PauseMenuLayerBase::kStageSelect);
    seconds(1);
    StageSelectLayerBase* map = overlay<StageSelectLayerBase>(scene);
    ASSERT_NE(map, nullptr);
    map->showNextStage(nullptr);
    seconds(0.5f);
    map->onUnlockButton(nullptr);
    ASSERT_TRUE(map->isUnlockDialogOpen());

    EXPECT_TRUE(backKey());
    seconds(1);
    EXPECT_FALSE(map->isUnlockDialogOpen());
    EXPECT_EQ(overlay<StageSelectLayerBase>(scene), map);
    EXPECT_EQ(menuOf(scene), menu);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(scene->isPaused());

    map->close(nullptr);
    seconds(2.5f);
    EXPECT_EQ(overlay<StageSelectLayerBase>(scene), nullptr);
    EXPECT_EQ(menuOf(scene), menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(scene->isPaused());
    leave(scene);
}

// A stage map whose pause menu was taken off the scene before the map
// closed does not bring that menu back.
TEST_F(PauseMenuLayerTest, AStageMapDoesNotBringBackAMenuThatWent)
{
    GameScene* scene = start<GameScene>();
    ASSERT_NE(scene, nullptr);
    PauseMenuLayerBase* menu = pause(scene);
    ASSERT_NE(menu, nullptr);
    velorin_test::pressItem(menu, PauseMenuLayerBase::kStageSelect);
    seconds(1);
    StageSelectLayerBase* map = overlay<StageSelectLayerBase>(scene);
    ASSERT_NE(map, nullptr);
    menu->removeFromParentAndCleanup(true);
    map->close(nullptr);
    seconds(2.5f);
    EXPECT_EQ(overlay<StageSelectLayerBase>(scene), nullptr);
    EXPECT_EQ(menuOf(scene), nullptr);
    leave(scene);
}

// In the two-player round the back key leaves for the main menu, also from
// the game-over panel, but not while the round is paused: the pause menu on
// top resumes instead, and the countdown ignores it.
TEST_F(PauseMenuLayerTest, TheBackKeyLeavesTheTwoPlayerRoundUnlessPaused)
{
    struct Case {
        const char* name;
        std::function<void(LeavingFightScene*)> prepare;
        int leaves;
        bool pausedAfter;
    };
    const Case cases[] = {
        { "in play", [](LeavingFightScene*) {}, 1, false },
        { "on the game-over panel",
            [this](LeavingFightScene* scene) {
                scene->setRoundClock(FightScene::kRoundEnd);
                seconds(6);
                ASSERT_TRUE(scene->isGameOver());
                ASSERT_NE(scene->getGameOverPanel(), nullptr);
                ASSERT_TRUE(scene->getGameOverPanel()->isVisible());
            },
            1, false },
        { "with the pause menu up",
            [](LeavingFightScene* scene) { scene->getScoreBar(0)->onPauseButton(nullptr); }, 0, false },
        { "in the countdown",
            [](LeavingFightScene* scene) { scene->restartRound(); }, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeavingFightScene* scene = start<LeavingFightScene>();
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(scene->isPaused());
        c.prepare(scene);
        EXPECT_TRUE(backKey()) << "the key is answered, so the run goes on";
        seconds(1);
        EXPECT_EQ(scene->leaves, c.leaves);
        EXPECT_EQ(scene->isPaused(), c.pausedAfter);
        leave(scene);
    }
}

} // namespace
