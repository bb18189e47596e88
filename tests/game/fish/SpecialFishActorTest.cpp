// The gem fish and the golden trout: what a net does to them, what they
// drop and what the drop gives, and the trout's one return.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/VisibleRect.h"
#include "game/ActorGroups.h"
#include "game/effects/CSpriteAnimationLayer.h"
#include "game/fish/DropItem.h"
#include "game/fish/DropItemRegisterLayer.h"
#include "game/fish/GoldenTroutActor.h"
#include "game/fish/JadePerchActor.h"
#include "game/weapons/FishNetActor.h"
#include "tests/game/fish/SpecialFishFixture.h"

using namespace engine2d;

namespace {

// Fixture for net catches and drops: on top of the special-fish world it adds a net pool and the
// shared drop layer, and keeps the player at hand for the tests' balance checks.
class SpecialFishActorTest : public velorin_test::SpecialFishTest {
protected:
    void SetUp() override
    {
        SpecialFishTest::SetUp();
        // A 40 by 40 box sprite named "bullet" is written before the net pool is created.
        writeSprite("bullet", velorin_test::boxSprite({ { -20, -20, 40, 40 } }));
        createActorPool("FishNetActor");
        // Drop items fly on the shared drop layer, so it is put into this test's scene at its own
        // z order; dropsInFlight reads that layer's children.
        scene->getCCScene()->addChild(DropItemRegisterLayer::sharedDropItemRegisterLayer(), DropItemRegisterLayer::kSceneZ);
        player = PlayerActor::sharedPlayerActor();
        player->setTutorialPlayed(true);
    }

    void TearDown() override
    {
        // The drop layer is shared across tests, so it is purged before the base teardown; the
        // next SetUp's call then makes a new one for that test's scene.
        DropItemRegisterLayer::purgeSharedDropItemRegisterLayer();
        SpecialFishTest::TearDown();
    }

    // The net appears at (200, 150), the same point special() uses by default, so it lies over a
    // fish made there. When the pool gives no net, the result is null and setSeat is skipped.
    FishNetActorBase* net()
    {
        auto* made = spawn<FishNetActorBase>("FishNetActor", CCPoint(200, 150));
        if (made) {
            made->setSeat(4);
        }
        return made;
    }

    // The result is null when swimmer returns null or a fish of another class, which is why each
    // test asserts it is not null first.
    template <class Fish> Fish* special(const std::string& className, const CCPoint& at = CCPoint(200, 150))
    {
        return dynamic_cast<Fish*>(swimmer(className, at));
    }

    // The glow's colour as it shows now.
    static ccColor3B glowColour(SpecialFishActorBase* fish)
    {
        // The last child of the glow is read as the frame now shown. With no glow, no children or
        // a child that is not a sprite, the colour reads as black (0, 0, 0).
        CCArray* shown = fish->getGlow() ? fish->getGlow()->getChildren() : nullptr;
        auto* sprite = shown && shown->count() > 0 ? dynamic_cast<CCSprite*>(shown->lastObject()) : nullptr;
        return sprite ? sprite->getColor() : ccColor3B { 0, 0, 0 };
    }

    static unsigned int dropsInFlight()
    {
        // A drop layer with no children array counts as 0 drops in flight.
        CCArray* drops = DropItemRegisterLayer::sharedDropItemRegisterLayer()->getChildren();
        return drops ? drops->count() : 0;
    }

    PlayerActorBase* player = nullptr;
};

TEST_F(SpecialFishActorTest, NetsOnAFirstGoldenTroutOnlyQuickenItsFlightAndGlow)
{
    auto* trout = special<GoldenTroutActor>("GoldenTroutActor");
    ASSERT_NE(trout, nullptr);
    ASSERT_NE(trout->getGlow(), nullptr);
    EXPECT_EQ(trout->getGeneration(), 1);
    EXPECT_FLOAT_EQ(trout->getGlow()->getFrameInterval(), 0.1f);
    // A net on a first-generation trout never catches it. Each net shortens the glow's frame
    // interval by 0.02, starting from 0.1 and stopping at 0.04: 0.08, 0.06, then 0.04 three times.
    for (float interval : { 0.08f, 0.06f, 0.04f, 0.04f, 0.04f }) {
        EXPECT_FALSE(trout->tryNetCatch(net()));
        EXPECT_FLOAT_EQ(trout->getBoost(), GoldenTroutActor::kFleeBoost);
        EXPECT_NEAR(trout->getGlow()->getFrameInterval(), interval, 1e-5f);
    }
    EXPECT_TRUE(trout->isAlive());
    // Over 10 swim frames the boost falls by 10, one each frame.
    swim(trout, 10);
    EXPECT_FLOAT_EQ(trout->getBoost(), GoldenTroutActor::kFleeBoost - 10) << "the boost wears off a frame at a time";
    EXPECT_EQ(glowColour(trout).g, 0) << "the glow has turned red";
}

TEST_F(SpecialFishActorTest, AGoldenTroutThatEscapesReturnsOnceRedAndAnyNetCatchesIt)
{
    auto* trout = special<GoldenTroutActor>("GoldenTroutActor", CCPoint(200, 150));
    ASSERT_NE(trout, nullptr);
    EXPECT_EQ(GoldenTroutActor::getLiveCount(), 1);
    const float right = VisibleRect::getVisibleRect().size.width;
    // A trout placed 100 points past the right edge and then deactivated counts as an escape. A
    // second-generation trout is made in its place, so the live count stays at 1.
    trout->setPosition(CCPoint(right + 100, 150));
    trout->deactivate();
    ASSERT_EQ(inPlay("GoldenTroutActor"), 1u) << "it comes back";
    EXPECT_EQ(GoldenTroutActor::getLiveCount(), 1);
    CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
    ASSERT_EQ(fish->count(), 1u);
    auto* second = dynamic_cast<GoldenTroutActor*>(fish->objectAtIndex(0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getGeneration(), 2);
    // The returned trout aims at x equal to the right edge it left, with y somewhere in [180,
    // 190).
    EXPECT_FLOAT_EQ(second->getTargetPoint().x, right) << "from the edge it left";
    EXPECT_GE(second->getTargetPoint().y, 180);
    EXPECT_LT(second->getTargetPoint().y, 190);
    ticks(10);
    EXPECT_EQ(glowColour(second).g, 0) << "the returned trout glows red";

    // Escaping again, it is gone for good.
    second->setPosition(CCPoint(-100, 150));
    // A second-generation trout that leaves by the left edge makes no new trout, and the live
    // count drops to 0.
    second->deactivate();
    EXPECT_EQ(inPlay("GoldenTroutActor"), 0u);
    EXPECT_EQ(GoldenTroutActor::getLiveCount(), 0);
}

TEST_F(SpecialFishActorTest, AGoldenTroutCaughtDropsEnergyAndDoesNotReturn)
{
    struct Case {
        int multiplier;
        int charge;
    };
    // The default energy unit 1500: a fifth of it over the stage's multiplier.
    for (const Case& c : { Case { 1, 300 }, Case { 2, 150 }, Case { 3, 100 } }) {
        SCOPED_TRACE(c.multiplier);
        playing.multiplier = c.multiplier;
        player->setLaserCharge(40);
        session.sounds.clear();
        auto* trout = special<GoldenTroutActor>("GoldenTroutActor");
        ASSERT_NE(trout, nullptr);
        trout->setGeneration(2);
        const int money = player->money().intValue();
        EXPECT_TRUE(trout->tryNetCatch(net()));
        ticks(60);
        EXPECT_EQ(inPlay("GoldenTroutActor"), 0u) << "no return after a catch";
        // After 60 ticks the laser charge is still 40. The energy is added only after the drop's
        // flight, so it is checked again 300 ticks later.
        EXPECT_EQ(player->laserCharge().intValue(), 40) << "the energy is on its way";
        ticks(300);
        EXPECT_EQ(player->laserCharge().intValue(), 40 + c.charge);
        EXPECT_NE(std::find(session.sounds.begin(), session.sounds.end(), "sound_OpenChest_1.mp3"), session.sounds.end());
        EXPECT_EQ(player->money().intValue(), money);
        EXPECT_TRUE(playing.catchCoins.empty()) << "no coins for a golden trout";
        EXPECT_EQ(dropsInFlight(), 0u);
    }
}

// A gem fish scores 0 and pays exactly one gem once its drop lands. It gives no coins and leaves
// no gold-prize actor.
TEST_F(SpecialFishActorTest, AGemFishPaysOneGemAndNoCoins)
{
    const int gems = player->gems().intValue();
    auto* gemFish = special<JadePerchActor>("JadePerchActor");
    ASSERT_NE(gemFish, nullptr);
    EXPECT_EQ(gemFish->getScore(), 0);
    EXPECT_EQ(JadePerchActor::getLiveCount(), 1);
    EXPECT_TRUE(gemFish->tryNetCatch(net()));
    ticks(60);
    EXPECT_EQ(inPlay("JadePerchActor"), 0u);
    EXPECT_EQ(JadePerchActor::getLiveCount(), 0);
    EXPECT_EQ(player->gems().intValue(), gems) << "the gem is on its way";
    ticks(300);
    EXPECT_EQ(player->gems().intValue(), gems + 1);
    EXPECT_TRUE(playing.catchCoins.empty());
    EXPECT_EQ(scene->objectsInGroup(ActorGroups::kGoldPrize)->count(), 0u);
}

TEST_F(SpecialFishActorTest, DropsOutsideAGameSceneMakeNothing)
{
    // Outside a game scene, triggerDropItem still returns true for a complete item, but nothing
    // flies and neither gems nor charge change. It returns false for a null handler, a null layer
    // or a null item.
    playing.gameScene = false;
    const int gems = player->gems().intValue();
    player->setLaserCharge(0);
    DropItemRegisterLayer* drops = DropItemRegisterLayer::sharedDropItemRegisterLayer();
    // Each DropItem pairs a drop-layer member function with the layer that runs it and the point
    // the drop starts from.
    DropItem gem(&DropItemRegisterLayer::dropGems, drops, CCPoint(100, 100));
    DropItem energy(&DropItemRegisterLayer::dropEnergy, drops, CCPoint(100, 100));
    EXPECT_TRUE(triggerDropItem(&gem));
    EXPECT_TRUE(triggerDropItem(&energy));
    ticks(300);
    EXPECT_EQ(dropsInFlight(), 0u);
    EXPECT_EQ(player->gems().intValue(), gems);
    EXPECT_EQ(player->laserCharge().intValue(), 0);
    DropItem none(nullptr, drops, CCPoint(100, 100));
    DropItem nowhere(&DropItemRegisterLayer::dropGems, nullptr, CCPoint(100, 100));
    EXPECT_FALSE(triggerDropItem(&none));
    EXPECT_FALSE(triggerDropItem(&nowhere));
    EXPECT_FALSE(triggerDropItem(nullptr));
}

} // namespace
