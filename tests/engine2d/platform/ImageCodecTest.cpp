/*
 * Tests ImageCodec's PNG and JPEG encoders and its decoder by round trips through files in a
 * temporary home. Each test encodes pixels to a path, reads the file back as bytes and decodes
 * them into a Picture for comparison. Decode is also fed cut, damaged, null and oversized input,
 * and must fail then without touching the Picture it was given. A failed save must leave no file
 * under its name or under that name with ".part" appended.
 */
#include "engine2d/platform/ImageCodec.h"

#include "tests/support/FileBytes.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>

using namespace engine2d;

namespace {

// A 4 x 3 picture with distinct colours and alphas in every pixel.
std::vector<unsigned char> testPixels(int width, int height)
{
    // Pixel i gets channels i*20, 255-i*10, i*7+3 and 40+i*15. For a 4x3 picture i stops at 11,
    // giving 220, 145, 80 and 205, so no byte wraps and every pixel differs.
    std::vector<unsigned char> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.push_back(static_cast<unsigned char>(i * 20));
        pixels.push_back(static_cast<unsigned char>(255 - i * 10));
        pixels.push_back(static_cast<unsigned char>(i * 7 + 3));
        pixels.push_back(static_cast<unsigned char>(40 + i * 15));
    }
    return pixels;
}

class ImageCodecTest : public ::testing::Test {
protected:
    // Every file lives under the fixture's temporary home, which is new for each test.
    std::string path(const char* name) const { return home.path() + "/" + name; }
    velorin_test::TempHome home;
};

TEST_F(ImageCodecTest, PngKeepsColoursAndAlphaOrDropsAlpha)
{
    auto pixels = testPixels(4, 3);
    ASSERT_TRUE(ImageCodec::encodePng(path("a.png"), 4, 3, pixels.data()));
    // The final false writes colour only, with no alpha.
    ASSERT_TRUE(ImageCodec::encodePng(path("rgb.png"), 4, 3, pixels.data(), false));

    ImageCodec::Picture withAlpha;
    auto bytes = velorin_test::readFile(path("a.png"));
    ASSERT_TRUE(ImageCodec::decode(bytes.data(), bytes.size(), withAlpha));
    EXPECT_EQ(withAlpha.width, 4);
    EXPECT_EQ(withAlpha.height, 3);
    EXPECT_TRUE(withAlpha.hasAlpha);
    EXPECT_EQ(withAlpha.rgba, pixels);

    ImageCodec::Picture opaque;
    bytes = velorin_test::readFile(path("rgb.png"));
    ASSERT_TRUE(ImageCodec::decode(bytes.data(), bytes.size(), opaque));
    EXPECT_FALSE(opaque.hasAlpha);
    // The opaque picture still decodes to four bytes per pixel: colours as written, alpha filled
    // with 255.
    for (size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_EQ(opaque.rgba[i], i % 4 == 3 ? 255 : pixels[i]) << "byte " << i;
    }
}

TEST_F(ImageCodecTest, JpegRoundTripIsCloseAndOpaque)
{
    // Flat 8 x 8 blocks survive JPEG at full quality within a few levels.
    const unsigned char colours[4][4]
        = { { 250, 10, 10, 0 }, { 10, 250, 10, 90 }, { 10, 10, 250, 200 }, { 128, 128, 128, 255 } };
    // Four 8x8 quadrants, with colour index (y/8)*2 + x/8: 0 top left, 1 top right, 2 bottom left,
    // 3 bottom right. Their alphas differ, but JPEG keeps none.
    std::vector<unsigned char> pixels(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::copy_n(colours[(y / 8) * 2 + x / 8], 4, &pixels[(y * 16 + x) * 4]);
        }
    }
    ASSERT_TRUE(ImageCodec::encodeJpeg(path("b.jpg"), 16, 16, pixels.data()));

    auto bytes = velorin_test::readFile(path("b.jpg"));
    ImageCodec::Picture picture;
    ASSERT_TRUE(ImageCodec::decode(bytes.data(), bytes.size(), picture));
    ASSERT_EQ(picture.width, 16);
    ASSERT_EQ(picture.height, 16);
    EXPECT_FALSE(picture.hasAlpha);
    // Points 2 and 12 lie well inside each quadrant, away from block edges where JPEG smears
    // colour.
    for (int y : { 2, 12 }) {
        for (int x : { 2, 12 }) {
            const unsigned char* expected = colours[(y / 8) * 2 + x / 8];
            const unsigned char* got = &picture.rgba[(y * 16 + x) * 4];
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(got[c], expected[c], 4) << x << "," << y << " channel " << c;
            }
            EXPECT_EQ(got[3], 255);
        }
    }
}

TEST_F(ImageCodecTest, TruncatedAndDamagedFilesFailAndLeaveTheOutputAlone)
{
    // Noise, so that the pixel data takes most of each file.
    std::vector<unsigned char> noise(64 * 64 * 4);
    for (size_t i = 0; i < noise.size(); ++i) {
        // Multiplying the index by a large odd number and shifting gives bytes with no short
        // repeats for compression to exploit.
        noise[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    }
    ASSERT_TRUE(ImageCodec::encodePng(path("a.png"), 64, 64, noise.data()));
    ASSERT_TRUE(ImageCodec::encodeJpeg(path("b.jpg"), 64, 64, noise.data()));

    for (const char* name : { "a.png", "b.jpg" }) {
        auto bytes = velorin_test::readFile(path(name));
        ASSERT_GT(bytes.size(), 60u);
        for (size_t cut :
            { size_t(0), size_t(2), size_t(8), size_t(40), bytes.size() / 2, bytes.size() - 40 }) {
            ImageCodec::Picture picture;
            // A sentinel that a successful decode would overwrite, so a failure is seen to leave
            // the Picture alone.
            picture.width = -7;
            EXPECT_FALSE(ImageCodec::decode(bytes.data(), cut, picture)) << name << " cut at " << cut;
            EXPECT_EQ(picture.width, -7);
            EXPECT_TRUE(picture.rgba.empty());
        }
        // The signature alone is kept, the rest is noise.
        std::vector<unsigned char> damaged(bytes.begin(), bytes.begin() + 8);
        // Eight bytes of the real file, then 200 bytes of noise.
        damaged.insert(damaged.end(), noise.begin(), noise.begin() + 200);
        ImageCodec::Picture picture;
        EXPECT_FALSE(ImageCodec::decode(damaged.data(), damaged.size(), picture)) << name;
    }
    ImageCodec::Picture picture;
    // Null data with a nonzero size must fail too.
    EXPECT_FALSE(ImageCodec::decode(nullptr, 100, picture));
}

TEST_F(ImageCodecTest, HugeDeclaredSizeIsRefused)
{
    auto pixels = testPixels(4, 3);
    ASSERT_TRUE(ImageCodec::encodePng(path("a.png"), 4, 3, pixels.data()));
    auto bytes = velorin_test::readFile(path("a.png"));
    // IHDR data starts at byte 16: width, height, then five one-byte fields; CRC at 29.
    const unsigned char huge[4] = { 0x00, 0x01, 0x86, 0xA0 }; // 100000
    std::copy_n(huge, 4, &bytes[16]);
    std::copy_n(huge, 4, &bytes[20]);
    // CRC covers the chunk type at 12 to 15 plus the 13 data bytes, 17 bytes in all. It is
    // rewritten so the chunk still checks and only the 100000 x 100000 size is wrong.
    uLong crc = crc32(0, &bytes[12], 17);
    for (int i = 0; i < 4; ++i) {
        // Byte i takes bits 24-8i, most significant byte first.
        bytes[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    }
    ImageCodec::Picture picture;
    EXPECT_FALSE(ImageCodec::decode(bytes.data(), bytes.size(), picture));
}

TEST_F(ImageCodecTest, FailedSaveLeavesNoFile)
{
    auto pixels = testPixels(4, 3);
    // Both encoders fail when the folder does not exist.
    EXPECT_FALSE(ImageCodec::encodePng(path("missing/a.png"), 4, 3, pixels.data()));
    EXPECT_FALSE(ImageCodec::encodeJpeg(path("missing/b.jpg"), 4, 3, pixels.data()));
    // A zero width fails, and the two checks below find no file under either name.
    EXPECT_FALSE(ImageCodec::encodePng(path("empty.png"), 0, 3, pixels.data()));
    EXPECT_FALSE(std::ifstream(path("empty.png")).good());
    EXPECT_FALSE(std::ifstream(path("empty.png.part")).good());
}

} // namespace
