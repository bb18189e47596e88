// The launch's data migrations on a player record in a fresh home: a fresh
// install, an update from the version that cleared its caches with gems under
// the old key, a stored version that only looks older byte by byte, a rerun,
// and the version order itself.
#include "game/player/VersionMigrations.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/TempHome.h"
#include "tests/game/player/PlayerFixture.h"

using namespace velorin_test;

namespace {

class VersionMigrations : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        initDataBase();
        services.version = "1.8.0";
    }
    void TearDown() override
    {
        setFirstLaunchFlag(false);
        PlayerTest::TearDown();
    }

    // The launch: the record loads and is prepared, then the migrations run.
    PlayerActorBase* launch(bool first)
    {
        setFirstLaunchFlag(first);
        PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
        player->loadPlayer();
        player->prepareOnLaunch();
        runVersionMigrations();
        return player;
    }

    // The record and settings are dropped from memory, as a new process
    // starts.
    static void forget()
    {
        PlayerEntity_Wrapper::purgeSharedPlayerEntity();
        PlayerActorBase::purgeSharedPlayers();
        CorrinDBManager::purgeSharedManager();
        engine2d::UserDefaults::resetStandardUserDefaults();
    }

    // The play time the record holds on disk, as a new launch reads it.
    static float storedPlayTime()
    {
        forget();
        initDataBase();
        PlayerActorBase* relaunched = PlayerActorBase::sharedPlayerActor();
        relaunched->loadPlayer();
        return relaunched->getTotalGameTime();
    }
};

void reachTitles(PlayerActorBase* player, std::initializer_list<int> numbers)
{
    for (int number : numbers) {
        PlayerActorBase::replaceArrayNumber(player->getAchievements(), number, 1);
    }
}

} // namespace

TEST_F(VersionMigrations, LaunchesFromEachPastVersion)
{
    struct Case {
        const char* name;
        bool first;
        std::optional<std::string> stored; // "kCurrentGameVersion" before
        bool cacheRemoved; // "1.7.6CacheRemoved"
        int oldGems; // "GemNum"
        float playTime; // before
        float expectedPlayTime;
        int expectedGems; // "GemAllNum"
        const char* expectedPrevious;
    };
    // Titles 34 and 35 reached: their play time is 6000 s.
    const Case cases[] = {
        { "fresh install", true, std::nullopt, false, 0, 0, 0, 0, "0" },
        { "from 1.7.6 with 12 gems", false, "1.7.6", true, 12, 100, 6000, 12, "1.7.6" },
        { "from 1.10.0, newer than 1.7.7", false, "1.10.0", true, 0, 100, 100, 0, "1.10.0" },
        { "no stored version counts as older", false, std::nullopt, true, 0, 100, 6000, 0, "0" },
        { "a malformed version counts as older", false, "1.7.x", true, 0, 100, 6000, 0, "1.7.x" },
        { "caches never cleared", false, "1.7.6", false, 0, 100, 100, 0, "1.7.6" },
        { "play time beyond the titles is kept", false, "1.7.6", true, 0, 9000, 9000, 0, "1.7.6" },
        { "the same version", false, "1.8.0", true, 0, 100, 100, 0, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget();
        TempHome fresh;
        initDataBase();
        if (c.stored) {
            setStringSetting("kCurrentGameVersion", *c.stored);
        }
        setBoolSetting("1.7.6CacheRemoved", c.cacheRemoved);
        setIntegerSetting("GemNum", c.oldGems);
        {
            PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
            player->setTutorialPlayed(true);
            player->setTotalGameTime(c.playTime);
            reachTitles(player, { 34, 35 });
            player->savePlayerRecord();
        }
        PlayerActorBase* player = launch(c.first);
        EXPECT_EQ(getIntegerSetting("GnumUpdate", 0), 1111);
        EXPECT_EQ(getIntegerSetting("GemNum", -1), 0);
        EXPECT_EQ(getIntegerSetting("GemAllNum", 0), c.expectedGems);
        EXPECT_FLOAT_EQ(player->getTotalGameTime(), c.expectedPlayTime);
        EXPECT_TRUE(getBoolSetting("kGameInterfaceCompleted", false));
        EXPECT_EQ(getBoolSetting("kFishVersionIsTheLasted", false), c.expectedPlayTime != c.playTime);
        EXPECT_EQ(readStringSetting("kCurrentGameVersion"), "1.8.0");
        EXPECT_EQ(readStringSetting("kPreviousGameVersion"), c.expectedPrevious ? c.expectedPrevious : "");
        EXPECT_FLOAT_EQ(storedPlayTime(), c.expectedPlayTime) << "the record on disk";
        forget();
    }
}

TEST_F(VersionMigrations, ARerunChangesNothingAndANewVersionIsRecordedOnce)
{
    setStringSetting("kCurrentGameVersion", "1.7.6");
    setBoolSetting("1.7.6CacheRemoved", true);
    setIntegerSetting("GemNum", 12);
    PlayerActorBase::sharedPlayerActor()->setTutorialPlayed(true);
    PlayerActorBase::sharedPlayerActor()->savePlayerRecord();
    PlayerActorBase* player = launch(false);
    EXPECT_FLOAT_EQ(player->getTotalGameTime(), 0) << "no title reached, no play time";

    // Titles reached later do not run the migration again, nor does the old
    // count come back.
    reachTitles(player, { 34, 35 });
    setIntegerSetting("GemNum", 7);
    setIntegerSetting("GemAllNum", 3);
    player->prepareOnLaunch();
    runVersionMigrations();
    EXPECT_FLOAT_EQ(player->getTotalGameTime(), 0);
    EXPECT_EQ(getIntegerSetting("GemAllNum", 0), 3);
    EXPECT_EQ(readStringSetting("kPreviousGameVersion"), "1.7.6");

    services.version = "1.9.0";
    runVersionMigrations();
    EXPECT_EQ(readStringSetting("kCurrentGameVersion"), "1.9.0");
    EXPECT_EQ(readStringSetting("kPreviousGameVersion"), "1.8.0");
}

TEST(VersionOrder, ComparesByNumberParts)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        { "1.10.0", "1.7.7", 1 },
        { "1.7.6", "1.7.7", -1 },
        { "1.7.7", "1.7.7", 0 },
        { "1.7", "1.7.0", 0 },
        { "2", "1.99.99", 1 },
        { "", "1.7.7", -1 },
        { "abc", "1.7.7", -1 },
        { "1..7", "0.1", -1 },
        { "1.7.", "0.1", -1 },
        { "-1.7", "0.1", -1 },
        { "99999999999999999999", "1", -1 },
        { "", "", 0 },
    };
    for (const Case& c : cases) {
        const int result = compareVersions(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " against " << c.b;
    }
}
