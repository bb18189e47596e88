/*
 * Tests CCTextureCache lookups and lifetime. Names are resolved against a temporary bundle, cached
 * under one key, and shared by later requests. Several tests delete the file after the first load,
 * so that a second request can only succeed from the cache. Release is checked through the
 * autorelease pool and retain counts. TearDown empties the cache and the pool and restores the
 * default device profile, all of which are process-wide.
 */
#include "engine2d/textures/CCTextureCache.h"

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/textures/CCTexture2D.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/EngineGLTest.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

#include <filesystem>
#include <vector>

using namespace engine2d;
namespace fs = std::filesystem;

namespace {

class TextureCacheTest : public velorin_test::EngineGLTest {
protected:
    void TearDown() override
    {
        CCTextureCache::purgeSharedTextureCache();
        CCPoolManager::purgePoolManager();
        // The device profile decides which suffixed names are looked for, so later tests must
        // start from the default.
        setDeviceProfile(DeviceProfile());
        EngineGLTest::TearDown();
    }

    // A 4 x 2 opaque picture in the bundle, as PNG or JPEG bytes whatever
    // the name says.
    std::string writeArt(const std::string& name, bool jpeg = false)
    {
        // Four bytes of 255 per pixel make the picture opaque white.
        std::vector<unsigned char> pixels(4 * 2 * 4, 255);
        std::string path = bundle.path() + "/" + name;
        // Names with folders such as "img/ship-hd.png" need their folders made first.
        fs::create_directories(fs::path(path).parent_path());
        bool written = jpeg ? ImageCodec::encodeJpeg(path, 4, 2, pixels.data())
                            : ImageCodec::encodePng(path, 4, 2, pixels.data());
        EXPECT_TRUE(written);
        return path;
    }

    CCTextureCache* cache() { return CCTextureCache::sharedTextureCache(); }

    velorin_test::TempHome home;
    velorin_test::TempBundle bundle;
    velorin_test::AssertCounter asserts;
};

TEST_F(TextureCacheTest, AnImageIsLoadedOnceAndShared)
{
    std::string file = writeArt("fish_01.png");
    CCTexture2D* texture = cache()->addImage("fish_01.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4u);

    // The second request reads no file.
    fs::remove(file);
    // The file is gone, so the only way to get the texture is from the cache.
    EXPECT_EQ(cache()->addImage("fish_01.png"), texture);
}

TEST_F(TextureCacheTest, HighResolutionNamesShareTheShortKey)
{
    // A content scale of 2 makes the "-hd" name count as the same picture as the plain one.
    setDeviceProfile({ false, 2.0f });
    writeArt("img/ship-hd.png");
    CCTexture2D* texture = cache()->addImage("img/ship-hd.png");
    ASSERT_NE(texture, nullptr);
    // "img/ship.png" was never written, so this can only be the cached "-hd" texture under its
    // short key.
    EXPECT_EQ(cache()->addImage("img/ship.png"), texture);
}

TEST_F(TextureCacheTest, TheBundleNameAndTheFullPathOfAPictureAreOneTexture)
{
    // A sheet names its texture by the full path beside it; code by the name.
    std::string file = writeArt("sheets/icons.png");
    CCTexture2D* byName = cache()->addImage("sheets/icons.png");
    ASSERT_NE(byName, nullptr);
    // The full path inside the bundle resolves to the same key as the bundle name.
    EXPECT_EQ(cache()->addImage(file.c_str()), byName);
    cache()->removeTextureForKey(file.c_str());
    // Removing by full path removed the single entry, so loading by name makes a new texture.
    EXPECT_NE(cache()->addImage("sheets/icons.png"), byName);

    // A picture of the same name outside the bundle is another picture.
    std::vector<unsigned char> pixels(2 * 2 * 4, 255);
    std::string outside = home.path() + "/icons.png";
    ASSERT_TRUE(ImageCodec::encodePng(outside, 2, 2, pixels.data()));
    CCTexture2D* other = cache()->addImage(outside.c_str());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getPixelsWide(), 2u);
    // A 2-wide picture outside the bundle must not be returned for the bundle's name.
    EXPECT_NE(cache()->addImage("icons.png"), other);
}

TEST_F(TextureCacheTest, ImagesAreDecodedWhateverTheirExtension)
{
    // An upper-case extension and PNG bytes behind a .bmp name are both decoded by content.
    writeArt("photo.JPEG", true);
    writeArt("sprite.bmp");
    EXPECT_NE(cache()->addImage("photo.JPEG"), nullptr);
    EXPECT_NE(cache()->addImage("sprite.bmp"), nullptr);
}

TEST_F(TextureCacheTest, UnreadableImagesYieldNullAndAreNotCached)
{
    bundle.write("broken.png", "not a picture");
    EXPECT_EQ(cache()->addImage("broken.png"), nullptr);
    EXPECT_EQ(cache()->addImage("absent.png"), nullptr);
    // A missing compressed PVR name fails like a missing PNG.
    EXPECT_EQ(cache()->addImage("absent.pvr.gz"), nullptr);

    // Nothing was remembered for the broken name.
    writeArt("broken.png");
    // The failed load left no entry under the broken name, so the now-valid file is read.
    EXPECT_NE(cache()->addImage("broken.png"), nullptr);

    EXPECT_EQ(cache()->addImage(nullptr), nullptr);
    EXPECT_EQ(cache()->addPVRImage(nullptr), nullptr);
    EXPECT_EQ(cache()->addUIImage(nullptr, "key"), nullptr);
    // Each of the three null arguments raises one assertion.
    EXPECT_EQ(asserts.count(), 3);
}

TEST_F(TextureCacheTest, RemovalDropsOnlyWhatNothingElseHolds)
{
    std::string heldFile = writeArt("held.png");
    std::string looseFile = writeArt("loose.png");
    CCTexture2D* held = cache()->addImage("held.png");
    ASSERT_NE(cache()->addImage("loose.png"), nullptr);
    // The test's own reference keeps held alive; loose is left with the cache's reference only.
    held->retain();
    // Popping the pool releases the autoreleased references from addImage, as at the end of a
    // frame.
    CCPoolManager::sharedPoolManager()->pop(); // the end of a frame

    cache()->removeUnusedTextures();
    fs::remove(heldFile);
    fs::remove(looseFile);
    EXPECT_EQ(cache()->addImage("held.png"), held);
    // With its file deleted, null proves loose was dropped from the cache rather than kept.
    EXPECT_EQ(cache()->addImage("loose.png"), nullptr);

    // Removal by the name the image was loaded by.
    cache()->removeTextureForKey("held.png");
    // The cache gave up its reference; the one left is the test's own retain.
    EXPECT_EQ(held->retainCount(), 1u);
    EXPECT_EQ(cache()->addImage("held.png"), nullptr);
    held->release();
    cache()->removeTextureForKey(nullptr);
}

// The director's purge of cached data on a memory warning lets go of what
// only the cache holds.
TEST_F(TextureCacheTest, PurgingTheDirectorsCachedDataDropsOnlyWhatNothingElseHolds)
{
    std::string heldFile = writeArt("held.png");
    std::string looseFile = writeArt("loose.png");
    CCTexture2D* held = cache()->addImage("held.png");
    ASSERT_NE(held, nullptr);
    ASSERT_NE(cache()->addImage("loose.png"), nullptr);
    held->retain();
    CCPoolManager::sharedPoolManager()->pop(); // the end of a frame

    // The director's purge behaves like removeUnusedTextures: held survives and loose goes.
    CCDirector::sharedDirector()->purgeCachedData();
    fs::remove(heldFile);
    fs::remove(looseFile);
    EXPECT_EQ(cache()->addImage("held.png"), held);
    EXPECT_EQ(cache()->addImage("loose.png"), nullptr);
    held->release();
}

// Art the bundle lacks is never read from the working folder, neither by its
// name nor by the suffixed name a high-density screen asks for.
TEST_F(TextureCacheTest, ArtTheBundleLacksIsNotReadFromTheWorkingFolder)
{
    struct Case {
        DeviceProfile device;
        const char* strayFile;
    } cases[] = {
        { { false, 1.0f }, "stray.png" },
        { { false, 2.0f }, "stray.png" },
        { { false, 2.0f }, "stray-hd.png" },
        { { true, 2.0f }, "stray-ipadhd.png" },
    };
    struct WorkingFolder {
        // Changing the process working folder affects everything; the destructor puts the previous
        // one back even when an assertion ends the test early.
        explicit WorkingFolder(const fs::path& folder) { fs::current_path(folder); }
        ~WorkingFolder() { fs::current_path(previous); }
        // Members are initialised before the constructor body runs, so the old folder is saved
        // before current_path changes it.
        fs::path previous = fs::current_path();
    };
    std::string workingFolder = home.path() + "/work";
    fs::create_directories(workingFolder);
    WorkingFolder inside(workingFolder);
    // A 2 x 2 RGBA picture needs 4 * 4 bytes.
    std::vector<unsigned char> pixels(4 * 4, 255);
    for (const Case& c : cases) {
        std::string stray = workingFolder + "/" + c.strayFile;
        // Each stray file is written beside the process, never into the bundle.
        ASSERT_TRUE(ImageCodec::encodePng(stray, 2, 2, pixels.data()));
        setDeviceProfile(c.device);
        EXPECT_EQ(cache()->addImage("stray.png"), nullptr)
            << c.strayFile << " at scale " << c.device.contentScale;
        // Each case's file is removed before the next one is written, so only one stray name
        // exists at a time.
        fs::remove(stray);
    }
}

TEST_F(TextureCacheTest, PlatformImagesAreCachedByKeyOrHandedOver)
{
    const unsigned char pixels[4] = { 1, 2, 3, 255 };
    CCImage image;
    ASSERT_TRUE(image.initWithRawData(pixels, 1, 1, 8));

    CCTexture2D* keyed = cache()->addUIImage(&image, "embedded");
    ASSERT_NE(keyed, nullptr);
    // The same key returns the cached texture without a new upload.
    EXPECT_EQ(cache()->addUIImage(&image, "embedded"), keyed);
    cache()->removeTextureForKey("embedded");
    EXPECT_NE(cache()->addUIImage(&image, "embedded"), keyed);

    // With no key the texture is not cached; the caller holds its only reference and must release
    // it.
    CCTexture2D* owned = cache()->addUIImage(&image, nullptr);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->retainCount(), 1u);
    owned->release();
}

} // namespace
