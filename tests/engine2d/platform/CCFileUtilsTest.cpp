/*
 * Tests CCFileUtils. getFileData reads whole files and remembers the bytes of paths ending in
 * ".plist" until purgePlistDataCache. Resolution suffixes are stripped according to the device.
 * Bundle lookups accept the device's variant of a name. Property lists load into CCDictionary or
 * CCArray containers that the caller releases. The FileUtils fixture writes loose files under a
 * TempHome and bundle files under a TempBundle, and resets device profile and plist cache around
 * each test.
 */
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/DeviceProfile.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace engine2d;

namespace {

class FileUtils : public ::testing::Test {
protected:
    FileUtils() { setDeviceProfile(DeviceProfile()); }
    ~FileUtils() override
    {
        CCFileUtils::purgePlistDataCache();
        setDeviceProfile(DeviceProfile());
    }

    std::string write(const std::string& name, const std::string& bytes)
    {
        // Binary mode so the bytes land as given; an existing file is overwritten.
        std::string path = home.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The file's bytes through getFileData, or "<null>".
    static std::string read(const std::string& path)
    {
        // Sentinel: on failure getFileData must leave the size alone, which is checked below.
        unsigned long size = 12345;
        std::unique_ptr<unsigned char[]> bytes(CCFileUtils::getFileData(path.c_str(), "rb", &size));
        if (!bytes) {
            EXPECT_EQ(size, 12345u);
            return "<null>";
        }
        return std::string(reinterpret_cast<char*>(bytes.get()), size);
    }

    velorin_test::TempHome home;
    velorin_test::TempBundle bundle;
};

} // namespace

TEST_F(FileUtils, PlistBytesAreRememberedAndOtherFilesAreNot)
{
    struct Case {
        const char* name;
        bool remembered;
    } cases[] = {
        { "sheet.plist", true },
        { "SHEET.PLIST", false },
        { "sheet.plist.bak", false },
        { "notes.txt", false },
    };
    // Each file is read, rewritten and read again. Only an exact lowercase ".plist" ending makes
    // the second read return the first bytes.
    for (const Case& c : cases) {
        std::string path = write(c.name, "first");
        EXPECT_EQ(read(path), "first") << c.name;
        write(c.name, "second");
        EXPECT_EQ(read(path), c.remembered ? "first" : "second") << c.name;
    }
    CCFileUtils::purgePlistDataCache();
    // After the purge, the disk's second bytes are read.
    EXPECT_EQ(read(home.path() + "/sheet.plist"), "second");
}

TEST_F(FileUtils, ExtensionRunsFromTheLastDotOfThePath)
{
    // The last dot is in the folder name, so the extension is ".d/file" and the bytes are not
    // remembered.
    std::filesystem::create_directory(home.path() + "/data.plist.d");
    std::string path = write("data.plist.d/file", "first");
    read(path);
    write("data.plist.d/file", "second");
    EXPECT_EQ(read(path), "second");
}

TEST_F(FileUtils, PathsWithTheSameShortHashDoNotShareBytes)
{
    // h = h * 131 + byte: "Bz" and "C\xF7" (byte -9) hash alike.
    std::string first = write("xBz.plist", "first file");
    std::string second = write("xC\xF7.plist", "second file");
    // Both paths go into the remembered bytes, and each must still read back its own.
    EXPECT_EQ(read(first), "first file");
    EXPECT_EQ(read(second), "second file");
}

TEST_F(FileUtils, UnreadablePathsGiveNull)
{
    // A null path gives null, even with a null size pointer.
    EXPECT_EQ(CCFileUtils::getFileData(nullptr, "rb", nullptr), nullptr);
    EXPECT_EQ(read(home.path() + "/missing.plist"), "<null>");
    EXPECT_EQ(read(home.path()), "<null>");
    std::string empty = write("empty.bin", "");
    // An empty file gives a non-null buffer of size 0, not null.
    EXPECT_EQ(read(empty), "");
}

TEST_F(FileUtils, ResolutionSuffixFollowsTheDevice)
{
    struct Case {
        DeviceProfile device;
        const char* path;
        const char* result;
    } cases[] = {
        { { false, 2.0f }, "img/ship-hd.png", "img/ship.png" },
        { { false, 1.0f }, "img/ship-hd.png", "img/ship-hd.png" },
        { { false, 2.0f }, "art-hd/ship.png", "art-hd/ship.png" },
        { { false, 2.0f }, "a-hd-hd.png", "a.png" },
        { { true, 2.0f }, "ship-ipadhd.png", "ship.png" },
        { { true, 1.0f }, "ship-ipad.png", "ship.png" },
        { { true, 2.0f }, "ship-hd.png", "ship-hd.png" },
    };
    // At scale 2, a phone strips "-hd" from the file name only, not from a folder, and strips it
    // again while it is still there. A tablet strips "-ipadhd" at scale 2 and "-ipad" at scale 1,
    // but never "-hd".
    for (const Case& c : cases) {
        setDeviceProfile(c.device);
        std::string path = c.path;
        CCFileUtils::removeResolutionSuffix(path);
        EXPECT_EQ(path, c.result) << c.path << " tablet " << c.device.tablet << " x" << c.device.contentScale;
    }
}

TEST_F(FileUtils, BundleFileExistsUnderItsNameOrItsDeviceVariant)
{
    bundle.write("plain.png", "x");
    bundle.write("phone-hd.png", "x");
    bundle.write("tablet-ipadhd.png", "x");
    EXPECT_TRUE(CCFileUtils::isBundleFileExist("plain.png"));
    // A phone accepts the -hd variant of a name; the tablet profile below accepts -ipadhd instead.
    // Null gives false.
    EXPECT_TRUE(CCFileUtils::isBundleFileExist("phone.png"));
    EXPECT_FALSE(CCFileUtils::isBundleFileExist("tablet.png"));
    setDeviceProfile({ true, 1.0f });
    EXPECT_TRUE(CCFileUtils::isBundleFileExist("tablet.png"));
    EXPECT_FALSE(CCFileUtils::isBundleFileExist("phone.png"));
    EXPECT_FALSE(CCFileUtils::isBundleFileExist(nullptr));
}

TEST_F(FileUtils, FoldersAndJsonResources)
{
    // Under the home folder, with a trailing slash.
    EXPECT_EQ(CCFileUtils::getWriteablePath(), home.path() + "/Library/");
    bundle.write("config.json", "{}");
    // Takes the name without ".json". A missing file gives an empty string.
    EXPECT_EQ(CCFileUtils::bundlePathForJsonFile("config"), bundle.path() + "/config.json");
    EXPECT_EQ(CCFileUtils::bundlePathForJsonFile("absent"), "");
}

TEST_F(FileUtils, FullPathsOfResources)
{
    bundle.write("fonts/digits.fnt", "x");
    EXPECT_EQ(std::string(CCFileUtils::fullPathFromRelativePath("fonts/digits.fnt")),
        bundle.path() + "/fonts/digits.fnt");
    // The first name is resolved in the folder of the second.
    EXPECT_EQ(std::string(CCFileUtils::fullPathFromRelativeFile("digits.png", "fonts/digits.fnt")),
        bundle.path() + "/fonts/digits.png");

    velorin_test::AssertCounter asserts;
    // A null path gives an empty string and one assertion report naming the function.
    EXPECT_STREQ(CCFileUtils::fullPathFromRelativePath(nullptr), "");
    EXPECT_EQ(asserts.count(), 1);
    EXPECT_NE(asserts.lastMessage().find("function:fullPathFromRelativePath"), std::string::npos);
}

TEST_F(FileUtils, PropertyListFilesBecomeContainers)
{
    bundle.write("table.plist",
        "<plist version=\"1.0\"><dict><key>n</key><integer>3</integer><key>b</key><true/></dict></plist>");
    bundle.write("list.plist", "<plist version=\"1.0\"><array><real>1.5</real></array></plist>");
    bundle.write("broken.plist", "<plist version=\"1.0\"><dict><key>n</key>");

    CCDictionary* table = CCFileUtils::dictionaryWithContentsOfFile("table.plist");
    // The caller owns a single reference and must release it.
    EXPECT_EQ(table->retainCount(), 1u);
    EXPECT_STREQ(table->valueForKey("n")->getCString(), "3");
    EXPECT_STREQ(table->valueForKey("b")->getCString(), "1");
    table->release();

    CCArray* list = CCFileUtils::arrayWithContentsOfFile("list.plist");
    ASSERT_EQ(list->count(), 1u);
    EXPECT_STREQ(static_cast<CCString*>(list->objectAtIndex(0))->getCString(), "1.5");
    list->release();

    // A broken file, a missing file and an array-rooted file each give an empty dictionary, never
    // null.
    for (const char* name : { "broken.plist", "missing.plist", "list.plist" }) {
        CCDictionary* empty = CCFileUtils::dictionaryWithContentsOfFile(name);
        ASSERT_NE(empty, nullptr) << name;
        EXPECT_EQ(empty->count(), 0u) << name;
        empty->release();
    }
    CCArray* none = CCFileUtils::arrayWithContentsOfFile("missing.plist");
    EXPECT_EQ(none->count(), 0u);
    none->release();
}
