// The progress fill: how high it shows for a value out of a maximum, also
// past either end and for a maximum that measures nothing.
#include <cmath>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/ui/ExpSprite.h"
#include "game/ui/ProcessDef.h"
#include "game/ui/ProcessSprite.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;
using velorin_test::box;
using velorin_test::Rgba;
using velorin_test::wh;
using velorin_test::xy;

namespace {

// Height in pixels of every frame the sheet is written with; expected clip heights are 0.6 of it
// times the fill ratio, so 50 of 100 gives 0.6 × 50 × 0.5 = 15.
constexpr float kFillHeight = 50;

class ProcessSpriteTest : public velorin_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Five frames, each 30 wide and kFillHeight high, each painted a colour taken from its
        // index, so the tests have a picture sheet to hand the definitions.
        writeFrameSheet("texiao_exp",
            { "texiao_exp_1.png", "texiao_exp_2.png", "texiao_exp_3.png", "texiao_exp_4.png",
                "texiao_exp_5.png" },
            30, static_cast<int>(kFillHeight), [](int i) { return Rgba(40 * i, 100, 200, 255); });
    }

    // A fill in the scene, which ends its glow when it goes.
    ProcessSprite* fillOf(ProcessDef* def)
    {
        auto* fill = new ProcessSprite();
        // A failed init returns null after dropping the only reference, so a definition that
        // cannot build a fill leaves nothing behind.
        if (!fill->initWithDef(def)) {
            fill->release();
            return nullptr;
        }
        screen()->addChild(fill);
        // Once the screen has the fill as a child, the creation reference is let go, so the
        // returned pointer is good only while the fill stays in the scene.
        fill->release();
        return fill;
    }
};

TEST_F(ProcessSpriteTest, TheFillShowsTheValueOutOfTheMaximum)
{
    // ratio is the expected fraction: clamped to 0..1, and 0 whenever the maximum is zero or
    // negative; 150 of 100 gives 1.0, so 30 high, and 50 of 0 gives 0 rather than a division.
    struct Case {
        int max, value;
        float ratio;
    } cases[] = {
        { 100, 50, 0.5f },
        { 100, 150, 1.0f },
        { 100, -5, 0.0f },
        { 0, 50, 0.0f },
        { -10, 5, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " of " << c.max);
        ProcessDef* def = ProcessDef::create();
        def->setMax(c.max);
        def->setValue(c.value);
        ProcessSprite* fill = fillOf(def);
        ASSERT_NE(fill, nullptr);
        ASSERT_NE(fill->getFill(), nullptr);
        const CCRect clip = fill->getFill()->getClipRect();
        // A maximum of zero must not turn into a NaN height through the division.
        EXPECT_FALSE(std::isnan(clip.size.height));
        EXPECT_FLOAT_EQ(clip.size.height, 0.6f * kFillHeight * c.ratio);
        // Only the height follows the value; the clip's origin and full-screen width stay the same
        // in every case.
        EXPECT_EQ(xy(clip.origin), xy(CCPoint(0, 277)));
        EXPECT_EQ(clip.size.width, 480);
        // An empty fill is hidden rather than drawn with zero height.
        EXPECT_EQ(fill->getFill()->isVisible(), c.ratio > 0);
    }
}

TEST_F(ProcessSpriteTest, AnEmptyFillAddsNothingToTheScreen)
{
    ProcessDef* def = ProcessDef::create();
    // Starting empty, so the first draw must leave the screen black.
    def->setValue(0);
    ProcessSprite* fill = fillOf(def);
    ASSERT_NE(fill, nullptr);
    // The fill's picture covers 225 to 255 across and 265 to 315 up; the
    // clip rectangle starts at 277.
    fill->setPosition(CCPoint(240, 290));
    struct Case {
        int value;
        bool drawn;
    } cases[] = { { 0, false }, { 100, true }, { 0, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        def->setValue(c.value);
        // The fill does not follow its definition by itself; updateFill has to run after each
        // setValue.
        fill->updateFill();
        draw(fill);
        // The screen is cleared to opaque black, so any other colour at the probe point means the
        // fill drew there.
        EXPECT_EQ(gl.pixel(240, 290) != Rgba(0, 0, 0, 255), c.drawn) << gl.pixel(240, 290);
    }
}

TEST_F(ProcessSpriteTest, TheFillGrowsWithItsDefinition)
{
    ProcessDef* def = ProcessDef::create();
    // A new definition starts at 50 of 100.
    EXPECT_EQ(def->getMax(), 100);
    EXPECT_EQ(def->getValue(), 50);
    ProcessSprite* fill = fillOf(def);
    ASSERT_NE(fill, nullptr);
    def->setValue(80);
    fill->updateFill();
    // 80 of 100 gives 0.6 × 50 × 0.8 = 24.
    EXPECT_FLOAT_EQ(fill->getFill()->getClipRect().size.height, 0.6f * kFillHeight * 0.8f);
    // Additive blending, one to one, for the fill.
    EXPECT_EQ(fill->getFill()->getBlendFunc(), (ccBlendFunc { GL_ONE, GL_ONE }));
    EXPECT_EQ(fill->getFill()->getTag(), ProcessSpriteBase::kFillTag);
}

// Beside the fill, three sprites of the definition's picture are made and
// kept: the fill's own, not its children, so they draw nothing; they go
// with the fill.
TEST_F(ProcessSpriteTest, TheFillKeepsThreeSpritesOfTheDefinitionsPicture)
{
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* image : { "texiao_exp_1.png", "texiao_exp_3.png" }) {
        SCOPED_TRACE(image);
        ProcessDef* def = ProcessDef::create();
        def->setImage(image);
        ProcessSprite* fill = fillOf(def);
        ASSERT_NE(fill, nullptr);
        CCSprite* pictures[ProcessSpriteBase::kPictureCount] = {};
        unsigned int held[ProcessSpriteBase::kPictureCount] = {};
        for (int i = 0; i < ProcessSpriteBase::kPictureCount; ++i) {
            SCOPED_TRACE(i);
            pictures[i] = fill->getPicture(i);
            ASSERT_NE(pictures[i], nullptr);
            EXPECT_TRUE(pictures[i]->isFrameDisplayed(frames->spriteFrameByName(image)));
            EXPECT_EQ(pictures[i]->getParent(), nullptr);
            for (int j = 0; j < i; ++j) {
                EXPECT_NE(pictures[i], pictures[j]);
            }
            // Each picture is retained so it outlives the fill and its count can be watched; held
            // includes this extra reference.
            pictures[i]->retain();
            held[i] = pictures[i]->retainCount();
        }
        // One past the last index reads as null rather than out of range.
        EXPECT_EQ(fill->getPicture(ProcessSpriteBase::kPictureCount), nullptr);
        ASSERT_NE(fill->getChildren(), nullptr);
        EXPECT_EQ(fill->getChildren()->count(), 1u) << "only the fill is drawn";

        // Removing with cleanup must take exactly one count off each picture, the fill's own
        // reference.
        fill->removeFromParentAndCleanup(true);
        for (int i = 0; i < ProcessSpriteBase::kPictureCount; ++i) {
            EXPECT_EQ(pictures[i]->retainCount(), held[i] - 1) << "the fill let its picture go";
            // Balances the retain above, so the pictures are freed.
            pictures[i]->release();
        }
    }
}

TEST_F(ProcessSpriteTest, AFillWithoutItsPicturesIsLeftOut)
{
    // Reports are captured so their number can be checked.
    velorin_test::ReportLog log;
    ProcessDef* def = ProcessDef::create();
    def->setImage("absent.png");
    ProcessSprite* fill = fillOf(def);
    ASSERT_NE(fill, nullptr);
    // With the picture missing, init still succeeds, but there is neither a fill nor any picture.
    EXPECT_EQ(fill->getFill(), nullptr);
    EXPECT_EQ(fill->getPicture(0), nullptr);
    // Updating a fill that has no fill sprite must not fail; across the init and this update
    // exactly one line is reported.
    fill->updateFill();
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    // A null definition fails init, so fillOf hands back null.
    EXPECT_EQ(fillOf(nullptr), nullptr);
}

} // namespace
