/*
 * Tests the fish net actor classes on the fixture's tick clock. Each net class is spawned with a
 * box sprite that has seven three-entry animations. The tests cover the level each class reports
 * and the reset on activation, a single judging pass per opening that drains energy for each
 * counted fish, retirement at the passive animation's last entry back into the pool, re-judging at
 * each end of the active animation, and the difficulty evaluation when a net is deactivated. SetUp
 * writes every sprite and registers the fish class before any test spawns. ticksUntilRetired
 * leaves the frame shown on the leaving tick in lastFrameBefore for the retirement test to read.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "game/ActorGroups.h"
#include "game/settings/GameSetting.h"
#include "game/weapons/FishNetActor.h"
#include "tests/framework/TestActors.h"
#include "tests/game/actors/ActorFixture.h"

using namespace engine2d;

namespace {

// The net picture: one non-looping animation per level of three 100 ms
// entries, each frame a 40 x 40 collision box around the net.
assets::SpriteFile netSprite()
{
    // One 40 x 40 box centred on the origin, so a net spawned at (200, 150) covers x 180 to 220
    // and y 130 to 170.
    assets::SpriteFile file = velorin_test::boxSprite({ { -20, -20, 40, 40 } });
    // The box sprite's own animations are dropped so that exactly seven remain (indexes 0 to 6);
    // the tests expect indexes 0 and 2 to exist.
    file.animations.clear();
    for (int level = 0; level < 7; ++level) {
        // Three entries of frame 0 at 100 ms each: the last entry starts 200 ms in, which is 12
        // ticks of 1/60 s.
        file.animations.push_back({ false, { { 0, 100 }, { 0, 100 }, { 0, 100 } } });
    }
    return file;
}

class FishNetActorTest : public velorin_test::ActorTest {
protected:
    void SetUp() override
    {
        // The base setup runs before any file is written or class registered here.
        ActorTest::SetUp();
        writeSprite("bullet", netSprite());
        writeSprite("Item-chaojiwuqi", netSprite());
        writeSprite("bullet10", netSprite());
        // These two sprite names also get a picture file, copied byte for byte from the bundle's
        // sheet.png.
        for (const char* sheet : { "Item-chaojiwuqi.png", "bullet10.png" }) {
            bundle.write(sheet, readFile(bundle.path() + "/sheet.png"));
        }
        // Two 10 x 10 boxes per fish: one centred on its position and one 20 to 30 points to its
        // right, so a fish can touch the net with both.
        writeSprite("Fish", velorin_test::boxSprite({ { -5, -5, 10, 10 }, { 20, -5, 10, 10 } }));
        // Registering the class lets spawn("Fish") build a plain sprite actor carrying this
        // sprite.
        registerActorClass("Fish", &velorin_test::SpriteActor::make);
    }

    FishNetActorBase* net(const char* className, const CCPoint& at = CCPoint(200, 150))
    {
        return spawn<FishNetActorBase>(className, at);
    }

    BaseActorBase* fish(const CCPoint& at) { return spawn<BaseActorBase>("Fish", at); }

    // Ticks until the net leaves play; the number of ticks, or -1.
    int ticksUntilRetired(FishNetActorBase* actor, int limit = 100)
    {
        // Counting starts at 1, so the return value includes the tick on which the net left.
        for (int i = 1; i <= limit; ++i) {
            // The frame is read before the tick, so on retirement lastFrameBefore holds the frame
            // that was showing when the net left.
            int frameBefore = actor->getSprite()->getFrame();
            tick();
            if (!actor->isAlive()) {
                lastFrameBefore = frameBefore;
                return i;
            }
        }
        return -1;
    }

    // Stays -1 until a retirement has been seen.
    int lastFrameBefore = -1;
};

TEST_F(FishNetActorTest, ClassesGiveTheirLevelAndActivationStartsAfresh)
{
    // The bare class name gives level 1, the same as FishNetActor1.
    const std::vector<std::pair<const char*, int>> classes = { { "FishNetActor", 1 }, { "FishNetActor1", 1 },
        { "FishNetActor3", 3 }, { "FishNetActor7", 7 }, { "FishNetActor10", 10 } };
    for (const auto& [className, level] : classes) {
        FishNetActorBase* actor = net(className);
        ASSERT_NE(actor, nullptr) << className;
        EXPECT_EQ(actor->getLevel(), level) << className;
        EXPECT_EQ(actor->getGroup(), ActorGroups::kFishNet);
        EXPECT_EQ(actor->getActorType(), 3);
        // Every field is set away from its start value so that the reset done by activate can be
        // seen below.
        actor->setEnergy(10);
        actor->setSeat(1);
        actor->setNetType(FishNetActorBase::kEnhancedNet);
        actor->setNetScale(2.5f);
        actor->setJudging(false);
        actor->activate();
        EXPECT_TRUE(actor->isJudging());
        EXPECT_EQ(actor->getEnergy(), 100);
        EXPECT_EQ(actor->getSeat(), 4);
        EXPECT_EQ(actor->getNetType(), 0);
        EXPECT_FLOAT_EQ(actor->getNetScale(), 1.0f);
        EXPECT_FALSE(actor->isOpened());
    }
}

TEST_F(FishNetActorTest, EachTouchedFishIsJudgedOncePerPassAndDrainsEnergy)
{
    FishNetActorBase* actor = net("FishNetActor3");
    // Its centre box (195 to 205) lies inside the net's box.
    BaseActorBase* inside = fish(CCPoint(200, 150));
    // Both of its boxes touch the net: still one judgement.
    BaseActorBase* straddling = fish(CCPoint(185, 150));
    // Both of its boxes (395 to 405 and 420 to 430) lie far outside the net, so it is never
    // judged.
    BaseActorBase* away = fish(CCPoint(400, 50));
    CCArray* all = CCArray::create();
    for (BaseActorBase* f : { inside, straddling, away }) {
        all->addObject(f);
    }

    std::vector<BaseActorBase*> judged;
    // Returning true counts the fish, which drains the energy passed to judgeFish.
    auto judge = [&](BaseActorBase* f, int part) {
        judged.push_back(f);
        EXPECT_GE(part, 0);
        return true;
    };
    actor->openPassive();
    // Two fish are counted at 15 each: 100 - 2 x 15 = 70.
    actor->judgeFish(all, 15, judge);
    EXPECT_EQ(judged, (std::vector<BaseActorBase*> { inside, straddling }));
    EXPECT_EQ(actor->getEnergy(), 70);
    EXPECT_FALSE(actor->isJudging());

    // The next frames' passes judge nothing: the net was judged.
    actor->judgeFish(all, 15, judge);
    EXPECT_EQ(judged.size(), 2u);

    // A fish the session passes over (its own poison net) costs no energy.
    actor->activate();
    // activate restores energy 100 and judging; only the straddling fish is counted, so 100 - 15 =
    // 85.
    actor->judgeFish(all, 15, [&](BaseActorBase* f, int) { return f != inside; });
    EXPECT_EQ(actor->getEnergy(), 85);
}

TEST_F(FishNetActorTest, PassiveNetRetiresAtItsLastEntryBackToItsPool)
{
    FishNetActorBase* actor = net("FishNetActor3");
    // The passive opening of a level 3 net plays animation 2.
    actor->openPassive();
    EXPECT_EQ(actor->getAnimationIndex(), 2);
    int ticksTaken = ticksUntilRetired(actor);
    // Entries of 100 ms: the last one shows 200 ms after the first tick.
    EXPECT_GE(ticksTaken, 13);
    // 12 ticks reach the last entry; the range allows one or two ticks before the animation
    // starts.
    EXPECT_LE(ticksTaken, 14);
    // It left on the tick that showed the last entry, not a tick later.
    EXPECT_EQ(lastFrameBefore, 1);
    // A retired net is parked at x -100.
    EXPECT_EQ(actor->getPosition().x, -100);
    EXPECT_EQ(scene->objectsInGroup(ActorGroups::kFishNet)->count(), 0u);
    // Back in the pool: the next net of the class is this one again.
    EXPECT_EQ(takeActorFromPool("FishNetActor3"), actor);
}

TEST_F(FishNetActorTest, ActiveNetIsJudgedAgainAtEveryEndOfItsAnimation)
{
    FishNetActorBase* actor = net("FishNetActor7");
    actor->openActive();
    EXPECT_TRUE(actor->isOpened());
    EXPECT_EQ(actor->getAnimationIndex(), 0);
    for (int round = 0; round < 3; ++round) {
        // An empty array with zero drain only ends the pass and clears judging.
        actor->judgeFish(CCArray::create(), 0, [](BaseActorBase*, int) { return true; });
        // Lowered energy makes the reset to 100 at the end of the animation visible.
        actor->setEnergy(40);
        EXPECT_FALSE(actor->isJudging());
        int waited = 0;
        // The 20-tick cap turns a net that never re-judges into a failure instead of a hang.
        while (!actor->isJudging() && waited < 20) {
            tick();
            ++waited;
        }
        // Each round waits the same 13 to 14 ticks as a passive net, yet the active net stays
        // alive for all three rounds.
        EXPECT_GE(waited, 13) << "round " << round;
        EXPECT_LE(waited, 14) << "round " << round;
        EXPECT_EQ(actor->getEnergy(), 100);
        EXPECT_TRUE(actor->isAlive());
    }
    actor->deactivate();
    EXPECT_FALSE(actor->isAlive());
}

TEST_F(FishNetActorTest, ActiveOpeningOutsideAGameSceneChangesNothing)
{
    // With gameScene false, openActive leaves judging, energy and the opened flag as they were for
    // all 30 ticks.
    session.gameScene = false;
    FishNetActorBase* actor = net("FishNetActor7");
    actor->setJudging(false);
    actor->setEnergy(40);
    actor->openActive();
    ticks(30);
    EXPECT_FALSE(actor->isJudging());
    EXPECT_EQ(actor->getEnergy(), 40);
    EXPECT_FALSE(actor->isOpened());
    EXPECT_TRUE(actor->isAlive());
}

TEST_F(FishNetActorTest, RetiringANetEvaluatesTheDifficultyFromTheSpendThreshold)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    const int threshold = GameSetting::sharedGameSetting()->getDifficultySpendThreshold();
    // A threshold of 200 makes 199 and 200 fall on either side of it.
    ASSERT_EQ(threshold, 200);
    for (int spend : { threshold - 1, threshold }) {
        FishNetActorBase* actor = net("FishNetActor1");
        player->setSpendCount(spend);
        player->setGainCount(spend * 3);
        // Below the threshold, both counts survive deactivation. At the threshold, both are reset
        // to 0 and the factor becomes 0.5, which here comes from a gain of 600 against a spend of
        // 200.
        actor->deactivate();
        bool evaluated = spend >= threshold;
        EXPECT_EQ(player->getSpendCount(), evaluated ? 0 : spend) << spend;
        EXPECT_EQ(player->getGainCount(), evaluated ? 0 : spend * 3) << spend;
        if (evaluated) {
            EXPECT_FLOAT_EQ(GameSetting::sharedGameSetting()->getDifficultyFactor(), 0.5f);
        }
    }
}

} // namespace
