// Formation phases played from track libraries in the bundle: the wait for
// an empty field, the waves' timing in single and group mode, the end of
// the phase, and libraries that are missing, damaged or hostile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/CCFileUtils.h"
#include "framework/pools/QNReusablePool.h"
#include "game/ActorGroups.h"
#include "game/actors/FishNetActorBase.h"
#include "game/fish/BaseFishActorBase.h"
#include "game/fish/FishFactory.h"
#include "game/fish/FishFactoryManager.h"
#include "game/fish/FishGroupInfoData.h"
#include "tests/game/fish/FishWorld.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;
using assets::PlistArray;
using assets::PlistDictionary;

namespace {

// A slow straight run across the middle of the 480 x 320 field.
PlistDictionary straightTrack(int actor, int y)
{
    return PlistDictionary { { "actorType", "0" }, { "actorName", std::to_string(actor) }, { "type", "0" },
        { "initPos", "{100," + std::to_string(y) + "}" },
        { "moveData",
            PlistDictionary { { "type", "0" }, { "action", "0" }, { "speed", "5" },
                { "startPosition", "{100," + std::to_string(y) + "}" },
                { "endPosition", "{400," + std::to_string(y) + "}" } } } };
}

PlistDictionary wave(PlistArray tracks, bool single, int loops, double delay)
{
    return PlistDictionary { { "shipArray", tracks }, { "isSingle", single ? "1" : "0" },
        { "loopCount", loops }, { "delay", delay } };
}

PlistDictionary library(PlistArray waves, PlistArray units, double phaseLength)
{
    return PlistDictionary { { "shipTrack", waves },
        { "screenData", PlistArray { PlistDictionary { { "unitArray", units } } } },
        { "delayBetweenScreen", phaseLength } };
}

PlistDictionary unit(double delay, int wave)
{
    return PlistDictionary { { "delay", delay }, { "fishWaveIdx", wave } };
}

int s_draw = 0;
int constantDraw() { return s_draw; }

} // namespace

class FishFactoryManagerTest : public velorin_test::FishWorld {
protected:
    void SetUp() override
    {
        FishWorld::SetUp();
        // Library index 1 + trunc(4 x draw / 2^31): 0 picks the first.
        s_draw = 0;
        GameRandom::setSource(constantDraw);
        player()->setNewPathMode(1);
        player()->setFormationPhase(true);
        manager = new FishFactoryManager();
        manager->setScene(scene);
    }

    void TearDown() override
    {
        manager->release();
        FishGroupInfoDataManager::purgeSharedManager();
        FishWorld::TearDown();
    }

    // Frames of play, 60 a second: the scene's clock, the fish and the
    // manager, as the round's session runs them.
    void play(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            tick();
            CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
            for (unsigned int f = 0; f < fish->count(); ++f) {
                auto* one = static_cast<BaseFishActorBase*>(fish->objectAtIndex(f));
                if (one != straggler) {
                    one->update(1.0f / 60.0f);
                }
            }
            // The session ticks the manager only during a formation phase.
            if (player()->isFormationPhase()) {
                manager->update(1.0f / 60.0f);
            }
        }
    }

    // Frames while the formation flag is on, as the session ticks the
    // manager; at most 10 s.
    void playPhase()
    {
        for (int i = 0; i < 600 && player()->isFormationPhase(); ++i) {
            play(1);
        }
    }

    void clearField()
    {
        CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
        for (unsigned int i = 0; i < fish->count(); ++i) {
            static_cast<BaseFishActorBase*>(fish->objectAtIndex(i))->deactivate();
        }
    }

    FishFactoryManager* manager = nullptr;
    // A fish left on the field from before the phase: held where it is.
    BaseFishActorBase* straggler = nullptr;
};

TEST_F(FishFactoryManagerTest, APhaseWaitsForAnEmptyFieldPlaysItsWavesAndEnds)
{
    writePlist("track101.tracklib",
        library(
            {
                wave({ straightTrack(0, 60), straightTrack(1, 90), straightTrack(2, 120) }, true, 2, 1.008),
                wave(
                    { straightTrack(0, 150), straightTrack(0, 180), straightTrack(0, 210) }, false, 1, 0.508),
                wave({ straightTrack(7, 240), straightTrack(0, 270) }, false, 1, 0.508),
            },
            { unit(2.008, 0), unit(0.0, 1), unit(0.0, 2) }, 12.0));
    // A fish still on the field: the manager waits, and the wait counts.
    straggler = spawn<BaseFishActorBase>("SmallFishActor", CCPoint(200, 200));
    ASSERT_NE(straggler, nullptr);
    play(60);
    EXPECT_FALSE(manager->isPhaseRunning());
    straggler->deactivate();
    straggler = nullptr; // its pool may hand it out again
    play(1);
    ASSERT_TRUE(manager->isPhaseRunning());
    EXPECT_EQ(manager->getRunningFactories()->count(), 3u);

    // The two group waves come after their interval (31 frames), all at once.
    play(29);
    EXPECT_EQ(fishCount(), 0u);
    play(2);
    EXPECT_EQ(fishCount(), 5u);
    // Three tracks of class 0 make one group record; class 7 leads none.
    CCArray* records = FishGroupInfoDataManager::sharedManager()->getRecordsInUse();
    ASSERT_EQ(records->count(), 1u);
    auto* group = static_cast<FishGroupInfoData*>(records->objectAtIndex(0));
    EXPECT_EQ(group->kind, 1);
    EXPECT_EQ(group->memberCount, 3);
    EXPECT_EQ(group->members->count(), 3u);
    EXPECT_EQ(static_cast<BaseFishActorBase*>(group->members->objectAtIndex(0))->getFormationInfo(), group);

    // The single wave: its unit's delay (121 frames), then one fish per
    // interval (61 frames), three tracks twice; the first about 3 s after
    // the start.
    play(146);
    EXPECT_EQ(fishCount(), 5u);
    play(6);
    EXPECT_EQ(fishCount(), 6u);
    play(360);
    EXPECT_EQ(fishCount(), 11u);
    EXPECT_EQ(manager->getRunningFactories()->count(), 0u);
    EXPECT_EQ(manager->getIdleFactories()->count(), 3u);
    // The fish swim their tracks: 5 points a second at speed factor 0.6.
    auto* first = static_cast<BaseFishActorBase*>(group->members->objectAtIndex(0));
    EXPECT_GT(first->getPosition().x, 100.0f + 20.0f);

    // The phase ends 12 s after it started (the wait for the field does not
    // count): the flag goes off and every fish goes back to its pool.
    play(60);
    EXPECT_TRUE(manager->isPhaseRunning());
    play(120);
    EXPECT_FALSE(manager->isPhaseRunning());
    EXPECT_TRUE(manager->isPhaseEnded());
    EXPECT_FALSE(player()->isFormationPhase());
    EXPECT_EQ(fishCount(), 0u);
    EXPECT_GE(actorPool("SmallFishActor")->getFreeObjects()->count(), 6u);
}

TEST_F(FishFactoryManagerTest, AWaitLongerThanThePhaseDoesNotCutThePhaseShort)
{
    writePlist("track101.tracklib",
        library({ wave({ straightTrack(0, 60) }, true, 1, 0.1) }, { unit(0.0, 0) }, 1.0));
    straggler = spawn<BaseFishActorBase>("SmallFishActor", CCPoint(200, 200));
    ASSERT_NE(straggler, nullptr);
    play(120);
    straggler->deactivate();
    straggler = nullptr; // its pool may hand it out again
    play(1);
    ASSERT_TRUE(manager->isPhaseRunning());
    play(30);
    EXPECT_TRUE(manager->isPhaseRunning());
    EXPECT_EQ(fishCount(), 1u);
    play(31);
    EXPECT_FALSE(manager->isPhaseRunning());
}

TEST_F(FishFactoryManagerTest, AFishCaughtAsThePhaseEndsStillPaysOnce)
{
    // A death animation that outlasts the phase.
    assets::SpriteFile sprite = velorin_test::boxSprite({ { -5, -5, 10, 10 } });
    sprite.animations.push_back({ false, { { 0, 10000 } } });
    writeSprite("smallfishactor", sprite);
    writeSprite("bullet", velorin_test::boxSprite({ { -20, -20, 40, 40 } }));
    createActorPool("FishNetActor");
    writePlist("track101.tracklib",
        library({ wave({ straightTrack(0, 60) }, true, 1, 0.1) }, { unit(0.0, 0) }, 1.0));
    play(30);
    ASSERT_EQ(fishCount(), 1u);
    auto* fish = static_cast<BaseFishActorBase*>(scene->objectsInGroup(ActorGroups::kFish)->objectAtIndex(0));
    auto* net = spawn<FishNetActorBase>("FishNetActor", fish->getPosition());
    ASSERT_NE(net, nullptr);
    const int score = fish->getScore();
    ASSERT_GT(score, 0);
    fish->capture(net);
    net->deactivate();

    playPhase();
    EXPECT_FALSE(manager->isPhaseRunning());
    EXPECT_EQ(fishCount(), 0u);
    EXPECT_EQ(actorPool("SmallFishActor")->getUsedObjects()->count(), 0u);
    EXPECT_EQ(session.catchCoins, std::vector<int> { score });
    play(30);
    EXPECT_EQ(session.catchCoins, std::vector<int> { score }) << "paid once";
}

TEST_F(FishFactoryManagerTest, LoadingALibraryStopsTheFactoriesOfTheLastOne)
{
    writePlist("track101.tracklib",
        library({ wave({ straightTrack(0, 60) }, true, 1000, 0.2) }, { unit(0.0, 0) }, 1.0));
    playPhase();
    ASSERT_FALSE(manager->isPhaseRunning());
    ASSERT_EQ(manager->getRunningFactories()->count(), 1u);
    // The next phase, once the field is clear, replaces the waves the old
    // factory plays.
    clearField();
    player()->setFormationPhase(true);
    play(1);
    EXPECT_TRUE(manager->isPhaseRunning());
    EXPECT_EQ(manager->getRunningFactories()->count(), 1u);
    EXPECT_EQ(manager->getIdleFactories()->count(), 0u);
    // Under the address checker a factory playing a freed wave stops the test.
    play(60);
}

TEST_F(FishFactoryManagerTest, AMissingStageLibraryFallsBackToTheFirst)
{
    writePlist("track101.tracklib",
        library({ wave({ straightTrack(0, 60) }, true, 1, 0.1) }, { unit(0.0, 0) }, 5.0));
    // A draw of 3/4 picks library 4, which the bundle does not have.
    s_draw = 1610612736;
    velorin_test::ReportLog log;
    play(10);
    EXPECT_NE(log.text().find("track104.tracklib"), std::string::npos) << log.text();
    EXPECT_EQ(fishCount(), 1u);
    EXPECT_EQ(manager->getPhaseLength(), 5.0f);
}

TEST_F(FishFactoryManagerTest, DamagedAndHostileLibrariesPlayNothingAndEnd)
{
    const std::string whole
        = assets::plistXml(library({ wave({ straightTrack(0, 60) }, true, 1, 0.1) }, { unit(0.0, 0) }, 5.0));
    struct Case {
        const char* name;
        std::string bytes;
        unsigned int fish;
    };
    const Case cases[] = {
        { "truncated", whole.substr(0, whole.size() / 2), 0u },
        { "not a property list", "\x89PNG garbage", 0u },
        { "wrong kinds",
            assets::plistXml(PlistDictionary { { "shipTrack", "x" }, { "screenData", PlistArray { "y" } } }),
            0u },
        // A unit naming a wave that is not there, a track naming a class
        // that is not there, and a wave that asks for endless spawns with no
        // interval: each is skipped or bounded.
        { "hostile",
            assets::plistXml(
                library({ wave({ straightTrack(40, 60), straightTrack(-1, 60), straightTrack(0, 90) }, false,
                            -5, -1.0) },
                    { unit(0.0, 99), unit(0.0, -3), unit(1e30, 0), unit(0.0, 0) }, 2.0)),
            1u },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bundle.write("track101.tracklib", c.bytes);
        engine2d::CCFileUtils::purgePlistDataCache();
        player()->setFormationPhase(true);
        velorin_test::ReportLog log;
        play(2);
        EXPECT_FALSE(log.lines().empty());
        EXPECT_EQ(fishCount(), c.fish);
        // The phase still ends, handing play back to the rounds.
        playPhase();
        EXPECT_FALSE(player()->isFormationPhase());
        EXPECT_EQ(fishCount(), 0u);
    }
}

TEST_F(FishFactoryManagerTest, LibrariesAskingForTooManyFishAreCappedWithOneLineEach)
{
    auto tracks = [](int count) {
        PlistArray list;
        for (int i = 0; i < count; ++i) {
            list.push_back(straightTrack(0, 20 + i * 4));
        }
        return list;
    };
    PlistArray manyWaves;
    for (int i = 0; i < 65; ++i) {
        manyWaves.push_back(wave(tracks(1), true, 1, 0.1));
    }
    struct Case {
        const char* name;
        PlistDictionary library;
        const char* line;
        unsigned int fish;
    };
    const Case cases[] = {
        // The whole wave every frame, for ever: the passes are capped, and
        // the field stops taking fish once it holds its most.
        { "a group wave with no interval and endless passes",
            library({ wave(tracks(64), false, 1000000000, 0.0) }, { unit(0.0, 0) }, 1.0), "passes", 256u },
        { "a wave of 65 tracks", library({ wave(tracks(65), false, 1, 0.1) }, { unit(0.0, 0) }, 1.0),
            "more than 64 tracks", 0u },
        { "65 waves", library(manyWaves, { unit(0.0, 0) }, 1.0), "more than 64 waves", 0u },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePlist("track101.tracklib", c.library);
        engine2d::CCFileUtils::purgePlistDataCache();
        // A manager of its own: the last case's factory is left running.
        manager->release();
        manager = new FishFactoryManager();
        manager->setScene(scene);
        player()->setFormationPhase(true);
        velorin_test::ReportLog log;
        play(30);
        EXPECT_EQ(fishCount(), c.fish);
        EXPECT_NE(log.text().find(c.line), std::string::npos) << log.text();
        EXPECT_EQ(log.lines().size(), c.fish > 0 ? 2u : 1u) << "the cap's line, and the full field's once"
                                                              << log.text();
        player()->setFormationPhase(false);
        clearField();
    }
}
