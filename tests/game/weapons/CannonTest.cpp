/*
 * Tests WeaponCannonExtBase: which levels build, what a shot costs and where it aims, how the
 * equipped shell shapes the bullet, seat shots charged to the seat's player, the plus and minus
 * level buttons, and switching in and out. The fixture builds main-seat cannons in the scene and
 * gives them a Listener that records the WeaponNotification callbacks. It connects the shared
 * player to a FakeGameScene, whose multiplier scales the fees. Button tests go through real
 * touches on the GL view, and every cannon made is tracked so that TearDown can release it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/ActorGroups.h"
#include "game/player/PlayerActor.h"
#include "game/player/PlayerActorBase.h"
#include "game/weapons/EquippedShell.h"
#include "game/weapons/WeaponCannonExtBase.h"
#include "game/weapons/WeaponNotification.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/game/weapons/WeaponFixture.h"
#include "tests/support/FrameSheet.h"

using namespace engine2d;

namespace {

struct Listener : WeaponNotification {
    // switchedIn and switchedOut count callbacks, and requested keeps each asked-for level in
    // order.
    void weaponSwitchedIn(WeaponBase*) override { ++switchedIn; }
    void weaponSwitchedOut(WeaponBase*) override { ++switchedOut; }
    void specialWeaponFinished(WeaponBase*) override { }
    void cannonLevelRequested(int level) override { requested.push_back(level); }
    int switchedIn = 0, switchedOut = 0;
    std::vector<int> requested;
};

class CannonTest : public velorin_test::WeaponTest {
protected:
    void SetUp() override
    {
        WeaponTest::SetUp();
        prepareCannons("effect");
        // TearDown clears this so the shared player keeps no pointer to the fixture's scene.
        player->setPlaySession(&gameScene);
    }

    void TearDown() override
    {
        for (WeaponCannonExtBase* cannon : cannons) {
            // Each cannon was made with new, so removing it from its layer is followed by a
            // release.
            cannon->removeFromParentAndCleanup(true);
            cannon->release();
        }
        player->setPlaySession(nullptr);
        WeaponTest::TearDown();
    }

    // A main-seat cannon of the level in the scene, its buttons on.
    WeaponCannonExtBase* cannon(int level)
    {
        auto* made = new WeaponCannonExtBase();
        // The cannon is tracked before init, so a failed init is still released in TearDown.
        cannons.push_back(made);
        if (!made->initWithLevel(level, CCPoint(240, 60), WeaponCannonExtBase::kMainSeat)) {
            return nullptr;
        }
        made->setListener(&listener);
        made->setWeaponVisible(true);
        made->setButtonsEnabled(true);
        scene->getMainLayer()->addChild(made);
        return made;
    }

    // A tap on the middle of the button, through the GL view.
    static void tap(CCMenuItem* button)
    {
        CCSize size = button->getContentSize();
        CCPoint at = button->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
        int id = 0;
        // The GL view takes touch y from the top of the 320-point screen, so scene y is flipped.
        float x = at.x, y = 320 - at.y;
        // A begin and end with the same touch id form a tap.
        CCEGLView::sharedOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
        CCEGLView::sharedOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    }

    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    velorin_test::FakeGameScene gameScene;
    Listener listener;
    std::vector<WeaponCannonExtBase*> cannons;
};

TEST_F(CannonTest, OnlyCannonLevelsBuild)
{
    // Levels 0, 8, 9 and 11 are each rejected.
    for (int level : { 0, 8, 9, 11 }) {
        auto* weapon = new WeaponCannonExtBase();
        EXPECT_FALSE(weapon->initWithLevel(level, CCPoint(0, 0), 4)) << level;
        weapon->release();
    }
    // WeaponCannon3 fixes its level at 3 and is not ready until switched in.
    WeaponCannon3 three;
    EXPECT_TRUE(three.initCannon(CCPoint(10, 10), 4));
    EXPECT_EQ(three.getLevel(), 3);
    EXPECT_FALSE(three.isReady()) << "ready only once switched in";
}

// The fee is the level times the multiplier: level 3 at ×2 costs 6, and level 10 at ×3 costs 30.
TEST_F(CannonTest, EachShotCostsTheLevelTimesTheStageMultiplier)
{
    struct Case {
        int level, multiplier, fee;
        const char* bullet;
    } cases[] = {
        { 1, 1, 1, "BulletActor" },
        { 7, 1, 7, "BulletActor" },
        { 10, 1, 10, "BulletActor10" },
        { 3, 2, 6, "BulletActor" },
        { 10, 3, 30, "BulletActor10" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 10 + c.multiplier);
        gameScene.multiplier = c.multiplier;
        // Money is reset to 1000 before every shot so each fee is measured alone.
        player->money().setInt(1000);
        WeaponCannonExtBase* weapon = cannon(c.level);
        ASSERT_NE(weapon, nullptr);
        weapon->fire(CCPoint(240, 300));
        EXPECT_EQ(player->money().intValue(), 1000 - c.fee);
        CCArray* bullets = scene->objectsInGroup(ActorGroups::kHeroBullet);
        ASSERT_NE(bullets, nullptr);
        ASSERT_GE(bullets->count(), 1u);
        auto* bullet = dynamic_cast<BulletActor*>(bullets->lastObject());
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->getLevel(), c.level);
        EXPECT_EQ(bullet->definitionName(), c.bullet);
        // From where it starts, the bullet heads for the target.
        float wayX = 240 - bullet->getPosition().x, wayY = 300 - bullet->getPosition().y;
        CCPoint direction = bullet->getDirection();
        // A cross product near zero means the target lies on the bullet's line.
        EXPECT_NEAR(wayX * direction.y - wayY * direction.x, 0, 0.05) << "the target lies on its line";
        // A positive dot product means the target is ahead, not behind.
        EXPECT_GT(wayX * direction.x + wayY * direction.y, 0) << "ahead of it";
        EXPECT_EQ(session.sounds.back(), "bgm_fire.aif");
    }
}

// The equipped shell is used up by the shot and picks the bullet's look.
TEST_F(CannonTest, TheEquippedShellSetsTheBulletsKindAndAnimation)
{
    struct Case {
        int level, shell, animation;
    } cases[] = {
        { 3, 0, 9 },
        { 10, 0, 1 },
        { 7, 1, 24 },
        { 10, 2, 22 },
    };
    player->setToxicFogNum(5);
    player->setStrengthenNum(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 10 + c.shell);
        // Shell 0 keeps each level's own look (9 at level 3, 1 at level 10); shells 1 and 2
        // replace it with 24 and 22.
        sharedShellType() = c.shell;
        WeaponCannonExtBase* weapon = cannon(c.level);
        ASSERT_NE(weapon, nullptr);
        weapon->fire(CCPoint(100, 300));
        auto* bullet
            = dynamic_cast<BulletActor*>(scene->objectsInGroup(ActorGroups::kHeroBullet)->lastObject());
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->getShellKind(), c.shell);
        EXPECT_EQ(bullet->getAnimationIndex(), c.animation);
    }
    sharedShellType() = 0;
    // Shells 1 and 2 are each used once across the cases, so both counts drop from 5 to 4.
    EXPECT_EQ(player->toxicFogShells().intValue(), 4);
    EXPECT_EQ(player->strengthenShells().intValue(), 4);
}

TEST_F(CannonTest, ASeatsShotIsAPlainBulletChargedToTheSeatsPlayer)
{
    struct Case {
        int seat;
        PlayerActorBase* payer;
    } cases[] = {
        { 0, PlayerActor::sharedFightPlayer1() },
        { 1, PlayerActor::sharedFightPlayer2() },
        { 3, PlayerActor::sharedFightPlayer2() },
        { 4, player },
    };
    const std::vector<PlayerActorBase*> players
        = { player, PlayerActor::sharedFightPlayer1(), PlayerActor::sharedFightPlayer2() };
    // One strengthen shell for each of the four cases.
    player->setStrengthenNum(static_cast<int>(std::size(cases)));
    sharedShellType() = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seat);
        for (PlayerActorBase* each : players) {
            each->money().setInt(1000);
        }
        WeaponCannonExtBase* weapon = cannon(10);
        ASSERT_NE(weapon, nullptr);
        // The bullet's fire stamp is copied from the cannon's last fire time.
        weapon->setLastFireTime(12.5);
        weapon->fireFromSeat(CCPoint(240, 300), c.seat);
        auto* bullet
            = dynamic_cast<BulletActor*>(scene->objectsInGroup(ActorGroups::kHeroBullet)->lastObject());
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->definitionName(), "BulletActor");
        EXPECT_EQ(bullet->getSeat(), c.seat);
        EXPECT_EQ(bullet->getFireStamp(), 12.5);
        EXPECT_EQ(bullet->getShellKind(), 2);
        EXPECT_EQ(bullet->getAnimationIndex(), 16) << "the level's own look, whatever the shell";
        for (PlayerActorBase* each : players) {
            // A level-10 shot costs 10 here, and only the payer's money moves.
            EXPECT_EQ(each->money().intValue(), each == c.payer ? 990 : 1000);
        }
    }
    sharedShellType() = 0;
}

TEST_F(CannonTest, LevelButtonsCycleThroughTheLevels)
{
    struct Case {
        int level;
        bool plus;
        int requested;
    } cases[] = {
        { 1, true, 2 },
        { 6, true, 7 },
        { 7, true, 1 },
        { 1, false, 7 },
        { 4, false, 3 },
        { 10, true, 1 },
        { 10, false, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 10 + c.plus);
        WeaponCannonExtBase* weapon = cannon(c.level);
        ASSERT_NE(weapon, nullptr);
        player->setCannonLevel(c.level);
        listener.requested.clear();
        tap(c.plus ? weapon->getPlusButton() : weapon->getMinusButton());
        EXPECT_EQ(listener.requested, std::vector<int> { c.requested });
        EXPECT_EQ(player->getCannonLevel(), c.requested);
        // The buttons stay off until the manager has changed the cannon.
        tap(weapon->getPlusButton());
        EXPECT_EQ(listener.requested.size(), 1u);
        // All cannons sit at the same point, so the old one is removed to keep it from catching
        // the next case's tap.
        weapon->removeFromParentAndCleanup(true);
    }
}

TEST_F(CannonTest, ButtonsAreIgnoredDuringASwitch)
{
    WeaponCannonExtBase* weapon = cannon(5);
    ASSERT_NE(weapon, nullptr);
    weapon->switchIn();
    EXPECT_TRUE(weapon->isBusy());
    EXPECT_EQ(player->getCannonLevel(), 5);
    tap(weapon->getPlusButton());
    EXPECT_TRUE(listener.requested.empty());
    // The switch-in takes 0.2 s.
    ticks(15);
    EXPECT_TRUE(weapon->isReady());
    EXPECT_FALSE(weapon->isBusy());
    EXPECT_EQ(listener.switchedIn, 1);
    tap(weapon->getPlusButton());
    // Once ready, plus from level 5 asks for 6.
    EXPECT_EQ(listener.requested, std::vector<int> { 6 });
}

TEST_F(CannonTest, ALoweredCannonStaysInItsLayerAndAScaledOutOneLeaves)
{
    WeaponCannonExtBase* lowered = cannon(2);
    WeaponCannonExtBase* scaled = cannon(4);
    ASSERT_TRUE(lowered && scaled);
    lowered->switchOutDownward(0.1f);
    scaled->switchOut();
    // Both switch-outs finish within 20 ticks and each reports once.
    ticks(20);
    EXPECT_EQ(listener.switchedOut, 2);
    EXPECT_EQ(lowered->getParent(), scene->getMainLayer());
    EXPECT_FALSE(lowered->getSprite()->isVisible());
    // The cannon switched out by scaling is taken out of its layer, while the lowered one stays in
    // it, hidden.
    EXPECT_EQ(scaled->getParent(), nullptr);
    EXPECT_FALSE(lowered->isBusy() || scaled->isBusy());
}

} // namespace
