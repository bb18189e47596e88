// Fish groups spawning from the bundle's probability, chest-fish and track
// plists: picks by cumulative percent under a scripted source, the big-fish
// rule, golden colour variants and the daily reward's golden groups.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/platform/CCFileUtils.h"
#include "game/ActorGroups.h"
#include "game/fish/BaseFishActorBase.h"
#include "game/fish/FishGroup.h"
#include "game/fish/FishServices.h"
#include "tests/game/fish/FishWorld.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;
using assets::PlistArray;
using assets::PlistDictionary;

namespace {

// A path whose members stand in a column; straight swimming.
PlistDictionary path(int members)
{
    PlistArray offsets;
    for (int i = 0; i < members; ++i) {
        offsets.push_back(PlistDictionary {
            { "offset", "{" + std::to_string(-10 * i) + "," + std::to_string(12 * i + 3) + "}" },
            { "actorname", "SmallFishActor" }, { "radiusOffset", "0" } });
    }
    return PlistDictionary { { "Radius", PlistArray { "{60,40}" } }, { "speed", "50" }, { "MoveDict", "0" },
        { "Offset", offsets } };
}

// Draws in turn: the pick of spawn i (giving r = i mod 100 + 1), then 0 for
// every other draw of that spawn.
int s_calls = 0;
int s_drawsPerSpawn = 2;
int scriptedSpawnDraw()
{
    const int call = s_calls++;
    return call % s_drawsPerSpawn == 0 ? call / s_drawsPerSpawn % 100 : 0;
}

class ForwardingFishServices : public FishServices {
public:
    void fishLeftPlay(BaseFishActorBase* fish) override { FishGroup::fishLeftPlay(fish); }
};

} // namespace

class FishGroupTest : public velorin_test::FishWorld {
protected:
    void SetUp() override
    {
        FishWorld::SetUp();
        s_calls = 0;
        s_drawsPerSpawn = 2;
        // The player record draws as it scatters its values: it is made
        // before any scripted draw, so each spawn takes exactly its own.
        player();
        FishServices::install(&services);
        writePlist("probability.plist",
            PlistDictionary { { "stage1",
                                  PlistArray { PlistArray { "SmallFishActor", "60" },
                                      PlistArray { "CroakerActor", "100" } } },
                { "stage2",
                    PlistArray { PlistArray { "RayActor", "50" }, PlistArray { "SmallFishActor", "100" } } },
                { "stage3",
                    PlistArray { PlistArray { "SharkActor", "50" }, PlistArray { "RayActor", "100" } } } });
        writePlist("ChestFish.plist",
            PlistArray { PlistDictionary { { "FishName", "SharkActor" }, { "isColor", "true" },
                             { "ColorRandom", "100" }, { "Maximum", "30" }, { "CaptureRandom", "0.5" } },
                PlistDictionary { { "FishName", "RayActor" }, { "isColor", "true" }, { "ColorRandom", "100" },
                    { "Maximum", "25" }, { "CaptureRandom", "1" } } });
        writePlist("tracks.plist",
            PlistDictionary { { "Track1", PlistDictionary { { "Path1", path(2) } } },
                { "Track2", PlistDictionary { { "Path1", path(1) } } },
                { "Track3", PlistDictionary { { "Path1", path(1) } } } });
        group = FishGroup::sharedFishGroup();
        group->loadTrackFile("tracks.plist");
        group->setScene(scene);
        group->setEntryPoint(CCPoint(0, 160));
    }

    void TearDown() override
    {
        FishGroup::purgeSharedFishGroup();
        FishServices::install(nullptr);
        FishWorld::TearDown();
    }

    // The fish in play by kind index.
    std::map<int, int> fishByKind()
    {
        std::map<int, int> counts;
        CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
        for (unsigned int i = 0; i < fish->count(); ++i) {
            ++counts[static_cast<BaseFishActorBase*>(fish->objectAtIndex(i))->getKindIndex()];
        }
        return counts;
    }

    ForwardingFishServices services;
    FishGroup* group = nullptr;
};

TEST_F(FishGroupTest, SpawnsFollowTheStagesCumulativePercents)
{
    GameRandom::setSource(scriptedSpawnDraw);
    for (int i = 0; i < 100; ++i) {
        group->spawn(1);
    }
    // Draws 1-60 pick small fish, 61-100 croakers; each path has two members.
    std::map<int, int> counts = fishByKind();
    EXPECT_EQ(counts[10], 120);
    EXPECT_EQ(counts[9], 80);
    EXPECT_EQ(group->getSpawnCounter(), 100);
    // A stage the table does not list spawns nothing.
    group->spawn(7);
    EXPECT_EQ(fishCount(), 200u);
}

TEST_F(FishGroupTest, OneBigFishAtATimeUntilTheEighteenthSpawn)
{
    GameRandom::setSource(scriptedSpawnDraw);
    // Spawn i draws r = i mod 100 + 1: spawns 0-49 pick rays, the rest small fish.
    group->spawn(2);
    EXPECT_EQ(fishByKind()[1], 1);
    EXPECT_TRUE(group->isBigFishPresent());
    for (int i = 1; i < 17; ++i) {
        group->spawn(2);
    }
    EXPECT_EQ(fishByKind()[1], 1);
    EXPECT_EQ(group->getSpawnCounter(), 17);
    // Spawns 50 on pick small fish; the first one on a multiple of 18 clears the flag.
    s_calls = 2 * 50;
    group->spawn(2);
    EXPECT_EQ(group->getSpawnCounter(), 1);
    EXPECT_FALSE(group->isBigFishPresent());
    s_calls = 0;
    group->spawn(2);
    EXPECT_EQ(fishByKind()[1], 2);
}

TEST_F(FishGroupTest, GoldenVariantsComeFromTheChestRowsOfTheirClass)
{
    GameRandom::seed(3);
    velorin_test::ReportLog log;
    for (int i = 0; i < 10; ++i) {
        group->spawnPath(1, FishGroupBase::fishIndexOf("SharkActor"), group->getEntryPoint());
        group->spawnPath(1, FishGroupBase::fishIndexOf("RayActor"), group->getEntryPoint());
    }
    CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
    int golden = 0, rays = 0;
    for (unsigned int i = 0; i < fish->count(); ++i) {
        auto* one = static_cast<BaseFishActorBase*>(fish->objectAtIndex(i));
        if (one->getKindIndex() == 0) {
            // Every shark rolls 100 percent: the golden chest shark.
            EXPECT_EQ(one->kindId(), 2);
            EXPECT_TRUE(one->isChestFish());
            EXPECT_EQ(one->getHitPoints(), 30);
            EXPECT_FLOAT_EQ(one->getChestCatchFactor(), 0.5f);
            EXPECT_EQ(one->getChestVariant(), 0);
            ++golden;
        } else {
            // Rays have no golden kind: a colour row for them makes plain rays.
            EXPECT_EQ(one->kindId(), 8);
            EXPECT_FALSE(one->isChestFish());
            ++rays;
        }
    }
    EXPECT_EQ(golden, 10);
    EXPECT_EQ(rays, 10);
    EXPECT_NE(log.text().find("RayActor"), std::string::npos) << log.text();
}

TEST_F(FishGroupTest, FishEnteringOnTheRightHeadLeftWithMirroredOffsets)
{
    GameRandom::setSource(scriptedSpawnDraw);
    group->setEntryPoint(CCPoint(470, 100));
    group->spawn(1);
    CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
    ASSERT_EQ(fish->count(), 2u);
    auto* second = static_cast<BaseFishActorBase*>(fish->objectAtIndex(1));
    EXPECT_FALSE(second->isHeadingRight());
    EXPECT_EQ(second->getEntryOffset().x, 10.0f);
    EXPECT_EQ(second->getTargetPoint().x, 470.0f);
    EXPECT_GT(second->getPosition().x, 470.0f + 10.0f);
    EXPECT_EQ(second->getPosition().y, 100.0f + 15.0f);
    EXPECT_EQ(second->getSpawnSerial(),
        static_cast<BaseFishActorBase*>(fish->objectAtIndex(0))->getSpawnSerial() + 1);
}

TEST_F(FishGroupTest, GoldenGroupCountsItsFishUntilTheyLeavePlay)
{
    GameRandom::seed(5);
    const CCPoint entry = FishGroup::createGoldenFishGroup(2);
    EXPECT_EQ(FishGroup::getGoldenGroupCount(), 2);
    CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
    ASSERT_EQ(fish->count(), 2u);
    auto* last = static_cast<BaseFishActorBase*>(fish->objectAtIndex(1));
    EXPECT_EQ(last->getPosition().x, entry.x);
    EXPECT_EQ(last->kindId(), 2);
    EXPECT_TRUE(last->isChestFish());
    EXPECT_EQ(last->getHitPoints(), 30);
    // Another fish leaving play leaves the count alone; a golden one lowers it.
    group->spawn(1);
    CCArray* all = scene->objectsInGroup(ActorGroups::kFish);
    static_cast<BaseFishActorBase*>(all->objectAtIndex(all->count() - 1))->deactivate();
    EXPECT_EQ(FishGroup::getGoldenGroupCount(), 2);
    last->deactivate();
    EXPECT_EQ(FishGroup::getGoldenGroupCount(), 1);
}

TEST_F(FishGroupTest, TheFieldTakesSoManyFishWhateverThePathsAskFor)
{
    // A path of 200 members: two spawns ask for 400 fish.
    writePlist("crowded.plist", PlistDictionary { { "Track1", PlistDictionary { { "Path1", path(200) } } } });
    group->loadTrackFile("crowded.plist");
    velorin_test::ReportLog log;
    for (int i = 0; i < 3; ++i) {
        group->spawnPath(1, FishGroupBase::fishIndexOf("SmallFishActor"), CCPoint(0, 160));
    }
    EXPECT_EQ(fishCount(), 256u);
    EXPECT_EQ(log.lines().size(), 1u) << "one line while the field stays full: " << log.text();
    // Once fish have left, the field takes more again.
    for (int i = 0; i < 10; ++i) {
        CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
        static_cast<BaseFishActorBase*>(fish->objectAtIndex(0))->deactivate();
    }
    group->spawnPath(1, FishGroupBase::fishIndexOf("SmallFishActor"), CCPoint(0, 160));
    EXPECT_EQ(fishCount(), 256u);
}
