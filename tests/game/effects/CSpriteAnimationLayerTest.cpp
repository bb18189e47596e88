// The frame animation layer in the running scene on the fixed clock: the
// frames it shows, its passes, its removal, and the colour it passes on.
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/textures/CCTexture2D.h"
#include "game/effects/CSpriteAnimationLayer.h"
#include "tests/game/effects/ScreenFixture.h"

using namespace engine2d;
using velorin_test::box;
using velorin_test::Rgba;
using velorin_test::wh;
using velorin_test::xy;

namespace {

// Between five and six frames of the clock: every sixth frame shows the next.
constexpr float kInterval = 0.09f;

// Each frame sprite carries its own texture, so the texture of the single child the layer shows
// identifies the frame.
class CSpriteAnimationLayerTest : public velorin_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        frameSprites = CCArray::create();
        // The array is created autoreleased; it is retained here so it lives through the test and
        // released in TearDown.
        frameSprites->retain();
        for (int i = 0; i < 3; ++i) {
            // The textures are reds of 0, 80 and 160, each 4 x 4, and the sprites stand at (0, 7),
            // (5, 7) and (10, 7).
            CCTexture2D* texture = velorin_test::makeTexture(4, 4, Rgba(80 * i, 0, 0, 255));
            CCSprite* frame = CCSprite::spriteWithTexture(texture);
            frame->setPosition(CCPoint(5 * i, 7));
            textures.push_back(texture);
            frameSprites->addObject(frame);
            // The kept texture pointers are only compared, never drawn.
            texture->release();
        }
    }

    void TearDown() override
    {
        frameSprites->release();
        ScreenTest::TearDown();
    }

    // The index of the frame the layer shows, or -1.
    int shownFrame(CSpriteAnimationLayer* layer) const
    {
        CCArray* children = layer->getChildren();
        // No child, or more than one, gives -1.
        if (!children || children->count() != 1) {
            return -1;
        }
        auto* sprite = dynamic_cast<CCSprite*>(children->objectAtIndex(0));
        for (size_t i = 0; sprite && i < textures.size(); ++i) {
            if (sprite->getTexture() == textures[i]) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The frames shown, one entry per change, over the frames of the clock
    // or until the layer leaves the scene.
    std::vector<int> play(CSpriteAnimationLayer* layer, int clockFrames)
    {
        std::vector<int> shown { shownFrame(layer) };
        // Stops early once the layer has removed itself from the scene.
        for (int i = 0; i < clockFrames && layer->getParent(); ++i) {
            tick();
            // Only changes are recorded, so each frame appears once per showing.
            if (layer->getParent() && shownFrame(layer) != shown.back()) {
                shown.push_back(shownFrame(layer));
            }
        }
        return shown;
    }

    CCArray* frameSprites = nullptr;
    std::vector<CCTexture2D*> textures;
};

TEST_F(CSpriteAnimationLayerTest, SinglePlayShowsEveryFrameOnceThenRemovesItself)
{
    // new gives the test one reference; retain adds a second so the layer outlives its own
    // removal. The two releases at the end drop both.
    auto* layer = new CSpriteAnimationLayer(frameSprites, kInterval);
    // A value of 1 means a single play.
    layer->initWithValue(1);
    screen()->addChild(layer);
    layer->retain();
    EXPECT_EQ(play(layer, 120), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(layer->getParent(), nullptr) << "gone when it would start again";
    layer->release();
    layer->release();
}

TEST_F(CSpriteAnimationLayerTest, PlayCountsAndLoopsCountPasses)
{
    struct Case {
        int plays; // 0: for ever
        int clockFrames;
        std::vector<int> shown;
        bool removed;
        int passes;
    } cases[] = {
        { 2, 200, { 0, 1, 2, 0, 1, 2 }, true, 1 },
        { 0, 39, { 0, 1, 2, 0, 1, 2, 0 }, false, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plays);
        auto* layer = new CSpriteAnimationLayer(frameSprites, kInterval);
        // A plays value of 0 skips initWithValue, and the layer then loops without end.
        if (c.plays > 0) {
            layer->initWithValue(c.plays);
        }
        screen()->addChild(layer);
        EXPECT_EQ(play(layer, c.clockFrames), c.shown);
        EXPECT_EQ(layer->getParent() == nullptr, c.removed);
        EXPECT_EQ(layer->getPassCount(), c.passes);
        if (layer->getParent()) {
            // A looping layer is still in the scene and is removed before its reference is
            // released.
            layer->removeFromParentAndCleanup(true);
        }
        layer->release();
    }
}

TEST_F(CSpriteAnimationLayerTest, ShownFramesCopyTheFrameSprite)
{
    CCSprite* second = static_cast<CCSprite*>(frameSprites->objectAtIndex(1));
    // Scale and anchor are changed on the second frame to see whether the shown copy takes them
    // over.
    second->setScaleX(2);
    second->setAnchorPoint(CCPoint(0, 1));
    auto* layer = new CSpriteAnimationLayer(frameSprites, kInterval);
    // Red in the low byte, opacity in the high one.
    layer->setColorOpacity(0x80'30'20'10u);
    screen()->addChild(layer);
    // Seven ticks get past the first change at the sixth clock frame, so frame 1 is showing.
    play(layer, 7);
    ASSERT_EQ(shownFrame(layer), 1);
    auto* shown = static_cast<CCSprite*>(layer->getChildren()->objectAtIndex(0));
    // 0x80302010 splits into red 0x10, green 0x20, blue 0x30 and opacity 0x80.
    EXPECT_EQ(shown->getColor(), (ccColor3B { 0x10, 0x20, 0x30 }));
    EXPECT_EQ(shown->getOpacity(), 0x80);
    EXPECT_EQ(xy(shown->getPosition()), xy(CCPoint(5, 7)));
    EXPECT_EQ(shown->getScaleX(), 2.0f);
    EXPECT_EQ(xy(shown->getAnchorPoint()), xy(CCPoint(0, 1)));
    layer->removeFromParentAndCleanup(true);
    layer->release();
}

TEST_F(CSpriteAnimationLayerTest, WithoutFramesTheLayerRemovesItself)
{
    // A null array and an empty one must both make the layer leave after one tick.
    for (CCArray* frames : { static_cast<CCArray*>(nullptr), CCArray::create() }) {
        auto* layer = new CSpriteAnimationLayer(frames, 0.1f);
        screen()->addChild(layer);
        tick();
        EXPECT_EQ(layer->getParent(), nullptr);
        layer->release();
    }
}

} // namespace
