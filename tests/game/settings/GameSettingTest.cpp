/*
 * Checks GameSetting's built-in tables and numbers and that the fish expectation is handed out as
 * a copy. It also covers the lists read from a temporary bundle, with the chest reward reader and
 * online port faked, per-stage table loading, the level factor curve and the shared instance. The
 * fixture's bundle holds the plist files the setting reads. Its destructor purges the plist cache
 * so a file read in one test is not served to the next.
 */
#include "game/settings/GameSetting.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCFileUtils.h"
#include "game/ports/OnlinePort.h"
#include "tests/support/EngineObjectTest.h"
#include "tests/support/TempBundle.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using Rows = std::vector<std::vector<int>>;

// Default part percents, repeated for each of the 13 fish kinds.
const std::vector<int> kPlainParts = { 100, 50, 20, 10, 10 };
const std::vector<int> kStandardKindPercent = { 20, 30, 40, 50, 60, 70, 80, 90, 110, 120, 130, 20, 60 };

// Seven level rows, each with a percent for the 13 kinds.
const Rows kLevelKindPercent = {
    { 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 100, 80, 80 },
    { 80, 80, 80, 80, 80, 80, 80, 80, 80, 100, 120, 80, 80 },
    { 80, 80, 80, 80, 80, 80, 80, 80, 80, 100, 120, 80, 80 },
    { 80, 80, 80, 80, 80, 80, 80, 80, 100, 120, 120, 80, 80 },
    { 80, 80, 80, 80, 80, 80, 80, 80, 100, 100, 120, 80, 80 },
    { 80, 80, 80, 80, 80, 80, 80, 80, 100, 120, 120, 80, 80 },
    { 80, 80, 80, 80, 80, 80, 80, 100, 120, 120, 120, 80, 80 },
};

class GameSettingTest : public velorin_test::EngineObjectTest {
protected:
    ~GameSettingTest() override { engine2d::CCFileUtils::purgePlistDataCache(); }

    velorin_test::TempBundle bundle;
};

// The fish world's reader, with one chest fish, and the online services,
// counting the configuration requests.
struct FakeProviders : ChestRewardReader, OnlinePort {
    // Returns one chest fish entry with a maximum of 40 and a single gold reward.
    ChestRewardTable loadChestFishNum() override
    {
        ChestFishEntry entry;
        entry.maximum = 40;
        entry.rewards.push_back({ 50, 100, 10, "gold" });
        return { entry };
    }
    // Counts each configuration request so the test can tell how many calls reached the port.
    void requestGameConfig() override { ++requests; }

    int requests = 0;
};

} // namespace

TEST_F(GameSettingTest, StartsWithTheBuiltInValues)
{
    GameSetting setting;
    EXPECT_EQ(setting.kindPartPercent, Rows(13, kPlainParts));
    EXPECT_EQ(setting.levelKindPercent, kLevelKindPercent);
    EXPECT_EQ(setting.kindPercent, kStandardKindPercent);
    EXPECT_EQ(setting.fishBaseValue,
        (std::vector<int> { 300, 300, 400, 500, 600, 1000, 1500, 2000, 4000, 8000, 16000, 300, 600 }));
    EXPECT_EQ(setting.bulletRange,
        (std::vector<int> { 350, 350, 450, 450, 550, 650, 700, 800, 800, 800, 800, 800 }));
    EXPECT_EQ(setting.bulletSpeed,
        (std::vector<int> { 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 200 }));
    EXPECT_EQ(setting.levelPercentA, (std::vector<int> { 68, 82, 90, 102, 109, 118, 125 }));
    EXPECT_EQ(setting.levelPercentB, setting.levelPercentA);
    EXPECT_EQ(setting.levelPercentC, setting.levelPercentA);
    ASSERT_EQ(setting.fishScore.size(), 13u);
    EXPECT_EQ(setting.fishScore[0], 100);
    EXPECT_EQ(setting.fishScore[10], 1);
    // Only the first eleven scores are summed, 100 and 1 among them, giving 324.
    EXPECT_EQ(std::accumulate(setting.fishScore.begin(), setting.fishScore.begin() + 11, 0), 324);

    EXPECT_EQ(setting.getCoinCap(), 200);
    EXPECT_EQ(setting.getRoundTime(), 300.0f);
    EXPECT_EQ(setting.getWaveInterval(), 6.0f);
    EXPECT_EQ(setting.getFireInterval(), 0.38f);
    EXPECT_EQ(setting.getDifficultySpendThreshold(), 200);
    EXPECT_EQ(setting.getLevelCounterThreshold(), 200);
    EXPECT_EQ(setting.getDifficultyFactor(), 1.0f);
    EXPECT_EQ(setting.getLevelFactor(), 1.0f);
    EXPECT_EQ(setting.getReservedFactor(), 1.0f);
    EXPECT_EQ(setting.getOnlineRefillInterval(), 60.0f);
    EXPECT_EQ(setting.getOfflineRefillPeriod(), 900.0f);
    EXPECT_EQ(setting.getRefillCoins(), 5);
    EXPECT_EQ(setting.getLaserEnergyUnit(), 1500);
    EXPECT_EQ(setting.getCatchCounter(), 0);
    EXPECT_EQ(setting.getScaleFactor(), 1.0f);
    EXPECT_FALSE(setting.isShopBusy());
    EXPECT_EQ(setting.getFreeCoinsAdType(), 0);
    EXPECT_EQ(setting.getOnLineVersion(), "");
    EXPECT_FALSE(setting.getEnableUserCenter());
    EXPECT_EQ(setting.getAttackTableRows(), nullptr);
}

TEST_F(GameSettingTest, TheExpectationIsHandedOutAsACopy)
{
    GameSetting setting;
    // The getter returns a vector by value, so writing 99 into this copy leaves the stored 3.75
    // unchanged; only the setter replaces the stored values.
    std::vector<float> expectation = setting.getFishExpectation();
    ASSERT_EQ(expectation.size(), 13u);
    EXPECT_EQ(expectation[7], 2.4605f);
    expectation[0] = 99.0f;
    EXPECT_EQ(setting.getFishExpectation()[0], 3.75f);
    setting.setFishExpectation(std::vector<float>(13, 0.5f));
    EXPECT_EQ(setting.getFishExpectation()[12], 0.5f);
}

TEST_F(GameSettingTest, TheListsComeFromTheBundleAndTheHooksAreUsed)
{
    bundle.write("Achievement.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array>"
        "<dict><key>name</key><string>First</string></dict>"
        "<dict><key>name</key><string>Second</string></dict></array></plist>");
    FakeProviders providers;
    // Both ports point at one fake and stay installed until the inner block has destroyed the
    // setting, then are cleared so no later test reaches this fake.
    ChestRewardReader::install(&providers);
    OnlinePort::install(&providers);
    {
        GameSetting setting;
        ASSERT_NE(setting.achievementTable, nullptr);
        EXPECT_EQ(setting.achievementTable->count(), 2u);
        // No chest fish plist is written, yet the table is non-null and empty.
        ASSERT_NE(setting.chestFishTable, nullptr) << "a missing list is an empty one";
        EXPECT_EQ(setting.chestFishTable->count(), 0u);
        ASSERT_EQ(setting.chestRewardTable.size(), 1u);
        EXPECT_EQ(setting.chestRewardTable[0].rewards[0].type, "gold");

        // Zeroed after construction so only the explicit request below is counted.
        providers.requests = 0;
        setting.requestRemoteConfig();
        EXPECT_EQ(providers.requests, 1);
    }
    ChestRewardReader::install(nullptr);
    OnlinePort::install(nullptr);
}

TEST_F(GameSettingTest, StageTablesReplaceTheirEntriesWhole)
{
    GameSetting setting;
    setting.loadStageTables(2);
    // Stage 2 replaces the kind percents, the base values and both thresholds, but leaves the part
    // percents at their defaults.
    EXPECT_EQ(setting.kindPercent, std::vector<int>(13, 190));
    EXPECT_EQ(setting.fishBaseValue,
        (std::vector<int> { 333, 200, 250, 300, 333, 1000, 2000, 1429, 2500, 5000, 10000, 150, 333 }));
    EXPECT_EQ(setting.kindPartPercent, Rows(13, kPlainParts));
    EXPECT_EQ(setting.getDifficultySpendThreshold(), 50);
    EXPECT_EQ(setting.getLevelCounterThreshold(), 100);

    setting.loadStageTables(1);
    // Loading stage 1 after 2 brings back the built-in values, so each load sets its tables whole
    // instead of layering on the last one.
    EXPECT_EQ(setting.kindPercent, kStandardKindPercent);
    EXPECT_EQ(setting.getDifficultySpendThreshold(), 200);
    EXPECT_EQ(setting.getLevelCounterThreshold(), 200);

    for (int stage : { 3, 2, 3, 1, 3 }) {
        setting.loadStageTables(stage);
    }
    ASSERT_EQ(setting.kindPartPercent.size(), 13u);
    // After a run ending in stage 3, rows 0 and 2 of the part percents carry stage 3's values
    // while row 3 stays plain, and the level rows are untouched.
    EXPECT_EQ(setting.kindPartPercent[0], (std::vector<int> { 100, 50, 30, 20, 20 }));
    EXPECT_EQ(setting.kindPartPercent[2], (std::vector<int> { 100, 50, 30, 20, 20 }));
    EXPECT_EQ(setting.kindPartPercent[3], kPlainParts);
    EXPECT_EQ(setting.levelKindPercent, kLevelKindPercent);

    setting.kindPercent[0] = 7;
    for (int stage : { 0, 4, -1 }) {
        setting.loadStageTables(stage);
    }
    // Stages 0, 4 and -1 change nothing: the hand-set 7 and the threshold of 200 remain.
    EXPECT_EQ(setting.kindPercent[0], 7);
    EXPECT_EQ(setting.getDifficultySpendThreshold(), 200);
}

TEST_F(GameSettingTest, TheLevelFactorSwingsAlongASineCurve)
{
    struct Case {
        int level;
        int mode;
        float factor;
    };
    // Level 30 in mode 3 matches mode 1, and level 0 gives 1.03 in both modes.
    const Case cases[] = {
        { 1, 1, 1.0012f },
        { 1, 2, 1.0108f },
        { 2, 1, 0.9543f },
        { 2, 2, 0.9795f },
        { 10, 1, 1.3464f },
        { 10, 2, 1.2410f },
        { 30, 1, 0.4252f },
        { 30, 2, 0.6268f },
        { 30, 3, 0.4252f },
        { 0, 1, 1.03f },
        { 0, 2, 1.03f },
    };
    GameSetting setting;
    for (const Case& c : cases) {
        setting.updateLevelFactor(c.level, c.mode);
        EXPECT_NEAR(setting.getLevelFactor(), c.factor, 0.00006f)
            << "level " << c.level << " mode " << c.mode;
    }
}

TEST_F(GameSettingTest, TheSharedSettingsAreOneObject)
{
    GameSetting* shared = GameSetting::sharedGameSetting();
    EXPECT_EQ(GameSetting::sharedGameSetting(), shared);
    shared->setCatchCounter(11);
    EXPECT_EQ(GameSetting::sharedGameSetting()->getCatchCounter(), 11);
    // Set back to 0 so the shared object does not carry 11 into later tests.
    shared->setCatchCounter(0);
}
