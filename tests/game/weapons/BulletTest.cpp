/*
 * Tests the hero bullet actors: their range and speed by level, the flight to range that opens a
 * fish net, leaving the screen, spend counting and shell bursts, and the special behaviour of the
 * ray, harpoon, levin storm and swirl bullets. Each test fires a bullet through the WeaponTest
 * fixture and steps it with frame(). It then checks the scene's nets, the sounds and shell bursts
 * the play session recorded, and the shared player's spend count. framesUntilGone and onlyNet are
 * the helpers most tests share to wait out a flight and find the single net it left.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "framework/sprites/QNSprite.h"
#include "game/ActorGroups.h"
#include "game/actors/FishNetActorBase.h"
#include "game/player/PlayerActorBase.h"
#include "game/weapons/HarpoonBulletActor.h"
#include "game/weapons/LevinStormBulletActor.h"
#include "game/weapons/RayBulletActor.h"
#include "game/weapons/SwirlBulletActor.h"
#include "tests/game/weapons/WeaponFixture.h"

using namespace engine2d;

namespace {

class BulletTest : public velorin_test::WeaponTest {
protected:
    // Frames until the bullet leaves play, or -1.
    int framesUntilGone(BulletActor* bullet, int limit = 600)
    {
        // Counting starts at 1, so the result is the frame in which the bullet died: a bullet gone
        // in its first step returns 1. A bullet still alive after limit frames (600 by default)
        // returns -1.
        for (int i = 1; i <= limit; ++i) {
            frame(bullet);
            if (!bullet->isAlive()) {
                return i;
            }
        }
        return -1;
    }

    FishNetActorBase* onlyNet()
    {
        CCArray* all = nets();
        // Null comes back both when no net opened and when more than one did, so a non-null check
        // also proves exactly one net exists.
        return all->count() == 1 ? dynamic_cast<FishNetActorBase*>(all->objectAtIndex(0)) : nullptr;
    }

    // The shared player singleton, so spend counts set here persist outside the fixture's own
    // objects.
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
};

TEST_F(BulletTest, LevelSettingsComeFromTheRangeAndSpeedTables)
{
    struct Case {
        const char* className;
        int level;
        float range, speed;
    };
    // Ranges by level, speeds by level - 1; level 12 has only a speed.
    const std::vector<Case> cases = { { "BulletActor", 1, 350, 300 }, { "BulletActor", 2, 450, 300 },
        { "BulletActor", 4, 550, 300 }, { "BulletActor", 7, 800, 300 }, { "BulletActor10", 10, 800, 300 },
        { "RayBulletActor", 8, 800, 300 }, { "LevinStormBulletActor", 9, 800, 300 },
        { "HarpoonBulletActor", 1, 350, 300 } };
    for (const Case& c : cases) {
        // Every case starts at (40, 40); only the level and class are meant to change the tabled
        // values.
        BulletActor* bullet = fire(c.className, c.level, CCPoint(40, 40), CCPoint(400, 300));
        ASSERT_NE(bullet, nullptr) << c.className;
        EXPECT_FLOAT_EQ(bullet->getRange(), c.range) << c.className << " " << c.level;
        EXPECT_FLOAT_EQ(bullet->getSpeed(), c.speed) << c.className << " " << c.level;
        // Seat 4, actor type 2 and the hero-bullet group are expected for every class in the
        // table.
        EXPECT_EQ(bullet->getSeat(), 4);
        EXPECT_EQ(bullet->getActorType(), 2);
        EXPECT_EQ(bullet->getGroup(), ActorGroups::kHeroBullet);
    }
    // The swirl's range is its distance to the target: from (40, 40) to (340, 440) that is the
    // square root of 300² + 400², which is 500.
    auto* swirl = fire<SwirlBulletActor>("SwirlBulletActor", 12, CCPoint(40, 40), CCPoint(340, 440));
    EXPECT_FLOAT_EQ(swirl->getSpeed(), 200);
    EXPECT_FLOAT_EQ(swirl->getRange(), 500) << "the way to its target";
}

TEST_F(BulletTest, ALevelOneBulletOpensItsNetInTheFirstFramePastItsRange)
{
    // 350 points at 300 points a second: past the range in frame 71.
    BulletActor* bullet = fire("BulletActor", 1, CCPoint(20, 20), CCPoint(470, 310));
    int frames = framesUntilGone(bullet);
    // A window of two frames absorbs rounding in the frame clock: 350 / 300 × 60 is exactly 70, so
    // the step past the range lands in frame 70 or 71.
    EXPECT_GE(frames, 70);
    EXPECT_LE(frames, 71);
    FishNetActorBase* net = onlyNet();
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->getLevel(), 1);
    // The net opens where the bullet stopped, within 6 points of the 350-point range measured from
    // the start.
    EXPECT_NEAR(ccpDistance(net->getPosition(), CCPoint(20, 20)), 350, 6);
    EXPECT_EQ(session.sounds, std::vector<std::string> { "bgm_net.mp3" });
    // The spent bullet has also left the hero-bullet group, not just stopped being alive.
    EXPECT_EQ(scene->objectsInGroup(ActorGroups::kHeroBullet)->count(), 0u);
}

TEST_F(BulletTest, EachCannonBulletFliesToItsRangeAndOpensTheNetOfItsLevel)
{
    // Ranges that fit the 480 x 320 field, one per level.
    for (int level : { 1, 2, 3, 4, 5, 6, 7, 10 }) {
        // Ranges run from 220 (level 1) to 400 (level 10), for example 340 at level 7, so every
        // net opens inside the field before the diagonal flight reaches an edge.
        settings->bulletRange[level] = 200 + 20 * level;
    }
    for (int level : { 1, 2, 3, 4, 5, 6, 7, 10 }) {
        SCOPED_TRACE(level);
        const char* className = level == 10 ? "BulletActor10" : "BulletActor";
        // The fifth argument is the shell kind: 0 on odd levels and 2 on even ones, matching the
        // (shell, level) pairs recorded in AShellBurstsWhereverTheBulletEnds.
        BulletActor* bullet = fire(className, level, CCPoint(20, 20), CCPoint(470, 310), level % 2 ? 0 : 2);
        // The seat is changed after firing, so the net must take its seat from the bullet at the
        // moment it opens.
        bullet->setSeat(level % 2);
        ASSERT_GE(framesUntilGone(bullet), 0);
        FishNetActorBase* net = onlyNet();
        ASSERT_NE(net, nullptr);
        EXPECT_EQ(net->definitionName(), "FishNetActor" + std::to_string(level));
        EXPECT_EQ(net->getLevel(), level);
        EXPECT_EQ(net->getSeat(), level % 2);
        // Odd levels use level - 1 and even levels (seat 0, shell 2) add 14: level 7 gives 6,
        // level 4 gives 17.
        EXPECT_EQ(net->getAnimationIndex(), level - 1 + (level % 2 ? 0 : 14));
        EXPECT_NEAR(ccpDistance(net->getPosition(), CCPoint(20, 20)), 200 + 20 * level, 6);
        // Removing this net keeps onlyNet looking at a single net in the next iteration.
        net->deactivate();
    }
}

TEST_F(BulletTest, ABulletLeavingTheScreenOpensNoNet)
{
    // The bullet starts 40 points from the right edge and flies straight right, while level 7's
    // range is 800, so it leaves the screen long before reaching its range.
    BulletActor* bullet = fire("BulletActor", 7, CCPoint(440, 160), CCPoint(480, 160));
    EXPECT_GT(framesUntilGone(bullet), 0);
    EXPECT_EQ(nets()->count(), 0u);
    EXPECT_TRUE(session.sounds.empty());
}

TEST_F(BulletTest, TheHarpoonCountsNoDistanceAndEndsOffScreen)
{
    // A 20-point range would end an ordinary bullet within about four frames.
    settings->bulletRange[1] = 20;
    auto* harpoon = fire<HarpoonBulletActor>("HarpoonBulletActor", 1, CCPoint(20, 160), CCPoint(470, 160));
    int frames = framesUntilGone(harpoon);
    // 460 points to the edge at 300 a second.
    EXPECT_GE(frames, 90);
    EXPECT_EQ(nets()->count(), 0u);
    EXPECT_EQ(harpoon->getBulletKind(), 3);
}

TEST_F(BulletTest, EveryBulletCountsItsLevelOnceAsSpent)
{
    struct Case {
        const char* className;
        int level;
    };
    const std::vector<Case> cases = { {
                                          "BulletActor",
                                          3,
                                      },
        { "RayBulletActor", 8 }, { "HarpoonBulletActor", 1 }, { "BulletActor10", 10 },
        { "SwirlBulletActor", 12 } };
    for (const Case& c : cases) {
        BulletActor* bullet = fire(c.className, c.level, CCPoint(100, 100), CCPoint(300, 100));
        // Resetting to 5 before each hit isolates the amount added by that one bullet.
        player->setSpendCount(5);
        bullet->onHitFish();
        // Only the level-12 swirl survives a hit, so it is taken off by hand to keep the scene
        // clear for the next case.
        if (c.level != 12) {
            EXPECT_FALSE(bullet->isAlive()) << c.className;
        } else {
            bullet->deactivate();
        }
        // Each hit adds the level once: the harpoon gives 5 + 1 = 6 and the swirl gives 5 + 12 =
        // 17.
        EXPECT_EQ(player->getSpendCount(), 5 + c.level) << c.className;
    }
}

TEST_F(BulletTest, AShellBurstsWhereverTheBulletEnds)
{
    // At its range and in a fish.
    settings->bulletRange[2] = 100;
    // Shell 2 at level 2 with a 100-point range ends by distance rather than by a hit.
    BulletActor* ranged = fire("BulletActor", 2, CCPoint(100, 100), CCPoint(300, 100), 2);
    framesUntilGone(ranged);
    BulletActor* hit = fire("BulletActor", 5, CCPoint(100, 100), CCPoint(300, 100), 1);
    hit->onHitFish();
    // Shell 0 is the plain shell, so its hit must add nothing to the recorded bursts.
    BulletActor* plain = fire("BulletActor", 3, CCPoint(100, 100), CCPoint(300, 100), 0);
    plain->onHitFish();
    // The pairs are (shell, level) in the order the bullets ended.
    EXPECT_EQ(session.shellBursts, (std::vector<std::pair<int, int>> { { 2, 2 }, { 1, 5 } }));
}

TEST_F(BulletTest, TheRayStaysWhereTheLaserPutsIt)
{
    auto* ray = fire<RayBulletActor>("RayBulletActor", 8, CCPoint(240, 100), CCPoint(240, 300));
    for (int i = 0; i < 120; ++i) {
        frame(ray);
    }
    EXPECT_TRUE(ray->isAlive());
    // Fired straight up from y 100, the ray is still at its start after 120 frames (two seconds).
    EXPECT_EQ(ray->getPosition().y, 100);
    EXPECT_EQ(ray->getBulletKind(), 1);
}

TEST_F(BulletTest, TheStormExplodesPastItsTargetAndCatchesAroundItForTwoSeconds)
{
    auto* storm
        = fire<LevinStormBulletActor>("LevinStormBulletActor", 9, CCPoint(240, 20), CCPoint(240, 200));
    // The near fish is 60 points past the target and the far fish 120; the starfish is only 10
    // points from the target but is in the starfish group.
    BaseActorBase* near = fish(CCPoint(240, 260));
    BaseActorBase* far = fish(CCPoint(240, 320));
    BaseActorBase* star = fish(CCPoint(250, 200));
    star->setGroup(ActorGroups::kStarfish);
    int frames = 0;
    // The 200-frame cap bounds the wait; the assertion that follows catches a storm that never
    // exploded.
    while (!storm->isExploded() && frames < 200) {
        EXPECT_FALSE(storm->collidesWith(near)) << "no catch before the explosion";
        frame(storm);
        ++frames;
    }
    ASSERT_TRUE(storm->isExploded());
    // 180 points at 300 a second: the step past the target comes in frame 37.
    EXPECT_GE(frames, 36);
    EXPECT_LE(frames, 37);
    EXPECT_LE(std::fabs(storm->getPosition().y - 200), 5.0f);
    EXPECT_TRUE(storm->isFinished());
    EXPECT_EQ(session.sounds, std::vector<std::string> { "LevinStorm_explode_sound.wav" });
    // Id 1 is the id the session hands out for the storm's explosion sound.
    EXPECT_EQ(storm->getExplosionSoundId(), 1u) << "the id its sound plays under";
    EXPECT_NE(scene->getMainLayer()->getChildByTag(101), nullptr) << "the explosion above the bullet";
    // The catch area reaches 60 points but not 120, and it leaves out the starfish even though
    // that is the nearest.
    EXPECT_TRUE(storm->collidesWith(near));
    EXPECT_FALSE(storm->collidesWith(far));
    EXPECT_FALSE(storm->collidesWith(star));

    // It stays until two seconds after the explosion, then leaves with its blast.
    int gone = framesUntilGone(storm, 200);
    EXPECT_GE(gone, 119);
    EXPECT_LE(gone, 122);
    EXPECT_EQ(scene->getMainLayer()->getChildByTag(101), nullptr);
    EXPECT_FALSE(storm->collidesWith(near));
}

TEST_F(BulletTest, TheStormExplodesAtTheEdgeOfTheScreen)
{
    auto* storm
        = fire<LevinStormBulletActor>("LevinStormBulletActor", 9, CCPoint(240, 300), CCPoint(240, 900));
    // With no effect player, nothing plays and the id says so.
    PlaySessionServices::install(nullptr);
    int frames = 0;
    while (!storm->isExploded() && frames < 200) {
        frame(storm);
        ++frames;
    }
    EXPECT_TRUE(storm->isExploded());
    // The target at y 900 lies far above the 320-point field, so the storm explodes near the top
    // edge instead.
    EXPECT_LE(storm->getPosition().y, 335);
    EXPECT_EQ(storm->getExplosionSoundId(), PlaySessionServices::kNothingPlayed);
    // Reinstalling the session keeps later tests recording sounds.
    PlaySessionServices::install(&session);
}

TEST_F(BulletTest, AnExplodedStormOutlivingItsSceneEndsWithoutIt)
{
    auto* storm = fire<LevinStormBulletActor>("LevinStormBulletActor", 9, CCPoint(240, 20), CCPoint(240, 40));
    // The target is only 20 points away, so this loop ends within a few frames.
    while (!storm->isExploded()) {
        frame(storm);
    }
    // The extra reference keeps the storm readable after its scene is gone; the release at the end
    // balances it.
    storm->retain();
    // The scene goes while the explosion's timer still runs.
    QNGameController::sharedGame()->setScene(nullptr);
    // 130 ticks pass the two-second timer that started at the explosion.
    ticks(130);
    EXPECT_FALSE(storm->isAlive());
    EXPECT_EQ(storm->getScene(), nullptr);
    storm->release();
}

TEST_F(BulletTest, TheSwirlGoesToItsTargetAndFinishesAfterFiveSeconds)
{
    auto* swirl = fire<SwirlBulletActor>("SwirlBulletActor", 12, CCPoint(100, 100), CCPoint(300, 100));
    // A fish far off the swirl's path still collides with it.
    BaseActorBase* anywhere = fish(CCPoint(20, 300));
    EXPECT_TRUE(swirl->collidesWith(anywhere));
    // At 200 points a second, the 200-point way takes about 60 frames, so 120 frames are enough to
    // arrive.
    for (int i = 0; i < 120; ++i) {
        frame(swirl);
    }
    EXPECT_TRUE(swirl->isArrived());
    EXPECT_NEAR(swirl->getPosition().x, 300, 4);
    EXPECT_FALSE(swirl->isFinished());
    // 320 frames in all pass the five seconds (300 frames) after which the swirl finishes.
    for (int i = 0; i < 200; ++i) {
        frame(swirl);
    }
    EXPECT_TRUE(swirl->isFinished());
    EXPECT_EQ(swirl->getAnimationIndex(), 2);
    EXPECT_TRUE(swirl->isAlive()) << "a finished swirl stays until taken off";
    // A hit neither removes a finished swirl nor ends it.
    swirl->onHitFish();
    EXPECT_TRUE(swirl->isAlive());
}

} // namespace
