// Frame-animation sprites: the collision tables (box circles, rotation about
// the sprite's origin, touching at the edge, the root node's scale left out)
// and frame timing on the fixed-step clock.
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "engine2d/textures/CCTextureCache.h"
#include "tests/framework/FrameworkFixture.h"

using namespace engine2d;
using velorin_test::boxSprite;
using velorin_test::timedSprite;

namespace {

class QNSpriteTest : public velorin_test::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // A batch node on the bundle's sheet image, retained for the test and released before the
        // base teardown runs.
        batch = CCSpriteBatchNode::batchNodeWithTexture(
            CCTextureCache::sharedTextureCache()->addImage("sheet.png"));
        ASSERT_NE(batch, nullptr);
        batch->retain();
    }

    void TearDown() override
    {
        batch->release();
        FrameworkTest::TearDown();
    }

    // A sprite of a freshly written file, bound to the batch node.
    QNSprite* sprite(const char* name, const assets::SpriteFile& file)
    {
        writeSprite(name, file);
        QNSprite* s = QNSprite::create(name);
        // EXPECT rather than ASSERT, because a gtest fatal assertion cannot be used in a function
        // that returns a value.
        EXPECT_NE(s, nullptr);
        if (s) {
            s->setBatchNode(batch);
        }
        return s;
    }

    CCSpriteBatchNode* batch = nullptr;
};

TEST_F(QNSpriteTest, CollisionTable)
{
    using Boxes = std::vector<assets::SpriteRect>;
    struct Case {
        const char* name;
        Boxes a, b;
        CCPoint atA, atB;
        float rotationA;
        // A box's circle has a radius of half its diagonal: for a 10 x 10 box that is 5 x sqrt(2)
        // = 7.071. Two such circles collide up to 14.142 apart, so 14.14 hits and 14.2 misses. A 6
        // x 8 box has radius 5, and (6, 8) is exactly 10 away, which counts as a hit.
        float scale; // given to both root nodes; the test must ignore it
        bool collides;
        int index; // of b's box
    };
    const Boxes centred10 = { { -5, -5, 10, 10 } };
    const Case cases[] = {
        { "half-diagonals 7.071 each, 14.14 apart", centred10, centred10, { 0, 0 }, { 14.14f, 0 }, 0, 1, true,
            0 },
        { "14.2 apart", centred10, centred10, { 0, 0 }, { 14.2f, 0 }, 0, 1, false, -1 },
        { "touching exactly at the edge", { { -3, -4, 6, 8 } }, { { -3, -4, 6, 8 } }, { 0, 0 }, { 6, 8 }, 0,
            1, true, 0 },
        { "scale is left out", centred10, centred10, { 0, 0 }, { 14.2f, 0 }, 0, 3, false, -1 },
        { "box at (10,0) turned 90 degrees clockwise lies at (0,-10)", { { 5, -5, 10, 10 } },
            { { -1, -1, 2, 2 } }, { 0, 0 }, { 0, -10 }, 90, 1, true, 0 },
        { "the unturned place is empty after the turn", { { 5, -5, 10, 10 } }, { { -1, -1, 2, 2 } }, { 0, 0 },
            { 10, 0 }, 90, 1, false, -1 },
        { "the first touched box of the other is reported", centred10,
            { { 100, 100, 2, 2 }, { 40, 0, 2, 2 }, { 4, -1, 2, 2 } }, { 0, 0 }, { 0, 0 }, 0, 1, true, 2 },
        { "no collision data on the other", centred10, {}, { 0, 0 }, { 0, 0 }, 0, 1, false, -1 },
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case writes its own pair of files (a0/b0, a1/b1, ...), so no case reads another
        // case's sprite.
        const std::string suffix = std::to_string(n++);
        QNSprite* a = sprite(("a" + suffix).c_str(), boxSprite(c.a));
        QNSprite* b = sprite(("b" + suffix).c_str(), boxSprite(c.b));
        ASSERT_TRUE(a && b);
        a->setPosition(c.atA);
        b->setPosition(c.atB);
        a->setRotation(c.rotationA);
        // Scale 3 on both root nodes must give the same answer as scale 1.
        a->getRootNode()->setScale(c.scale);
        b->getRootNode()->setScale(c.scale);
        EXPECT_EQ(a->collidesWith(b), c.collides) << c.name;
        EXPECT_EQ(a->collidingPartIndex(b), c.index) << c.name;
    }
}

// A hidden root node never collides and gives index -1. A sprite made without a batch node does
// not collide either, even at the same place.
TEST_F(QNSpriteTest, HiddenOrUnboundSpritesDoNotCollide)
{
    QNSprite* a = sprite("a", boxSprite({ { -5, -5, 10, 10 } }));
    QNSprite* b = sprite("b", boxSprite({ { -5, -5, 10, 10 } }));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->collidesWith(b));
    b->getRootNode()->setVisible(false);
    EXPECT_FALSE(a->collidesWith(b));
    EXPECT_EQ(a->collidingPartIndex(b), -1);
    QNSprite* loose = QNSprite::create("a");
    ASSERT_NE(loose, nullptr);
    EXPECT_FALSE(a->collidesWith(loose));
}

TEST_F(QNSpriteTest, FramesAdvanceOnTheTickAtOrAfterTheirDuration)
{
    QNSprite* s = sprite("walk", timedSprite({ 100, 100, 100 }, true));
    ASSERT_NE(s, nullptr);
    s->setPlaying(true);
    std::vector<int> changes;
    int shown = s->getFrame();
    for (int t = 1; t <= 20; ++t) {
        tick();
        if (s->getFrame() != shown) {
            changes.push_back(t);
            shown = s->getFrame();
        }
    }
    // The first tick starts the timer, the second takes its time as the
    // start; each entry then lasts six ticks of 1/60 s, counted from the
    // tick on which the previous one advanced.
    EXPECT_EQ(changes, (std::vector<int> { 8, 14, 20 }));
    // Three changes on a three-entry loop bring it back to entry 0, and a looping animation never
    // finishes.
    EXPECT_EQ(s->getFrame(), 0);
    EXPECT_FALSE(s->isFinished());
}

TEST_F(QNSpriteTest, ALateTickAdvancesExactlyOneFrame)
{
    QNSprite* s = sprite("late", timedSprite({ 100, 100, 100 }, true));
    ASSERT_NE(s, nullptr);
    s->setPlaying(true);
    tick();
    tick();
    ASSERT_EQ(s->getFrame(), 0);
    // 350 ms pass without a tick.
    for (int i = 0; i < 21; ++i) {
        FrameClock::advance();
    }
    tick();
    EXPECT_EQ(s->getFrame(), 1);
    // The next entry counts from the late tick.
    for (int i = 0; i < 5; ++i) {
        tick();
    }
    EXPECT_EQ(s->getFrame(), 1);
    tick();
    EXPECT_EQ(s->getFrame(), 2);
}

// Counts how many times the animation-end callback reaches it.
class EndProbe : public CCObject {
public:
    void ended() { ++calls; }
    int calls = 0;
};

TEST_F(QNSpriteTest, AOnceAnimationStopsOnItsLastEntryAndCallsBackOnce)
{
    // 50 ms is three ticks per entry, so 60 ticks run far past the end of the animation.
    QNSprite* s = sprite("once", timedSprite({ 50, 50 }, false));
    ASSERT_NE(s, nullptr);
    EndProbe probe;
    s->setAnimationEndCallback(callfunc_selector(EndProbe::ended), &probe);
    s->setPlaying(true);
    for (int i = 0; i < 60; ++i) {
        tick();
    }
    EXPECT_TRUE(s->isFinished());
    EXPECT_EQ(s->getFrame(), 1);
    EXPECT_EQ(probe.calls, 1);
    s->setPlaying(false);
}

// Indexes past the one animation or below zero are ignored, and index 0 stays.
TEST_F(QNSpriteTest, AnimationIndexesOutsideTheTableChangeNothing)
{
    QNSprite* s = sprite("one", timedSprite({ 100 }, true));
    ASSERT_NE(s, nullptr);
    s->setAnimation(1);
    EXPECT_EQ(s->getAnimation(), 0);
    s->setAnimation(-1);
    EXPECT_EQ(s->getAnimation(), 0);
}

TEST_F(QNSpriteTest, HiddenSpritesRebuildTransparentParts)
{
    QNSprite* s = sprite("blink", timedSprite({ 100, 100 }, true));
    ASSERT_NE(s, nullptr);
    CCArray* parts = s->getRootNode()->getChildren();
    ASSERT_TRUE(parts && parts->count() == 1);
    EXPECT_EQ(static_cast<CCSprite*>(parts->objectAtIndex(0))->getOpacity(), 255);
    // While hidden, changing frame rebuilds the shown part fully transparent, where a visible
    // sprite's part has opacity 255.
    s->setVisible(false);
    s->setFrame(1);
    parts = s->getRootNode()->getChildren();
    ASSERT_TRUE(parts && parts->count() == 1);
    EXPECT_EQ(static_cast<CCSprite*>(parts->objectAtIndex(0))->getOpacity(), 0);
}

// The wide part's 20-point side is the largest, so both bounds are 20 x 1.5 = 30, even though its
// other side is 6.
TEST_F(QNSpriteTest, BoundsAreTheLargestImageSideAndAHalf)
{
    assets::SpriteFile file = boxSprite({});
    file.images.push_back({ 0, 0, 20, 6 });
    assets::SpritePart wide;
    wide.image = 1;
    file.frames[0].parts.push_back(wide);
    QNSprite* s = sprite("bounds", file);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->getBoundsSize().width, 30);
    EXPECT_FLOAT_EQ(s->getBoundsSize().height, 30);
}

} // namespace
