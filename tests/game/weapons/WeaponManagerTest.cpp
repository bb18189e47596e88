/*
 * Drives the main game's weapon manager frame by frame and checks what it leaves in the HUD layer.
 * The tests cover the starting cannon, the cannon levels taken in the middle of a switch, the
 * laser going up with the same cannon coming back after it, special switches that wait or are
 * refused, the reported super weapon event, the saved lasers given back after the teaching, firing
 * only from a ready cannon, weapons that outlive their manager, and hidden weapons staying hidden.
 * SetUp creates one retained manager and then drains the autorelease pool, so only owner
 * references keep the weapons alive; TearDown releases the manager again. All timing constants are
 * frame counts at 60 frames a second.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/ActorGroups.h"
#include "game/player/PlayerActorBase.h"
#include "game/settings/SettingsAPI.h"
#include "game/weapons/WeaponCannonExtBase.h"
#include "game/weapons/WeaponManager.h"
#include "tests/game/StandInPlaySession.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/game/weapons/WeaponFixture.h"
#include "tests/support/FrameSheet.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

// Frames at 60 a second: a cannon change (0.2 s out, 0.2 s in), a special
// weapon coming up (1.0 s down, 1.0 s up) and going (2.0 s down, 1.0 s up),
// each with a few frames to spare.
constexpr int kChangeFrames = 30;
// 125 frames are 60 down and 60 up plus five.
constexpr int kSpecialUpFrames = 125;
// 185 frames are 120 down and 60 up plus five.
constexpr int kSpecialBackFrames = 185;

// The game scene as the weapons see it: a HUD layer in the running scene
// and the teaching flag.
struct HudSession : velorin_test::StandInPlaySession {
    // Returns the fixture's layer, which SetUp fills in.
    CCLayer* getHudLayer() const override { return hud; }
    // The teaching flag is false by default, and the return test sets it per case.
    bool isTutorialRunning() const override { return tutorial; }

    CCLayer* hud = nullptr;
    bool tutorial = false;
};

class WeaponManagerTest : public velorin_test::HudWeaponTest {
protected:
    void SetUp() override
    {
        HudWeaponTest::SetUp();
        session.hud = hud;
        // The player is given this session for the length of the test, and TearDown sets it back
        // to null.
        player->setPlaySession(&session);
        // The cannon sits at (210, 26) on seat 0, and the manager takes its HUD layer from the
        // session.
        manager = WeaponManager::create(CCPoint(210, 26), 0, &session);
        ASSERT_NE(manager, nullptr);
        manager->retain();
        // The manager and its weapons live by their owners' references only.
        CCPoolManager::sharedPoolManager()->pop();
    }

    void TearDown() override
    {
        // The outlive test releases the manager itself and nulls the pointer, and this check keeps
        // TearDown from releasing it a second time.
        if (manager) {
            manager->release();
        }
        player->setPlaySession(nullptr);
        HudWeaponTest::TearDown();
    }

    // Both the weapon node and its sprite have to be visible, so a weapon hidden through either
    // one fails this check.
    static bool shown(WeaponBase* weapon) { return weapon->isVisible() && weapon->getSprite()->isVisible(); }

    // The laser up, the cannon it replaced stored.
    void raiseLaser()
    {
        // After the 2 s switch, this asserts that the level is the laser's, so a failed switch
        // stops the calling test here.
        manager->switchToSpecialWeapon(WeaponManagerBase::kLaserLevel);
        ticks(kSpecialUpFrames);
        ASSERT_EQ(manager->getCannonLevel(), WeaponManagerBase::kLaserLevel);
    }

    // The special weapon in use tells its listener it is used up.
    void useUpSpecial()
    {
        // The listener is the manager itself, as the first test checks, so this runs the manager's
        // used-up path.
        WeaponBase* special = manager->getCurrentWeapon();
        special->getListener()->specialWeaponFinished(special);
    }

    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    HudSession session;
    WeaponManager* manager = nullptr;
};

TEST_F(WeaponManagerTest, StartsWithAReadyLevelOneCannonInTheHudLayer)
{
    WeaponBase* cannon = manager->getCurrentWeapon();
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->getLevel(), 1);
    EXPECT_EQ(weaponsInHud(), std::vector<WeaponBase*> { cannon });
    // The weapon is added to the HUD layer at the manager's weapon z order.
    EXPECT_EQ(cannon->getZOrder(), WeaponManagerBase::kWeaponZ);
    EXPECT_TRUE(cannon->isReady());
    EXPECT_TRUE(shown(cannon));
    EXPECT_FALSE(manager->isSwitching());
    // This reads true until a change is asked for; the level buttons test sees it go false at
    // once.
    EXPECT_TRUE(manager->isInitialCannon());
    EXPECT_EQ(cannon->getListener(), static_cast<WeaponNotification*>(manager));
}

TEST_F(WeaponManagerTest, CannonChangesDuringASwitchAreTakenOnlyForLevelsOneAndTen)
{
    struct Case {
        int first; // 0: no change runs when the second one is asked for
        int framesBetween; // the first change's switch-out takes 12
        int second;
        int expected;
    } cases[] = {
        { 0, 0, 3, 3 },
        { 0, 0, 10, 10 },
        { 0, 0, 0, 1 },
        { 0, 0, 8, 1 },
        { 0, 0, 9, 1 },
        { 0, 0, 11, 1 },
        { 5, 3, 3, 5 },
        { 5, 3, 1, 1 },
        { 5, 3, 10, 10 },
        // The first new cannon already coming in turns round.
        { 5, 16, 10, 10 },
        { 5, 16, 4, 5 },
    };
    // Levels 0, 8, 9 and 11 are refused outright and the level stays at 1. Three frames into the
    // change to 5, the 12-frame switch-out is still running, and only 1 or 10 replaces the 5. At
    // 16 frames the 5 is already coming in, so 10 turns it round while 4 is still refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        // Each case starts again from the reset cannon.
        manager->resetWeapon();
        // A reset leaves the player's level to the scene.
        player->setCannonLevel(1);
        if (c.first != 0) {
            manager->changeCannon(c.first);
            ticks(c.framesBetween);
        }
        // This is the weapon that is current when the second change is asked for, or that is
        // already leaving.
        WeaponBase* leaving = manager->getCurrentWeapon();
        manager->changeCannon(c.second);
        // The weapon on its way out leaves once.
        EXPECT_LE(leaving->getSprite()->numberOfRunningActions(), 1u);
        ticks(kChangeFrames);
        WeaponBase* current = manager->getCurrentWeapon();
        EXPECT_EQ(manager->getCannonLevel(), c.expected);
        EXPECT_EQ(player->getCannonLevel(), c.expected);
        EXPECT_FALSE(manager->isSwitching());
        EXPECT_TRUE(current->isReady());
        EXPECT_TRUE(shown(current));
        // The incoming slot is empty once the change has finished.
        EXPECT_EQ(manager->getIncomingWeapon(), nullptr);
        // No hidden cannon is left behind.
        EXPECT_EQ(weaponsInHud(), std::vector<WeaponBase*> { current });
    }
}

TEST_F(WeaponManagerTest, TheLevelButtonsChangeTheCannon)
{
    // The cast is there to reach the cannon's level buttons.
    auto* cannon = dynamic_cast<WeaponCannonExtBase*>(manager->getCurrentWeapon());
    ASSERT_NE(cannon, nullptr);
    // Starting at level 1 makes one press of the plus button come out at 2.
    player->setCannonLevel(1);
    // The button is passed as the sender, as a menu item would pass it.
    cannon->onLevelButton(cannon->getPlusButton());
    EXPECT_FALSE(manager->isInitialCannon());
    ticks(kChangeFrames);
    EXPECT_EQ(manager->getCannonLevel(), 2);
}

TEST_F(WeaponManagerTest, TheLaserAndBackBringsTheSameCannonBack)
{
    // The change to 4 first makes the stored cannon tell apart from a new level-1 cannon.
    manager->changeCannon(4);
    ticks(kChangeFrames);
    WeaponBase* cannon = manager->getCurrentWeapon();
    raiseLaser();
    WeaponBase* laser = manager->getCurrentWeapon();
    EXPECT_EQ(player->getCannonLevel(), WeaponManagerBase::kLaserLevel);
    EXPECT_EQ(manager->getStoredCannon(), cannon);
    // isSwitchingToSpecial stays true while the special weapon is up, even after isSwitching has
    // gone false.
    EXPECT_TRUE(manager->isSwitchingToSpecial());
    EXPECT_FALSE(manager->isSwitching());
    EXPECT_TRUE(shown(laser));
    // The cannon waits hidden in its layer.
    EXPECT_EQ(cannon->getParent(), session.hud);
    EXPECT_FALSE(cannon->isVisible());

    useUpSpecial();
    // The restore flag is already set when useUpSpecial returns, before any frame has passed.
    EXPECT_TRUE(manager->isRestoringCannon());
    ticks(kSpecialBackFrames);
    // The very same object comes back, not a new cannon of the same level.
    EXPECT_EQ(manager->getCurrentWeapon(), cannon);
    EXPECT_TRUE(shown(cannon));
    EXPECT_TRUE(cannon->isReady());
    EXPECT_EQ(player->getCannonLevel(), 4);
    EXPECT_EQ(weaponsInHud(), std::vector<WeaponBase*> { cannon });
    EXPECT_FALSE(manager->isRestoringCannon() || manager->isSwitchingToSpecial() || manager->isSwitching());
    EXPECT_EQ(manager->getStoredCannon(), nullptr);
    // The plus button is enabled again once the cannon is back.
    EXPECT_TRUE(static_cast<WeaponCannonExtBase*>(cannon)->getPlusButton()->isEnabled());
}

TEST_F(WeaponManagerTest, ASpecialSwitchWaitsForTheRunningOne)
{
    // A special switch asked for while the change to 3 is running does not count as started.
    manager->changeCannon(3);
    manager->switchToSpecialWeapon(WeaponManagerBase::kLaserLevel);
    EXPECT_FALSE(manager->isSwitchingToSpecial());
    ticks(kChangeFrames);
    raiseLaser();
    // The storm asked for while the laser is up leaves the laser in place.
    manager->switchToSpecialWeapon(WeaponManagerBase::kStormLevel);
    ticks(kSpecialUpFrames);
    EXPECT_EQ(manager->getCannonLevel(), WeaponManagerBase::kLaserLevel);
    // Across the three switch requests, one event in all is recorded.
    EXPECT_EQ(services.events.size(), 1u) << "only the switch that ran is reported";
}

TEST_F(WeaponManagerTest, AChangeOfCannonLowersTheLaserInOneSecond)
{
    WeaponBase* stored = manager->getCurrentWeapon();
    raiseLaser();
    WeaponBase* laser = manager->getCurrentWeapon();
    // This is the laser sprite's height at the top of its rise.
    float top = laser->getSprite()->getPosition().y;
    manager->changeCannon(3);
    // Thirty frames, or half a second, into the drop, the laser is still current, lowered by 50
    // within a tolerance of 3, and not scaled.
    ticks(30);
    EXPECT_EQ(manager->getCurrentWeapon(), laser);
    EXPECT_NEAR(laser->getSprite()->getPosition().y, top - 50, 3) << "down, not scaled";
    EXPECT_FLOAT_EQ(laser->getSprite()->getScaleX(), 1.0f);
    // The laser is still current at 58 frames, and at 62 the level-3 cannon has taken its place,
    // so the hand-over falls at the one-second mark.
    ticks(28);
    EXPECT_EQ(manager->getCurrentWeapon(), laser);
    ticks(4);
    EXPECT_EQ(manager->getCurrentWeapon()->getLevel(), 3);
    ticks(kChangeFrames);
    WeaponBase* cannon = manager->getCurrentWeapon();
    EXPECT_TRUE(shown(cannon));
    EXPECT_EQ(player->getCannonLevel(), 3);
    // The laser and the cannon stored under it are gone for good.
    EXPECT_EQ(weaponsInHud(), std::vector<WeaponBase*> { cannon });
    // The stored cannon is taken out of its layer rather than only hidden.
    EXPECT_EQ(stored->getParent(), nullptr);
    EXPECT_EQ(manager->getStoredCannon(), nullptr);
    EXPECT_FALSE(manager->isSwitchingToSpecial() || manager->isSwitching());
    // And a special weapon can come again.
    raiseLaser();
}

TEST_F(WeaponManagerTest, CannonsAskedForAroundASpecialWeaponLeaveNoneBehind)
{
    struct Case {
        const char* when;
        bool retire; // the laser was up and is being used up
        int frames; // after the switch or the retirement began
        int expected;
    } cases[] = {
        { "the laser coming up, the cannon going down", false, 30, 1 },
        { "the laser coming up from below", false, 80, 1 },
        { "the laser going down", true, 60, 10 },
        { "the stored cannon coming back", true, 150, 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        manager->resetWeapon();
        manager->changeCannon(6);
        ticks(kChangeFrames);
        if (c.retire) {
            raiseLaser();
            useUpSpecial();
        } else {
            manager->switchToSpecialWeapon(WeaponManagerBase::kLaserLevel);
        }
        ticks(c.frames);
        // Only levels 1 and 10 are taken mid-switch, as the cannon-change test shows, so these are
        // the levels that can change the outcome.
        manager->changeCannon(c.retire ? 10 : 1);
        // 185 frames are enough for whatever part of any switch is left.
        ticks(kSpecialBackFrames);
        WeaponBase* current = manager->getCurrentWeapon();
        EXPECT_EQ(current->getLevel(), c.expected);
        EXPECT_EQ(player->getCannonLevel(), c.expected);
        EXPECT_TRUE(shown(current));
        EXPECT_EQ(weaponsInHud(), std::vector<WeaponBase*> { current });
        EXPECT_FALSE(manager->isRestoringCannon() || manager->isSwitchingToSpecial() || manager->isSwitching());
        EXPECT_EQ(manager->getStoredCannon(), nullptr);
        EXPECT_EQ(manager->getIncomingWeapon(), nullptr);
    }
}

TEST_F(WeaponManagerTest, ASpecialWeaponWithoutItsFramesIsRefusedWithOneLine)
{
    // With this frame gone from the cache, the laser cannot be built.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrameByName("actor_cannon_jiguang_02.png");
    WeaponBase* cannon = manager->getCurrentWeapon();
    // The log collects the report lines only while it is in scope.
    velorin_test::ReportLog log;
    manager->switchToSpecialWeapon(WeaponManagerBase::kLaserLevel);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(manager->isSwitching() || manager->isSwitchingToSpecial());
    ticks(kSpecialUpFrames);
    EXPECT_EQ(manager->getCurrentWeapon(), cannon);
    EXPECT_TRUE(shown(cannon));
    // A refused switch records no event.
    EXPECT_TRUE(services.events.empty());
}

TEST_F(WeaponManagerTest, TheSuperWeaponEventReportsThePlayersBands)
{
    struct Case {
        int coins, highest;
        const char* coinBand;
        const char* highestBand;
    } cases[] = {
        { 0, 150, "1", "0" },
        { 0, 1500, "1", "4" },
        { 600, 150, "4", "0" },
    };
    player->setLevel(12);
    player->gems() = 7;
    for (const Case& c : cases) {
        // The trace packs both inputs into one number; for example 600 coins and 150 highest give
        // 60000150.
        SCOPED_TRACE(c.coins * 100000 + c.highest);
        manager->resetWeapon();
        // The events are cleared so that each case sees only its own.
        services.events.clear();
        player->money() = c.coins;
        player->setHighestMoney(c.highest);
        manager->switchToSpecialWeapon(WeaponManagerBase::kLaserLevel);
        ASSERT_EQ(services.events.size(), 1u);
        // The event name and its keys have to match these strings exactly, spelling included.
        EXPECT_EQ(services.events[0].first, "ChangeToSuperWeapon");
        std::map<std::string, std::string> expected = {
            { "playerLevel", "12" },
            { "playerCurMoney", c.coinBand },
            { "hightestPlayerMoney", c.highestBand },
            { "playerGemNum", "7" },
        };
        // 0 coins fall in band "1" and 600 in band "4"; a highest of 150 falls in band "0" and
        // 1500 in band "4".
        EXPECT_EQ(services.events[0].second, expected);
    }
}

TEST_F(WeaponManagerTest, TheCannonsReturnGivesBackTheLasersSavedOutsideTheTeaching)
{
    // Outside the teaching, the return sets UseLaser to 0 and adds OldLaserNum's 5 to the charge,
    // giving 100 + 5 = 105. Inside it, both are left as they were.
    struct Case {
        bool tutorial;
        int useLaser, charge;
    } cases[] = {
        { false, 0, 105 },
        { true, 1, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tutorial);
        manager->resetWeapon();
        session.tutorial = c.tutorial;
        raiseLaser();
        // These settings are made after the laser is up, so they are in place when the cannon
        // returns.
        setIntegerSetting("UseLaser", 1);
        setIntegerSetting("OldLaserNum", 5);
        player->setLaserCharge(100);
        useUpSpecial();
        ticks(kSpecialBackFrames);
        EXPECT_EQ(manager->getCannonLevel(), 1);
        EXPECT_EQ(getIntegerSetting("UseLaser", -1), c.useLaser);
        EXPECT_EQ(player->laserCharge().intValue(), c.charge);
    }
}

TEST_F(WeaponManagerTest, OnlyAReadyCannonFiresAndItsShotIsTimedByTheFrameClock)
{
    // With money at 100, the shot's cost of one shows as 99.
    player->money() = 100;
    // Running frames first makes the frame clock read above zero.
    ticks(30);
    WeaponBase* cannon = manager->getCurrentWeapon();
    manager->fire(CCPoint(300, 200));
    double now = 0;
    // now fills the value and returns whether it could.
    ASSERT_TRUE(FrameClock::now(now));
    EXPECT_GT(now, 0);
    // The shot's time is exactly the current frame's clock value.
    EXPECT_EQ(cannon->getLastFireTime(), now);
    EXPECT_EQ(player->money().intValue(), 99);

    manager->changeCannon(2);
    ticks(1);
    // One frame into a change the cannon is not ready, so this fire costs nothing and leaves the
    // old cannon's time as it was.
    manager->fire(CCPoint(100, 200));
    EXPECT_EQ(player->money().intValue(), 99);
    EXPECT_EQ(cannon->getLastFireTime(), now);
}

TEST_F(WeaponManagerTest, ASeatsShotComesOnlyFromAReadyCannonAndOneSwitchingAims)
{
    player->money() = 100;
    // The seat's index, 4, is carried onto the bullet it fires.
    manager->fireFromSeat(CCPoint(300, 200), 4);
    EXPECT_EQ(player->money().intValue(), 99);
    // The newest hero bullet is taken as the last object in its group.
    auto* bullet = dynamic_cast<BulletActor*>(scene->objectsInGroup(ActorGroups::kHeroBullet)->lastObject());
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->getSeat(), 4);

    manager->changeCannon(2);
    ticks(1);
    manager->fireFromSeat(CCPoint(100, 250), 4);
    EXPECT_EQ(player->money().intValue(), 99);
    // During the switch, the seat's tap only sets the current weapon's aim point.
    EXPECT_TRUE(manager->getCurrentWeapon()->getAimPoint().equals(CCPoint(100, 250)));
}

TEST_F(WeaponManagerTest, WeaponsLeftSwitchingOutliveTheirManager)
{
    // The next scene's manager comes before this one goes.
    WeaponManager* next = WeaponManager::create(CCPoint(210, 26), 0, &session);
    ASSERT_NE(next, nullptr);
    next->retain();
    // The pool is drained so that the next manager also lives only by its retain.
    CCPoolManager::sharedPoolManager()->pop();
    // The change leaves both a leaving and an incoming cannon in flight when the manager is
    // released.
    manager->changeCannon(3);
    WeaponBase* leaving = manager->getCurrentWeapon();
    WeaponBase* coming = manager->getIncomingWeapon();
    // Releasing the manager while the switch runs clears the listener on both weapons.
    manager->release();
    // Nulling the pointer keeps TearDown from releasing the manager again.
    manager = nullptr;
    EXPECT_EQ(leaving->getListener(), nullptr);
    EXPECT_EQ(coming->getListener(), nullptr);
    // The switch-out ends with no manager to tell.
    ticks(kChangeFrames);
    // The next manager still changes cannon, so the shared frames stay loaded while it lives.
    next->changeCannon(4);
    ticks(kChangeFrames);
    EXPECT_EQ(next->getCannonLevel(), 4) << "the cannons' frames stay while a manager needs them";
    next->release();
    // After the last manager is released, this cannon frame is gone from the cache.
    EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("actor_cannon1_31.png"), nullptr)
        << "the cannons' frames leave with the last manager";
}

TEST_F(WeaponManagerTest, HidingTheWeaponKeepsNewWeaponsHidden)
{
    // The weapon is hidden before the change, so the check is whether the new cannon comes in
    // hidden as well.
    manager->setWeaponVisible(false);
    EXPECT_FALSE(manager->getCurrentWeapon()->isVisible());
    manager->changeCannon(2);
    ticks(kChangeFrames);
    EXPECT_FALSE(manager->getCurrentWeapon()->isVisible());
    manager->setWeaponVisible(true);
    // Showing the weapon again makes both the node and its sprite visible.
    EXPECT_TRUE(shown(manager->getCurrentWeapon()));
}

} // namespace
