// The sixteen fish kinds taken from their pools: what each kind is, its
// entry set-up from a path dictionary, and its straight swim on the fixed
// clock.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine2d/platform/FrameClock.h"
#include "framework/pools/QNReusablePool.h"
#include "game/ActorGroups.h"
#include "game/weapons/FishNetActor.h"
#include "tests/game/fish/FishFixture.h"

using namespace engine2d;

namespace {

struct KindCase {
    const char* className;
    int kindIndex;
    int sizeClass;
    int id;
};

const KindCase kKinds[] = {
    { "SharkActor", 0, 3, 1 },
    { "GSharkActor", 0, 3, 2 },
    { "LanternActor", 2, 2, 3 },
    { "PorgyActor", 4, 2, 4 },
    { "AmphiprionActor", 6, 1, 5 },
    { "PufferActor", 7, 4, 6 },
    { "CroakerActor", 9, 1, 7 },
    { "RayActor", 1, 2, 8 },
    { "ChelonianActor", 3, 2, 9 },
    { "BreamActor", 5, 2, 10 },
    { "AngleFishActor", 8, 1, 11 },
    { "SmallFishActor", 10, 1, 12 },
    { "MarlinsFishActor", 11, 3, 13 },
    { "GMarlinsFishActor", 11, 3, 14 },
    { "GrouperFishActor", 12, 2, 15 },
    { "PomfretActor", 8, 1, 17 },
};

class FishKindsTest : public velorin_test::FishTest { };

TEST_F(FishKindsTest, EveryKindComesFromItsPoolSetUpAndSwims)
{
    GameSetting* settings = GameSetting::sharedGameSetting();
    ASSERT_EQ(std::size(kKinds), kFishClassNames.size());
    for (const KindCase& kind : kKinds) {
        SCOPED_TRACE(kind.className);
        BaseFishActor* fish = swimmer(kind.className, CCPoint(100, 150));
        ASSERT_NE(fish, nullptr);
        EXPECT_EQ(fish->definitionName(), kind.className);
        EXPECT_EQ(fish->getKindIndex(), kind.kindIndex);
        EXPECT_EQ(fish->getSizeClass(), kind.sizeClass);
        EXPECT_EQ(fish->kindId(), kind.id);
        EXPECT_EQ(fish->isChestFish(), kind.id == 2);
        EXPECT_EQ(fish->getGroup(), ActorGroups::kFish);
        EXPECT_EQ(fish->getActorType(), 1);
        EXPECT_EQ(fish->getHitPart(), -1);
        EXPECT_EQ(fish->getOwnerSeat(), 4);
        // The worth of the kind comes from the game settings' per-kind lists.
        EXPECT_EQ(fish->getScore(), settings->fishScore[kind.kindIndex]);
        EXPECT_FLOAT_EQ(fish->getExpectation(), settings->getFishExpectation()[kind.kindIndex]);

        // One second of straight swimming to the right: 0.4 of the calm
        // speed factor 0.6 times the path speed 100.
        swim(fish, 60);
        EXPECT_NEAR(fish->getPosition().x, 100 + 0.4f * 0.6f * 100, 0.01f);
        EXPECT_FLOAT_EQ(fish->getPosition().y, 150);
        EXPECT_TRUE(fish->isAlive());
        fish->deactivate();
        EXPECT_EQ(actorPool(kind.className)->getUsedObjects()->count(), 0u);
    }
}

TEST_F(FishKindsTest, TheKindsCollisionBoxesComeFromTheirSprites)
{
    writeSprite("bullet", velorin_test::boxSprite({ { -5, -5, 10, 10 } }));
    createActorPool("FishNetActor");
    BaseFishActor* fish = swimmer("RayActor", CCPoint(200, 150));
    ASSERT_NE(fish, nullptr);
    auto* net = spawn<FishNetActorBase>("FishNetActor", CCPoint(215, 150));
    ASSERT_NE(net, nullptr);
    // The sprite's box reaches 20 points either side of the fish.
    EXPECT_TRUE(fish->isCollidingWith(net));
    EXPECT_EQ(fish->hitTest(net), 0);
    net->setPosition(CCPoint(230, 150));
    EXPECT_FALSE(fish->isCollidingWith(net));
}

TEST_F(FishKindsTest, PathDictionaryKeysAndTheirDefaults)
{
    BaseFishActor* configured = swimmer("BreamActor", CCPoint(300, 100),
        path({ { "speed", "80" }, { "MoveDict", "3" }, { "onTheRrc", "1" }, { "Angle", "45" } }));
    ASSERT_NE(configured, nullptr);
    EXPECT_FLOAT_EQ(configured->getSpeed(), 80);
    EXPECT_EQ(configured->getSwimPattern(), 3);
    EXPECT_FLOAT_EQ(configured->getStraightAngle(), 45);

    // Nothing given: speed 0, pattern 0, no angle, no radius list (the zero pair).
    BaseFishActor* bare = swimmer("BreamActor", CCPoint(300, 100), path({}));
    ASSERT_NE(bare, nullptr);
    EXPECT_FLOAT_EQ(bare->getSpeed(), 0);
    EXPECT_EQ(bare->getSwimPattern(), 0);
    EXPECT_FLOAT_EQ(bare->getStraightAngle(), 361);
    EXPECT_EQ(bare->getRadiusList(), nullptr);
    EXPECT_TRUE(bare->radiusAt(0).equals(CCPointZero));
}

TEST_F(FishKindsTest, RadiusPairsAreClampedToTheLastAndVanishInFormations)
{
    CCDictionary* config = path({ { "speed", "100" }, { "MoveDict", "1" } });
    CCArray* radii = CCArray::create();
    radii->addObject(CCString::create("{30,40}"));
    radii->addObject(CCString::create("{50,60}"));
    config->setObject(radii, "Radius");
    BaseFishActor* fish = swimmer("CroakerActor", CCPoint(100, 100), config);
    ASSERT_NE(fish, nullptr);
    EXPECT_TRUE(fish->radiusAt(0).equals(CCPoint(30, 40)));
    EXPECT_TRUE(fish->radiusAt(7).equals(CCPoint(50, 60)));
    PlayerActor::sharedPlayerActor()->setFormationPhase(true);
    EXPECT_TRUE(fish->radiusAt(0).equals(CCPointZero));
    PlayerActor::sharedPlayerActor()->setFormationPhase(false);
}

TEST_F(FishKindsTest, StraightSwimmersLeaveByTheEdgeTheyHeadFor)
{
    struct Case {
        const char* angle;
        bool headingRight;
        CCPoint from;
        bool removed;
    };
    // 480 x 320 field; the sprite's bounds are 10 points wide.
    const Case cases[] = {
        { nullptr, false, CCPoint(5, 100), true }, // 180: out on the left
        { nullptr, true, CCPoint(475, 100), true }, // 360: out on the right
        { "0", true, CCPoint(475, 100), false }, // 0: judged by the top edge
        { "90", true, CCPoint(100, 315), true }, // up and out at the top
        { "270", true, CCPoint(100, 5), true }, // down and out at the bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle ? c.angle : "none");
        std::vector<std::pair<std::string, std::string>> entries
            = { { "speed", "1000" }, { "MoveDict", "0" } };
        if (c.angle) {
            entries.push_back({ "Angle", c.angle });
        }
        BaseFishActor* fish = swimmer("SmallFishActor", c.from, path(entries), c.headingRight);
        ASSERT_NE(fish, nullptr);
        swim(fish, 30);
        EXPECT_EQ(fish->isAlive(), !c.removed);
        if (fish->isAlive()) {
            fish->deactivate();
        }
    }
}

} // namespace
