/*
 * Checks how the settings API stores values under protected keys: each value is written as text
 * framed in brackets, padded with blanks to a multiple of four bytes and at least eight, then
 * enciphered with Xxtea and kept as bytes, while other keys stay plain entries. Each test gets its
 * own home from TempHome, and the fixture's destructor drops the in-memory store and the
 * cipher-key variable so neither carries into the next test. Expected bytes are built by
 * enciphering the padded text with the same key, so a match proves the framing, the padding and
 * the key together. Damaged stored bytes read as absent, and the first protected read upgrades
 * older plain values once.
 */
#include "engine2d/platform/AppSettings.h"
#include "engine2d/platform/UserDefaults.h"
#include "engine2d/support/Xxtea.h"
#include "game/settings/SettingsAPI.h"
#include "game/settings/UserDefaultDataManager.h"
#include "game/settings/UserDefaultDataManager_ios.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace Xxtea = engine2d::Xxtea;

using engine2d::UserDefaults;

namespace {

// Turns each pair of hex digits into one byte; the loop stops when fewer than two digits remain,
// so "0a1" gives the single byte 0x0a, and std::stoul throws on a pair that is not hex.
std::vector<uint8_t> fromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The decoded bytes are copied into the key from its front; the 32-digit strings used here give 16
// bytes.
Xxtea::Key keyFromHex(const std::string& hex)
{
    Xxtea::Key key {};
    std::vector<uint8_t> bytes = fromHex(hex);
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

class ProtectedKeys : public ::testing::Test {
protected:
    // The body runs before the TempHome member is destroyed, so the shared store is dropped while
    // its home still exists, and the cipher-key variable is cleared so the next test starts on the
    // built-in key.
    ~ProtectedKeys() override
    {
        UserDefaults::resetStandardUserDefaults();
        unsetenv("VELORIN_SETTING_CipherKey");
    }

    static UserDefaults& store() { return UserDefaults::standardUserDefaults(); }

    // A key missing or held as a plain entry fails the expectation and returns an empty vector,
    // which then fails the caller's comparison as well.
    static std::vector<unsigned char> storedBytes(const char* key)
    {
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(store().dataForKey(key, bytes)) << key << " is not stored as bytes";
        return bytes;
    }

    velorin_test::TempHome home;
};

// The key the analytics ciphers use as well.
constexpr const char* kBuiltInKey = "5a1e7c93d2f04b68a1c3e5d7f9b20486";

} // namespace

TEST_F(ProtectedKeys, ValuesAreStoredFramedPaddedAndEnciphered)
{
    setIntegerSetting("GemAllNum", 12);
    setIntegerSetting("LaserNum", -7);
    setFloatSetting("OldLaserNum", 2.5f);
    setBoolSetting("kGameInterfaceCompleted", true);
    setIntegerSetting("ToxicFogNum", 123456);
    setIntegerSetting("StrengThenNum", 1234567);
    setStringSetting("kUserCenterUserName", "Fishers \xe9\xad\x9a");

    struct Case {
        const char* key;
        const char* payload; // framed text with its blanks
    };
    // Each payload is padded to a multiple of four and at least eight bytes: "[12]" has 4 bytes
    // and gets four blanks, "[2.500000]" has 10 and gets two, "[123456]" already has 8 and gets
    // none, and "[1234567]" has 9 and gets three to reach 12.
    const Case cases[] = {
        { "GemAllNum", "[12]    " },
        { "LaserNum", "[-7]    " },
        { "OldLaserNum", "[2.500000]  " },
        { "kGameInterfaceCompleted", "[1]     " },
        { "ToxicFogNum", "[123456]" },
        { "StrengThenNum", "[1234567]   " },
        { "kUserCenterUserName", "[Fishers \xe9\xad\x9a]   " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string payload = c.payload;
        std::vector<uint8_t> expected(payload.begin(), payload.end());
        Xxtea::encipher(expected.data(), expected.size(), keyFromHex(kBuiltInKey));
        EXPECT_EQ(storedBytes(c.key), expected);
    }

    EXPECT_EQ(getIntegerSetting("GemAllNum", 0), 12);
    // The data manager returns the stored -7 unchanged; only the settings API bounds it when
    // reading.
    EXPECT_EQ(UserDefaultDataManager::getIntegerForKey("LaserNum"), -7);
    EXPECT_EQ(getIntegerSetting("LaserNum", 0), 0) << "a stock below 0 is held to 0 when the game reads it";
    EXPECT_EQ(getFloatSetting("OldLaserNum", 0), 2.5f);
    EXPECT_TRUE(getBoolSetting("kGameInterfaceCompleted", false));
    EXPECT_EQ(getIntegerSetting("ToxicFogNum", 0), 123456);
    EXPECT_EQ(readStringSetting("kUserCenterUserName"), "Fishers \xe9\xad\x9a");
    // Typed reads of texts: int by the floating-point value truncated, bool by
    // the leading integer.
    EXPECT_EQ(UserDefaultDataManager::getIntegerForKey("OldLaserNum"), 2);
    // OldLaserNum holds the text 2.500000, whose leading integer 2 is nonzero, so it reads true;
    // the name text has no leading integer and reads false.
    EXPECT_TRUE(UserDefaultDataManager::getBoolForKey("OldLaserNum"));
    EXPECT_FALSE(UserDefaultDataManager::getBoolForKey("kUserCenterUserName"));
}

// Matching is exact: a changed letter's case or a trailing blank makes the key unprotected, and
// such a key is written as a plain integer with no data entry.
TEST_F(ProtectedKeys, OnlyExactKeysAreProtected)
{
    EXPECT_TRUE(UserDefaultDataManager::isProtectedKey("LaserNum"));
    EXPECT_TRUE(UserDefaultDataManager::isProtectedKey("k_supperWeaponTotalSave"));
    EXPECT_FALSE(UserDefaultDataManager::isProtectedKey("laserNum"));
    EXPECT_FALSE(UserDefaultDataManager::isProtectedKey("LaserNum "));
    EXPECT_FALSE(UserDefaultDataManager::isProtectedKey(""));

    setIntegerSetting("laserNum", 5);
    EXPECT_EQ(store().integerForKey("laserNum"), 5);
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(store().dataForKey("laserNum", bytes));
}

// A value never written gives the caller's default; readStringSetting with one argument falls back
// to the empty text, and a null key gives the default.
TEST_F(ProtectedKeys, AbsentValuesGiveTheCallersDefault)
{
    EXPECT_TRUE(getBoolSetting("IsFirst", true));
    EXPECT_EQ(getFloatSetting("MusicVolume", 1.0f), 1.0f);
    EXPECT_EQ(getIntegerSetting("GemAllNum", 3), 3);
    EXPECT_EQ(readStringSetting("kUserCenterId", "none"), "none");
    EXPECT_EQ(readStringSetting("kUserCenterId"), "");
    EXPECT_EQ(readStringSetting(nullptr, "none"), "none");

    setFloatSetting("MusicVolume", 0.25f);
    setBoolSetting("IsFirst", false);
    EXPECT_EQ(getFloatSetting("MusicVolume", 1.0f), 0.25f);
    EXPECT_FALSE(getBoolSetting("IsFirst", true));
}

// Each damaged form is planted straight into the store as data and must read as absent three ways:
// hasValueForKey false, the caller's default from the API, and 0 from the data manager.
TEST_F(ProtectedKeys, ATamperedValueReadsAsAbsent)
{
    setIntegerSetting("GemAllNum", 12);
    std::vector<unsigned char> good = storedBytes("GemAllNum");

    std::vector<std::vector<unsigned char>> tampered;
    tampered.push_back(good);
    tampered.back()[3] ^= 0x40; // a flipped bit
    tampered.push_back(std::vector<unsigned char>(good.begin(), good.begin() + 6)); // under 8 bytes
    tampered.push_back(good);
    tampered.back().push_back(0); // not a multiple of 4
    tampered.push_back({});
    for (const auto& bytes : tampered) {
        store().setData("GemAllNum", bytes);
        EXPECT_FALSE(UserDefaultDataManager::hasValueForKey("GemAllNum"));
        EXPECT_EQ(getIntegerSetting("GemAllNum", -1), -1);
        EXPECT_EQ(UserDefaultDataManager::getIntegerForKey("GemAllNum"), 0);
    }
    // A plain entry under a protected key is not a protected value either.
    store().setInteger("GemAllNum", 40);
    EXPECT_EQ(getIntegerSetting("GemAllNum", -1), -1);
}

// An empty or null text removes the entry instead of storing an empty frame, so the key is gone
// and a read gives the default.
TEST_F(ProtectedKeys, AnEmptyTextClearsAStoredAccount)
{
    setStringSetting("kUserCenterUserName", "fisher");
    setStringSetting("kUserCenterPassword", "s3cret");
    setStringSetting("kUserCenterUserName", "");
    setStringSetting("kUserCenterPassword", nullptr);
    EXPECT_FALSE(store().hasKey("kUserCenterUserName"));
    EXPECT_FALSE(store().hasKey("kUserCenterPassword"));
    EXPECT_EQ(readStringSetting("kUserCenterUserName", "none"), "none");
}

// synchronizeSettings writes the store to the file and the reset drops the in-memory copy, so the
// reads that follow come from the file.
TEST_F(ProtectedKeys, ValuesSurviveTheStoreBeingWrittenAndReadAgain)
{
    setIntegerSetting("GemAllNum", 77);
    setStringSetting("kUserCenterPassword", "s3cret");
    setIntegerSetting("Plain", 5);
    synchronizeSettings();
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(getIntegerSetting("GemAllNum", 0), 77);
    EXPECT_EQ(readStringSetting("kUserCenterPassword"), "s3cret");
    EXPECT_EQ(getIntegerSetting("Plain", 0), 5);
}

// The environment variable takes effect at once: the value written under the built-in key no
// longer deciphers and reads as absent, while one written after the change reads back.
TEST_F(ProtectedKeys, TheCipherKeyIsTheSharedSetting)
{
    setIntegerSetting("GemAllNum", 12);
    setenv("VELORIN_SETTING_CipherKey", "000102030405060708090a0b0c0d0e0f", 1);
    EXPECT_EQ(getIntegerSetting("GemAllNum", -1), -1) << "another key cannot read the value";
    setIntegerSetting("GemAllNum", 30);
    EXPECT_EQ(getIntegerSetting("GemAllNum", -1), 30);

    std::vector<uint8_t> expected = { '[', '3', '0', ']', ' ', ' ', ' ', ' ' };
    Xxtea::encipher(expected.data(), expected.size(), keyFromHex("000102030405060708090a0b0c0d0e0f"));
    EXPECT_EQ(storedBytes("GemAllNum"), expected);
    EXPECT_EQ(Xxtea::sharedKey(), keyFromHex("000102030405060708090a0b0c0d0e0f"))
        << "one key for every component";

    // A malformed key is reported (without any value) and the built-in one used.
    setenv("VELORIN_SETTING_CipherKey", "not-a-key", 1);
    // The report must name the setting without repeating the bad value; the built-in key was used,
    // so 44 still reads after the variable is removed.
    testing::internal::CaptureStderr();
    setIntegerSetting("GemAllNum", 44);
    int read = getIntegerSetting("GemAllNum", -1);
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(read, 44);
    EXPECT_NE(report.find("CipherKey"), std::string::npos);
    EXPECT_EQ(report.find("not-a-key"), std::string::npos);
    unsetenv("VELORIN_SETTING_CipherKey");
    EXPECT_EQ(getIntegerSetting("GemAllNum", -1), 44);
}

// Twenty writes and reads yield exactly one stderr line, so the broken file is reported once
// rather than at each protected access.
TEST_F(ProtectedKeys, TheSettingsFileIsReadOnceForManyValues)
{
    // A settings file that is no property list: reported once, not at every
    // protected read and write.
    std::ofstream(engine2d::AppSettings::filePath()) << "<plist><dict><key>CipherKey";
    testing::internal::CaptureStderr();
    for (int i = 0; i < 20; ++i) {
        setIntegerSetting("GemAllNum", i);
        EXPECT_EQ(getIntegerSetting("GemAllNum", -1), i);
    }
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;

    // The values are enciphered under the default shared key.
    std::vector<uint8_t> expected = { '[', '1', '9', ']', ' ', ' ', ' ', ' ' };
    Xxtea::encipher(expected.data(), expected.size(), keyFromHex(kBuiltInKey));
    EXPECT_EQ(storedBytes("GemAllNum"), expected);
}

// Plain entries are planted directly under protected keys; the first protected read upgrades all
// of them, not only the key read, and sets the marker string.
TEST_F(ProtectedKeys, PlainValuesOfEveryProtectedKeyAreUpgradedOnce)
{
    store().setInteger("LaserNum", 250);
    store().setInteger("GemAllNum", 30);
    store().setBool("kGameInterfaceCompleted", true);
    store().setString("kUserCenterUserName", "fisher");
    store().setString("kUserCenterPassword", "s3cret");
    store().setFloat("ToxicFogNum", 3.0f);
    store().setString("k_supperWeaponNum", "");

    testing::internal::CaptureStderr();
    EXPECT_EQ(getIntegerSetting("LaserNum", 0), 250);
    std::string output = testing::internal::GetCapturedStderr();
    // Nothing of the stored values, checked here with the password text, is written to stderr
    // during the upgrade.
    EXPECT_EQ(output.find("s3cret"), std::string::npos);

    std::string marker;
    ASSERT_TRUE(store().stringForKey("NewAchievementEnableVersion", marker));
    EXPECT_FALSE(marker.empty());
    for (const char* key : { "LaserNum", "GemAllNum", "kGameInterfaceCompleted", "kUserCenterUserName",
             "kUserCenterPassword", "ToxicFogNum" }) {
        // Every upgraded value is now data whose length is a multiple of four, as the padding
        // requires.
        EXPECT_EQ(storedBytes(key).size() % 4, 0u) << key;
    }
    EXPECT_EQ(getIntegerSetting("GemAllNum", 0), 30);
    EXPECT_TRUE(getBoolSetting("kGameInterfaceCompleted", false));
    EXPECT_EQ(readStringSetting("kUserCenterUserName"), "fisher");
    EXPECT_EQ(readStringSetting("kUserCenterPassword"), "s3cret");
    // The plain float 3.0 comes back as the integer 3, while the empty plain text under
    // k_supperWeaponNum is not upgraded into a value, so its read gives the default 9.
    EXPECT_EQ(getIntegerSetting("ToxicFogNum", 0), 3);
    EXPECT_EQ(getIntegerSetting("k_supperWeaponNum", 9), 9);

    // With the marker in place a later plain value is left alone.
    store().setInteger("OldLaserNum", 8);
    EXPECT_EQ(getIntegerSetting("LaserNum", 0), 250);
    std::string after;
    store().stringForKey("NewAchievementEnableVersion", after);
    EXPECT_EQ(after, marker);
    EXPECT_EQ(store().integerForKey("OldLaserNum"), 8);
    // The plain entry still counts as no protected value, so the caller's default comes back.
    EXPECT_EQ(getIntegerSetting("OldLaserNum", -1), -1);
}
