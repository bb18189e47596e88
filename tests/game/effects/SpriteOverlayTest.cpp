// One picture centred on another, each from a sprite frame or an image file
// as the kind says.
#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/effects/SpriteOverlay.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;
using velorin_test::box;
using velorin_test::Rgba;
using velorin_test::wh;
using velorin_test::xy;

namespace {

// Each test gets a frame sheet and two files whose names differ only by the ".png" suffix. A
// source looked up in the wrong place therefore fails instead of finding a look-alike picture.
class SpriteOverlayTest : public velorin_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // "base" and "top" exist only as frames, "base.png" and "top.png"
        // only as files, so a wrong source finds nothing.
        writeFrameSheet("overlay", { "base", "top" }, 20, 10, [](int) { return Rgba(9, 9, 9, 255); });
        // The names "base" and "top" only resolve as frames after the plist is loaded into the
        // shared frame cache, which the fixture's TearDown purges.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("overlay.plist");
        // These file colours differ from the frame colour of 9, 9, 9, so a picture taken from the
        // wrong source would show.
        writePicture("base.png", 20, 10, Rgba(1, 2, 3, 255));
        writePicture("top.png", 20, 10, Rgba(3, 2, 1, 255));
    }
};

TEST_F(SpriteOverlayTest, EachKindTakesItsPicturesFromItsSources)
{
    struct Case {
        int kind;
        const char* first;
        const char* second;
    } cases[] = {
        { kOverlayFrameOnFrame, "base", "top" },
        { kOverlayFileOnFrame, "base", "top.png" },
        { kOverlayFrameOnFile, "base.png", "top" },
        { kOverlayFileOnFile, "base.png", "top.png" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        velorin_test::ReportLog log;
        // The first name is the base sprite, scaled by 2.0. The second is the child on top, scaled
        // by 0.5 and moved by the offset.
        CCSprite* sprite = createSpriteWithOverlay(c.first, c.second, c.kind, CCPoint(3, -2), 0.5f, 2.0f);
        ASSERT_NE(sprite, nullptr) << log.text();
        EXPECT_TRUE(log.lines().empty()) << log.text();
        EXPECT_EQ(sprite->getScaleX(), 2.0f);
        // getChildren can be null when nothing was added, so that case counts as zero children.
        ASSERT_EQ(sprite->getChildren() ? sprite->getChildren()->count() : 0u, 1u);
        auto* top = static_cast<CCSprite*>(sprite->getChildren()->objectAtIndex(0));
        // The base is 20 x 10, so its centre is (10, 5). Adding the offset (3, -2) gives (13, 3).
        EXPECT_EQ(xy(top->getPosition()), xy(CCPoint(13, 3)));
        EXPECT_EQ(top->getScaleX(), 0.5f);
        EXPECT_EQ(xy(top->getAnchorPoint()), xy(CCPoint(0.5f, 0.5f)));
    }
}

TEST_F(SpriteOverlayTest, MissingPicturesAreReported)
{
    velorin_test::ReportLog log;
    // Frame-on-frame given file names finds no frame for the base, so no sprite is made at all.
    EXPECT_EQ(createSpriteWithOverlaySimple("base.png", "top.png", kOverlayFrameOnFrame), nullptr);
    // The base "base" is found as a frame. "top" is looked up as a file, and no such file exists,
    // so the base comes back without a child.
    CCSprite* alone = createSpriteWithOverlayRaised("base", "top", kOverlayFileOnFrame, 4);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->getChildren() ? alone->getChildren()->count() : 0u, 0u);
    EXPECT_EQ(log.lines().size(), 2u) << log.text();
}

} // namespace
