/*
 * Tests CCFileUitlAddtion, which gives standard-resolution devices halved copies of
 * high-resolution sprite sheets. Asked for "fish.plist", fullPathFromRelativePath finds the
 * device's high-resolution variant in the TempBundle. It writes a copy with halved frame geometry
 * and texture names without the suffix into a folder under the TempHome, and returns that copy's
 * path. Retina devices get the bundle file itself, and names that cannot be resolved come back
 * unchanged. dictionaryWithContentsOfFile then reads the result.
 */
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/DeviceProfile.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace engine2d;
namespace fs = std::filesystem;

namespace {

std::string fishSheet(const std::string& suffix)
{
    // The suffix goes into both texture names, so the renaming can be checked. The sheet also
    // holds non-geometry keys and a zero-width sourceColorRect, to see what is left alone.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>fish_01.png</key>
        <dict>
            <key>frame</key><string>{{2,4},{100,50}}</string>
            <key>offset</key><string>{3,-5}</string>
            <key>rotated</key><true/>
            <key>sourceColorRect</key><string>{{0,0},{0,50}}</string>
            <key>sourceSize</key><string>{100,50}</string>
            <key>name</key><string>not geometry</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>realTextureFileName</key><string>fish)"
        + suffix + R"(.png</string>
        <key>size</key><string>{256,128}</string>
        <key>textureFileName</key><string>fish)"
        + suffix + R"(.png</string>
    </dict>
</dict>
</plist>
)";
}

class HighResolution : public ::testing::Test {
protected:
    HighResolution() { setDeviceProfile(DeviceProfile()); }
    ~HighResolution() override
    {
        // Plist reads are remembered, so they are purged here to keep one test's bytes from
        // reaching the next.
        CCFileUtils::purgePlistDataCache();
        setDeviceProfile(DeviceProfile());
    }

    std::string cacheFolder() const { return home.path() + "/Caches/CCTempPlistCache"; }

    static std::string resolve(const char* name) { return CCFileUitlAddtion::fullPathFromRelativePath(name); }

    static std::string contents(const std::string& path)
    {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    static std::string textAt(CCDictionary* dictionary, const char* key)
    {
        auto* text = dynamic_cast<CCString*>(dictionary->objectForKey(key));
        // "<missing>" stands for an absent key or a non-string value, so a failure shows a
        // readable value.
        return text ? text->getCString() : "<missing>";
    }

    velorin_test::TempHome home;
    velorin_test::TempBundle bundle;
};

} // namespace

TEST_F(HighResolution, StandardPhoneGetsTheHalvedCopyOfTheHdSheet)
{
    bundle.write("fish-hd.plist", fishSheet("-hd"));
    std::string copy = resolve("fish.plist");
    EXPECT_EQ(copy, cacheFolder() + "/fish.plist");

    CCDictionary* halved = CCFileUtils::dictionaryWithContentsOfFile("fish.plist");
    auto* frames = dynamic_cast<CCDictionary*>(halved->objectForKey("frames"));
    ASSERT_NE(frames, nullptr);
    auto* frame = dynamic_cast<CCDictionary*>(frames->objectForKey("fish_01.png"));
    ASSERT_NE(frame, nullptr);
    // Each number is halved and written back with a space after each comma.
    EXPECT_EQ(textAt(frame, "frame"), "{{1, 2}, {50, 25}}");
    EXPECT_EQ(textAt(frame, "offset"), "{1.5, -2.5}");
    EXPECT_EQ(textAt(frame, "sourceSize"), "{50, 25}");
    // sourceColorRect is left exactly as written.
    EXPECT_EQ(textAt(frame, "sourceColorRect"), "{{0,0},{0,50}}");
    // A boolean reads back as "1".
    EXPECT_EQ(textAt(frame, "rotated"), "1");
    EXPECT_EQ(textAt(frame, "name"), "not geometry");
    auto* metadata = dynamic_cast<CCDictionary*>(halved->objectForKey("metadata"));
    ASSERT_NE(metadata, nullptr);
    // The "-hd" suffix is removed from texture names.
    EXPECT_EQ(textAt(metadata, "textureFileName"), "fish.png");
    EXPECT_EQ(textAt(metadata, "realTextureFileName"), "fish.png");
    EXPECT_EQ(textAt(metadata, "size"), "{128, 64}");
    EXPECT_EQ(textAt(metadata, "format"), "2");
    halved->release();
}

// Each look-up of a fishSheet resolves its name again; the copy is written only
// when it is missing or older than the bundle's fishSheet.
TEST_F(HighResolution, CopyIsWrittenOnceAndRebuiltWhenTheSheetIsNewer)
{
    std::string source = bundle.write("fish-hd.plist", fishSheet("-hd"));
    std::string copy = resolve("fish.plist");
    // Overwriting the copy shows that the next resolve does not write it again.
    std::ofstream(copy) << "kept";
    EXPECT_EQ(resolve("fish.plist"), copy);
    EXPECT_EQ(contents(copy), "kept");

    // The source now looks an hour newer than the copy, so the copy is rebuilt. Two top-level keys
    // show it is a whole sheet again.
    fs::last_write_time(source, fs::last_write_time(copy) + std::chrono::hours(1));
    EXPECT_EQ(resolve("fish.plist"), copy);
    CCDictionary* halved = CCFileUtils::dictionaryWithContentsOfFile("fish.plist");
    EXPECT_EQ(halved->count(), 2u);
    halved->release();
}

TEST_F(HighResolution, StandardTabletUsesTheIpadhdSheet)
{
    // A tablet at scale 1 prefers the -ipadhd sheet over the -hd one.
    setDeviceProfile({ true, 1.0f });
    bundle.write("fish-hd.plist", fishSheet("-hd"));
    bundle.write("fish-ipadhd.plist", fishSheet("-ipadhd"));
    EXPECT_EQ(resolve("fish.plist"), cacheFolder() + "/fish.plist");
    CCDictionary* halved = CCFileUtils::dictionaryWithContentsOfFile("fish.plist");
    auto* metadata = dynamic_cast<CCDictionary*>(halved->objectForKey("metadata"));
    ASSERT_NE(metadata, nullptr);
    EXPECT_EQ(textAt(metadata, "textureFileName"), "fish.png");
    halved->release();
}

TEST_F(HighResolution, RetinaUsesTheBundleArtAsItIs)
{
    setDeviceProfile({ false, 2.0f });
    std::string hd = bundle.write("fish-hd.plist", fishSheet("-hd"));
    std::string png = bundle.write("img/ship-hd.png", "png");
    // On retina the bundle's -hd file is returned, whether the name has the suffix or not. A
    // missing file gives back the name unchanged, and nothing is written to the cache.
    EXPECT_EQ(resolve("fish.plist"), hd);
    EXPECT_EQ(resolve("fish-hd.plist"), hd);
    EXPECT_EQ(resolve("img/ship.png"), png);
    EXPECT_EQ(resolve("img/absent.png"), "img/absent.png");
    EXPECT_FALSE(fs::exists(cacheFolder() + "/fish.plist"));

    setDeviceProfile({ true, 2.0f });
    std::string ipad = bundle.write("fish-ipadhd.plist", fishSheet("-ipadhd"));
    EXPECT_EQ(resolve("fish.plist"), ipad);
}

TEST_F(HighResolution, PlainBundleFilesAreUsedDirectlyOnStandardScreens)
{
    std::string plain = bundle.write("fish.plist", fishSheet(""));
    bundle.write("fish-hd.plist", fishSheet("-hd"));
    std::string image = bundle.write("ship.png", "png");
    // A plain file in the bundle is used before any -hd variant, and an -hd name resolves to that
    // bundle file.
    EXPECT_EQ(resolve("fish.plist"), plain);
    EXPECT_EQ(resolve("ship.png"), image);
    EXPECT_EQ(resolve("fish-hd.plist"), bundle.path() + "/fish-hd.plist");
    EXPECT_FALSE(fs::exists(cacheFolder() + "/fish.plist"));
}

TEST_F(HighResolution, SheetsInSubfoldersAreCopiedIntoTheSameSubfolder)
{
    bundle.write("sheets/fish-hd.plist", fishSheet("-hd"));
    EXPECT_EQ(resolve("sheets/fish.plist"), cacheFolder() + "/sheets/fish.plist");
    EXPECT_TRUE(fs::is_regular_file(cacheFolder() + "/sheets/fish.plist"));
}

TEST_F(HighResolution, NamesNeverWriteOutsideTheCache)
{
    bundle.write("fish-hd.plist", fishSheet("-hd"));
    bundle.write("sheets/fish-hd.plist", fishSheet("-hd"));
    // A name that climbs out with ".." is returned unchanged, and pathForDataName gives an empty
    // string.
    for (const char* name : { "../fish.plist", "sheets/../../fish.plist", "../../../../../tmp/fish.plist" }) {
        EXPECT_EQ(resolve(name), name);
        EXPECT_EQ(CCFileUitlAddtion::pathForDataName(name), "");
    }
    EXPECT_FALSE(fs::exists(home.path() + "/Caches/fish.plist"));
    EXPECT_FALSE(fs::exists(home.path() + "/fish.plist"));

    // An absolute request keeps only its last component.
    std::string absolute = home.path() + "/elsewhere/fish.plist";
    EXPECT_EQ(resolve(absolute.c_str()), cacheFolder() + "/fish.plist");
    EXPECT_FALSE(fs::exists(home.path() + "/elsewhere"));
}

TEST_F(HighResolution, NoCopyWithoutFramesOrWhenAFolderIsInTheWay)
{
    bundle.write("notes-hd.plist", "<plist><dict><key>a</key><string>b</string></dict></plist>");
    // A sheet without a frames dictionary is not copied.
    EXPECT_EQ(resolve("notes.plist"), "notes.plist");
    EXPECT_FALSE(fs::exists(cacheFolder() + "/notes.plist"));

    bundle.write("fish-hd.plist", fishSheet("-hd"));
    // A folder at the copy's path stops the copy, so the bare name is returned.
    fs::create_directories(cacheFolder() + "/fish.plist");
    EXPECT_EQ(resolve("fish.plist"), "fish.plist");
}

TEST_F(HighResolution, CacheFolderIsRemovedAndReplacesAStrayFile)
{
    bundle.write("fish-hd.plist", fishSheet("-hd"));
    resolve("fish.plist");
    CCFileUitlAddtion::removeDiskCacheForScreenModifier();
    EXPECT_FALSE(fs::exists(cacheFolder()));

    // A plain file now sits where the folder belongs; dirPath replaces it with a directory and
    // returns the path.
    std::ofstream(cacheFolder()) << "a file where the folder belongs";
    EXPECT_EQ(CCFileUitlAddtion::dirPath(), cacheFolder());
    EXPECT_TRUE(fs::is_directory(cacheFolder()));
}

TEST_F(HighResolution, GeometryTextsAreHalved)
{
    struct Case {
        const char* text;
        const char* rect;
        const char* size;
    } cases[] = {
        { "{{2,4},{100,50}}", "{{1, 2}, {50, 25}}", nullptr },
        { "{{-3, 1},{7,9}}", "{{-1.5, 0.5}, {3.5, 4.5}}", nullptr },
        { "{3,-5}", nullptr, "{1.5, -2.5}" },
        { "{100.5,1}", nullptr, "{50.25, 0.5}" },
    };
    // Rects are checked by cutDownRectString and sizes by cutDownSzieString; a null column skips
    // that check. Halving keeps fractions, so 100.5 gives 50.25 and -3 gives -1.5.
    for (const Case& c : cases) {
        if (c.rect) {
            EXPECT_EQ(CCFileUitlAddtion::cutDownRectString(c.text), c.rect);
        }
        if (c.size) {
            EXPECT_EQ(CCFileUitlAddtion::cutDownSzieString(c.text), c.size);
        }
    }
}
