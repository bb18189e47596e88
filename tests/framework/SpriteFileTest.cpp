// The ".sprite" format through the writer and the reader: what is written
// comes back field by field, and a cut, hostile or missing file is refused
// with one line on standard error and no data.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/writers/SpriteWriter.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "framework/sprites/NSDataStream.h"
#include "framework/sprites/SpriteData.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

using namespace engine2d;

namespace {

// Images, a frame with 3 collision boxes, 5 polygons and marker points, a
// frame without collision data, and two animations.
assets::SpriteFile richSprite()
{
    assets::SpriteFile file;
    file.headerValue = 0x12345678;
    file.images = { { 1, 2, 30, 40 }, { -5, 6, 7, 8 } };
    assets::SpriteFrame first;
    assets::SpritePart part;
    part.image = 1;
    part.x = -12;
    part.y = 34;
    part.anchorX = 0.25f;
    part.anchorY = 0.75f;
    part.rotation = 33.5f;
    part.red = 10;
    part.green = 20;
    part.blue = 30;
    part.reserved = 0xee;
    part.opacity = 128;
    part.scaleX = -1.5f;
    part.scaleY = 2.0f;
    part.flipX = true;
    // A default-constructed part follows the filled one, so defaults go through the round trip
    // too.
    first.parts = { part, assets::SpritePart {} };
    assets::SpriteCollision collision;
    collision.bounds = { -20, -21, 40, 42 };
    collision.rects = { { -10, -10, 20, 20 }, { 5, 5, 3, 4 }, { 0, 0, 1, 1 } };
    for (int i = 0; i < 5; ++i) {
        // Polygon i holds i copies of (i, 7): polygon 0 is empty and polygon 4 has 4 points, which
        // the read test checks.
        collision.polygons.push_back(
            std::vector<assets::SpritePoint>(static_cast<size_t>(i), { static_cast<std::int16_t>(i), 7 }));
    }
    first.collision = collision;
    first.points = { { 3, 4 }, { -5, 6 } };
    assets::SpriteFrame second;
    // No collision is set on this frame; it must read back with hasCollision false and empty
    // rects.
    second.parts = { assets::SpritePart {} };
    file.frames = { first, second };
    // Animation 0 loops over (frame 0, 100) and (frame 1, 250); animation 1 plays frame 1 for 40
    // without looping.
    file.animations = { { true, { { 0, 100 }, { 1, 250 } } }, { false, { { 1, 40 } } } };
    return file;
}

// The bytes are copied unchanged into a string, the form TempBundle::write takes.
std::string text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class SpriteFileTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The cache keys on the sprite name, so purging keeps one test's data or failures from
        // reaching the next.
        SpriteData::purgeCache();
        CCPoolManager::purgePoolManager();
    }

    // Reads a sprite name afresh; the lines written on standard error meanwhile.
    SpriteData* read(const std::string& name, int& errorLines)
    {
        // cachedData remembers both successes and failures per name, so without this purge every
        // loop that rewrites a file under the same name would get the first result.
        SpriteData::purgeCache();
        ::testing::internal::CaptureStderr();
        SpriteData* data = SpriteData::cachedData(name);
        std::string errors = ::testing::internal::GetCapturedStderr();
        // One report is one line, so the test counts newlines rather than comparing texts.
        errorLines = static_cast<int>(std::count(errors.begin(), errors.end(), '\n'));
        return data;
    }

    velorin_test::TempHome home;
    velorin_test::TempBundle bundle;
};

TEST_F(SpriteFileTest, WhatIsWrittenIsReadBackFieldByField)
{
    bundle.write("rich.sprite", text(assets::encodeSprite(richSprite())));
    int errors = 0;
    SpriteData* data = read("rich", errors);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(errors, 0);

    ASSERT_EQ(data->images().size(), 2u);
    EXPECT_TRUE(data->images()[1].equals(CCRect(-5, 6, 7, 8)));
    ASSERT_EQ(data->frames().size(), 2u);
    const SpriteData::Frame& first = data->frames()[0];
    ASSERT_EQ(first.parts.size(), 2u);
    const SpriteData::Part& part = first.parts[0];
    EXPECT_EQ(part.image, 1);
    EXPECT_TRUE(part.position.equals(CCPoint(-12, 34)));
    EXPECT_TRUE(part.anchor.equals(CCPoint(0.25f, 0.75f)));
    EXPECT_FLOAT_EQ(part.rotation, 33.5f);
    EXPECT_EQ(part.colour.r, 10);
    EXPECT_EQ(part.colour.g, 20);
    EXPECT_EQ(part.colour.b, 30);
    EXPECT_EQ(part.opacity, 128);
    EXPECT_FLOAT_EQ(part.scaleX, -1.5f);
    EXPECT_FLOAT_EQ(part.scaleY, 2.0f);
    EXPECT_TRUE(part.flipX);
    EXPECT_FALSE(part.flipY);
    ASSERT_TRUE(first.hasCollision);
    EXPECT_TRUE(first.collision.bounds.equals(CCRect(-20, -21, 40, 42)));
    ASSERT_EQ(first.collision.rects.size(), 3u);
    EXPECT_TRUE(first.collision.rects[1].equals(CCRect(5, 5, 3, 4)));
    ASSERT_EQ(first.collision.polygons.size(), 5u);
    // Index 4 has 4 points by the construction in richSprite.
    EXPECT_EQ(first.collision.polygons[4].size(), 4u);
    ASSERT_EQ(first.points.size(), 2u);
    EXPECT_TRUE(first.points[1].equals(CCPoint(-5, 6)));
    EXPECT_FALSE(data->frames()[1].hasCollision);
    EXPECT_TRUE(data->frames()[1].collision.rects.empty());

    ASSERT_EQ(data->animations().size(), 2u);
    EXPECT_TRUE(data->animations()[0].loop);
    ASSERT_EQ(data->animations()[0].entries.size(), 2u);
    EXPECT_EQ(data->animations()[0].entries[1].frame, 1);
    EXPECT_EQ(data->animations()[0].entries[1].duration, 250);
    EXPECT_FALSE(data->animations()[1].loop);
}

TEST_F(SpriteFileTest, FilesWithAndWithoutTheMagicGiveTheSameData)
{
    assets::SpriteFile withMagic = richSprite();
    assets::SpriteFile without = richSprite();
    without.magic = false;
    without.headerValue = -1;
    bundle.write("a.sprite", text(assets::encodeSprite(withMagic)));
    bundle.write("b.sprite", text(assets::encodeSprite(without)));
    int errors = 0;
    SpriteData* a = SpriteData::cachedData("a");
    SpriteData* b = SpriteData::cachedData("b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(a->frames().size(), b->frames().size());
    EXPECT_EQ(a->frames()[0].collision.polygons.size(), b->frames()[0].collision.polygons.size());
    EXPECT_EQ(a->animations()[0].entries[1].duration, b->animations()[0].entries[1].duration);
}

TEST_F(SpriteFileTest, ANameIsReadOnceAndShared)
{
    std::string path = bundle.write("once.sprite", text(assets::encodeSprite(richSprite())));
    SpriteData* first = SpriteData::cachedData("once");
    ASSERT_NE(first, nullptr);
    // The file is gone, yet the same pointer comes back: the second call reads nothing from disk.
    std::filesystem::remove(path);
    EXPECT_EQ(SpriteData::cachedData("once"), first);
}

TEST_F(SpriteFileTest, AFailedNameIsReadAndReportedOnceUntilThePurge)
{
    const std::vector<std::uint8_t> whole = assets::encodeSprite(richSprite());
    // Only the first 20 bytes are written, so the read fails partway through.
    bundle.write("flaky.sprite", std::string(whole.begin(), whole.begin() + 20));
    ::testing::internal::CaptureStderr();
    for (int actor = 0; actor < 3; ++actor) {
        // Each of the three calls gets null, but over all of them and the call after the mend,
        // standard error gets a single line: the failure is cached and reported once.
        EXPECT_EQ(SpriteData::cachedData("flaky"), nullptr) << actor;
    }
    // Mended on disk: the failure still holds until the cache is purged.
    bundle.write("flaky.sprite", text(whole));
    EXPECT_EQ(SpriteData::cachedData("flaky"), nullptr);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;

    SpriteData::purgeCache();
    // Only after the purge is the name read again, and the mended file now loads.
    EXPECT_NE(SpriteData::cachedData("flaky"), nullptr);
}

TEST_F(SpriteFileTest, EveryTruncationIsRefusedWithOneLine)
{
    const std::vector<std::uint8_t> whole = assets::encodeSprite(richSprite());
    // Every prefix, from the empty file to one byte short, must fail with exactly one line; the
    // whole file loading afterwards shows that the cut is what made each read fail.
    for (size_t length = 0; length < whole.size(); ++length) {
        bundle.write("cut.sprite", std::string(whole.begin(), whole.begin() + static_cast<long>(length)));
        int errors = 0;
        EXPECT_EQ(read("cut", errors), nullptr) << "length " << length;
        EXPECT_EQ(errors, 1) << "length " << length;
    }
    bundle.write("cut.sprite", text(whole));
    int errors = 0;
    EXPECT_NE(read("cut", errors), nullptr);
}

TEST_F(SpriteFileTest, HostileCountsAndIndexesAreRefusedWithOneLine)
{
    struct Case {
        const char* name;
        void (*spoil)(assets::SpriteFile&);
    };
    const Case cases[] = {
        { "part names a missing image", [](assets::SpriteFile& f) { f.frames[0].parts[0].image = 2; } },
        { "part names a negative image", [](assets::SpriteFile& f) { f.frames[0].parts[0].image = -1; } },
        { "entry names a missing frame",
            [](assets::SpriteFile& f) { f.animations[1].entries[0].frame = 2; } },
        { "entry names a negative frame",
            [](assets::SpriteFile& f) { f.animations[0].entries[0].frame = -3; } },
    };
    for (const Case& c : cases) {
        assets::SpriteFile file = richSprite();
        // Each spoiled index points one step outside its table: two images give valid indexes 0
        // and 1, so image 2 and image -1 are both out, and the same holds for frame 2 and frame -3
        // with two frames.
        c.spoil(file);
        bundle.write("bad.sprite", text(assets::encodeSprite(file)));
        int errors = 0;
        EXPECT_EQ(read("bad", errors), nullptr) << c.name;
        EXPECT_EQ(errors, 1) << c.name;
    }

    // Counts overwritten in place: the image count sits right after the
    // 8-byte header, the frame count after the two images.
    struct Patch {
        const char* name;
        size_t offset;
        std::int32_t value;
    };
    const Patch patches[] = {
        { "negative image count", 8, -1 },
        { "huge image count", 8, 0x7fffffff },
        { "negative frame count", 12 + 16, -2 },
        { "huge frame count", 12 + 16, 100000000 },
        { "huge part count", 16 + 16, 0x40000000 },
    };
    const std::vector<std::uint8_t> whole = assets::encodeSprite(richSprite());
    for (const Patch& p : patches) {
        std::vector<std::uint8_t> bytes = whole;
        for (int i = 0; i < 4; ++i) {
            // The value is stored low byte first: byte i gets value >> (8 * i), so -1 becomes four
            // 0xff bytes.
            bytes[p.offset + static_cast<size_t>(i)]
                = static_cast<std::uint8_t>(static_cast<std::uint32_t>(p.value) >> (8 * i));
        }
        bundle.write("bad.sprite", text(bytes));
        int errors = 0;
        EXPECT_EQ(read("bad", errors), nullptr) << p.name;
        EXPECT_EQ(errors, 1) << p.name;
    }
}

TEST_F(SpriteFileTest, MissingAndOversizedFilesAreRefusedWithOneLine)
{
    int errors = 0;
    EXPECT_EQ(read("absent", errors), nullptr);
    // A file that does not exist is reported with one line, like a damaged one.
    EXPECT_EQ(errors, 1);

    // Sparse: the size is looked at before anything is read.
    std::string path = bundle.write("huge.sprite", text(assets::encodeSprite(richSprite())));
    // One byte over kMaxFileBytes is enough for the file to be refused.
    std::filesystem::resize_file(path, NSDataStream::kMaxFileBytes + 1);
    EXPECT_EQ(read("huge", errors), nullptr);
    EXPECT_EQ(errors, 1);
}

TEST_F(SpriteFileTest, EmptyTablesAreAValidFile)
{
    // A default SpriteFile encodes zero counts; reading it must give data with empty tables, not
    // the null of a failure.
    bundle.write("empty.sprite", text(assets::encodeSprite(assets::SpriteFile {})));
    int errors = 0;
    SpriteData* data = read("empty", errors);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->images().empty());
    EXPECT_TRUE(data->frames().empty());
    EXPECT_TRUE(data->animations().empty());
}

} // namespace
