// The first launch's take-over of the old XML settings and save from real
// files in a temporary home: what is migrated, what the engine's own
// key-value store keeps, and hostile or broken files, which are never read
// and never stop the launch.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/UserDefaults.h"
#include "engine2d/support/user_default/CCUserDefault.h"
#include "game/settings/SettingsAPI.h"
#include "shell/LegacyDataMigration.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempHome.h"

using namespace engine2d;
namespace fs = std::filesystem;

namespace {

const char* const kMigratedKeys[] = { "useAcceler", "playMusic", "playEffect", "rate", "colseLocalPush",
    "NewFishPrompt1", "TutorialPlayed", "isPaying", "addStarfish", "TutorialAwardReceived", "startupCount",
    "kUserDefaultKeyAdsPlateform", "CurrentSpecialWeaponSelected", "WeiBoAdd", "UseLaser",
    "UserPreviousPlayedStage", "LaserNum", "firstOpenTime", "PlayerEntity_Wrapper", "IsFirst" };

std::string document(const std::string& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>" + children + "</userDefaultRoot>\n";
}

// Ten nested levels of ten entity references: 10^10 copies once expanded.
std::string entityBomb()
{
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY a0 \"lol\">\n";
    for (int i = 1; i <= 10; ++i) {
        text += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) {
            text += "&a" + std::to_string(i - 1) + ";";
        }
        text += "\">\n";
    }
    return text + "]>\n<userDefaultRoot><startupCount>&a10;</startupCount></userDefaultRoot>\n";
}

// A save of about the given size that does not fit the preferences: markup
// is escaped there, so half a MiB of it or more grows past their bound.
std::string saveTooLargeForThePreferences(size_t bytes)
{
    const std::string small = document("<playerMoney>500</playerMoney>");
    std::string children = "<playerMoney>500</playerMoney>";
    for (size_t room = bytes - small.size(); room >= 8; room -= 8) {
        children += "<a>1</a>";
    }
    return document(children);
}

class LegacyDataMigrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::resetStandardUserDefaults();
        folder = CCFileUtils::getWriteablePath();
        fs::create_directories(folder);
    }

    void TearDown() override
    {
        CCUserDefault::purgeSharedUserDefault();
        UserDefaults::resetStandardUserDefaults();
    }

    // A first launch again: no migrated value, no leftover file.
    void startOver()
    {
        for (const char* key : kMigratedKeys) {
            UserDefaults::standardUserDefaults().removeObjectForKey(key);
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                fs::remove(entry.path());
            }
        }
    }

    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder + name, std::ios::binary) << text;
    }

    bool exists(const std::string& name) const { return fs::exists(folder + name); }

    std::string read(const std::string& name) const
    {
        std::ifstream in(folder + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The names beside the given one that a file moved aside got.
    int movedAside(const std::string& name) const
    {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            count += entry.path().filename().string().rfind(name + ".unreadable-", 0) == 0;
        }
        return count;
    }

    velorin_test::TempHome home;
    std::string folder;
};

TEST_F(LegacyDataMigrationTest, KnownSettingsMoveAndTheirTextsConvert)
{
    write("UserDefault.xml",
        document("<startupCount>7</startupCount><rate>false</rate><playMusic>True</playMusic>"
                 "<playEffect>1</playEffect><TutorialPlayed>true</TutorialPlayed><LaserNum>12 shots</LaserNum>"
                 "<UseLaser>none</UseLaser><firstOpenTime>1700000000.5</firstOpenTime>"
                 "<WeiBoAdd>1</WeiBoAdd><WeiBoAdd>3</WeiBoAdd><someoneElses>9</someoneElses>"));
    migrateLegacyData();
    EXPECT_EQ(getIntegerSetting("startupCount", -1), 7);
    EXPECT_FALSE(getBoolSetting("rate", true));
    EXPECT_FALSE(getBoolSetting("playMusic", true));
    EXPECT_FALSE(getBoolSetting("playEffect", true));
    EXPECT_TRUE(getBoolSetting("TutorialPlayed", false));
    EXPECT_EQ(getIntegerSetting("LaserNum", -1), 12);
    EXPECT_EQ(getIntegerSetting("UseLaser", -1), 0);
    EXPECT_EQ(getFloatSetting("firstOpenTime", 0), 1700000000.5f);
    // The later of two elements wins.
    EXPECT_EQ(getIntegerSetting("WeiBoAdd", -1), 3);
    EXPECT_EQ(getIntegerSetting("someoneElses", -1), -1);
    EXPECT_FALSE(getBoolSetting("IsFirst", true));
    // Only the engine's own key stays in its file.
    ASSERT_TRUE(exists("UserDefault.xml"));
    const std::string left = read("UserDefault.xml");
    EXPECT_NE(left.find("someoneElses"), std::string::npos) << left;
    EXPECT_EQ(left.find("startupCount"), std::string::npos) << left;
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("someoneElses"), "9");
}

TEST_F(LegacyDataMigrationTest, AFileOfMigratedKeysOnlyIsDeleted)
{
    write("UserDefault.xml", document("<rate>true</rate>"));
    migrateLegacyData();
    EXPECT_TRUE(getBoolSetting("rate", false));
    EXPECT_FALSE(exists("UserDefault.xml"));
}

// The old save's text is kept from the file, else from its copy; both
// files go either way.
TEST_F(LegacyDataMigrationTest, SaveFileOrItsCopy)
{
    const std::string save = document("<playerMoney>500</playerMoney>");
    const std::string copy = document("<playerMoney>300</playerMoney>");
    struct Case {
        const char* name;
        std::optional<std::string> saveText, copyText;
        std::string kept;
    };
    const Case cases[] = {
        { "save only", save, std::nullopt, save },
        { "copy only", std::nullopt, copy, copy },
        { "both", save, copy, save },
        { "empty save, valid copy", document(""), copy, copy },
        { "hostile save, no copy", entityBomb(), std::nullopt, "" },
        { "neither", std::nullopt, std::nullopt, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        if (c.saveText) {
            write("PlayerEntity.xml", *c.saveText);
        }
        if (c.copyText) {
            write("PlayerEntity.xml.bak", *c.copyText);
        }
        migrateLegacyData();
        EXPECT_EQ(readStringSetting("PlayerEntity_Wrapper"), c.kept);
        EXPECT_FALSE(exists("PlayerEntity.xml"));
        EXPECT_FALSE(exists("PlayerEntity.xml.bak"));
        EXPECT_FALSE(getBoolSetting("IsFirst", true));
    }
}

// Whatever the settings file holds, the launch goes on, "IsFirst" is
// cleared and the file is out of the way; a file that was not read is kept
// aside, never deleted.
TEST_F(LegacyDataMigrationTest, BrokenOrHostileSettingsFiles)
{
    struct Case {
        const char* name;
        std::string text;
        bool keptAside;
        bool reported;
    };
    const Case cases[] = {
        { "empty root", document(""), false, false },
        { "no XML at all", std::string("\x01\x02 not a document \xff", 20), true, true },
        { "entity expansion", entityBomb(), true, true },
        { "external entity", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                             "<userDefaultRoot><rate>&x;</rate></userDefaultRoot>",
            true, true },
        { "too large", document("<rate>true</rate>" + std::string(kMaxLegacyFileBytes, ' ')), true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        write("UserDefault.xml", c.text);
        velorin_test::ReportLog log;
        migrateLegacyData();
        EXPECT_EQ(!log.lines().empty(), c.reported) << log.text();
        EXPECT_LE(log.lines().size(), 1u) << log.text();
        EXPECT_FALSE(exists("UserDefault.xml"));
        EXPECT_EQ(movedAside("UserDefault.xml"), c.keptAside ? 1 : 0);
        EXPECT_FALSE(getBoolSetting("IsFirst", true));
        EXPECT_EQ(getIntegerSetting("startupCount", -1), -1);
        EXPECT_EQ(getIntegerSetting("rate", -1), -1);
    }
}

// The old files go only once the preferences that hold what they gave are
// written. A save near its own bound does not fit preferences held to theirs:
// it stays on the disk, and the store goes on being written without it.
// Preferences that cannot be written at all keep every old file.
TEST_F(LegacyDataMigrationTest, OldFilesStayWhenThePreferencesCannotHoldThem)
{
    const std::string settings = document("<startupCount>7</startupCount><someoneElses>9</someoneElses>");
    const std::string small = document("<playerMoney>500</playerMoney>");
    const std::string large = saveTooLargeForThePreferences(kMaxLegacyFileBytes);
    ASSERT_LE(large.size(), kMaxLegacyFileBytes);
    struct Case {
        const char* name;
        bool preferencesWritable;
    };
    for (const Case& c : { Case { "a save past the preferences' bound", true },
             Case { "preferences that cannot be written", false } }) {
        SCOPED_TRACE(c.name);
        startOver();
        if (!c.preferencesWritable) {
            UserDefaults::resetStandardUserDefaults();
            fs::remove_all(home.path() + "/Library/Preferences");
            std::ofstream(home.path() + "/Library/Preferences") << "a file where the folder belongs";
        }
        write("UserDefault.xml", settings);
        const std::string saved = c.preferencesWritable ? large : small;
        write("PlayerEntity.xml", saved);
        write("PlayerEntity.xml.bak", saved);
        velorin_test::ReportLog log;
        migrateLegacyData();
        EXPECT_NE(log.text().find("cannot take the save " + folder + "PlayerEntity.xml; it is kept"),
            std::string::npos)
            << log.text();
        EXPECT_EQ(read("PlayerEntity.xml"), saved);
        EXPECT_EQ(read("PlayerEntity.xml.bak"), saved);
        EXPECT_EQ(readStringSetting("PlayerEntity_Wrapper"), "");
        if (c.preferencesWritable) {
            // Every other write of the run goes through.
            UserDefaults::resetStandardUserDefaults();
            EXPECT_EQ(getIntegerSetting("startupCount", -1), 7);
            EXPECT_FALSE(getBoolSetting("IsFirst", true));
            EXPECT_EQ(read("UserDefault.xml").find("startupCount"), std::string::npos);
            setIntegerSetting("after", 1);
            EXPECT_TRUE(synchronizeSettings());
        } else {
            EXPECT_NE(log.text().find("could not be written; " + folder + "UserDefault.xml is kept"),
                std::string::npos)
                << log.text();
            EXPECT_EQ(read("UserDefault.xml"), settings);
            UserDefaults::resetStandardUserDefaults();
            fs::remove(home.path() + "/Library/Preferences");
        }
    }
}

// A save the preferences could not take stays, and the next launch tries it
// again: once it fits, it is taken and its file goes.
TEST_F(LegacyDataMigrationTest, AKeptSaveIsTriedAgainAtTheNextLaunch)
{
    write("PlayerEntity.xml", saveTooLargeForThePreferences(kMaxLegacyFileBytes / 2));
    {
        velorin_test::ReportLog log;
        migrateLegacyData();
        EXPECT_NE(log.text().find("it is kept and tried again at the next launch"), std::string::npos) << log.text();
    }
    EXPECT_FALSE(getBoolSetting("IsFirst", true));
    ASSERT_TRUE(exists("PlayerEntity.xml"));

    UserDefaults::resetStandardUserDefaults();
    const std::string fits = document("<playerMoney>500</playerMoney>");
    write("PlayerEntity.xml", fits);
    migrateLegacyData();
    EXPECT_EQ(readStringSetting("PlayerEntity_Wrapper"), fits);
    EXPECT_FALSE(exists("PlayerEntity.xml"));
}

TEST_F(LegacyDataMigrationTest, RunsOnlyOnce)
{
    write("UserDefault.xml", document("<startupCount>7</startupCount>"));
    migrateLegacyData();
    write("UserDefault.xml", document("<startupCount>9</startupCount>"));
    migrateLegacyData();
    EXPECT_EQ(getIntegerSetting("startupCount", -1), 7);
    EXPECT_TRUE(exists("UserDefault.xml"));
}

} // namespace
