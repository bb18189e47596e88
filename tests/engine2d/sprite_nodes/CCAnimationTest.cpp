/*
 * Checks how an animation's length follows from its frames, that a copy shares its frames, that
 * CCAnimate picks a frame from the fraction of its time, and that a sprite takes a frame of a
 * cached animation by name. The fixture's one 64 x 16 white texture gives four 16 x 16 cells for
 * every frame, and the assert counter lets a test see how many engine assertions a bad call
 * raised.
 */
#include "engine2d/sprite_nodes/CCAnimation.h"

#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/sprite_nodes/CCAnimationCache.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/textures/CCTexture2D.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/DrawSupport.h"
#include "tests/support/EngineGLTest.h"

#include <vector>

using namespace engine2d;

namespace {

class AnimationTest : public velorin_test::EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        texture = velorin_test::makeTexture(64, 16, velorin_test::Rgba(255, 255, 255, 255));
    }

    void TearDown() override
    {
        // The texture goes first, then the cached animations and the autoreleased objects, so
        // nothing made in one test is still held by the next.
        texture->release();
        CCAnimationCache::purgeSharedAnimationCache();
        CCPoolManager::purgePoolManager();
        EngineGLTest::TearDown();
    }

    // Frame i is the i-th 16 x 16 cell of the texture.
    CCArray* spriteFrames(int count)
    {
        CCArray* frames = CCArray::create();
        for (int i = 0; i < count; ++i) {
            // With i % 4 the cells repeat past the fourth frame: frame 5 takes the cell at x 16.
            frames->addObject(CCSpriteFrame::frameWithTexture(texture, CCRect(16.0f * (i % 4), 0, 16, 16)));
        }
        return frames;
    }

    CCAnimationFrame* frameOf(CCAnimation* animation, unsigned int index)
    {
        return static_cast<CCAnimationFrame*>(animation->getFrames()->objectAtIndex(index));
    }

    CCTexture2D* texture = nullptr;
    velorin_test::AssertCounter asserts;
};

TEST_F(AnimationTest, DurationIsDelayPerUnitTimesTotalUnits)
{
    // Each sprite frame counts as one delay unit, so 8 units times 0.1 gives 0.8.
    CCAnimation* eight = CCAnimation::animationWithSpriteFrames(spriteFrames(8), 0.1f);
    EXPECT_FLOAT_EQ(eight->getTotalDelayUnits(), 8);
    EXPECT_EQ(eight->getLoops(), 1u);
    EXPECT_FLOAT_EQ(eight->getDuration(), 0.8f);

    CCArray* weighted = CCArray::create();
    for (float units : { 1.0f, 2.0f, 1.0f }) {
        auto* frame = new CCAnimationFrame();
        frame->initWithSpriteFrame(
            CCSpriteFrame::frameWithTexture(texture, CCRect(0, 0, 16, 16)), units, nullptr);
        weighted->addObject(frame);
        // The array keeps its own reference, so this drops the one that new gave.
        frame->release();
    }
    // Units 1 + 2 + 1 make 4, and 4 times 0.05 gives 0.2.
    CCAnimation* uneven = CCAnimation::animationWithAnimationFrames(weighted, 0.05f, 1);
    EXPECT_FLOAT_EQ(uneven->getTotalDelayUnits(), 4);
    EXPECT_FLOAT_EQ(uneven->getDuration(), 0.2f);

    CCAnimation* grown = CCAnimation::animation();
    for (int i = 0; i < 3; ++i) {
        grown->addSpriteFrame(CCSpriteFrame::frameWithTexture(texture, CCRect(0, 0, 16, 16)));
    }
    EXPECT_FLOAT_EQ(grown->getTotalDelayUnits(), 3);
    // Made with no delay per unit, three units still last no time.
    EXPECT_FLOAT_EQ(grown->getDuration(), 0);
}

TEST_F(AnimationTest, ACopySharesTheAnimationFramesInAnArrayOfItsOwn)
{
    CCAnimation* source = CCAnimation::animationWithSpriteFrames(spriteFrames(2), 0.1f);
    source->setRestoreFrame(true);
    // copy returns an object the test owns, released at the end.
    auto* copy = static_cast<CCAnimation*>(source->copy());
    EXPECT_NE(copy->getFrames(), source->getFrames());
    EXPECT_EQ(frameOf(copy, 0), frameOf(source, 0));
    EXPECT_EQ(frameOf(copy, 1), frameOf(source, 1));
    EXPECT_TRUE(copy->getRestoreFrame());

    // Growing the copy leaves the source's array and unit count as they were.
    copy->addSpriteFrame(CCSpriteFrame::frameWithTexture(texture, CCRect(0, 0, 16, 16)));
    EXPECT_EQ(source->getFrames()->count(), 2u);
    EXPECT_FLOAT_EQ(source->getTotalDelayUnits(), 2);
    copy->release();
}

TEST_F(AnimationTest, AnimateShowsOneFramePerUpdateAndStartsEachLoopAgain)
{
    CCArray* frames = spriteFrames(4);
    CCAnimation* animation = CCAnimation::animationWithSpriteFrames(frames, 0.25f);
    animation->setLoops(2);
    CCAnimate* animate = CCAnimate::create(animation);
    // Split times are where each frame starts within one loop; the duration is 4 frames times 0.25
    // times 2 loops.
    EXPECT_EQ(animate->getSplitTimes(), (std::vector<float> { 0, 0.25f, 0.5f, 0.75f }));
    EXPECT_FLOAT_EQ(animate->getDuration(), 2);

    CCSprite* sprite = CCSprite::spriteWithTexture(texture, CCRect(0, 0, 16, 16));
    auto shown = [&](unsigned int index) {
        return sprite->isFrameDisplayed(static_cast<CCSpriteFrame*>(frames->objectAtIndex(index)));
    };
    animate->startWithTarget(sprite);
    animate->update(0.1f); // 0.2 into the first loop
    EXPECT_TRUE(shown(0));
    animate->update(0.45f); // 0.9: only the next frame, not the last
    EXPECT_TRUE(shown(1));
    // Update takes a fraction of the whole run: 0.55 of 2 loops is 1.1, so the second loop starts
    // again at frame 0.
    animate->update(0.55f); // 0.1 into the second loop
    EXPECT_TRUE(shown(0));
    // The very end still moves only one frame on, from frame 0 to frame 1.
    animate->update(1.0f);
    EXPECT_TRUE(shown(1));
}

TEST_F(AnimationTest, SpritesTakeFramesOfCachedAnimations)
{
    CCArray* frames = spriteFrames(3);
    CCAnimationCache::sharedAnimationCache()->addAnimation(
        CCAnimation::animationWithSpriteFrames(frames, 0.1f), "swim");
    CCSprite* sprite = CCSprite::spriteWithTexture(texture, CCRect(0, 0, 16, 16));
    sprite->setDisplayFrameWithAnimationName("swim", 2);
    EXPECT_TRUE(sprite->isFrameDisplayed(static_cast<CCSpriteFrame*>(frames->objectAtIndex(2))));
    // A valid name and index raise no assertion.
    EXPECT_TRUE(asserts.empty());

    sprite->setDisplayFrameWithAnimationName("swim", 3);
    sprite->setDisplayFrameWithAnimationName("dive", 0);
    sprite->setDisplayFrameWithAnimationName(nullptr, 0);
    // An index past the last frame, an unknown name and a null name each raise one assertion and
    // leave the shown frame as it was.
    EXPECT_EQ(asserts.count(), 3);
    EXPECT_TRUE(sprite->isFrameDisplayed(static_cast<CCSpriteFrame*>(frames->objectAtIndex(2))));
}

} // namespace
