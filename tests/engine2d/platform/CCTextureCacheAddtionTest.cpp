/*
 * Tests for the cache that makes halved copies of high-resolution art. For an image name, the
 * lookup picks the art that suits the current device profile. When only art twice as large exists,
 * it decodes it, halves it and writes a PNG under Caches/CCTempImageCache in the temporary home,
 * then returns that path. Each test writes art into a temporary bundle, sets the device profile it
 * needs, and checks both the returned paths and the decoded files. The cache is a shared instance,
 * so the fixture restores the default profile before and after every test.
 */
#include "engine2d/platform/CCTextureCacheAddtion.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/platform/UIImageExt.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace engine2d;
namespace fs = std::filesystem;

namespace {

// 4 x 2 opaque pixels: a red 2 x 2 block, then a block of blue and green in
// a checker pattern. Halved: red, and the mean (0, 128, 128).
const std::vector<unsigned char> kArt = {
    255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255, //
    255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, //
};

class ImageCache : public ::testing::Test {
protected:
    // Sets the default profile first so that a profile left by another test cannot change the
    // lookup.
    ImageCache() { setDeviceProfile(DeviceProfile()); }
    ~ImageCache() override
    {
        setDeviceProfile(DeviceProfile());
        // Purges the pool manager so pooled objects from one test do not carry into the next.
        CCPoolManager::purgePoolManager();
    }

    std::string cacheFolder() const { return home.path() + "/Caches/CCTempImageCache"; }

    std::string writeArt(const std::string& name) const
    {
        // bundle.write gives the path, and any folders in the name, before the file is overwritten
        // with the 4 x 2 PNG.
        std::string path = bundle.write(name, "");
        EXPECT_TRUE(ImageCodec::encodePng(path, 4, 2, kArt.data()));
        return path;
    }

    static std::string fallback(const std::string& path)
    {
        const char* found = pathForImageWithFallback(path.c_str());
        // Null becomes "<null>" so results compare as strings; building a std::string from a null
        // char* is undefined.
        return found ? found : "<null>";
    }

    static void expectHalvedArt(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        std::string data = bytes.str();
        ImageCodec::Picture picture;
        const auto* fileBytes = reinterpret_cast<const unsigned char*>(data.data());
        ASSERT_TRUE(ImageCodec::decode(fileBytes, data.size(), picture)) << path;
        ASSERT_EQ(picture.width, 2);
        ASSERT_EQ(picture.height, 1);
        std::vector<unsigned char> expected = { 255, 0, 0, 255, 0, 128, 128, 255 };
        EXPECT_EQ(picture.rgba, expected);
    }

    // The same shared object in every test; only home and bundle are new for each test.
    CCTextureCacheAddtion& cache = *CCTextureCacheAddtion::sharedCacheAddtion();
    velorin_test::TempHome home;
    velorin_test::TempBundle bundle;
};

} // namespace

TEST_F(ImageCache, StandardPhoneHalvesTheHdArtOnceAndReusesIt)
{
    std::string hd = writeArt("ship-hd.png");
    // Only -hd art exists, so a halved copy is written to the cache under the plain name.
    EXPECT_EQ(fallback("ship.png"), cacheFolder() + "/ship.png");
    expectHalvedArt(cacheFolder() + "/ship.png");

    // With the source gone, the lookup still returns the cached copy, which shows the copy is made
    // once and reused.
    fs::remove(hd);
    EXPECT_EQ(fallback("ship.png"), cacheFolder() + "/ship.png");
    EXPECT_TRUE(cache.isImageExistWithFileName("ship.png"));
}

// The halved copy is a PNG whatever the art's name says: JPEG art is not
// encoded again, and translucent art keeps its alpha.
TEST_F(ImageCache, CopiesArePngFilesWhateverTheNameSays)
{
    const std::vector<unsigned char> translucent(4 * 2 * 4, 128);
    struct Case {
        const char* name;
        const char* art;
        bool jpeg;
    } cases[] = {
        { "photo.jpg", "photo-hd.jpg", true },
        { "photo.JPEG", "photo-hd.JPEG", true },
        { "glow.PNG", "glow-hd.PNG", false },
        { "glow.png", "glow-hd.png", false },
    };
    for (const Case& c : cases) {
        std::string art = bundle.path() + "/" + c.art;
        // JPEG cases get the opaque kArt; PNG cases get all-128 translucent pixels. The copy's
        // name keeps the extension's case.
        ASSERT_TRUE(c.jpeg ? ImageCodec::encodeJpeg(art, 4, 2, kArt.data())
                           : ImageCodec::encodePng(art, 4, 2, translucent.data()));
        std::string copy = cacheFolder() + "/" + c.name;
        ASSERT_EQ(fallback(c.name), copy);

        std::ifstream file(copy, std::ios::binary);
        std::vector<unsigned char> bytes(
            (std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(ImageCodec::isPng(bytes.data(), bytes.size())) << c.name;
        ImageCodec::Picture picture;
        ASSERT_TRUE(ImageCodec::decode(bytes.data(), bytes.size(), picture)) << c.name;
        // The JPEG copy has alpha 255, and the PNG copy keeps 128.
        EXPECT_EQ(picture.rgba[3], c.jpeg ? 255 : 128) << c.name;
    }
}

TEST_F(ImageCache, ReadablePathsAndPlainBundleArtAreUsedAsTheyAre)
{
    std::string plain = writeArt("ship.png");
    writeArt("ship-hd.png");
    // An existing full path comes back unchanged, and a plain name found in the bundle wins over
    // its -hd art, so no copy is made.
    EXPECT_EQ(fallback(plain), plain);
    EXPECT_EQ(cache.pathCacheImageForString("ship.png"), plain);
    EXPECT_FALSE(fs::exists(cacheFolder() + "/ship.png"));
}

TEST_F(ImageCache, MissingArtGivesNull)
{
    EXPECT_EQ(fallback("absent.png"), "<null>");
    EXPECT_EQ(pathForImageWithFallback(nullptr), nullptr);
    // Missing art gives null under this profile too.
    setDeviceProfile({ false, 2.0f });
    EXPECT_EQ(fallback("absent.png"), "<null>");
}

TEST_F(ImageCache, ArtInSubfoldersIsCopiedIntoTheSameSubfolder)
{
    writeArt("img/ship-hd.png");
    EXPECT_EQ(fallback("img/ship.png"), cacheFolder() + "/img/ship.png");
    expectHalvedArt(cacheFolder() + "/img/ship.png");
}

TEST_F(ImageCache, NamesNeverWriteOutsideTheCache)
{
    auto* image = new CCImage();
    ASSERT_TRUE(image->initWithRawData(kArt.data(), 4, 2, 8));
    for (const char* name : { "../ship.png", "img/../../ship.png" }) {
        // Names that climb out with .. get an empty path and are not stored; an absolute path is
        // stored under its last component.
        EXPECT_EQ(cache.imagePathForImageName(name), "");
        EXPECT_FALSE(cache.storeImageToCache(image, name));
    }
    EXPECT_TRUE(cache.storeImageToCache(image, "/anywhere/ship.png"));
    EXPECT_TRUE(fs::exists(cacheFolder() + "/ship.png"));
    // Released by hand because the image was made with new.
    image->release();
    EXPECT_FALSE(fs::exists(home.path() + "/Caches/ship.png"));
}

TEST_F(ImageCache, MarkedNamesOnEachDevice)
{
    writeArt("icon-hd.png");
    std::string ipadhd = writeArt("icon-ipadhd.png");

    // {true, 2.0f} picks the -ipadhd art, and {false, 2.0f} uses the -hd art as it is; the "-IPT"
    // mark is dropped from the cached name.
    setDeviceProfile({ true, 2.0f });
    EXPECT_EQ(std::string(imageCreatePath("icon-IPT.png")), ipadhd);
    setDeviceProfile({ false, 2.0f });
    EXPECT_EQ(std::string(imageCreatePath("icon-IPT.png")), bundle.path() + "/icon-hd.png");
    EXPECT_FALSE(fs::exists(cacheFolder() + "/icon.png"));

    // A standard tablet halves the phone art, not the tablet art.
    setDeviceProfile({ true, 1.0f });
    EXPECT_EQ(std::string(imageCreatePath("icon-IPT.png")), cacheFolder() + "/icon.png");
    expectHalvedArt(cacheFolder() + "/icon.png");
}

TEST_F(ImageCache, RetinaCreatePathIsTheSuffixedName)
{
    setDeviceProfile({ false, 2.0f });
    // Only the suffixed file name comes back; the folder is dropped.
    EXPECT_EQ(cache.pathCreateImageForImageName("img/ship.png"), "ship-hd.png");
    setDeviceProfile({ true, 2.0f });
    EXPECT_EQ(cache.pathCreateImageForImageName("img/ship.png"), "ship-ipadhd.png");
}

TEST_F(ImageCache, CreatingOnRequestAndRemovingTheFolder)
{
    writeArt("ship-hd.png");
    // False only looks, while true also makes the halved copy.
    EXPECT_FALSE(cache.isImageExistWithFileName("ship.png", false));
    EXPECT_TRUE(cache.isImageExistWithFileName("ship.png", true));
    expectHalvedArt(cacheFolder() + "/ship.png");
    cache.removeDiskCacheForScreenModifier();
    EXPECT_FALSE(fs::exists(cacheFolder()));
}

TEST(ImageResize, EachPixelTakesTheMeanOfWhatItCovers)
{
    // 5 x 3 pixels whose red is 10 x their index; halved to 2 x 1.
    std::vector<unsigned char> pixels;
    for (int i = 0; i < 15; ++i) {
        pixels.insert(pixels.end(), { static_cast<unsigned char>(i * 10), 0, 0, 255 });
    }
    auto* image = new CCImage();
    ASSERT_TRUE(image->initWithRawData(pixels.data(), 5, 3, 8));
    // 5 x 3 at 0.5 is 2.5 x 1.5, which gives 2 x 1.
    CCImage* halved = UIImageExt::resizedImageByScale(image, 0.5f, UIImageExt::kQualityLow);
    ASSERT_NE(halved, nullptr);
    EXPECT_EQ(halved->getWidth(), 2);
    EXPECT_EQ(halved->getHeight(), 1);
    // Rows 0-2, columns 0-1: (0 + 10 + 50 + 60 + 100 + 110) / 6 = 55.
    EXPECT_EQ(halved->getData()[0], 55);
    // Rows 0-2, columns 2-4: (20+30+40 + 70+80+90 + 120+130+140) / 9 = 80.
    EXPECT_EQ(halved->getData()[4], 80);
    // At 0.1 the size is 0.5 x 0.3, under one pixel both ways, so the result is null.
    EXPECT_EQ(UIImageExt::resizedImageByScale(image, 0.1f, UIImageExt::kQualityLow), nullptr);
    image->release();
    CCPoolManager::purgePoolManager();
}
