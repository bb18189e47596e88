// A two-player seat's weapons: the seat's cannons, its laser in place of
// any special weapon, cannon changes during a switch, the cannon's return
// after the laser, and a laser shot that leaves the main player's stock
// alone.
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "game/player/PlayerActor.h"
#include "game/settings/SettingsAPI.h"
#include "game/weapons/WeaponCannonExtBase.h"
#include "game/weapons/WeaponManagerFight.h"
#include "game/weapons/WeaponSpecialRayFight.h"
#include "tests/game/StandInPlaySession.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/game/weapons/WeaponFixture.h"

using namespace engine2d;

namespace {

// Frames at 60 a second: a cannon change, the laser coming up (1.0 s down,
// 1.0 s up) and the cannon coming back (2.0 s down, 2.0 s up), with a few
// frames to spare.
constexpr int kSeatChangeFrames = 30;
// 125 frames are the laser's 1.0 s down and 1.0 s up (60 + 60 = 120) with five to spare.
constexpr int kSeatSpecialUpFrames = 125;
// 245 frames are the cannon's 2.0 s down and 2.0 s up (120 + 120 = 240) with five to spare; the
// restore test splits this at 210 so it can look at the cannon while it is still rising.
constexpr int kSeatRestoreFrames = 245;

// Session for the seat managers: it reports the two-player scene kind and hands out the fixture's
// HUD layer, which SetUp fills in before any manager is created.
struct SeatSession : velorin_test::StandInPlaySession {
    // The managers read this scene kind from the session they are given.
    int getSceneKind() override { return kTwoPlayerScene; }
    CCLayer* getHudLayer() const override { return hud; }
    CCLayer* hud = nullptr;
};

// Builds one fight manager per seat on the shared HUD fixture, and the tests drive the managers
// through its ticks.
class WeaponManagerFightTest : public velorin_test::HudWeaponTest {
protected:
    void SetUp() override
    {
        HudWeaponTest::SetUp();
        // The HUD layer has to be in the session before create, because the managers take their
        // layer from the session.
        session.hud = hud;
        for (int seat = 0; seat < 2; ++seat) {
            // Seat 0 sits at (60, 160) with 90 and seat 1 at (360, 160) with 270. The last
            // argument is the seat that every test reads back through getSeat.
            managers[seat] = WeaponManagerFight::create(CCPoint(60 + 300 * seat, 160), 90 + 180 * seat, &session, seat);
            ASSERT_NE(managers[seat], nullptr);
            // The retain keeps each manager alive once the pool below is drained, and TearDown
            // balances it.
            managers[seat]->retain();
        }
        // Draining the pool releases the autoreleased references from create, so from here on the
        // managers and their weapons live only by their owners' references.
        CCPoolManager::sharedPoolManager()->pop();
    }

    void TearDown() override
    {
        for (WeaponManagerFight* manager : managers) {
            // An ASSERT in SetUp can stop the loop before seat 1 exists, which leaves that slot
            // null.
            if (manager) {
                manager->release();
            }
        }
        HudWeaponTest::TearDown();
    }

    SeatSession session;
    WeaponManagerFight* managers[2] = { nullptr, nullptr };
};

TEST_F(WeaponManagerFightTest, EachSeatStartsWithItsOwnLevelOneCannon)
{
    for (int seat = 0; seat < 2; ++seat) {
        SCOPED_TRACE(seat);
        // A null result from the cast means the starting weapon is not a cannon.
        auto* cannon = dynamic_cast<WeaponCannonExtBase*>(managers[seat]->getCurrentWeapon());
        ASSERT_NE(cannon, nullptr);
        EXPECT_EQ(cannon->getLevel(), 1);
        EXPECT_EQ(cannon->getSeat(), seat);
        EXPECT_EQ(managers[seat]->getSeat(), seat);
        EXPECT_TRUE(cannon->isReady());
    }
}

TEST_F(WeaponManagerFightTest, EitherSpecialKindBringsUpTheSeatsLaser)
{
    // Both special kinds are tried on seat 1, and each one has to end with the same laser class.
    for (int kind : { WeaponManagerBase::kLaserLevel, WeaponManagerBase::kStormLevel }) {
        SCOPED_TRACE(kind);
        // The reset puts the cannon back between the two kinds, so the storm pass does not start
        // with the laser already up.
        managers[1]->resetWeapon();
        managers[1]->switchToSpecialWeapon(kind);
        ticks(kSeatSpecialUpFrames);
        auto* laser = dynamic_cast<WeaponSpecialRayFight*>(managers[1]->getCurrentWeapon());
        ASSERT_NE(laser, nullptr);
        EXPECT_EQ(laser->getSeat(), 1);
        // Player 2's shared actor records the laser's level even when the storm kind was asked
        // for.
        EXPECT_EQ(PlayerActor::sharedFightPlayer2()->getCannonLevel(), WeaponManagerBase::kLaserLevel);
    }
    // Other kinds are refused.
    managers[0]->switchToSpecialWeapon(3);
    // Kind 3 starts no switch at all and leaves seat 0 at level 1.
    EXPECT_FALSE(managers[0]->isSwitching());
    EXPECT_EQ(managers[0]->getCannonLevel(), 1);
}

TEST_F(WeaponManagerFightTest, ACannonChangeDuringASwitchReplacesTheWaitingCannon)
{
    WeaponManagerFight* manager = managers[0];
    // Seat 0 already holds level 1, so asking for it again starts nothing.
    manager->changeCannon(1);
    EXPECT_FALSE(manager->isSwitching()) << "the level in use again is no change";
    manager->changeCannon(8);
    EXPECT_FALSE(manager->isSwitching()) << "the laser's level is no cannon";

    // The change to 3 starts a switch with an incoming cannon, and the change to 5 made while that
    // switch runs must build a different incoming cannon.
    manager->changeCannon(3);
    WeaponBase* first = manager->getIncomingWeapon();
    ASSERT_NE(first, nullptr);
    manager->changeCannon(5);
    WeaponBase* second = manager->getIncomingWeapon();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    ticks(kSeatChangeFrames);
    EXPECT_EQ(manager->getCannonLevel(), 5);
    // Only the newest cannon is left: the first went, and the old one did
    // not leave twice.
    std::vector<WeaponBase*> seat0;
    // weaponsInHud holds both seats' weapons, so seat 1's cannon is filtered out before the
    // comparison.
    for (WeaponBase* weapon : weaponsInHud()) {
        if (weapon != managers[1]->getCurrentWeapon()) {
            seat0.push_back(weapon);
        }
    }
    // Exactly one weapon is left for seat 0, the second incoming cannon; this rules out both the
    // first incoming cannon and the starting level-1 cannon.
    EXPECT_EQ(seat0, std::vector<WeaponBase*> { second });
    EXPECT_EQ(PlayerActor::sharedFightPlayer1()->getCannonLevel(), 5);
    EXPECT_EQ(dynamic_cast<WeaponCannonExtBase*>(second)->getSeat(), 0);
}

TEST_F(WeaponManagerFightTest, AfterTheLaserTheCannonRisesBackOverTwoSeconds)
{
    struct Case {
        const char* name;
        bool dropStored;
        int expectedLevel;
    };
    // With a stored cannon, the level-4 cannon comes back; with the stored cannon cleared, the
    // return makes a new level-1 cannon.
    for (const Case& c : { Case { "stored cannon", false, 4 }, Case { "no stored cannon", true, 1 } }) {
        SCOPED_TRACE(c.name);
        WeaponManagerFight* manager = managers[0];
        manager->resetWeapon();
        manager->changeCannon(4);
        ticks(kSeatChangeFrames);
        manager->switchToSpecialWeapon(WeaponManagerBase::kLaserLevel);
        ticks(kSeatSpecialUpFrames);
        ASSERT_EQ(manager->getCannonLevel(), WeaponManagerBase::kLaserLevel);
        if (c.dropStored) {
            // Clearing the stored cannon forces the return down the path that has no stored
            // cannon.
            manager->setStoredCannon(nullptr);
        }
        WeaponBase* laser = manager->getCurrentWeapon();
        // The call goes through the laser's listener, just as a used-up laser would report itself.
        laser->getListener()->specialWeaponFinished(laser);
        // 2.0 s down and not yet 2.0 s up: the cannon is still rising.
        ticks(120 + 90);
        EXPECT_TRUE(manager->isSwitching());
        // 245 − 210 = 35 more frames finish the 2.0 s rise with five to spare.
        ticks(kSeatRestoreFrames - 210);
        EXPECT_FALSE(manager->isSwitching());
        EXPECT_EQ(manager->getCannonLevel(), c.expectedLevel);
        // UseLaser reads 0 after the return in both cases.
        EXPECT_EQ(getIntegerSetting("UseLaser", -1), 0);
    }
}

TEST_F(WeaponManagerFightTest, TheSeatsLaserTakesNothingFromTheMainPlayersStock)
{
    PlayerActorBase* main = PlayerActor::sharedPlayerActor();
    main->setLaserNum(3);
    // The main player's LaserNum of 3 and UseLaser of 2 are set first, so that any change the
    // seat's shot makes would show.
    setIntegerSetting("UseLaser", 2);
    // Seat 0's own player gets 900 of charge for the shot.
    PlayerActor::sharedFightPlayer1()->setLaserCharge(900);
    managers[0]->switchToSpecialWeapon(WeaponManagerBase::kLaserLevel);
    ticks(kSeatSpecialUpFrames);
    auto* laser = dynamic_cast<WeaponSpecialRayFight*>(managers[0]->getCurrentWeapon());
    ASSERT_NE(laser, nullptr);
    laser->fire(CCPoint(300, 160));
    EXPECT_TRUE(laser->isFiring());
    EXPECT_EQ(getIntegerSetting("LaserNum", -1), 3);
    EXPECT_EQ(getIntegerSetting("UseLaser", -1), 2);
    // Shot once, the laser goes 2 s later and the cannon comes back.
    ticks(130 + kSeatRestoreFrames);
    EXPECT_EQ(managers[0]->getCannonLevel(), 1);
}

} // namespace
