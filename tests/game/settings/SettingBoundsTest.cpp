// Integers planted in the settings file (an edited or damaged file) read
// back within what the game does with each key, enciphered keys and plain
// ones alike, after a real write and a fresh read of the file.
#include "engine2d/platform/UserDefaults.h"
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

// The largest count the game keeps.
constexpr int kCap = 999'999'999;
// The caller's default: no value outside a key's range reads as it.
constexpr int kCallersDefault = -77;

struct Planted {
    const char* key;
    int largest, smallest, minusOne; // read back after INT_MAX, INT_MIN, -1
    int kept; // kept as it is: a bounded key's largest value
    int pastKept; // read back after kept + 1
};

const Planted kPlanted[] = {
    // Counts and amounts: held to the count cap and 0.
    { "GemAllNum", kCap, 0, 0, kCap, kCap },
    { "GemNum", kCap, 0, 0, kCap, kCap },
    { "StrengThenNum", kCap, 0, 0, kCap, kCap },
    { "ToxicFogNum", kCap, 0, 0, kCap, kCap },
    { "LaserNum", kCap, 0, 0, kCap, kCap },
    { "OldLaserNum", kCap, 0, 0, kCap, kCap },
    { "k_supperWeaponTotalSave", kCap, 0, 0, kCap, kCap },
    { "k_supperWeaponSaveNormal", kCap, 0, 0, kCap, kCap },
    { "KToxicFogShootNum", kCap, 0, 0, kCap, kCap },
    { "KStartSceneCount", kCap, 0, 0, kCap, kCap },
    { "PurchasedCoins", kCap, 0, 0, kCap, kCap },
    { "startupCount", kCap, 0, 0, kCap, kCap },
    { "SessionTime", kCap, 0, 0, kCap, kCap },
    { "GemAppearanceNumber", kCap, 0, 0, kCap, kCap },
    { "GoldenTroutNumber", kCap, 0, 0, kCap, kCap },
    { "GemRemainingTime", kCap, 0, 0, kCap, kCap },
    { "GoldenTroutRemainingTime", kCap, 0, 0, kCap, kCap },
    { "CurClickCoinsTpye", kCap, 0, 0, kCap, kCap },
    { "GoodPriceUSA", kCap, 0, 0, kCap, kCap },
    // Counts the game keeps smaller (three storage places, the jackpot's
    // 490,000), and the teaching's steps (over after 16).
    { "k_supperWeaponNum", 3, 0, 0, 3, 3 },
    { "JackPotExperienceCount", 490000, 0, 0, 490000, 490000 },
    { "KSpecialCannonTeaching", 16, 0, 0, 16, 16 },
    // Choices: outside their range, a value of their own inside it.
    { "UserPreviousPlayedStage", 1, 1, 1, 3, 1 }, // stages 1 to 3: the first
    { "UseLaser", 0, 0, 0, 3, 0 }, // states 0 to 3: none
    { "CurrentSpecialWeaponSelected", 8, 8, 8, 9, 8 }, // laser 8, storm 9: the laser
    { "currentMusicPlayType", 0, 0, 0, 2, 0 }, // kinds 0 to 2: the game's own
    { "WeiBoAdd", 0, 0, 0, 4, 0 }, // five texts: the first
    // Compared or kept whole only: as stored.
    { "NOTICE_VERSION", INT_MAX, INT_MIN, -1, 7, 8 },
    { "LOOK_VERSION", INT_MAX, INT_MIN, -1, 6, 7 },
    { "CurClickBuyTime", INT_MAX, INT_MIN, -1, 1700000000, 1700000001 },
    { "GemTheCurrentTime", INT_MAX, INT_MIN, -1, 20240501, 20240502 },
    { "GoldenTroutCurrentTime", INT_MAX, INT_MIN, -1, 20240502, 20240503 },
    { "DRSettledPrize", INT_MAX, INT_MIN, -1, 12, 13 },
    { "GnumUpdate", INT_MAX, INT_MIN, -1, 1, 2 },
    { "kUserDefaultKeyAdsPlateform", INT_MAX, INT_MIN, -1, 1, 2 },
    { "UpdateDeviceTokenDate", INT_MAX, INT_MIN, -1, 1700000000, 1700000001 },
    { "expiration_Date", INT_MAX, INT_MIN, -1, 1700000000, 1700000001 },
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
            // Read twice, as the keys read every frame are.
            for (int read = 0; read < 2; ++read) {
                EXPECT_EQ(getIntegerSetting(planted.key, kCallersDefault), planted.*column.expected) << planted.key;
            }
        }
    }
    // A held value is said once per key and reading of the file, however
    // often it is read (some are read every frame); a value kept is not.
    const std::vector<std::string> lines = log.lines();
    for (const Planted& planted : kPlanted) {
        const int held = (planted.largest != INT_MAX) + (planted.smallest != INT_MIN) + (planted.minusOne != -1);
        const std::string said = std::string("stored ") + planted.key + " of";
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                      [&said](const std::string& line) { return line.find(said) != std::string::npos; }),
            held)
            << planted.key << "\n"
            << log.text();
    }
    // The edge: the largest value kept, and the next.
    for (const Planted& planted : kPlanted) {
        setIntegerSetting(planted.key, planted.kept);
        EXPECT_EQ(getIntegerSetting(planted.key, kCallersDefault), planted.kept) << planted.key;
        setIntegerSetting(planted.key, planted.kept + 1);
        EXPECT_EQ(getIntegerSetting(planted.key, kCallersDefault), planted.pastKept) << planted.key;
    }
    // Every key of the table is among the planted ones, so none goes unchecked.
    for (const SettingBounds::Bound& bound : SettingBounds::all()) {
        EXPECT_TRUE(std::any_of(std::begin(kPlanted), std::end(kPlanted),
            [&bound](const Planted& planted) { return bound.key == planted.key; }))
            << bound.key;
    }
}
