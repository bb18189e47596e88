/*
 * Checks that a sprite batch node keeps three things in step: its node tree, its flat list of
 * descendants and the quads of its texture atlas. Tests add, reorder, remove, hide and move
 * sprites of one 16 x 16 sheet. drawAndCheck then visits the scene and compares that list with a
 * drawing order worked out from the tree, and checks each listed sprite's atlas index, batch node,
 * dirty flag and quad against the atlas slot it points to. Other tests follow the atlas growth and
 * limit, refused sprites through the assert counter, the draw count and the dirty range.
 */
#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureAtlas.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/DrawSupport.h"
#include "tests/support/EngineGLTest.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace engine2d;
using velorin_test::Rgba;

namespace {

class BatchNodeTest : public velorin_test::EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        velorin_test::setOrthoProjection(64, 64);
        sheet = velorin_test::makeTexture(16, 16, Rgba(255, 255, 255, 255));
        // The scene is owned by the fixture and released in TearDown; the batch is reached through
        // it.
        scene = new CCNode();
        batch = CCSpriteBatchNode::batchNodeWithTexture(sheet);
        scene->addChild(batch);
    }

    void TearDown() override
    {
        // Releasing the scene first lets the pop then drop whatever the test autoreleased.
        scene->release();
        CCPoolManager::sharedPoolManager()->pop();
        sheet->release();
        EngineGLTest::TearDown();
    }

    // A sprite of the sheet placed at x, so that its quad tells it apart.
    CCSprite* sprite(float x = 0)
    {
        // Every sprite shows the same 4 x 4 corner of the sheet, so only the position set here
        // tells two quads apart; with the anchor in the middle, a sprite at x 2 has its left edge
        // at 0.
        CCSprite* s = CCSprite::spriteWithTexture(sheet, CCRect(0, 0, 4, 4));
        s->setPosition(CCPoint(x, 0));
        return s;
    }

    std::vector<CCSprite*> descendants() const
    {
        std::vector<CCSprite*> out;
        // The descendants array is in atlas order: entry i should sit at atlas index i.
        CCArray* array = batch->getDescendants();
        for (unsigned i = 0; i < array->count(); ++i) {
            out.push_back(static_cast<CCSprite*>(array->objectAtIndex(i)));
        }
        return out;
    }

    std::vector<unsigned> indexes(std::initializer_list<CCSprite*> sprites) const
    {
        std::vector<unsigned> out;
        for (CCSprite* s : sprites) {
            out.push_back(s->getAtlasIndex());
        }
        return out;
    }

    // Depth-first drawing order: a sprite's children of negative z first,
    // then the sprite, then the rest. Also checks that every children array
    // is in z order.
    static void drawingOrder(CCNode* node, std::vector<CCSprite*>& out)
    {
        CCArray* children = node->getChildren();
        const unsigned count = children ? children->count() : 0;
        auto* self = dynamic_cast<CCSprite*>(node);
        // The batch node itself is no sprite and is never listed, so it counts as already placed.
        bool placed = !self;
        for (unsigned i = 0; i < count; ++i) {
            auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
            if (i > 0) {
                EXPECT_LE(
                    static_cast<CCNode*>(children->objectAtIndex(i - 1))->getZOrder(), child->getZOrder());
            }
            // A sprite comes before its first child of z 0 or more: children at z -1 and 1 give
            // child, sprite, child.
            if (!placed && child->getZOrder() >= 0) {
                out.push_back(self);
                placed = true;
            }
            drawingOrder(child, out);
        }
        // With no children, or only negative ones, the sprite comes last.
        if (!placed) {
            out.push_back(self);
        }
    }

    // Draws a frame, then checks every invariant between the tree, the
    // descendants array and the atlas.
    void drawAndCheck()
    {
        // The visit comes first because it sorts newly added or reordered sprites and rewrites
        // their quads; before it, indexes still follow arrival.
        scene->visit();
        CCTextureAtlas* atlas = batch->getTextureAtlas();
        const std::vector<CCSprite*> listed = descendants();
        ASSERT_EQ(atlas->getTotalQuads(), listed.size());
        std::vector<CCSprite*> expected;
        drawingOrder(batch, expected);
        EXPECT_EQ(listed, expected);
        for (unsigned i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i]->getAtlasIndex(), i);
            EXPECT_EQ(listed[i]->getBatchNode(), batch);
            EXPECT_FALSE(listed[i]->isDirty());
            // Quads are compared byte for byte, so every colour, texture coordinate and vertex of
            // the sprite's own copy must match its slot.
            EXPECT_EQ(std::memcmp(&atlas->getQuads()[i], &listed[i]->getQuad(), sizeof(ccQuad)), 0)
                << "quad " << i;
        }
    }

    CCTexture2D* sheet = nullptr;
    CCNode* scene = nullptr;
    CCSpriteBatchNode* batch = nullptr;
};

TEST_F(BatchNodeTest, NewSpritesGoToTheEndAndTheVisitSortsThemByZ)
{
    CCSprite* a = sprite(1);
    CCSprite* b = sprite(2);
    CCSprite* c = sprite(3);
    batch->addChild(a, 2);
    batch->addChild(b, 0);
    batch->addChild(c, 1);
    // Indexes follow arrival until the visit, then z: b at z 0 first, c at z 1, a at z 2.
    EXPECT_EQ(indexes({ a, b, c }), (std::vector<unsigned> { 0, 1, 2 }));
    drawAndCheck();
    EXPECT_EQ(indexes({ a, b, c }), (std::vector<unsigned> { 2, 0, 1 }));
    // b, at x 2 with its anchor in the middle of its 4 points.
    EXPECT_FLOAT_EQ(batch->getTextureAtlas()->getQuads()[0].bl.vertices.x, 0);
}

TEST_F(BatchNodeTest, EqualZKeepsArrivalOrderAndReorderMovesToTheEndOfItsZ)
{
    CCSprite* s[4];
    for (int i = 0; i < 4; ++i) {
        s[i] = sprite(float(i));
        batch->addChild(s[i], 0);
    }
    drawAndCheck();
    EXPECT_EQ(descendants(), (std::vector<CCSprite*> { s[0], s[1], s[2], s[3] }));
    batch->reorderChild(s[1], 0); // same z: nothing moves
    drawAndCheck();
    EXPECT_EQ(descendants(), (std::vector<CCSprite*> { s[0], s[1], s[2], s[3] }));
    // A new z puts the sprite after every sibling already at that z: s0 goes behind s1 and s3, and
    // s2 at -1 goes before all.
    batch->reorderChild(s[0], 1);
    batch->reorderChild(s[2], -1);
    drawAndCheck();
    EXPECT_EQ(descendants(), (std::vector<CCSprite*> { s[2], s[1], s[3], s[0] }));
}

TEST_F(BatchNodeTest, ChildSpritesSurroundTheirParentByZ)
{
    CCSprite* parent = sprite(10);
    CCSprite* behind = sprite(11);
    CCSprite* front = sprite(12);
    parent->addChild(front, 1);
    parent->addChild(behind, -1);
    batch->addChild(parent); // an unbatched subtree enters whole
    drawAndCheck();
    EXPECT_EQ(descendants(), (std::vector<CCSprite*> { behind, parent, front }));

    // A grandchild added, then a child's z changed through its parent sprite.
    CCSprite* grandchild = sprite(13);
    // front's grandchild at z -2 comes just before front, after parent.
    front->addChild(grandchild, -2);
    drawAndCheck();
    EXPECT_EQ(descendants(), (std::vector<CCSprite*> { behind, parent, grandchild, front }));
    // front's whole subtree moves with it to before behind, which is at z -1.
    parent->reorderChild(front, -5);
    drawAndCheck();
    EXPECT_EQ(descendants(), (std::vector<CCSprite*> { grandchild, front, behind, parent }));

    // Child quads are in the batch's space: (11 - 2) in the parent, whose
    // corner is at 10 - 2.
    EXPECT_FLOAT_EQ(behind->getQuad().bl.vertices.x, 17);
}

TEST_F(BatchNodeTest, AtlasGrowsByAThirdWhenFull)
{
    // Each step is a sprite count and the capacity expected once it is reached; a full atlas grows
    // to the count needed times 4 / 3, truncated: the 30th sprite gives 30 * 4 / 3 = 40, the 41st
    // gives 54.
    const std::pair<unsigned, unsigned> steps[]
        = { { 29, 29 }, { 30, 40 }, { 41, 54 }, { 55, 73 }, { 74, 98 } };
    unsigned added = 0;
    for (auto [sprites, capacity] : steps) {
        while (added < sprites) {
            // Mixed z values so that the final check also has a grown atlas to sort.
            batch->addChild(sprite(float(added)), int(added % 3));
            ++added;
        }
        EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), capacity) << sprites << " sprites";
    }
    drawAndCheck();
}

TEST_F(BatchNodeTest, SpritesPastTheAtlasLimitAreRefusedWhole)
{
    const unsigned limit = CCTextureAtlas::kMaxQuads;
    CCSprite* first = sprite(0);
    batch->addChild(first, 1);
    // The first sprite and limit - 2 more fill every slot but one; positions wrap at 64 to stay in
    // the window.
    for (unsigned i = 1; i + 1 < limit; ++i) {
        batch->addChild(sprite(float(i % 64)), int(i % 3));
    }
    // Made only now, the counter counts just the assertions of the calls below.
    velorin_test::AssertCounter asserts;

    // One quad is left: a sprite with a child needs two and is refused whole,
    // by the batch node and by a batched sprite alike.
    CCSprite* pair = sprite(1);
    pair->addChild(sprite(2));
    batch->addChild(pair, 0);
    EXPECT_EQ(asserts.count(), 1);
    first->addChild(pair);
    EXPECT_EQ(asserts.count(), 2);
    // Refused, the pair belongs to nobody: it keeps no parent and no batch node.
    EXPECT_EQ(pair->getParent(), nullptr);
    EXPECT_EQ(pair->getBatchNode(), nullptr);
    EXPECT_EQ(batch->getChildren()->count(), limit - 1);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), limit - 1);

    // The last quad is taken; the growth stops at the limit, not short of it.
    CCSprite* last = sprite(3);
    batch->addChild(last, -1);
    EXPECT_EQ(asserts.count(), 2);
    // Capacity ends equal to the limit, even though a third more would pass it.
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), limit);
    batch->addChild(sprite(4));
    first->addChild(sprite(5));
    // With no slot free, adds through the batch and through a batched sprite are both refused.
    EXPECT_EQ(asserts.count(), 4);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), limit);

    // Later reorders keep every quad in its slot.
    batch->reorderChild(first, -2);
    // first, alone at z -2, takes slot 0; last moves behind every other sprite at z 2 and takes
    // the final slot.
    batch->reorderChild(last, 2);
    drawAndCheck();
    EXPECT_EQ(first->getAtlasIndex(), 0u);
    EXPECT_EQ(last->getAtlasIndex(), limit - 1);
}

TEST_F(BatchNodeTest, RemovalMovesLaterQuadsDown)
{
    CCSprite* s[6];
    for (int i = 0; i < 6; ++i) {
        s[i] = sprite(float(i));
        batch->addChild(s[i]);
    }
    // Retained so the sprite outlives its removal with cleanup and its state can still be read.
    s[3]->retain();
    batch->removeChild(s[3], true);
    EXPECT_EQ(indexes({ s[4], s[5] }), (std::vector<unsigned> { 3, 4 }));
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 5u);
    EXPECT_EQ(s[3]->getBatchNode(), nullptr);
    EXPECT_EQ(s[3]->getAtlasIndex(), CCSpriteIndexNotInitialized);
    s[3]->release();
    drawAndCheck();

    // A batched sprite removing its child takes the child's subtree out.
    CCSprite* child = sprite(20);
    child->addChild(sprite(21));
    s[0]->addChild(child);
    // A child with its own child adds two quads: 5 + 2 = 7.
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 7u);
    s[0]->removeChild(child, true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 5u);
    drawAndCheck();
}

// A long run of adds at every depth, removals and z changes keeps the
// descendants, the atlas and the tree in step.
TEST_F(BatchNodeTest, MixedChangesKeepAtlasAndTreeInStep)
{
    // A fixed seed keeps the 300 steps the same on every run, so a failing step can be reproduced.
    std::srand(7);
    std::vector<CCSprite*> live;
    for (int step = 0; step < 300; ++step) {
        // Of ten outcomes, five add, two change a z, one removes and two move; an empty tree
        // always adds.
        const int action = std::rand() % 10;
        if (action < 5 || live.empty()) {
            CCSprite* s = sprite(float(step));
            // z runs from -2 to 2, so children also land before their parent sprite.
            const int z = std::rand() % 5 - 2;
            if (live.empty() || std::rand() % 2) {
                batch->addChild(s, z);
            } else {
                live[std::rand() % live.size()]->addChild(s, z);
            }
            live.push_back(s);
        } else if (action < 7) {
            CCSprite* s = live[std::rand() % live.size()];
            s->getParent()->reorderChild(s, std::rand() % 5 - 2);
        } else if (action < 8) {
            CCSprite* s = live[std::rand() % live.size()];
            // Removal with cleanup can free the sprite and its subtree, which is why live is
            // rebuilt below before any pointer is used again.
            s->getParent()->removeChild(s, true);
        } else {
            live[std::rand() % live.size()]->setPosition(CCPoint(float(step), 1));
        }
        // The removed sprites and their subtrees are no longer listed.
        live = descendants();
        if (step % 7 == 0) {
            SCOPED_TRACE(step);
            drawAndCheck();
            // One broken state would fail every later check, so the test stops at the first.
            if (HasFailure()) {
                return;
            }
        }
    }
    drawAndCheck();
}

TEST_F(BatchNodeTest, OnlySpritesOfTheSheetAreTaken)
{
    velorin_test::AssertCounter asserts;
    CCTexture2D* other = velorin_test::makeTexture(8, 8, Rgba(1, 2, 3, 255));
    // A sprite of another texture, a plain node and a sprite with no texture are each refused with
    // one assertion, and leave both the children and the atlas empty.
    batch->addChild(CCSprite::spriteWithTexture(other));
    EXPECT_EQ(asserts.count(), 1);
    batch->addChild(CCNode::create());
    EXPECT_EQ(asserts.count(), 2);
    batch->addChild(CCSprite::emptySprite());
    EXPECT_EQ(asserts.count(), 3);
    EXPECT_EQ(batch->getChildren()->count(), 0u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0u);

    CCSprite* s = sprite();
    batch->addChild(s);
    // Children offered to a batched sprite are refused the same way: it ends with no children
    // array at all.
    s->addChild(CCSprite::spriteWithTexture(other));
    s->addChild(CCNode::create());
    EXPECT_EQ(asserts.count(), 5);
    EXPECT_EQ(s->getChildren(), nullptr);
    other->release();
    drawAndCheck();
}

TEST_F(BatchNodeTest, OneDrawCallForTheWholeBatchAndNoneWhenEmpty)
{
    unsigned before = g_drawCount;
    // An empty batch makes no GL draw.
    scene->visit();
    EXPECT_EQ(g_drawCount, before);

    for (int i = 0; i < 50; ++i) {
        CCSprite* s = sprite(float(i));
        s->addChild(sprite(1));
        // 50 sprites with one child each make 100 quads, drawn in a single call.
        batch->addChild(s, i % 4);
    }
    before = g_drawCount;
    scene->visit();
    EXPECT_EQ(g_drawCount, before + 1);
}

TEST_F(BatchNodeTest, OnlyChangedSpritesRewriteTheirQuads)
{
    CCSprite* s[5];
    for (int i = 0; i < 5; ++i) {
        s[i] = sprite(float(i));
        batch->addChild(s[i]);
    }
    drawAndCheck();
    scene->visit(); // uploads what the check's read of the quads marked
    CCTextureAtlas* atlas = batch->getTextureAtlas();
    ASSERT_FALSE(atlas->isDirty());
    for (CCSprite* each : s) {
        each->updateTransform(); // what the batch's draw does
    }
    EXPECT_FALSE(atlas->isDirty()) << "unchanged sprites rewrite nothing";

    s[2]->setPosition(CCPoint(30, 0));
    // Two moves before any update still leave just one sprite to rewrite.
    s[2]->setPosition(CCPoint(40, 0));
    EXPECT_TRUE(s[2]->isDirty());
    EXPECT_FALSE(atlas->isDirty()) << "a move only marks the sprite";
    s[2]->updateTransform();
    // Only slot 2 is marked: the dirty range is [2, 3), and the quad's left edge is 40 - 2 = 38.
    EXPECT_EQ(atlas->dirtyBegin(), 2u);
    EXPECT_EQ(atlas->dirtyEnd(), 3u);
    EXPECT_FLOAT_EQ(atlas->getQuads()[2].bl.vertices.x, 38);
    drawAndCheck();
}

TEST_F(BatchNodeTest, HiddenSpriteCollapsesWithItsDescendants)
{
    CCSprite* parent = sprite(10);
    CCSprite* child = sprite(5);
    parent->addChild(child);
    batch->addChild(parent);
    drawAndCheck();
    const ccQuad shown = child->getQuad();

    // Hiding a sprite collapses its own quad and its child's to the origin, rather than taking
    // them out of the atlas.
    parent->setVisible(false);
    drawAndCheck();
    for (CCSprite* s : { parent, child }) {
        const ccQuad& q = s->getQuad();
        for (const ccQuadVertex* v : { &q.tl, &q.bl, &q.tr, &q.br }) {
            EXPECT_EQ(v->vertices.x, 0);
            EXPECT_EQ(v->vertices.y, 0);
        }
    }
    parent->setVisible(true);
    drawAndCheck();
    // Shown again, the child's quad is restored byte for byte.
    EXPECT_EQ(std::memcmp(&child->getQuad(), &shown, sizeof(ccQuad)), 0);
}

TEST_F(BatchNodeTest, SpritesLeavingTheBatchReturnToTheirOwnSpace)
{
    CCSprite* kept = sprite(30);
    // Retained so the sprite survives leaving the batch below.
    kept->retain();
    batch->addChild(kept);
    batch->addChild(sprite(31));
    drawAndCheck();
    // At x 30 with the anchor in the middle, its quad starts at 28 in the batch's space.
    EXPECT_FLOAT_EQ(kept->getQuad().bl.vertices.x, 28);

    batch->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_EQ(batch->getDescendants()->count(), 0u);
    EXPECT_EQ(kept->getBatchNode(), nullptr);
    // Out of the batch, the quad is back in the sprite's own space, starting at 0.
    EXPECT_FLOAT_EQ(kept->getQuad().bl.vertices.x, 0);

    // A sprite outliving its batch node no longer points at the freed atlas.
    CCSpriteBatchNode* shortLived = CCSpriteBatchNode::batchNodeWithTexture(sheet);
    shortLived->retain();
    shortLived->addChild(kept);
    scene->addChild(shortLived);
    scene->removeChild(shortLived, true);
    shortLived->release();
    // The pop lets the last reference to the batch node go; setColor afterwards must then work
    // without the batch or its atlas.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(kept->getBatchNode(), nullptr);
    kept->setColor(ccColor3B { 1, 2, 3 });
    kept->release();
}

} // namespace
