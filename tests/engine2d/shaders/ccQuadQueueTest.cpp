// Stand-alone sprites that follow one another with one texture and blending
// reach GL as one draw; anything else in between (another texture, a colour
// layer, a clipped visit) keeps its place in the drawing order, and the
// pixels are those of the sprites drawn one by one. Opaque white quads draw
// their texture alone, with the pixels of colour times texture.
#include "engine2d/shaders/ccQuadQueue.h"

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/misc_nodes/ClippedVisit.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccShaders.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "engine2d/textures/CCTextureAtlas.h"
#include "engine2d/textures/CCTexture2D.h"
#include "tests/support/DrawSupport.h"
#include "tests/support/EngineGLTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine2d;
using velorin_test::Rgba;

namespace {

const Rgba kBlack(0, 0, 0, 255);
const Rgba kRed(255, 0, 0, 255);
const Rgba kBlue(0, 0, 255, 255);
const Rgba kGreen(0, 255, 0, 255);

// Draws its subtree within its own bounds.
class ClippedNode : public CCNode {
public:
    void visit() override
    {
        visitWithinBounds(*this, [this] { CCNode::visit(); });
    }
};

class QuadQueueTest : public velorin_test::EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        red = velorin_test::makeTexture(8, 8, kRed);
        blue = velorin_test::makeTexture(8, 8, kBlue);
        velorin_test::setOrthoProjection(64, 64);
        root = CCNode::create();
        root->retain();
    }

    void TearDown() override
    {
        root->release();
        red->release();
        blue->release();
        CCPoolManager::sharedPoolManager()->pop();
        EngineGLTest::TearDown();
    }

    // An 8x8 sprite of the texture with its lower left corner at (x, y).
    CCSprite* place(CCNode* parent, CCTexture2D* texture, float x, float y)
    {
        CCSprite* sprite = CCSprite::spriteWithTexture(texture);
        sprite->setAnchorPoint(CCPointZero);
        sprite->setPosition(CCPoint(x, y));
        parent->addChild(sprite);
        return sprite;
    }

    // Draws the root's children on a black screen, all in one visit or one
    // visit each (so one draw each); the GL draws it took.
    unsigned draw(bool oneByOne)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const unsigned before = g_drawCount;
        if (oneByOne) {
            for (unsigned i = 0; i < root->getChildren()->count(); ++i) {
                static_cast<CCNode*>(root->getChildren()->objectAtIndex(i))->visit();
            }
        } else {
            root->visit();
        }
        return g_drawCount - before;
    }

    CCTexture2D* red = nullptr;
    CCTexture2D* blue = nullptr;
    CCNode* root = nullptr;
};

TEST_F(QuadQueueTest, SpritesOfOneTextureInARowAreOneDrawWithTheSamePixels)
{
    struct Case {
        const char* name;
        std::vector<int> textures; // 0 red, 1 blue, in drawing order, 6 points apart so that they overlap
        unsigned draws;
    };
    const Case cases[] = {
        { "one texture", { 0, 0, 0, 0 }, 1 },
        { "two runs", { 0, 0, 1, 1 }, 2 },
        { "alternating", { 0, 1, 0, 1 }, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->removeAllChildrenWithCleanup(true);
        for (size_t i = 0; i < c.textures.size(); ++i) {
            place(root, c.textures[i] ? blue : red, 4 + 6.0f * i, 4 + 6.0f * i);
        }
        draw(true);
        const std::vector<unsigned char> oneByOne = gl.readPixels();
        EXPECT_EQ(draw(false), c.draws);
        EXPECT_EQ(gl.readPixels(), oneByOne);
        // Where two overlap, the later one shows.
        EXPECT_EQ(gl.pixel(11, 11), c.textures[1] ? kBlue : kRed);
        EXPECT_EQ(gl.pixel(23, 23), c.textures[3] ? kBlue : kRed);
    }
}

TEST_F(QuadQueueTest, OtherDrawsAndStateChangesKeepTheirPlace)
{
    // Red, a green layer over it, two reds over the layer (an opaque
    // texture at full opacity: blending off) and a faded red (blending on):
    // four draws.
    place(root, red, 4, 4);
    CCLayerColor* layer = CCLayerColor::create(ccColor4B { 0, 255, 0, 255 });
    layer->setContentSize(CCSize(16, 16));
    layer->setPosition(CCPoint(8, 8));
    root->addChild(layer);
    place(root, red, 20, 20);
    place(root, red, 32, 32);
    place(root, red, 44, 44)->setOpacity(128);
    draw(true);
    const std::vector<unsigned char> oneByOne = gl.readPixels();
    EXPECT_EQ(draw(false), 4u);
    EXPECT_EQ(gl.readPixels(), oneByOne);
    EXPECT_EQ(gl.pixel(6, 6), kRed);
    EXPECT_EQ(gl.pixel(10, 10), kGreen); // the layer over the first sprite
    EXPECT_EQ(gl.pixel(22, 22), kRed); // the next sprite over the layer
}

TEST_F(QuadQueueTest, WhatChangesNoPixelIsLeftOutAndPartsNothing)
{
    // Between two reds: blue sprites wholly beyond an edge of the window,
    // faded out, or of no size, and a fully faded colour layer. The two reds
    // are one draw, with the pixels of the two alone; a red half beyond the
    // edge is still drawn.
    CCLayerColor* layer = nullptr;
    const auto build = [&](bool between) {
        root->removeAllChildrenWithCleanup(true);
        place(root, red, -4, 4);
        if (between) {
            place(root, blue, -20, 20);
            place(root, blue, 70, 20);
            place(root, blue, 20, 66);
            place(root, blue, 20, 20)->setOpacity(0);
            place(root, blue, 30, 30)->setTextureRect(CCRectZero);
            layer = CCLayerColor::create(ccColor4B { 0, 255, 0, 0 });
            layer->setContentSize(CCSize(64, 64));
            root->addChild(layer);
        }
        place(root, red, 40, 40);
    };
    build(false);
    EXPECT_EQ(draw(false), 1u);
    const std::vector<unsigned char> alone = gl.readPixels();
    EXPECT_EQ(gl.pixel(1, 6), kRed);
    build(true);
    EXPECT_EQ(draw(false), 1u);
    EXPECT_EQ(gl.readPixels(), alone);

    // The layer drawn as soon as it shows at all.
    layer->setOpacity(1);
    EXPECT_EQ(draw(false), 3u);
    EXPECT_NE(gl.readPixels(), alone);
}

TEST_F(QuadQueueTest, ClippedVisitCutsOnlyItsOwnSprites)
{
    // A sprite before, one half beyond a node that clips to its 16x16
    // bounds, and one after, all of one texture: only the middle one is cut.
    place(root, red, 20, 4);
    auto* clipped = new ClippedNode();
    clipped->autorelease();
    clipped->setContentSize(CCSize(16, 16));
    root->addChild(clipped);
    place(clipped, red, 12, 12);
    place(root, red, 4, 40);
    EXPECT_EQ(draw(false), 3u);
    EXPECT_EQ(gl.pixel(22, 6), kRed);
    EXPECT_EQ(gl.pixel(14, 14), kRed);
    EXPECT_EQ(gl.pixel(18, 18), kBlack);
    EXPECT_EQ(gl.pixel(6, 42), kRed);
}

// The quad program's own sources in a program of their own: what the
// texture-only program must match, and which nothing swaps for another.
CCGLProgram* colourTimesTexture()
{
    auto* program = new CCGLProgram();
    program->initWithVertexShaderByteArray(ccPositionTextureColor_vert, ccPositionTextureColor_frag);
    program->addAttribute(kCCAttributeNamePosition, AttribPosition);
    program->addAttribute(kCCAttributeNameColor, AttribColor);
    program->addAttribute(kCCAttributeNameTexCoord, AttribTexCoords);
    program->link();
    program->updateUniforms();
    program->autorelease();
    return program;
}

// 8x8 texels of every colour and coverage a picture has: the bilinear
// filter mixes neighbours of different alpha wherever a quad turns or scales.
std::vector<Rgba> gradient(bool opaque)
{
    std::vector<Rgba> pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int a = opaque ? 255 : 60 + 25 * x;
            pixels.emplace_back(a * y / 7, a * (7 - y) / 7, a * (x + y) / 14, a);
        }
    }
    return pixels;
}

TEST_F(QuadQueueTest, OpaqueWhiteQuadsDrawTheTextureAloneWithThePixelsOfColourTimesTexture)
{
    struct Case {
        const char* name;
        bool opaque; // the texture: then blending is off
        float rotation, scale;
        bool flip;
        ccColor3B colour;
        GLubyte opacity;
        bool textureAlone;
    };
    const Case cases[] = {
        { "white", false, 0, 1, false, { 255, 255, 255 }, 255, true },
        { "white, turned and scaled", false, 30, 2.5f, false, { 255, 255, 255 }, 255, true },
        { "white, flipped and turned", false, 75, 1.5f, true, { 255, 255, 255 }, 255, true },
        { "opaque texture, turned", true, 45, 3, false, { 255, 255, 255 }, 255, true },
        { "tinted", false, 30, 2.5f, false, { 255, 128, 64 }, 255, false },
        { "faded", false, 30, 2.5f, false, { 255, 255, 255 }, 200, false },
    };
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    CCGLProgram* shared = cache->programForKey(kCCShader_PositionTextureColor);
    CCGLProgram* textureOnly = cache->programForKey(kCCShader_PositionTexture);
    CCGLProgram* reference = colourTimesTexture();
    for (bool opaque : { false, true }) {
        CCTexture2D* texture = velorin_test::makeTexture(8, 8, gradient(opaque));
        for (const Case& c : cases) {
            if (c.opaque != opaque) {
                continue;
            }
            for (bool batched : { false, true }) {
                SCOPED_TRACE(std::string(c.name) + (batched ? ", in a batch node" : ", on its own"));
                root->removeAllChildrenWithCleanup(true);
                CCNode* parent = root;
                if (batched) {
                    parent = CCSpriteBatchNode::batchNodeWithTexture(texture);
                    root->addChild(parent);
                }
                CCSprite* sprite = place(parent, texture, 32, 32);
                sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
                sprite->setRotation(c.rotation);
                sprite->setScale(c.scale);
                sprite->setFlipX(c.flip);
                sprite->setColor(c.colour);
                sprite->setOpacity(c.opacity);
                draw(false);
                const std::vector<unsigned char> drawn = gl.readPixels();
                const ccQuad& quad = batched ? static_cast<CCSpriteBatchNode*>(parent)->getTextureAtlas()->getQuads()[0]
                                             : sprite->getQuad();
                EXPECT_EQ(ccQuadProgram(shared, &quad, 1), c.textureAlone ? textureOnly : shared);

                (batched ? parent : sprite)->setShaderProgram(reference);
                draw(false);
                EXPECT_NE(gl.pixel(32, 32), kBlack);
                EXPECT_EQ(drawn, gl.readPixels());
            }
        }
        texture->release();
    }
    // Another program, or nothing to draw, keeps the program given.
    ccQuad white {};
    for (ccQuadVertex* v : { &white.tl, &white.bl, &white.tr, &white.br }) {
        v->colors = { 255, 255, 255, 255 };
    }
    EXPECT_EQ(ccQuadProgram(shared, &white, 1), textureOnly);
    EXPECT_EQ(ccQuadProgram(reference, &white, 1), reference);
    EXPECT_EQ(ccQuadProgram(shared, &white, 0), shared);
}

} // namespace
