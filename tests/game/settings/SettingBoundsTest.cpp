// Integers planted in the settings file (an edited or damaged file) read
// back within what the game does with each key, enciphered keys and plain
// ones alike, after a real write and a fresh read of the file.
#include "engine2d/platform/UserDefaults.h"
#include "game/player/CountLimits.h"
#include "game/settings/SettingBounds.h"
#include "game/settings/SettingsAPI.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

using engine2d::UserDefaults;

namespace {

constexpr int kMax = CountLimits::kMaxCount;
// The caller's default, for the keys whose values outside their range read
// as it.
constexpr int kDefault = -77;

struct Planted {
    const char* key;
    int largest, smallest, minusOne; // read back after INT_MAX, INT_MIN, -1
    int inRange; // a value the key keeps as it is
};

const Planted kPlanted[] = {
    // Counts and amounts: held to the count bound.
    { "GemAllNum", kMax, 0, 0, 12 },
    { "GemNum", kMax, 0, 0, 3 },
    { "StrengThenNum", kMax, 0, 0, kMax },
    { "ToxicFogNum", kMax, 0, 0, 5 },
    { "LaserNum", kMax, 0, 0, 2 },
    { "OldLaserNum", kMax, 0, 0, 700 },
    { "k_supperWeaponTotalSave", kMax, 0, 0, 4500 },
    { "k_supperWeaponSaveNormal", kMax, 0, 0, 3000 },
    { "KToxicFogShootNum", kMax, 0, 0, 4 },
    { "KStartSceneCount", kMax, 0, 0, 2 },
    { "PurchasedCoins", kMax, 0, 0, 60000 },
    { "startupCount", kMax, 0, 0, 31 },
    { "GemAppearanceNumber", kMax, 0, 0, 1 },
    { "GoldenTroutNumber", kMax, 0, 0, 0 },
    { "GemRemainingTime", kMax, 0, 0, 600 },
    { "GoldenTroutRemainingTime", kMax, 0, 0, 1200 },
    { "CurClickCoinsTpye", kMax, 0, 0, 20000 },
    { "GoodPriceUSA", kMax, 0, 0, 199 },
    // Counts the game keeps smaller, and the teaching's steps.
    { "k_supperWeaponNum", 3, 0, 0, 3 },
    { "JackPotExperienceCount", 490000, 0, 0, 9900 },
    { "KSpecialCannonTeaching", 16, 0, 0, 15 },
    // Choices: the default outside their range.
    { "UserPreviousPlayedStage", kDefault, kDefault, kDefault, 3 },
    { "UseLaser", kDefault, kDefault, kDefault, 3 },
    { "CurrentSpecialWeaponSelected", kDefault, kDefault, kDefault, 9 },
    { "currentMusicPlayType", kDefault, kDefault, kDefault, 2 },
    { "WeiBoAdd", kDefault, kDefault, kDefault, 4 },
    // Compared or kept whole only: as stored.
    { "NOTICE_VERSION", INT_MAX, INT_MIN, -1, 7 },
    { "CurClickBuyTime", INT_MAX, INT_MIN, -1, 1700000000 },
    { "GemTheCurrentTime", INT_MAX, INT_MIN, -1, 20240501 },
};

class SettingBoundsTest : public ::testing::Test {
protected:
    ~SettingBoundsTest() override { UserDefaults::resetStandardUserDefaults(); }

    velorin_test::TempHome home;
};

} // namespace

TEST_F(SettingBoundsTest, PlantedExtremesReadBackWithinEachKeysBound)
{
    struct Column {
        const char* what;
        int stored;
        int Planted::*expected;
    } columns[] = {
        { "the largest int", INT_MAX, &Planted::largest },
        { "the smallest int", INT_MIN, &Planted::smallest },
        { "-1", -1, &Planted::minusOne },
    };
    velorin_test::ReportLog log;
    for (const Column& column : columns) {
        SCOPED_TRACE(column.what);
        for (const Planted& planted : kPlanted) {
            setIntegerSetting(planted.key, column.stored);
        }
        ASSERT_TRUE(synchronizeSettings());
        UserDefaults::resetStandardUserDefaults();
        for (const Planted& planted : kPlanted) {
            EXPECT_EQ(getIntegerSetting(planted.key, kDefault), planted.*column.expected) << planted.key;
        }
    }
    // A held value is said, once per key and run however often it is read
    // (some are read every frame).
    const std::vector<std::string> lines = log.lines();
    for (const Planted& planted : kPlanted) {
        const std::string said = std::string("stored ") + planted.key + " of";
        EXPECT_LE(std::count_if(lines.begin(), lines.end(),
                      [&said](const std::string& line) { return line.find(said) != std::string::npos; }),
            1)
            << log.text();
    }
    for (const Planted& planted : kPlanted) {
        setIntegerSetting(planted.key, planted.inRange);
        EXPECT_EQ(getIntegerSetting(planted.key, kDefault), planted.inRange) << planted.key;
    }
    // Every bounded key is among the planted ones, so none goes unchecked.
    for (const SettingBounds::Bound& bound : SettingBounds::all()) {
        EXPECT_TRUE(std::any_of(std::begin(kPlanted), std::end(kPlanted),
            [&bound](const Planted& planted) { return bound.key == planted.key; }))
            << bound.key;
    }
}
