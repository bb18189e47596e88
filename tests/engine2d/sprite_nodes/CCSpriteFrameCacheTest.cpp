/*
 * Checks that the sprite frame cache reads sheet descriptions: plist XML that the helpers below
 * build as strings and that writeSheet saves in a temporary bundle beside a white PNG. The tests
 * cover each format's keys, the scale between pixels and points, aliases, names found in two
 * sheets, how the texture is named, sheets and frames that are turned away, halved -hd sheets,
 * dropping unused frames, and copying a frame. TearDown purges every shared cache and resets the
 * content scale, so no frame, texture or parsed plist carries into the next test.
 */
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/EngineGLTest.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine2d;
namespace fs = std::filesystem;

namespace {

// The helpers nest by plain concatenation with no escaping: dict("a", entry("b", "c")) gives
// <key>a</key><dict><key>b</key><string>c</string></dict>.
std::string key(const std::string& name) { return "<key>" + name + "</key>"; }

std::string entry(const std::string& name, const std::string& value)
{
    return key(name) + "<string>" + value + "</string>";
}

std::string dict(const std::string& name, const std::string& body)
{
    return key(name) + "<dict>" + body + "</dict>";
}

// A sheet description: frames by name, and a metadata dictionary when given.
std::string sheet(const std::string& frames, const std::string& metadata = "")
{
    // An empty metadata string leaves the metadata dictionary out altogether, as format 0 uses
    // below.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        + dict("frames", frames) + (metadata.empty() ? "" : dict("metadata", metadata)) + "</dict></plist>\n";
}

// Writes the format number into the metadata dictionary as an integer.
std::string format(int number) { return key("format") + "<integer>" + std::to_string(number) + "</integer>"; }

// One frame at (2, 4) of 30 x 40 pixels, offset (1, -2), untrimmed 34 x 46,
// stored rotated where the format can say so, in each format's keys.
struct FormatCase {
    int format;
    std::string frame;
    bool rotated;
};

// Format 0 spreads the rectangle over separate keys and must read originalWidth -34 as 34; format
// 1 carries a rotated key that it must ignore; format 3 takes the origin from textureRect but the
// size from spriteSize, so the 99 x 99 there must not show.
const std::vector<FormatCase> kFormats = {
    { 0,
        key("x") + "<real>2</real>" + key("y") + "<integer>4</integer>" + key("width") + "<real>30</real>"
            + key("height") + "<real>40.0</real>" + key("offsetX") + "<real>1</real>" + key("offsetY")
            + "<real>-2</real>" + key("originalWidth") + "<integer>-34</integer>" + key("originalHeight")
            + "<integer>46</integer>",
        false },
    { 1,
        entry("frame", "{{2,4},{30,40}}") + entry("offset", "{1,-2}") + entry("sourceSize", "{34,46}")
            + key("rotated") + "<true/>",
        false },
    { 2,
        entry("frame", "{{2,4},{30,40}}") + entry("offset", "{1,-2}") + entry("sourceSize", "{34,46}")
            + key("rotated") + "<true/>",
        true },
    { 3,
        entry("textureRect", "{{2,4},{99,99}}") + entry("spriteSize", "{30,40}")
            + entry("spriteOffset", "{1,-2}") + entry("spriteSourceSize", "{34,46}") + key("textureRotated")
            + "<true/>",
        true },
};

class SpriteFrameCacheTest : public velorin_test::EngineGLTest {
protected:
    void TearDown() override
    {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        CCPoolManager::purgePoolManager();
        CCFileUtils::purgePlistDataCache();
        CCDirector::sharedDirector()->setContentScaleFactor(1.0f);
        EngineGLTest::TearDown();
    }

    void writeImage(const std::string& name, int width = 64, int height = 64)
    {
        // Every byte is 255, so the image is opaque white; parent folders are made first so names
        // like ui/art.png can be written.
        std::vector<unsigned char> pixels(size_t(width) * height * 4, 255);
        std::string path = bundle.path() + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(ImageCodec::encodePng(path, width, height, pixels.data()));
    }

    // The description and, unless told otherwise, its default texture.
    void writeSheet(const std::string& name, const std::string& description, bool withImage = true)
    {
        bundle.write(name, description);
        if (withImage) {
            // The default texture has the description's name with the extension swapped:
            // ui/sheet.plist pairs with ui/sheet.png.
            writeImage(name.substr(0, name.rfind('.')) + ".png");
        }
    }

    static CCTexture2D* textureAt(const char* name)
    {
        // Goes through the same texture cache a sheet uses, so comparing pointers shows whether a
        // frame took this very file.
        return CCTextureCache::sharedTextureCache()->addImage(CCFileUtils::fullPathFromRelativePath(name));
    }

    CCSpriteFrameCache* cache() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }

    velorin_test::TempHome home;
    velorin_test::TempBundle bundle;
    velorin_test::AssertCounter asserts;
};

TEST_F(SpriteFrameCacheTest, EachFormatReadsItsOwnKeys)
{
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.format);
        // Appended, not "f" + std::string: GCC 12 warns about that (-Wrestrict).
        std::string frameName = "f";
        frameName += std::to_string(c.format);
        std::string name = "sheet" + std::to_string(c.format) + ".plist";
        // A format 0 sheet is written without metadata; the others state their number there.
        writeSheet(name, sheet(dict(frameName, c.frame), c.format ? format(c.format) : ""));
        cache()->addSpriteFramesWithFile(name.c_str());

        CCSpriteFrame* frame = cache()->spriteFrameByName(frameName.c_str());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->getRectInPixels().equals(CCRect(2, 4, 30, 40)));
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_TRUE(frame->getOffsetInPixels().equals(CCPoint(1, -2)));
        EXPECT_TRUE(frame->getOriginalSizeInPixels().equals(CCSize(34, 46)));
        // Each sheet must pick up the PNG that writeSheet put beside it.
        EXPECT_EQ(frame->getTexture(), textureAt(("sheet" + std::to_string(c.format) + ".png").c_str()));
    }
    // None of the four formats may raise an assertion.
    EXPECT_TRUE(asserts.empty());
}

TEST_F(SpriteFrameCacheTest, PointValuesFollowTheContentScale)
{
    // With a scale of 2, point values are the pixel values halved: rect (2, 4, 30, 40) becomes (1,
    // 2, 15, 20), offset (1, -2) becomes (0.5, -1) and size 34 x 46 becomes 17 x 23.
    CCDirector::sharedDirector()->setContentScaleFactor(2.0f);
    writeSheet("retina.plist", sheet(dict("f", kFormats[2].frame), format(2)));
    cache()->addSpriteFramesWithFile("retina.plist");

    CCSpriteFrame* frame = cache()->spriteFrameByName("f");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->getRect().equals(CCRect(1, 2, 15, 20)));
    EXPECT_TRUE(frame->getOffset().equals(CCPoint(0.5f, -1)));
    EXPECT_TRUE(frame->getOriginalSize().equals(CCSize(17, 23)));

    // A frame given in points keeps the pixel rectangle at twice the size.
    CCSpriteFrame* whole = CCSpriteFrame::frameWithTexture(frame->getTexture(), CCRect(0, 0, 32, 16));
    EXPECT_TRUE(whole->getRectInPixels().equals(CCRect(0, 0, 64, 32)));
    EXPECT_TRUE(whole->getOriginalSizeInPixels().equals(CCSize(64, 32)));
}

TEST_F(SpriteFrameCacheTest, AliasesFindTheirFrame)
{
    std::string aliases = key("aliases") + "<array><string>fish_b</string><string>fish_c</string></array>";
    // The alias list sits inside the frame's own dictionary, after its format 3 keys.
    writeSheet("fish.plist", sheet(dict("fish_a", kFormats[3].frame + aliases), format(3)));
    cache()->addSpriteFramesWithFile("fish.plist");

    CCSpriteFrame* frame = cache()->spriteFrameByName("fish_a");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("fish_b"), frame);
    EXPECT_TRUE(cache()->containsSpriteFrame("fish_a"));
    // An alias finds the frame but does not count as a frame name of its own.
    EXPECT_FALSE(cache()->containsSpriteFrame("fish_b"));
    EXPECT_EQ(cache()->spriteFrameByName("fish_z"), nullptr);
    // A missing name and a null name both give null rather than an assertion.
    EXPECT_EQ(cache()->spriteFrameByName(nullptr), nullptr);

    // Removing by an alias removes the frame and that alias.
    cache()->removeSpriteFrameByName("fish_b");
    EXPECT_EQ(cache()->spriteFrameByName("fish_a"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("fish_c"), nullptr);
    // Removing by a null name does nothing and, like every call above, raises no assertion.
    cache()->removeSpriteFrameByName(nullptr);
    EXPECT_TRUE(asserts.empty());
}

TEST_F(SpriteFrameCacheTest, TheFirstSheetKeepsASharedName)
{
    writeSheet("one.plist", sheet(dict("shared", entry("frame", "{{1,0},{8,8}}")), format(1)));
    writeSheet("two.plist",
        sheet(
            dict("shared", entry("frame", "{{2,0},{8,8}}")) + dict("other", entry("frame", "{{3,0},{8,8}}")),
            format(1)));
    cache()->addSpriteFramesWithFile("one.plist");
    cache()->addSpriteFramesWithFile("two.plist");
    // one.plist was read first, so its frame, with x 1, is the one kept.
    ASSERT_NE(cache()->spriteFrameByName("shared"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("shared")->getRectInPixels().origin.x, 1);

    // Removing the second sheet's frames takes the shared name too.
    cache()->removeSpriteFramesFromFile("two.plist");
    // The cached frame came from one.plist, yet it goes: removal matches the names listed in
    // two.plist.
    EXPECT_FALSE(cache()->containsSpriteFrame("shared"));
    EXPECT_FALSE(cache()->containsSpriteFrame("other"));
}

TEST_F(SpriteFrameCacheTest, TheTextureIsNamedByMetadataOrByTheDescription)
{
    writeSheet("ui/sheet.plist", sheet(dict("plain", entry("frame", "{{0,0},{8,8}}")), format(1)));
    writeSheet("ui/named.plist",
        sheet(
            dict("named", entry("frame", "{{0,0},{8,8}}")), format(1) + entry("textureFileName", "art.png")),
        false);
    writeImage("ui/art.png");
    cache()->addSpriteFramesWithFile("ui/sheet.plist");
    cache()->addSpriteFramesWithFile("ui/named.plist");

    ASSERT_NE(cache()->spriteFrameByName("plain"), nullptr);
    ASSERT_NE(cache()->spriteFrameByName("named"), nullptr);
    // Without textureFileName, the texture is the description's own name with .png.
    EXPECT_EQ(cache()->spriteFrameByName("plain")->getTexture(), textureAt("ui/sheet.png"));
    EXPECT_EQ(cache()->spriteFrameByName("named")->getTexture(), textureAt("ui/art.png"));
}

TEST_F(SpriteFrameCacheTest, BadSheetsAddNothing)
{
    // Each bad sheet fails a different way: no texture image, an unsupported format number, XML
    // cut off mid-document, a frame entry that is a string instead of a dictionary, and a file
    // that does not exist.
    writeSheet("noimage.plist", sheet(dict("a", entry("frame", "{{0,0},{8,8}}")), format(1)), false);
    writeSheet("future.plist", sheet(dict("b", entry("frame", "{{0,0},{8,8}}")), format(4)));
    bundle.write("garbage.plist", "<plist><dict><key>frames</key>");
    writeSheet("odd.plist", sheet(key("c") + "<string>not a frame</string>", format(1)));
    for (const char* name :
        { "noimage.plist", "future.plist", "garbage.plist", "odd.plist", "absent.plist" }) {
        cache()->addSpriteFramesWithFile(name);
    }

    for (const char* name : { "a", "b", "c" }) {
        EXPECT_FALSE(cache()->containsSpriteFrame(name)) << name;
    }
    EXPECT_EQ(asserts.count(), 1); // the unsupported format
}

TEST_F(SpriteFrameCacheTest, FramesOutOfRangeAreSkippedWithOneLineEach)
{
    // whole gives every frame the same valid 8 x 8 rectangle in format 0 keys.
    std::string whole = key("x") + "<real>0</real>" + key("y") + "<real>0</real>" + key("width")
        + "<real>8</real>" + key("height") + "<real>8</real>";
    // good keeps a negative original width, read as 8; minimum holds the smallest 32-bit int,
    // whose magnitude no 32-bit int can hold; wide holds a height far past any int; huge puts x at
    // 1e30; nan gives offsetX as nan.
    writeSheet("hostile.plist",
        sheet(dict("good", whole + key("originalWidth") + "<integer>-8</integer>")
            + dict("minimum", whole + key("originalWidth") + "<integer>-2147483648</integer>")
            + dict("wide", whole + entry("originalHeight", "99999999999999999999"))
            + dict("huge", entry("x", "1e30") + entry("width", "8") + entry("height", "8"))
            + dict("nan", entry("offsetX", "nan") + entry("width", "8") + entry("height", "8"))));
    // stderr is captured so the log lines of the skipped frames can be counted.
    testing::internal::CaptureStderr();
    cache()->addSpriteFramesWithFile("hostile.plist");
    std::string log = testing::internal::GetCapturedStderr();

    ASSERT_NE(cache()->spriteFrameByName("good"), nullptr);
    // No originalHeight was given, so the height is 0.
    EXPECT_TRUE(cache()->spriteFrameByName("good")->getOriginalSizeInPixels().equals(CCSize(8, 0)));
    for (const char* name : { "minimum", "wide", "huge", "nan" }) {
        EXPECT_FALSE(cache()->containsSpriteFrame(name)) << name;
        EXPECT_NE(log.find(std::string("sprite frame ") + name + " "), std::string::npos) << log;
    }
    // One line for each of the four skipped frames, and none for the good one.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
}

// A standard-density phone draws a sheet from the halved copies of its "-hd"
// description and texture, also in a folder; a sheet of the same name in
// another folder keeps its own texture.
TEST_F(SpriteFrameCacheTest, StandardPhoneLoadsHalvedSheetsFromTheirOwnFolders)
{
    // The folder's description names its texture fish-hd.png, found beside it in sheets/; the root
    // sheet names none and falls back to its own name, fish-hd.png at the top.
    bundle.write("sheets/fish-hd.plist",
        sheet(dict("folder", entry("frame", "{{0,0},{16,8}}")),
            format(1) + entry("textureFileName", "fish-hd.png")));
    writeImage("sheets/fish-hd.png", 32, 16);
    bundle.write("fish-hd.plist", sheet(dict("root", entry("frame", "{{0,0},{64,32}}")), format(1)));
    writeImage("fish-hd.png", 128, 64);
    // Both requests use the plain names; the cache must reach the -hd files and halve them.
    cache()->addSpriteFramesWithFile("sheets/fish.plist");
    cache()->addSpriteFramesWithFile("fish.plist");

    CCSpriteFrame* folder = cache()->spriteFrameByName("folder");
    ASSERT_NE(folder, nullptr);
    // The 16 x 8 frame reads as 8 x 4, and its 32 x 16 texture as 16 x 8.
    EXPECT_TRUE(folder->getRectInPixels().equals(CCRect(0, 0, 8, 4)));
    ASSERT_NE(folder->getTexture(), nullptr);
    EXPECT_TRUE(folder->getTexture()->getContentSizeInPixels().equals(CCSize(16, 8)));
    CCSpriteFrame* root = cache()->spriteFrameByName("root");
    ASSERT_NE(root, nullptr);
    // The root sheet's 64 x 32 frame halves to 32 x 16 on a 64 x 32 texture, so the two
    // fish-hd.png files stayed separate textures.
    EXPECT_TRUE(root->getRectInPixels().equals(CCRect(0, 0, 32, 16)));
    ASSERT_NE(root->getTexture(), nullptr);
    EXPECT_TRUE(root->getTexture()->getContentSizeInPixels().equals(CCSize(64, 32)));
}

TEST_F(SpriteFrameCacheTest, UnusedFramesGoAndHeldOnesStay)
{
    writeSheet("pair.plist",
        sheet(dict("held", entry("frame", "{{0,0},{8,8}}")) + dict("loose", entry("frame", "{{8,0},{8,8}}")),
            format(1)));
    cache()->addSpriteFramesWithFile("pair.plist");
    CCSpriteFrame* held = cache()->spriteFrameByName("held");
    ASSERT_NE(held, nullptr);
    // The extra reference is what marks the frame as in use.
    held->retain();

    // Only frames held by nothing but the cache are dropped.
    cache()->removeUnusedSpriteFrames();
    EXPECT_EQ(cache()->spriteFrameByName("held"), held);
    EXPECT_FALSE(cache()->containsSpriteFrame("loose"));
    held->release();
}

TEST_F(SpriteFrameCacheTest, FramesByFileNameAndCopies)
{
    writeImage("loose.png");
    auto* frame = new CCSpriteFrame();
    // Loading by file name puts the texture in the shared texture cache.
    frame->initWithTextureFilename("loose.png", CCRect(1, 2, 3, 4), true, CCPoint(5, 6), CCSize(7, 8));
    CCTexture2D* texture = frame->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture, CCTextureCache::sharedTextureCache()->addImage("loose.png"));

    frame->setTexture(texture);
    auto* copy = static_cast<CCSpriteFrame*>(frame->copy());
    // The original is released before the copy is read, so the copy must hold its own texture and
    // values.
    frame->release();
    EXPECT_EQ(copy->getTexture(), texture);
    EXPECT_EQ(copy->getTextureFilename(), "loose.png");
    EXPECT_TRUE(copy->isRotated());
    EXPECT_TRUE(copy->getRectInPixels().equals(CCRect(1, 2, 3, 4)));
    EXPECT_TRUE(copy->getOffsetInPixels().equals(CCPoint(5, 6)));
    EXPECT_TRUE(copy->getOriginalSizeInPixels().equals(CCSize(7, 8)));
    copy->release();
}

} // namespace
