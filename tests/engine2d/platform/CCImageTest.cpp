/*
 * Tests for CCImage: decoding PNG, JPEG and raw bytes into RGBA pixels, rendering text into a
 * white-on-transparent premultiplied bitmap sized and aligned by a box, and saving back to files.
 * Fixture tests write their inputs with ImageCodec into a per-test temporary folder, read them
 * back as bytes and hand those bytes to CCImage. Two tests also watch heap allocations through the
 * address sanitizer's hooks. A global flag opens a window around the work, and the hook records
 * how many blocks at or above a threshold were requested and the largest of them. Without the
 * sanitizer those tests are skipped.
 */
#include "engine2d/platform/CCImage.h"

#include "engine2d/platform/FontRenderer.h"
#include "engine2d/platform/ImageCodec.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

using namespace engine2d;

#if defined(__SANITIZE_ADDRESS__)
// Installs callbacks that the sanitizer runtime calls on each malloc and free; the code below
// treats a nonzero return as installed.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, size_t), void (*freeHook)(const volatile void*));
#endif

namespace {

// The sizes of the allocations of at least `threshold` bytes that `work`
// makes, seen through the address sanitizer's allocation hooks.
struct LargeAllocations {
    // Stays 0 when nothing reached the threshold; count is how many allocations did.
    size_t largest = 0;
    int count = 0;
};

// Shared between the hooks and largeAllocations, and atomic because the hooks may fire on any
// thread; allocations count only while g_watching is true.
std::atomic<bool> g_watching { false };
std::atomic<size_t> g_threshold { 0 };
std::atomic<size_t> g_largest { 0 };
std::atomic<int> g_count { 0 };

// Counts each allocation of at least g_threshold bytes while watching and raises g_largest to the
// biggest. On failure compare_exchange_weak reloads seen, so the loop ends once the stored value
// is at least size: sizes 5 then 3 leave 5.
[[maybe_unused]] void noteAllocation(const volatile void*, size_t size)
{
    if (!g_watching || size < g_threshold) {
        return;
    }
    ++g_count;
    size_t seen = g_largest;
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) { }
}

// Frees are not tracked, but the hook API takes both callbacks.
[[maybe_unused]] void noteFree(const volatile void*) { }

bool watchAllocations()
{
#if defined(__SANITIZE_ADDRESS__)
    // Static, so the hooks are installed once per process on the first call, and later calls
    // report that first outcome.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree) != 0;
    return installed;
#else
    return false;
#endif
}

// Resets the counters before opening the window so each call starts from zero; because all state
// is global, calls must not nest. Allocations that work makes on any thread during the window
// count.
LargeAllocations largeAllocations(size_t threshold, const std::function<void()>& work)
{
    g_threshold = threshold;
    g_largest = 0;
    g_count = 0;
    g_watching = true;
    work();
    g_watching = false;
    return LargeAllocations { g_largest, g_count };
}

// Two pixels: half-transparent orange and transparent white.
const unsigned char kStraight[8] = { 255, 128, 0, 128, 255, 255, 255, 0 };

class CCImageTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return home.path() + "/" + name; }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT can only return from a void function.
    std::vector<unsigned char> pngWithAlpha()
    {
        EXPECT_TRUE(ImageCodec::encodePng(path("alpha.png"), 2, 1, kStraight));
        return velorin_test::readFile(path("alpha.png"));
    }

    velorin_test::TempHome home;
};

TEST_F(CCImageTest, PngWithAlphaIsPremultiplied)
{
    auto bytes = pngWithAlpha();
    CCImage image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), static_cast<int>(bytes.size()), CCImage::kFmtPng));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 1);
    EXPECT_EQ(image.getBitsPerComponent(), 8);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_TRUE(image.isPremultipliedAlpha());
    // Premultiplied means colour × alpha / 255: 255×128/255 = 128 and 128×128/255 ≈ 64, while the
    // second pixel, with alpha 0, becomes all zeros.
    const unsigned char expected[8] = { 128, 64, 0, 128, 0, 0, 0, 0 };
    EXPECT_EQ(std::vector<unsigned char>(image.getData(), image.getData() + 8),
        std::vector<unsigned char>(expected, expected + 8));
}

TEST_F(CCImageTest, OpaquePngAndJpegKeepTheirColoursWithOpaqueAlpha)
{
    // The false flag writes the PNG without alpha; on decode it still comes back as four-channel
    // RGBA with alpha 255, which is why hasAlpha is true.
    ASSERT_TRUE(ImageCodec::encodePng(path("rgb.png"), 2, 1, kStraight, false));
    // A flat 16 x 16 colour lets the lossy JPEG keep its colour within 3; the alpha bytes stay 0
    // because JPEG stores none.
    std::vector<unsigned char> flat(16 * 16 * 4);
    for (size_t i = 0; i < flat.size(); i += 4) {
        flat[i] = 200;
        flat[i + 1] = 100;
        flat[i + 2] = 50;
    }
    ASSERT_TRUE(ImageCodec::encodeJpeg(path("flat.jpg"), 16, 16, flat.data()));

    auto png = velorin_test::readFile(path("rgb.png"));
    CCImage opaque;
    ASSERT_TRUE(opaque.initWithImageData(png.data(), static_cast<int>(png.size()), CCImage::kFmtPng));
    EXPECT_TRUE(opaque.hasAlpha());
    EXPECT_FALSE(opaque.isPremultipliedAlpha());
    const unsigned char expected[8] = { 255, 128, 0, 255, 255, 255, 255, 255 };
    EXPECT_EQ(std::vector<unsigned char>(opaque.getData(), opaque.getData() + 8),
        std::vector<unsigned char>(expected, expected + 8));

    // The decoder goes by the content, as the platform's does.
    auto jpeg = velorin_test::readFile(path("flat.jpg"));
    CCImage photo;
    ASSERT_TRUE(photo.initWithImageData(jpeg.data(), static_cast<int>(jpeg.size()), CCImage::kFmtJpg));
    EXPECT_EQ(photo.getWidth(), 16);
    EXPECT_FALSE(photo.isPremultipliedAlpha());
    // Pixel (8, 8): row 8 × 16 + column 8, times 4 bytes per pixel.
    const unsigned char* centre = photo.getData() + (8 * 16 + 8) * 4;
    EXPECT_NEAR(centre[0], 200, 3);
    EXPECT_NEAR(centre[1], 100, 3);
    EXPECT_NEAR(centre[2], 50, 3);
    EXPECT_EQ(centre[3], 255);
}

TEST_F(CCImageTest, BadDataLeavesTheImageUnchanged)
{
    auto bytes = pngWithAlpha();
    CCImage image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), static_cast<int>(bytes.size())));
    // Kept so that later failing calls can be shown to neither free nor replace the buffer.
    const unsigned char* before = image.getData();

    // Half a PNG is truncated data and must fail.
    EXPECT_FALSE(image.initWithImageData(bytes.data(), static_cast<int>(bytes.size()) / 2));
    EXPECT_FALSE(image.initWithImageData(nullptr, 10));
    EXPECT_FALSE(image.initWithImageData(bytes.data(), 0));
    // Raw pixels must all be present: 2 x 2 pixels need 16 bytes.
    EXPECT_FALSE(image.initWithImageData(bytes.data(), 15, CCImage::kFmtRawData, 2, 2, 8));
    // A width of 0 is refused.
    EXPECT_FALSE(image.initWithRawData(bytes.data(), 0, 2, 8));
    EXPECT_EQ(image.getData(), before);
    EXPECT_EQ(image.getWidth(), 2);

    const unsigned char raw[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
    // Bits per component of 4 are accepted with 16 bytes, and the bytes are kept as given, so the
    // last one is still 16.
    ASSERT_TRUE(image.initWithImageData(raw, 16, CCImage::kFmtRawData, 2, 2, 4));
    EXPECT_EQ(image.getBitsPerComponent(), 4);
    EXPECT_FALSE(image.isPremultipliedAlpha());
    EXPECT_EQ(image.getData()[15], 16);
}

// The rows and columns that hold ink in a rendered text.
struct Ink {
    int top = -1, bottom = -1, left = -1, right = -1;
};

// Reads the alpha byte (offset 3) of each RGBA pixel. Rows are scanned top to bottom, so top is
// set at the first inked row and bottom keeps moving to the last one. Fields left at -1 mean no
// ink.
Ink inkOf(CCImage& image)
{
    Ink ink;
    int width = image.getWidth(), height = image.getHeight();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (image.getData()[(y * width + x) * 4 + 3]) {
                if (ink.top < 0) {
                    ink.top = y;
                }
                ink.bottom = y;
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    }
    return ink;
}

TEST_F(CCImageTest, TextBoxGrowsToTheTextAndCentresItVertically)
{
    auto font = FontRenderer::create("Helvetica", 20);
    ASSERT_NE(font, nullptr);
    // Height of one line, the step used for wrapped lines below.
    int line = font->lineHeight();
    TextSize shortLine = font->measure("ab", 0, 0);
    TextSize longLine = font->measure("abcdef", 0, 0);

    // No limits: the box is the text's size; two lines take the longer width and both heights.
    CCImage twoLines;
    ASSERT_TRUE(twoLines.initWithString("ab\nabcdef", 0, 0, CCImage::kAlignCenter, "Helvetica", 20));
    EXPECT_EQ(twoLines.getWidth(), longLine.width);
    EXPECT_EQ(twoLines.getHeight(), shortLine.height + longLine.height);
    EXPECT_TRUE(twoLines.isPremultipliedAlpha());

    // A box larger than the text keeps its size; the text block sits in its middle.
    CCImage boxed;
    ASSERT_TRUE(boxed.initWithString("ab", 200, 100, CCImage::kAlignLeft, "Helvetica", 20));
    EXPECT_EQ(boxed.getWidth(), 200);
    EXPECT_EQ(boxed.getHeight(), 100);
    Ink ink = inkOf(boxed);
    // One centred line: with a line height of 24, (100 - 24) / 2 = 38, so the ink must lie in rows
    // 38 to 62 and its midpoint within 12 of row 50.
    int offset = (100 - line) / 2;
    EXPECT_GE(ink.top, offset);
    EXPECT_LE(ink.bottom, offset + line);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 50, line / 2.0);

    // A box narrower than the text wraps it; a width too small for a word still grows to the word.
    CCImage wrapped;
    // The width fits "ab" plus 4 pixels but not "ab ab", so each word takes its own line: 3 lines.
    ASSERT_TRUE(
        wrapped.initWithString("ab ab ab", shortLine.width + 4, 0, CCImage::kAlignLeft, "Helvetica", 20));
    EXPECT_EQ(wrapped.getWidth(), shortLine.width + 4);
    EXPECT_EQ(wrapped.getHeight(), 3 * line);
    CCImage grown;
    // Width 5 is narrower than the word; the only check is that the result is taller than one
    // line.
    ASSERT_TRUE(grown.initWithString("abcdef", 5, 0, CCImage::kAlignLeft, "Helvetica", 20));
    EXPECT_GT(grown.getHeight(), line);
}

TEST_F(CCImageTest, AlignmentReadsTheLowFourBits)
{
    struct Case {
        int code;
        const char* where;
    };
    // Only the low nibble decides: 0x31, 0x00 and 0x07 give 1, 0 and 7, all left; 0x33 and 0x13
    // give 3, centre; 0x32 and 0x22 give 2, right. The high nibbles vary to show they are ignored.
    const Case cases[] = { { 0x31, "left" }, { 0x33, "centre" }, { 0x32, "right" }, { 0x00, "left" },
        { 0x13, "centre" }, { 0x22, "right" }, { 0x07, "left" } };
    for (const Case& c : cases) {
        CCImage image;
        ASSERT_TRUE(image.initWithString("Hi", 120, 30, CCImage::ETextAlign(c.code), "Arial", 16));
        Ink ink = inkOf(image);
        // In the 120-pixel box, ink starting within 10 pixels of the left edge reads as left,
        // otherwise ink ending past 110 reads as right, otherwise centre; left is tested first.
        std::string where = ink.left < 10 ? "left" : ink.right > 110 ? "right" : "centre";
        EXPECT_EQ(where, c.where) << "code " << c.code;
    }
}

TEST_F(CCImageTest, TextIsWhiteOnTransparentAndFailsWithoutABox)
{
    CCImage image;
    // An unknown font name still renders.
    ASSERT_TRUE(image.initWithString("Velorin", 0, 0, CCImage::kAlignCenter, "No Such Font", 24));
    int inked = 0;
    for (int i = 0; i < image.getWidth() * image.getHeight(); ++i) {
        const unsigned char* pixel = image.getData() + i * 4;
        // Premultiplied white: each colour byte equals the alpha byte.
        ASSERT_TRUE(pixel[0] == pixel[3] && pixel[1] == pixel[3] && pixel[2] == pixel[3]);
        inked += pixel[3] == 255;
    }
    // Counts only fully opaque pixels, so more than 20 shows solid glyphs, not just faint edges.
    EXPECT_GT(inked, 20);

    CCImage empty;
    // An empty string with no box fails, and so does null even with a box; neither call leaves any
    // data.
    EXPECT_FALSE(empty.initWithString("", 0, 0, CCImage::kAlignCenter, "Helvetica", 12));
    EXPECT_FALSE(empty.initWithString(nullptr, 10, 10, CCImage::kAlignCenter, "Helvetica", 12));
    EXPECT_EQ(empty.getData(), nullptr);
}

TEST_F(CCImageTest, SavingPngKeepsAlphaUnlessToRgbAndJpegDropsIt)
{
    auto bytes = pngWithAlpha();
    CCImage image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), static_cast<int>(bytes.size())));

    // With false, alpha is kept and colours are written un-premultiplied.
    ASSERT_TRUE(image.saveToFile(path("kept.png").c_str(), false));
    ImageCodec::Picture kept;
    auto keptBytes = velorin_test::readFile(path("kept.png"));
    ASSERT_TRUE(ImageCodec::decode(keptBytes.data(), keptBytes.size(), kept));
    EXPECT_TRUE(kept.hasAlpha);
    // Straight colours again, within rounding.
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(kept.rgba[c], kStraight[c], 1) << c;
    }

    for (const char* name : { "rgb.png", "photo.jpg" }) {
        // With true, both files decode without alpha.
        ASSERT_TRUE(image.saveToFile(path(name).c_str(), true)) << name;
        ImageCodec::Picture saved;
        auto savedBytes = velorin_test::readFile(path(name));
        ASSERT_TRUE(ImageCodec::decode(savedBytes.data(), savedBytes.size(), saved)) << name;
        EXPECT_FALSE(saved.hasAlpha) << name;
    }
    // Saving into a missing folder fails, and so does saving an image that holds no data.
    EXPECT_FALSE(image.saveToFile(path("no/such/folder.png").c_str(), false));
    CCImage blank;
    EXPECT_FALSE(blank.saveToFile(path("blank.png").c_str(), false));
}

// Files whose header declares a picture of 16384 x 16384 pixels (1 GiB
// decoded) are refused from the header, before anything of that size exists.
TEST_F(CCImageTest, HugeDeclaredPicturesAreRefusedBeforeTheyAreAllocated)
{
    if (!watchAllocations()) {
        GTEST_SKIP() << "needs the address sanitizer's allocation hooks";
    }
    std::vector<unsigned char> flat(16 * 16 * 4, 200);
    ASSERT_TRUE(ImageCodec::encodePng(path("small.png"), 16, 16, flat.data()));
    ASSERT_TRUE(ImageCodec::encodeJpeg(path("small.jpg"), 16, 16, flat.data()));
    std::vector<unsigned char> png = velorin_test::readFile(path("small.png"));
    std::vector<unsigned char> jpeg = velorin_test::readFile(path("small.jpg"));
    // PNG: width and height open the IHDR data at byte 16; its CRC follows at 29.
    const unsigned char side[4] = { 0x00, 0x00, 0x40, 0x00 };
    std::copy_n(side, 4, &png[16]);
    std::copy_n(side, 4, &png[20]);
    // The CRC covers the chunk type and its 13 data bytes (bytes 12 to 28, 17 in all) and is
    // stored big-endian at 29, so the edited header passes its check and is refused for its size,
    // not as corrupt.
    uLong crc = crc32(0, &png[12], 17);
    for (int i = 0; i < 4; ++i) {
        png[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    }
    // JPEG: the frame header (FF C0) holds the height, then the width.
    const unsigned char frame[2] = { 0xFF, 0xC0 };
    // After the first FF C0 come a two-byte length and a precision byte, so the height sits at 5
    // to 6 and the width at 7 to 8, both big-endian.
    auto sof = std::search(jpeg.begin(), jpeg.end(), frame, frame + 2);
    ASSERT_NE(sof, jpeg.end());
    sof[5] = sof[7] = 0x40;
    sof[6] = sof[8] = 0x00;

    for (const std::vector<unsigned char>* bytes : { &png, &jpeg }) {
        // Stderr is captured to check that exactly one line with the refusal is written.
        testing::internal::CaptureStderr();
        // A 1 MiB threshold: no allocation that large may happen, far below the pixel buffer the
        // declared size would need.
        LargeAllocations large = largeAllocations(1 << 20, [&] {
            CCImage image;
            EXPECT_FALSE(image.initWithImageData(bytes->data(), static_cast<int>(bytes->size())));
            EXPECT_EQ(image.getData(), nullptr);
        });
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(large.count, 0) << "largest: " << large.largest;
        EXPECT_NE(log.find("16384x16384 refused"), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

// A decoded picture is held once: its pixels become the image's own.
TEST_F(CCImageTest, DecodedPixelsAreNotCopiedAgain)
{
    if (!watchAllocations()) {
        GTEST_SKIP() << "needs the address sanitizer's allocation hooks";
    }
    const int side = 512;
    std::vector<unsigned char> flat(size_t(side) * side * 4, 200);
    ASSERT_TRUE(ImageCodec::encodePng(path("large.png"), side, side, flat.data()));
    std::vector<unsigned char> bytes = velorin_test::readFile(path("large.png"));
    CCImage image;
    // The threshold is exactly 512×512×4 = 1,048,576 bytes, one full RGBA buffer. A count of 1
    // means the decoded buffer was allocated once and adopted, with no second copy of that size.
    LargeAllocations large = largeAllocations(size_t(side) * side * 4,
        [&] { EXPECT_TRUE(image.initWithImageData(bytes.data(), static_cast<int>(bytes.size()))); });
    EXPECT_EQ(large.count, 1);
    EXPECT_EQ(image.getWidth(), side);
}

} // namespace
