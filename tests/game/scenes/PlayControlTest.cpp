/*
 * Drives stage 1 of play through the scene's own calls and through taps sent to the GL view: shots
 * paid for, queued, aimed and held back, HUD buttons, tips and teaching steps, the refill
 * countdown, coin effect, laser gauge and stored charges, screen grabs, chest drops and
 * celebration nets. Each test opens the stage with start() and closes it with leave(). SetUp
 * installs a shell port and start() installs a SoundRecorder as the play-session services;
 * TearDown removes both. The player actor is the shared one, so money, cannon and teaching state
 * carry over between cases unless a case sets them.
 */
#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "game/ActorGroups.h"
#include "game/actors/FishNetActorBase.h"
#include "game/player/CountLimits.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/ShellPort.h"
#include "game/ports/HudPort.h"
#include "game/scenes/GameScenePlaySession.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/settings/UserDefaultDataManager.h"
#include "game/ui/CPlayerBackpack.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/ui/TutorialConfirmLayer.h"
#include "game/weapons/BulletActor.h"
#include "game/weapons/WeaponManager.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/support/ReportLog.h"

#include <GLES2/gl2.h>

using namespace engine2d;

namespace {

// The scene's own services, with the sounds written down.
class SoundRecorder : public GameScenePlaySession {
public:
    // Records the file of every sound effect asked for and plays nothing, returning
    // kNothingPlayed.
    unsigned int playSoundEffect(const std::string& file) override
    {
        sounds.push_back(file);
        return kNothingPlayed;
    }
    std::vector<std::string> sounds;
};


class PlayControlTest : public velorin_test::SceneTest {
protected:
    void SetUp() override
    {
        velorin_test::SceneTest::SetUp();
        ShellPort::install(&shell);
    }

    void TearDown() override
    {
        // The services were installed by start(), so they are removed first, then the shell port
        // set up in SetUp.
        PlaySessionServices::install(nullptr);
        ShellPort::install(nullptr);
        velorin_test::SceneTest::TearDown();
    }

    // Stage 1 in play, its sounds recorded.
    GameScene* start()
    {
        GameScene* scene = play(1);
        if (scene) {
            // The recorder goes in only once stage 1 is up, so sounds made while building the
            // stage are not in sounds.
            PlaySessionServices::install(&sounds);
        }
        return scene;
    }

    // A touch through the GL view, at a point of the scene (origin bottom
    // left).
    static void tap(const CCPoint& at)
    {
        int id = 0;
        // The GL view counts y from the top of the 320-point window, so a scene point at y 200 is
        // sent as 120.
        float x = at.x, y = 320 - at.y;
        // Begin and end with the same id make one complete tap.
        CCEGLView::sharedOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
        CCEGLView::sharedOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    }

    void ticks(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            tick();
        }
    }

    // The weapon manager's cannon at the level, its switch over.
    void putUpCannon(GameSceneBase* scene, int level)
    {
        WeaponManager* manager = scene->getWeaponManager();
        // changeCannon is called only when the level differs, then up to 120 ticks let a switch
        // finish, so callers read a settled level.
        if (manager->getCannonLevel() != level) {
            manager->changeCannon(level);
        }
        for (int i = 0; i < 120 && manager->isSwitching(); ++i) {
            tick();
        }
    }

    unsigned bullets(GameSceneBase* scene)
    {
        // Bullets in flight are the objects of the hero-bullet group.
        return scene->objectsInGroup(ActorGroups::kHeroBullet)->count();
    }

    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    SoundRecorder sounds;
    velorin_test::SceneShell shell;
};

TEST_F(PlayControlTest, AShotIsPaidForOrDropsToTheLevelTheCoinsCover)
{
    struct Case {
        int coins, multiplier, level;
        bool paused;
        const char* sound; // the first sound of the shot
        unsigned fired;
        int coinsAfter, levelAfter;
    };
    // Each case gives coins, multiplier and level before the shot, whether paused, the first
    // sound, bullets fired, and coins and level after. Without the coins for its level a shot
    // fires nothing and may drop the cannon; 100 coins at x2 and level 5 fire one bullet and pay
    // 10; a paused scene makes no sound and takes nothing.
    const Case cases[] = {
        { 0, 1, 5, false, "bgm_rayover.wav", 0, 0, 5 },
        { 15, 2, 10, false, "bgm_button.aif", 0, 15, 7 },
        { 8, 1, 10, false, "bgm_button.aif", 0, 8, 7 },
        { 5, 1, 7, false, "bgm_button.aif", 0, 5, 5 },
        // Not even level 1 at the multiplier: the change to 0 is ignored.
        { 1, 2, 3, false, "bgm_button.aif", 0, 1, 3 },
        { 100, 2, 5, false, "bgm_fire.aif", 1, 90, 5 },
        { 100, 1, 5, true, nullptr, 0, 100, 5 },
    };
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getWeaponManager(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins at x" << c.multiplier << ", level " << c.level);
        // Clearing the actors keeps bullets of the previous case out of this case's count.
        scene->removeAllActors();
        scene->setStageCoinMultiplier(c.multiplier);
        putUpCannon(scene, c.level);
        ASSERT_EQ(player->getCannonLevel(), c.level);
        player->money().setInt(c.coins);
        scene->setPauseFlag(c.paused);
        sounds.sounds.clear();
        // The shot counter is read before firing so the check works on its growth alone.
        const int shots = scene->getShotCounter();
        scene->fireAt(CCPoint(240, 200));
        if (c.sound) {
            ASSERT_FALSE(sounds.sounds.empty());
            EXPECT_EQ(sounds.sounds[0], c.sound);
        } else {
            EXPECT_TRUE(sounds.sounds.empty());
        }
        EXPECT_EQ(bullets(scene), c.fired);
        EXPECT_EQ(scene->getShotCounter(), shots + static_cast<int>(c.fired));
        EXPECT_EQ(player->money().intValue(), c.coinsAfter);
        scene->setPauseFlag(false);
        // A shot that drops the level starts a cannon switch; unpausing and letting it finish
        // gives the level the case expects.
        putUpCannon(scene, scene->getWeaponManager()->getCannonLevel());
        EXPECT_EQ(scene->getWeaponManager()->getCannonLevel(), c.levelAfter);
    }
    leave(scene);
}

TEST_F(PlayControlTest, ATapQueuesAShotOnlyWhenTheLastIsAShotIntervalOldAndAboveTheBar)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    putUpCannon(scene, 1);
    // The round's session joins at the end of the first frame.
    tick();
    // Enough coins that no tap below is refused for want of money.
    player->money().setInt(1000);
    CCArray* queue = scene->getShotQueue();

    // At or below the bar's top a tap neither aims nor fires.
    for (float y : { 40.0f, 12.0f }) {
        tap(CCPoint(200, y));
        EXPECT_EQ(queue->count(), 0u);
        EXPECT_TRUE(scene->isFireReady());
        // An x of 0 shows that no aim point has been set yet.
        EXPECT_EQ(scene->getLastAimPoint().x, 0);
    }

    tap(CCPoint(100, 200));
    // The first tap above the bar queues a shot and the scene stops being ready to fire.
    EXPECT_EQ(queue->count(), 1u);
    EXPECT_FALSE(scene->isFireReady());
    // A second tap at once only aims.
    tap(CCPoint(300, 150));
    EXPECT_EQ(queue->count(), 1u);
    EXPECT_FLOAT_EQ(scene->getLastAimPoint().x, 300);
    EXPECT_FLOAT_EQ(scene->getLastAimPoint().y, 150);

    tick();
    // The tick fires the queued shot and empties the queue.
    EXPECT_EQ(queue->count(), 0u);
    EXPECT_EQ(scene->getShotCounter(), 1);
    // The entry's cooldown of 0.7 s is already over: ready again at once.
    EXPECT_TRUE(scene->isFireReady());
    tap(CCPoint(120, 200));
    tick();
    EXPECT_EQ(scene->getShotCounter(), 2);
    // From now on 0.38 s after a shot: 21 frames are not enough.
    ticks(20);
    tap(CCPoint(200, 200));
    EXPECT_EQ(queue->count(), 0u);
    // Three more frames pass the shot interval, so the next tap queues again.
    ticks(3);
    EXPECT_TRUE(scene->isFireReady());
    tap(CCPoint(200, 200));
    EXPECT_EQ(queue->count(), 1u);

    // A move re-aims from the last point.
    scene->controlMoved(nullptr, CCPoint(-20, 10));
    // controlMoved adds its offset to the last aim point: (200,200) moved by (-20,10) is
    // (180,210).
    EXPECT_FLOAT_EQ(scene->getLastAimPoint().x, 180);
    EXPECT_FLOAT_EQ(scene->getLastAimPoint().y, 210);
    leave(scene);
}

TEST_F(PlayControlTest, AQueuedShotThatIsNotAPointIsDroppedWithOneLine)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    CCArray* queue = scene->getShotQueue();
    // A bad number, missing braces, a missing closing brace and an empty string; each is dropped
    // with one log line and no shot.
    for (const char* text : { "{12,oops}", "240,160", "{1,2", "" }) {
        SCOPED_TRACE(text);
        queue->addObject(CCString::create(text));
        velorin_test::ReportLog log;
        scene->stepShotQueue(0);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(queue->count(), 0u);
        EXPECT_EQ(scene->getShotCounter(), 0);
    }
    leave(scene);
}

TEST_F(PlayControlTest, PausingHidesTheLowerHudAndHoldsTheShots)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    // Pausing for an overlay plays the button sound, and while paused a tap queues nothing.
    scene->pauseForOverlay(VisibleRect::center());
    EXPECT_TRUE(scene->isPaused());
    ASSERT_FALSE(sounds.sounds.empty());
    EXPECT_EQ(sounds.sounds.back(), "bgm_button.aif");
    tap(CCPoint(200, 200));
    EXPECT_EQ(scene->getShotQueue()->count(), 0u);

    scene->resumeGame();
    EXPECT_FALSE(scene->isPaused());
    // The pause flag alone hides the lower HUD; clearPauseFlag shows it again and leaves the scene
    // unpaused.
    scene->setPauseFlag(true);
    EXPECT_FALSE(scene->getLowerHudLayer()->isVisible());
    scene->clearPauseFlag();
    EXPECT_TRUE(scene->getLowerHudLayer()->isVisible());
    EXPECT_FALSE(scene->isPaused());

    // Hidden controls: the first tap only brings them back.
    scene->hideGameControls();
    EXPECT_FALSE(scene->getHudLayer()->isVisible());
    tap(CCPoint(200, 200));
    EXPECT_TRUE(scene->areControlsShown());
    EXPECT_TRUE(scene->getHudLayer()->isVisible());
    EXPECT_EQ(scene->getShotQueue()->count(), 0u);
    leave(scene);
}

TEST_F(PlayControlTest, AnOpenNoticeBlocksPausingFiringAndTheSnapshot)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    // With a notice open, pausing, a tap and the snapshot button all do nothing: no pause sound,
    // no queued shot, no snapshot.
    scene->setNoticeOpen(true);
    scene->pauseGame();
    tap(CCPoint(200, 200));
    scene->onSnapshotButton(nullptr);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_EQ(std::count(sounds.sounds.begin(), sounds.sounds.end(), "sound_GamePause.mp3"), 0);
    EXPECT_EQ(scene->getShotQueue()->count(), 0u);
    EXPECT_FALSE(scene->isSnapshotUnderWay());

    scene->onNoticeClosed();
    EXPECT_FALSE(scene->isNoticeOpen());
    tap(CCPoint(200, 200));
    EXPECT_EQ(scene->getShotQueue()->count(), 1u);
    scene->onSnapshotButton(nullptr);
    // Once the notice is closed each of them works; the pause after the snapshot plays its sound
    // exactly once.
    EXPECT_TRUE(scene->isSnapshotUnderWay());
    scene->onSnapshotClosed();
    EXPECT_FALSE(scene->isSnapshotUnderWay());
    scene->pauseGame();
    EXPECT_EQ(std::count(sounds.sounds.begin(), sounds.sounds.end(), "sound_GamePause.mp3"), 1);
    leave(scene);
}

TEST_F(PlayControlTest, TheButtonsStandOnTheScoreBarsPlacesAndTheNoticeButtonNeedsTheNetwork)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    CCMenu* buttons = scene->getButtonMenu();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->getParent(), scene->getHudLayer());
    EXPECT_EQ(buttons->getZOrder(), GameScene::kButtonMenuZ);
    ASSERT_NE(buttons->getChildren(), nullptr);
    ASSERT_EQ(buttons->getChildren()->count(), 2u);
    CCNode* snapshotPlace = scene->getScoreBar()->member(ScoreBarLayer::kButtonItem1);
    ASSERT_NE(snapshotPlace, nullptr);
    // The child at index 1 is the one placed against the score bar's kButtonItem1.
    auto* snapshot = static_cast<CCNode*>(buttons->getChildren()->objectAtIndex(1));
    // The member's position is taken into world space for the comparison with the button.
    const CCPoint place = snapshotPlace->getParent()->convertToWorldSpace(snapshotPlace->getPosition());
    EXPECT_FLOAT_EQ(snapshot->getPosition().x, place.x);
    EXPECT_FLOAT_EQ(snapshot->getPosition().y, place.y);
    // Without the network there is no notice button; with it, one.
    EXPECT_EQ(scene->getNoticeButton(), nullptr);
    // addNoticeButton puts the button on the main layer, not in the button menu.
    scene->addNoticeButton(1, CCPoint(400, 280));
    ASSERT_NE(scene->getNoticeButton(), nullptr);
    EXPECT_EQ(scene->getNoticeButton()->getParent(), scene->getMainLayer());
    // It blinks only while a newer notice is unread.
    setIntegerSetting("NOTICE_VERSION", 3);
    setIntegerSetting("LOOK_VERSION", 3);
    // The button blinks only when NOTICE_VERSION is above LOOK_VERSION: equal at 3 no action runs,
    // 4 over 3 starts one.
    scene->blinkNoticeButton();
    EXPECT_EQ(scene->getNoticeButton()->numberOfRunningActions(), 0u);
    setIntegerSetting("NOTICE_VERSION", 4);
    scene->blinkNoticeButton();
    EXPECT_EQ(scene->getNoticeButton()->numberOfRunningActions(), 1u);
    // Pressing it stops the blink, and closing the notice hides the button.
    scene->onNoticeButton(nullptr);
    EXPECT_EQ(scene->getNoticeButton()->numberOfRunningActions(), 0u);
    scene->onNoticeClosed();
    EXPECT_FALSE(scene->getNoticeButton()->isVisible());
    leave(scene);
}

TEST_F(PlayControlTest, TheSpecialShellTeachingMovesOnStepByStep)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    struct Case {
        int step, confusionShells, shots;
        int next;
        int tipShown; // a tip with this tag in the HUD layer afterwards, or 0
        int tipGone; // a tag no longer there, or 0
    };
    // Each case sets the step, confusion shells and confusion shots, runs one update and checks
    // the next step and a tip shown or removed. Step 2 waits without a shell and moves to 3 with
    // one; step 8 waits at one shot, moves to 9 at two and takes tip 6 away; step 11 needs four
    // shots; step 14 with three shots and step 17 stay where they are; step 0 jumps to 16.
    const Case cases[] = {
        { 0, 0, 0, 16, 0, 0 },
        { 1, 0, 0, 2, 0, 0 },
        { 2, 0, 0, 2, 0, 0 },
        { 2, 1, 0, 3, 0, 0 },
        { 4, 1, 0, 4, 0, 0 },
        { 6, 1, 0, 7, 6, 0 },
        { 7, 1, 0, 8, 6, 0 },
        { 8, 1, 1, 8, 6, 0 },
        { 8, 1, 2, 9, 0, 6 },
        { 9, 1, 2, 10, 9, 0 },
        { 11, 1, 3, 11, 9, 0 },
        { 11, 1, 4, 12, 0, 9 },
        { 12, 1, 4, 13, 12, 0 },
        { 14, 1, 3, 14, 0, 0 },
        { 17, 1, 3, 17, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        player->setSpecialCannonTeaching(c.step);
        player->setToxicFogNum(c.confusionShells);
        player->setToxicFogShootNum(c.shots);
        scene->updateSpecialShellTeaching();
        EXPECT_EQ(player->getSpecialCannonTeaching(), c.next);
        if (c.tipShown) {
            EXPECT_NE(scene->getHudLayer()->getChildByTag(c.tipShown), nullptr);
        }
        if (c.tipGone) {
            EXPECT_EQ(scene->getHudLayer()->getChildByTag(c.tipGone), nullptr);
        }
    }
    // Step 1 gives five confusion shells.
    player->setSpecialCannonTeaching(1);
    player->setToxicFogNum(0);
    scene->updateSpecialShellTeaching();
    EXPECT_EQ(player->toxicFogShells().intValue(), 5);

    // Step 14 with no confusion shots (or more than four) counts a start;
    // the second start opens the dialog with five enhanced shells.
    setIntegerSetting("KStartSceneCount", 0);
    // Shots of 0 and of 5 both count a start, so two passes bring the count to 2.
    for (int shots : { 0, 5 }) {
        player->setSpecialCannonTeaching(14);
        player->setToxicFogShootNum(shots);
        scene->updateSpecialShellTeaching();
        EXPECT_EQ(player->getSpecialCannonTeaching(), 15);
        scene->updateSpecialShellTeaching();
    }
    EXPECT_EQ(getIntegerSetting("KStartSceneCount", 0), 2);
    EXPECT_EQ(player->getSpecialCannonTeaching(), 16);
    EXPECT_EQ(player->strengthenShells().intValue(), 5);
    ASSERT_NE(scene->getTeachingDialog(), nullptr);
    EXPECT_EQ(scene->getTeachingDialog()->getParent(), scene->getHudLayer());
    // At the top of its range the count of starts stays there.
    setIntegerSetting("KStartSceneCount", CountLimits::kMaxCount);
    player->setSpecialCannonTeaching(14);
    scene->updateSpecialShellTeaching();
    EXPECT_EQ(UserDefaultDataManager::getIntegerForKey("KStartSceneCount"), CountLimits::kMaxCount);

    // While paused the HUD step leaves the teaching alone.
    player->setSpecialCannonTeaching(0);
    scene->setPauseFlag(true);
    scene->updateHud(0, CCPoint(), CCPoint());
    EXPECT_EQ(player->getSpecialCannonTeaching(), 0);
    scene->setPauseFlag(false);
    // From step 0 an unpaused HUD step moves the teaching to 16, as updateSpecialShellTeaching did
    // in the first case.
    scene->updateHud(0, CCPoint(), CCPoint());
    EXPECT_EQ(player->getSpecialCannonTeaching(), 16);
    leave(scene);
}

TEST_F(PlayControlTest, TheTeachingsFingerAndTipsStandOnTheScreenOverTheBackpack)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    // shellTipOrigin gives the shell button's point on screen; the assert keeps the checks below
    // from passing on an origin of zero.
    const CCPoint shellButton = HudPort::shared().shellTipOrigin();
    ASSERT_GT(shellButton.x, 0);

    // With a confusion shell in stock, the finger and its circle come to the
    // shell button.
    player->setToxicFogShootNum(0);
    player->setSpecialCannonTeaching(2);
    player->setToxicFogNum(1);
    scene->updateSpecialShellTeaching();
    CCArray* hints = scene->getHudSubLayer()->getChildren();
    ASSERT_NE(hints, nullptr);
    // The finger and its circle are the HUD sub-layer's only two children.
    ASSERT_EQ(hints->count(), 2u);
    for (unsigned int i = 0; i < hints->count(); ++i) {
        auto* hint = static_cast<CCNode*>(hints->objectAtIndex(i));
        // Both are compared in world space, where the shell button's point is given.
        const CCPoint at = scene->getHudSubLayer()->convertToWorldSpace(hint->getPosition());
        EXPECT_FLOAT_EQ(at.x, shellButton.x);
        EXPECT_FLOAT_EQ(at.y, shellButton.y);
    }

    // Each tip, risen, is whole on the screen and drawn over the backpack.
    const CCRect screen = VisibleRect::getVisibleRect();
    const int backpackZ = scene->getUIMgr()->getBackpack()->getZOrder();
    const struct {
        int step, tag;
    } tips[] = { { 6, 6 }, { 9, 9 }, { 12, 12 } };
    for (const auto& t : tips) {
        SCOPED_TRACE(t.step);
        player->setSpecialCannonTeaching(t.step);
        scene->updateSpecialShellTeaching();
        CCNode* tip = scene->getHudLayer()->getChildByTag(t.tag);
        ASSERT_NE(tip, nullptr);
        CCArray* left = scene->getHudSubLayer()->getChildren();
        EXPECT_TRUE(!left || left->count() == 0) << "the finger goes with the first tip";
        // 80 ticks give the tip time to finish rising before its box is checked.
        for (int i = 0; i < 80; ++i) {
            tick();
        }
        const CCRect box = tip->boundingBox();
        EXPECT_GE(box.getMinX(), screen.getMinX());
        EXPECT_LE(box.getMaxX(), screen.getMaxX());
        EXPECT_GE(box.getMinY(), screen.getMinY());
        EXPECT_LE(box.getMaxY(), screen.getMaxY());
        // A higher z order than the backpack draws the tip over it.
        EXPECT_GT(tip->getZOrder(), backpackZ);
    }
    leave(scene);
}

TEST_F(PlayControlTest, TheRefillCountdownShowsOnlyUnderTheCapOutsideTheTutorial)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    ScoreBarLayer* bar = scene->getScoreBar();
    ASSERT_NE(bar, nullptr);
    const int interval = player->getRefillInterval();
    ASSERT_GT(interval, 10);
    struct Case {
        int coins;
        bool tutorial;
        bool shown;
    };
    // 199 coins still show the countdown and 200 hide it; the tutorial hides it even under the
    // cap.
    for (const Case& c : { Case { 150, false, true }, Case { 199, false, true }, Case { 200, false, false },
             Case { 150, true, false } }) {
        SCOPED_TRACE(testing::Message() << c.coins << (c.tutorial ? " in the tutorial" : ""));
        scene->setTutorial(c.tutorial);
        player->money().setInt(c.coins);
        // The refill timer is kept as the bits of a float, so 2.5 s is written and read through
        // std::bit_cast.
        player->setRefillTimer(std::bit_cast<int>(2.5f));
        scene->updateHud(0, CCPoint(), CCPoint());
        EXPECT_EQ(bar->getCountdownLabel()->isVisible(), c.shown);
        EXPECT_EQ(bar->getDownTimePanel()->isVisible(), c.shown);
        // Shown, the label reads interval minus 3 with 2.5 s counted; hidden, it keeps the full
        // interval and the timer is set back to 0.
        EXPECT_EQ(bar->getCountdownValue(), c.shown ? interval - 3 : interval);
        EXPECT_EQ(std::bit_cast<float>(player->getRefillTimer()), c.shown ? 2.5f : 0.0f);
    }
    scene->setTutorial(false);
    leave(scene);
}

// Free coins paid by the refill clock rise as "+5" over a burst of coins,
// once for each payment.
TEST_F(PlayControlTest, AFreeCoinRefillShowsItsCoinEffectOnce)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    CCNode* root = scene->getCCScene();
    // Counts the root's children at the coin-effect z order other than the particle burst, which
    // are the rising coin labels.
    auto coinLabels = [&] {
        int count = 0;
        CCArray* children = root->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            auto* node = static_cast<CCNode*>(children->objectAtIndex(i));
            count += node->getZOrder() == GameSceneUIMgr::kCoinEffectZ
                && node->getTag() != GameSceneUIMgr::kCoinParticleTag;
        }
        return count;
    };
    const int interval = player->getRefillInterval();
    ASSERT_GT(interval, 2);
    const CCPoint burstAt(383, 6), labelAt(383, 10);
    player->money().setInt(50);
    // The timer stands 0.05 s short of the interval, so an update of 0.1 s crosses it and pays
    // once.
    player->setRefillTimer(std::bit_cast<int>(interval - 0.05f));
    scene->updateHud(0.1f, burstAt, labelAt);
    EXPECT_GT(player->money().intValue(), 50) << "the refill paid";
    // getRefilled reads false once the update has shown the payment.
    EXPECT_FALSE(player->getRefilled());
    CCNode* burst = root->getChildByTag(GameSceneUIMgr::kCoinParticleTag);
    ASSERT_NE(burst, nullptr);
    // The burst stands at the first point given to updateHud.
    EXPECT_TRUE(burst->getPosition().equals(burstAt));
    EXPECT_EQ(coinLabels(), 1);
    scene->updateHud(0.1f, burstAt, labelAt);
    EXPECT_EQ(coinLabels(), 1) << "one payment, one effect";
    // The label rises and fades in a little over a second, then goes.
    ticks(75);
    EXPECT_EQ(coinLabels(), 0);
    leave(scene);
}

TEST_F(PlayControlTest, TheLaserGaugeSweepsAndWrapsAndNeverDividesByZero)
{
    struct Case {
        int charge, unit, multiplier;
        float angle;
    };
    // The cases fit -60 plus 115 times the charge's fraction of unit times multiplier, counted
    // within one full gauge: 750 of 1500 gives -2.5, 2999 of 3000 gives 54.96, and 3000 or 9000
    // wrap to -60. A unit or multiplier of 0 gives -60 rather than a division by zero.
    for (const Case& c : { Case { 0, 1500, 1, -60 }, Case { 750, 1500, 1, -2.5f }, Case { 1500, 1500, 2, -2.5f },
             Case { 2999, 1500, 2, 54.96167f }, Case { 3000, 1500, 2, -60 }, Case { 9000, 1500, 1, -60 },
             Case { 100, 0, 1, -60 }, Case { 100, 1500, 0, -60 } }) {
        SCOPED_TRACE(testing::Message() << c.charge << " of " << c.unit << " x" << c.multiplier);
        EXPECT_NEAR(GameSceneBase::laserGaugeAngle(c.charge, c.unit, c.multiplier), c.angle, 1e-3);
    }
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    player->setLaserCharge(750);
    // updateLaserGauge sets the needle from the same function with the game setting's unit and the
    // stage's multiplier.
    scene->updateLaserGauge();
    EXPECT_NEAR(scene->getScoreBar()->getNeedleAngle(),
        GameSceneBase::laserGaugeAngle(750, GameSetting::sharedGameSetting()->getLaserEnergyUnit(),
            scene->getStageCoinMultiplier()),
        1e-3);
    leave(scene);
}

TEST_F(PlayControlTest, BoughtStorageKeepsUpToThreeFullChargesAndShowsTheRainbowOnceFull)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    // Storage is bought and holds nothing before the loop.
    setBoolSetting("k_isBuyedSupperWeaponSave", true);
    setIntegerSetting("k_supperWeaponNum", 0);
    // A full charge is the energy unit times the stage multiplier.
    const int full = GameSetting::sharedGameSetting()->getLaserEnergyUnit() * scene->getStageCoinMultiplier();
    ASSERT_GT(full, 0);
    // Events are cleared so the counts below see only this loop's.
    playerServices.events.clear();
    for (int stored = 1; stored <= 3; ++stored) {
        // Each full charge is stored on the next HUD step: the stored count rises by one, the
        // saved total by one full charge, and the charge goes back to 0; the label shows the count
        // while the rainbow stays off.
        player->setLaserCharge(full);
        scene->updateHud(0, CCPoint(), CCPoint());
        EXPECT_EQ(getIntegerSetting("k_supperWeaponNum", 0), stored);
        EXPECT_EQ(getIntegerSetting("k_supperWeaponSaveNormal", 0), stored * full);
        EXPECT_EQ(player->laserCharge().intValue(), 0);
        EXPECT_EQ(scene->getScoreBar()->getSuperWeaponLabel()->getString(), std::to_string(stored));
        EXPECT_FALSE(scene->isRainbowShown());
    }
    const auto full3 = std::find_if(playerServices.events.begin(), playerServices.events.end(),
        [](const auto& event) { return event.first == "SupperWeaponSave_Full"; });
    ASSERT_NE(full3, playerServices.events.end());
    for (const char* key : { "playerLevel", "playerCurMoney", "hightestPlayerMoney", "playerGemNum" }) {
        EXPECT_EQ(full3->second.count(key), 1u) << key;
    }
    // Each of the three stored charges sends one "event electric".
    EXPECT_EQ(std::count_if(playerServices.events.begin(), playerServices.events.end(),
                  [](const auto& event) { return event.first == "event electric"; }),
        3);
    EXPECT_TRUE(getBoolSetting("k_OnlyOnceShow_01", false));
    EXPECT_TRUE(getBoolSetting("k_OnlyOnceShow_02", false));

    // From the next frame the rainbow shows and the charge is held at 0.
    player->setLaserCharge(400);
    scene->updateHud(0, CCPoint(), CCPoint());
    EXPECT_TRUE(scene->isRainbowShown());
    EXPECT_NE(scene->getMainLayer()->getChildByTag(GameSceneBase::kRainbowTag), nullptr);
    EXPECT_EQ(player->laserCharge().intValue(), 0);
    EXPECT_EQ(getIntegerSetting("k_supperWeaponNum", 0), 3);

    // A count out of range is brought back with one line.
    {
        velorin_test::ReportLog log;
        setIntegerSetting("k_supperWeaponNum", 9);
        scene->updateHud(0, CCPoint(), CCPoint());
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(getIntegerSetting("k_supperWeaponNum", 0), 3);
    }
    // Spent down, the rainbow goes.
    setIntegerSetting("k_supperWeaponNum", 2);
    scene->updateHud(0, CCPoint(), CCPoint());
    EXPECT_FALSE(scene->isRainbowShown());
    EXPECT_EQ(scene->getMainLayer()->getChildByTag(GameSceneBase::kRainbowTag), nullptr);
    leave(scene);
}

TEST_F(PlayControlTest, GrabbingTheScreenReadsTheRectangleAskedForFromTheTop)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    // One frame is drawn so the framebuffer holds the scene before it is read.
    director->mainLoop();
    const CCSize size = director->getWinSizeInPixels();
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    std::vector<unsigned char> frame(static_cast<size_t>(width) * height * 4);
    // A pack alignment of 1 keeps rows tightly packed at width times 4 bytes, which the index
    // arithmetic below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());

    struct Case {
        int x, y, w, h;
        bool taken;
        int shownW, shownH;
    };
    // A width and height of 0 both mean up to the screen's edge: (0,0,0,0) is the whole screen and
    // (100,50,0,0) is width-100 by height-50. A rectangle past the edge is cut, so 100x100 at
    // (width-10,height-5) gives 10x5. A negative or out-of-screen origin, a negative size, or just
    // one side 0 is refused.
    const Case cases[] = {
        { 0, 0, 0, 0, true, width, height },
        { 10, 20, 30, 40, true, 30, 40 },
        { width - 10, height - 5, 100, 100, true, 10, 5 },
        { 100, 50, 0, 0, true, width - 100, height - 50 },
        { -1, 0, 10, 10, false, 0, 0 },
        { 0, -1, 10, 10, false, 0, 0 },
        { 0, 0, -5, 10, false, 0, 0 },
        { width, 0, 10, 10, false, 0, 0 },
        { 0, height, 10, 10, false, 0, 0 },
        { 0, 0, 10, 0, false, 0, 0 },
        { 0, 0, 0, 10, false, 0, 0 },
    };
    EXPECT_FALSE(scene->grabScreenRect(nullptr, 0, 0, 10, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        CCImage image;
        ASSERT_EQ(scene->grabScreenRect(&image, c.x, c.y, c.w, c.h), c.taken);
        if (!c.taken) {
            continue;
        }
        ASSERT_EQ(image.getWidth(), c.shownW);
        ASSERT_EQ(image.getHeight(), c.shownH);
        // The image's first row is the rectangle's top row.
        for (int row : { 0, c.shownH - 1 }) {
            for (int column : { 0, c.shownW - 1 }) {
                // glReadPixels fills rows from the bottom, so image row 0, the rectangle's top, is
                // framebuffer row y + shownH - 1: for (10,20,30,40) that is row 59.
                const int frameRow = c.y + c.shownH - 1 - row;
                const unsigned char* want = &frame[(static_cast<size_t>(frameRow) * width + c.x + column) * 4];
                const unsigned char* got = image.getData() + (static_cast<size_t>(row) * c.shownW + column) * 4;
                EXPECT_TRUE(std::equal(want, want + 4, got)) << "row " << row << " column " << column;
            }
        }
    }
    leave(scene);
}

TEST_F(PlayControlTest, ChestsDropWhereTheRoundLeftThemOnceItsBannerEnds)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    scene->showBigCatchBanner(CCPoint(10, 10));
    // A second banner while one shows plays no second coin sound.
    scene->showBigCatchBanner(CCPoint(10, 10));
    EXPECT_EQ(std::count(sounds.sounds.begin(), sounds.sounds.end(), "bgm_coin_03.mp3"), 1);
    EXPECT_TRUE(scene->isBannerShowing());
    const std::vector<CCPoint> points = { CCPoint(100, 150), CCPoint(200, 160), CCPoint(300, 170) };
    for (const CCPoint& point : points) {
        scene->queueChestDrop(point);
    }
    // The banner stands in the root node until the drops are released.
    EXPECT_EQ(scene->getCCScene()->getChildByTag(GameSceneBase::kChestRoundLeftoverTag), scene->getBannerNode());
    // Releasing turns the queued points into chests, ends the banner and removes it from the root
    // node.
    scene->releaseChestDrops();
    EXPECT_FALSE(scene->isBannerShowing());
    EXPECT_TRUE(scene->getChestDrops().empty());
    EXPECT_EQ(scene->getCCScene()->getChildByTag(GameSceneBase::kChestRoundLeftoverTag), nullptr);
    CCArray* chests = scene->objectsInGroup(ActorGroups::kChest);
    ASSERT_EQ(chests->count(), 3u);
    // From the last queued point to the first.
    for (unsigned i = 0; i < 3; ++i) {
        auto* chest = dynamic_cast<BaseActorBase*>(chests->objectAtIndex(i));
        ASSERT_NE(chest, nullptr);
        EXPECT_FLOAT_EQ(chest->getPosition().x, points[2 - i].x);
        EXPECT_EQ(chest->getAnimationIndex(), GameSceneBase::kChestDropAnimation);
    }
    scene->removeAllActors();
    // removeAllActors also clears the chest group.
    EXPECT_EQ(scene->objectsInGroup(ActorGroups::kChest)->count(), 0u);
    leave(scene);
}

TEST_F(PlayControlTest, TheCelebrationOpensOneToThreeNetsATickForFiveSeconds)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    unsigned before = 0;
    for (int tickCount = 0; tickCount < 6; ++tickCount) {
        // Each 0.2 s tick adds one to three nets of kind 3 at seat 4; before holds the count
        // already seen so only the new ones are checked.
        scene->celebrationTick(0.2f);
        CCArray* nets = scene->objectsInGroup(ActorGroups::kFishNet);
        const unsigned made = nets->count() - before;
        EXPECT_GE(made, 1u);
        EXPECT_LE(made, 3u);
        for (unsigned i = before; i < nets->count(); ++i) {
            auto* net = dynamic_cast<FishNetActorBase*>(nets->objectAtIndex(i));
            ASSERT_NE(net, nullptr);
            EXPECT_EQ(net->getNetKind(), 3);
            EXPECT_EQ(net->getSeat(), 4);
        }
        before = nets->count();
    }
    EXPECT_NE(scene->getLowerHudLayer()->getChildByTag(GameSceneBase::kCelebrationParticleTag), nullptr);
    // Six ticks of 0.2 s leave the celebration clock at 1.2.
    EXPECT_FLOAT_EQ(scene->getCelebrationClock(), 1.2f);
    leave(scene);
}

} // namespace
