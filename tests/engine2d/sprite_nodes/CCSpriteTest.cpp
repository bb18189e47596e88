/*
 * Checks CCSprite through what it exposes: quad vertices and texture coordinates for whole
 * textures, rotated frames and trimmed frames under every flip combination, display frames, colour
 * and opacity written into the quad, an untextured empty sprite, creation failures counted by
 * AssertCounter, and pixels read back after headless drawing, both alone and inside a
 * CCSpriteBatchNode. The SpriteTest fixture records every texture a test makes in textures. Its
 * TearDown releases each of them, pops the shared pool manager, purges the shared frame and
 * texture caches, and only then runs the base teardown. Drawing tests first set a 64x64
 * orthographic projection, so node coordinates line up with pixel coordinates.
 */
#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/DrawSupport.h"
#include "tests/support/EngineGLTest.h"

using namespace engine2d;
using velorin_test::Rgba;

namespace {

// Expected texture coordinates for each quad corner, using the same corner names as ccQuad.
struct Corners {
    ccTex2F tl, bl, tr, br;
};

// Compares u and v at each corner with EXPECT_FLOAT_EQ, which allows a few ULPs. Every mismatch is
// reported and the check carries on to the remaining corners.
void expectTexCoords(const ccQuad& quad, const Corners& expected)
{
    const std::pair<ccTex2F, ccTex2F> pairs[] = {
        { quad.tl.texCoords, expected.tl },
        { quad.bl.texCoords, expected.bl },
        { quad.tr.texCoords, expected.tr },
        { quad.br.texCoords, expected.br },
    };
    for (const auto& [got, want] : pairs) {
        EXPECT_FLOAT_EQ(got.u, want.u);
        EXPECT_FLOAT_EQ(got.v, want.v);
    }
}

// Only x and y are compared; z is ignored.
void expectPosition(const ccVertex3F& vertex, float x, float y)
{
    EXPECT_FLOAT_EQ(vertex.x, x);
    EXPECT_FLOAT_EQ(vertex.y, y);
}

class SpriteTest : public velorin_test::EngineGLTest {
protected:
    // One release is issued per entry in textures, whether the entry came from texture(),
    // quadrants() or a test that pushed it directly.
    void TearDown() override
    {
        for (CCTexture2D* texture : textures) {
            texture->release();
        }
        CCPoolManager::sharedPoolManager()->pop();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        EngineGLTest::TearDown();
    }

    // Makes a solid texture, opaque white by default, and records it so that TearDown releases it.
    CCTexture2D* texture(int width, int height, Rgba fill = Rgba(255, 255, 255, 255))
    {
        textures.push_back(velorin_test::makeTexture(width, height, fill));
        return textures.back();
    }

    // 32x32 texture: red top left, green top right, blue bottom left, white
    // bottom right.
    CCTexture2D* quadrants()
    {
        // Pixels are pushed row by row, with y in the outer loop. Pixel (x=20, y=5) sits at index
        // 5*32+20 and falls in the green quarter.
        std::vector<Rgba> pixels;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (y < 16) {
                    pixels.push_back(x < 16 ? Rgba(255, 0, 0, 255) : Rgba(0, 255, 0, 255));
                } else {
                    pixels.push_back(x < 16 ? Rgba(0, 0, 255, 255) : Rgba(255, 255, 255, 255));
                }
            }
        }
        textures.push_back(velorin_test::makeTexture(32, 32, pixels));
        return textures.back();
    }

    // Every texture added here gets exactly one release in TearDown.
    std::vector<CCTexture2D*> textures;
};

TEST_F(SpriteTest, WholeTextureSpriteHasItsSizeAndCoordinatesAndFlipsSwapThem)
{
    CCSprite* sprite = CCSprite::spriteWithTexture(texture(64, 32));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize().width, 64);
    EXPECT_EQ(sprite->getContentSize().height, 32);
    EXPECT_EQ(sprite->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(sprite->getAnchorPoint().y, 0.5f);
    // The quad is in node space: bl sits at the origin and tr at the texture size, 64x32.
    expectPosition(sprite->getQuad().bl.vertices, 0, 0);
    expectPosition(sprite->getQuad().tr.vertices, 64, 32);
    expectPosition(sprite->getQuad().tl.vertices, 0, 32);
    expectPosition(sprite->getQuad().br.vertices, 64, 0);
    // v grows downward, so the top corners have v 0 and the bottom corners have v 1.
    const Corners plain { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };
    expectTexCoords(sprite->getQuad(), plain);

    sprite->setFlipX(true);
    // Flip X only swaps u between the left and right corners; the vertex checks that follow show
    // the geometry does not move.
    expectTexCoords(sprite->getQuad(), { { 1, 0 }, { 1, 1 }, { 0, 0 }, { 0, 1 } });
    expectPosition(sprite->getQuad().bl.vertices, 0, 0);
    expectPosition(sprite->getQuad().tr.vertices, 64, 32);
    sprite->setFlipY(true);
    // With both flips, each corner takes the coordinates of the diagonally opposite corner.
    expectTexCoords(sprite->getQuad(), { { 1, 1 }, { 1, 0 }, { 0, 1 }, { 0, 0 } });
    sprite->setFlipX(false);
    sprite->setFlipY(false);
    // Clearing both flips brings the original coordinates back.
    expectTexCoords(sprite->getQuad(), plain);
}

TEST_F(SpriteTest, RotatedFrameCoordinatesUnderFlips)
{
    // The frame is stored turned, so in the sheet it spans x 10..50 and y 10..30 (40x20). Over the
    // 256-pixel sheet this gives l=10/256, r=50/256, t=10/256 and b=30/256.
    const float l = 10 / 256.0f, r = 50 / 256.0f, t = 10 / 256.0f, b = 30 / 256.0f;
    struct Case {
        bool flipX, flipY;
        Corners expected;
    };
    // Unflipped, the screen's left edge reads the sheet region's top row: bl gets (l,t) and tl
    // gets (r,t).
    const Case cases[] = {
        { false, false, { { r, t }, { l, t }, { r, b }, { l, b } } },
        // flip x turns top and bottom over, flip y left and right.
        { true, false, { { r, b }, { l, b }, { r, t }, { l, t } } },
        { false, true, { { l, t }, { r, t }, { l, b }, { r, b } } },
        { true, true, { { l, b }, { r, b }, { l, t }, { r, t } } },
    };
    CCTexture2D* sheet = texture(256, 256);
    // Each case builds a new frame and sprite, so flips set in an earlier case cannot carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flip x " << c.flipX << " flip y " << c.flipY);
        // Stored turned: 20 wide and 40 high on screen, 40 x 20 in the sheet.
        CCSpriteFrame* frame = CCSpriteFrame::frameWithTexture(
            sheet, CCRect(10, 10, 20, 40), true, CCPointZero, CCSize(20, 40));
        CCSprite* sprite = CCSprite::spriteWithSpriteFrame(frame);
        ASSERT_TRUE(sprite);
        EXPECT_TRUE(sprite->isTextureRectRotated());
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        expectTexCoords(sprite->getQuad(), c.expected);
        // Screen size stays at the unturned 20x40 whatever the flips.
        expectPosition(sprite->getQuad().tr.vertices, 20, 40);
    }
}

TEST_F(SpriteTest, TrimmedFrameSitsAtItsOffsetInTheUntrimmedSize)
{
    struct Case {
        bool flipX, flipY;
        float x, y;
    };
    // Offset position is half the trimmed margin plus the frame offset. For x, (40-30)/2 + 2 = 7,
    // and flip X negates the offset: 5 - 2 = 3. For y, 5 + (-1) = 4, and flip Y gives 5 + 1 = 6.
    const Case cases[] = {
        { false, false, 7, 4 },
        { true, false, 3, 4 },
        { false, true, 7, 6 },
        { true, true, 3, 6 },
    };
    CCTexture2D* sheet = texture(128, 128);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flip x " << c.flipX << " flip y " << c.flipY);
        CCSpriteFrame* frame = CCSpriteFrame::frameWithTexture(
            sheet, CCRect(64, 32, 30, 30), false, CCPoint(2, -1), CCSize(40, 40));
        CCSprite* sprite = CCSprite::spriteWithSpriteFrame(frame);
        ASSERT_TRUE(sprite);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        // Content size is the untrimmed size (40x40), not the 30x30 rect.
        EXPECT_EQ(sprite->getContentSize().width, 40);
        EXPECT_EQ(sprite->getContentSize().height, 40);
        EXPECT_FLOAT_EQ(sprite->getOffsetPosition().x, c.x);
        EXPECT_FLOAT_EQ(sprite->getOffsetPosition().y, c.y);
        expectPosition(sprite->getQuad().bl.vertices, c.x, c.y);
        expectPosition(sprite->getQuad().tr.vertices, c.x + 30, c.y + 30);
        // The sprite still reports the frame as displayed after the flips.
        EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    }
}

TEST_F(SpriteTest, DisplayFrameDescribesWhatIsShown)
{
    CCTexture2D* sheet = texture(128, 128);
    CCSpriteFrame* frame
        = CCSpriteFrame::frameWithTexture(sheet, CCRect(4, 8, 30, 20), true, CCPoint(2, -1), CCSize(40, 36));
    CCSprite* sprite = CCSprite::spriteWithSpriteFrame(frame);
    ASSERT_TRUE(sprite);
    CCSpriteFrame* shown = sprite->displayFrame();
    // The frame returned by displayFrame carries the source rect, the rotation, the offset and the
    // original size.
    EXPECT_TRUE(shown->getRectInPixels().equals(frame->getRectInPixels()));
    EXPECT_TRUE(shown->isRotated());
    EXPECT_TRUE(shown->getOffsetInPixels().equals(CCPoint(2, -1)));
    EXPECT_TRUE(shown->getOriginalSizeInPixels().equals(CCSize(40, 36)));
    EXPECT_TRUE(sprite->isFrameDisplayed(shown));

    // This rect differs from the shown one only in its origin, so the check below shows that
    // isFrameDisplayed compares more than the size.
    CCSpriteFrame* other = CCSpriteFrame::frameWithTexture(sheet, CCRect(0, 0, 30, 20));
    EXPECT_FALSE(sprite->isFrameDisplayed(other));
    sprite->setDisplayFrame(other);
    EXPECT_TRUE(sprite->isFrameDisplayed(other));
    // Switching to an unrotated frame clears the rotated flag.
    EXPECT_FALSE(sprite->isTextureRectRotated());
}

TEST_F(SpriteTest, OpacityScalesTheQuadColourButNotTheColourAsSet)
{
    CCSprite* sprite = CCSprite::spriteWithTexture(texture(8, 8));
    ASSERT_TRUE(sprite);
    // A texture without premultiplied alpha leaves the colour alone.
    EXPECT_FALSE(sprite->getIsOpacityModifyRGB());
    EXPECT_EQ(sprite->getBlendFunc(), (ccBlendFunc { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA }));
    sprite->setColor(ccColor3B { 255, 128, 0 });
    sprite->setOpacity(128);
    // Without opacity-modify-RGB, the quad keeps the colour as set and carries the opacity in
    // alpha only.
    EXPECT_EQ(sprite->getQuad().bl.colors, (ccColor4B { 255, 128, 0, 128 }));

    sprite->setIsOpacityModifyRGB(true);
    sprite->setColor(ccColor3B { 255, 128, 0 });
    for (const ccQuadVertex* v :
        { &sprite->getQuad().tl, &sprite->getQuad().bl, &sprite->getQuad().tr, &sprite->getQuad().br }) {
        // Each channel is scaled by 128/255: 255 gives 128, 128 gives 64 (64.25 truncated), and 0
        // stays 0.
        EXPECT_EQ(v->colors, (ccColor4B { 128, 64, 0, 128 }));
    }
    // getColor returns the unscaled colour, not the value stored in the quad.
    EXPECT_EQ(sprite->getColor(), (ccColor3B { 255, 128, 0 }));
    sprite->setOpacity(255);
    // At opacity 255 the scaling leaves every channel unchanged.
    EXPECT_EQ(sprite->getQuad().tr.colors, (ccColor4B { 255, 128, 0, 255 }));
}

TEST_F(SpriteTest, EmptySpriteKeepsPremultipliedBlendAndDrawsWithoutTexture)
{
    CCSprite* sprite = CCSprite::emptySprite();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    // Blend for an empty sprite is GL_ONE / GL_ONE_MINUS_SRC_ALPHA, unlike the SRC_ALPHA blend
    // used for the textured sprite above.
    EXPECT_EQ(sprite->getBlendFunc(), (ccBlendFunc { GL_ONE, GL_ONE_MINUS_SRC_ALPHA }));
    velorin_test::setOrthoProjection(64, 64);
    // g_drawCount is compared before and after each visit to see whether a draw was issued.
    const unsigned before = g_drawCount;
    // Of no size it has nothing to draw; given one, it draws untextured.
    sprite->visit();
    EXPECT_EQ(g_drawCount, before);
    sprite->setTextureRect(CCRect(0, 0, 8, 8));
    sprite->visit();
    EXPECT_EQ(g_drawCount, before + 1);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // After drawing untextured, no 2D texture is bound.
    EXPECT_EQ(bound, 0);
}

TEST_F(SpriteTest, FailedCreationsReportAndGiveNull)
{
    // The counter counts reports made while it is alive, so each failing call below should add
    // exactly one.
    velorin_test::AssertCounter asserts;
    EXPECT_EQ(CCSprite::spriteWithTexture(nullptr), nullptr);
    EXPECT_EQ(asserts.count(), 1);
    EXPECT_EQ(CCSprite::spriteWithSpriteFrameName("no-such-frame.png"), nullptr);
    EXPECT_EQ(asserts.count(), 2);
    EXPECT_EQ(CCSprite::spriteWithFile(nullptr), nullptr);
    EXPECT_EQ(asserts.count(), 3);
    // A missing image is not a programming error: no report, no sprite.
    EXPECT_EQ(CCSprite::spriteWithFile("no-such-image.png"), nullptr);
    EXPECT_EQ(asserts.count(), 3);
}

// The sprite drawn headless, on its own and through a batch node: image top
// at the top of the screen, flips mirror it, and both paths give the same
// pixels.
TEST_F(SpriteTest, DrawnSpriteReadsBackRightWayUpAndBatchedAlike)
{
    CCTexture2D* image = quadrants();
    velorin_test::setOrthoProjection(64, 64);
    const Rgba red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), white(255, 255, 255, 255);
    const Rgba black(0, 0, 0, 255);

    CCSprite* sprite = CCSprite::spriteWithTexture(image);
    // With the centred anchor, the 32x32 sprite placed at (32,32) spans pixels 16 to 48 on both
    // axes.
    sprite->setPosition(CCPoint(32, 32)); // covers 16..48 both ways
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    sprite->visit();
    // Read-back y grows upward, so y=44 lies in the top half and shows the red top-left quarter.
    EXPECT_EQ(gl.pixel(20, 44), red);
    EXPECT_EQ(gl.pixel(44, 44), green);
    EXPECT_EQ(gl.pixel(20, 20), blue);
    EXPECT_EQ(gl.pixel(44, 20), white);
    // Points to either side of the sprite keep the black clear colour.
    EXPECT_EQ(gl.pixel(10, 32), black);
    EXPECT_EQ(gl.pixel(52, 32), black);
    // A full framebuffer copy of the unbatched draw, used below to check that the batched draw
    // matches byte for byte.
    const std::vector<unsigned char> unbatched = gl.readPixels();

    sprite->setFlipX(true);
    glClear(GL_COLOR_BUFFER_BIT);
    sprite->visit();
    EXPECT_EQ(gl.pixel(20, 44), green);
    EXPECT_EQ(gl.pixel(44, 20), blue);
    // The flip is cleared so that the batched draw can be compared with the unflipped capture.
    sprite->setFlipX(false);

    CCNode* scene = CCNode::create();
    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(image);
    scene->addChild(batch);
    batch->addChild(sprite);
    glClear(GL_COLOR_BUFFER_BIT);
    const unsigned before = g_drawCount;
    scene->visit();
    // Drawing through the batch node costs exactly one draw.
    EXPECT_EQ(g_drawCount, before + 1);
    EXPECT_EQ(gl.readPixels(), unbatched);

    // Turned clockwise and halved (covering 24..40), batched and alone.
    sprite->setRotation(90);
    sprite->setScale(0.5f);
    // The batched case must run first, because the alone case detaches the sprite from the batch.
    for (bool batched : { true, false }) {
        SCOPED_TRACE(batched ? "batched" : "alone");
        if (!batched) {
            batch->removeChild(sprite, true);
        }
        glClear(GL_COLOR_BUFFER_BIT);
        (batched ? static_cast<CCNode*>(scene) : sprite)->visit();
        EXPECT_EQ(gl.pixel(36, 36), red);
        EXPECT_EQ(gl.pixel(36, 28), green);
        EXPECT_EQ(gl.pixel(28, 36), blue);
        EXPECT_EQ(gl.pixel(28, 28), white);
        EXPECT_EQ(gl.pixel(20, 20), black);
    }
}

// A sprite whose texture is opaque throughout, drawn at full opacity with
// "over" blending, draws without the blend: the same pixels, and the blend
// stays on for everything that would show what lies beneath.
TEST_F(SpriteTest, OnlyOpaqueSpritesDrawWithoutBlendingAndTheyLookTheSame)
{
    // With "over" blending and dst (0,0,200), half opacity gives blue 50 + 200*(1-128/255) ≈ 150,
    // so the colour is not premultiplied by opacity. Additive blending gives 50 + 200 = 250.
    const Rgba backdrop(0, 0, 200, 255);
    const Rgba orange(200, 100, 50, 255);
    const ccBlendFunc over { GL_ONE, GL_ONE_MINUS_SRC_ALPHA };
    const ccBlendFunc additive { GL_ONE, GL_ONE };
    struct Case {
        const char* name;
        std::vector<Rgba> texels; // 2x1
        GLubyte opacity;
        ccBlendFunc blend;
        bool opaqueTexture;
        bool blends;
        Rgba seen; // on the left texel
    };
    const Case cases[] = {
        { "opaque texture, full opacity", { orange, orange }, 255, over, true, false, orange },
        { "opaque texture, half opacity", { orange, orange }, 128, over, true, true, Rgba(200, 100, 150, 255) },
        { "one clear texel", { orange, Rgba(0, 0, 0, 0) }, 255, over, false, true, orange },
        { "one texel of alpha 254", { orange, Rgba(200, 100, 50, 254) }, 255, over, false, true, orange },
        { "additive", { orange, orange }, 255, additive, true, true, Rgba(200, 100, 250, 255) },
    };
    velorin_test::setOrthoProjection(64, 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        textures.push_back(velorin_test::makeTexture(2, 1, c.texels));
        // isOpaque holds only when every texel has alpha 255, as the cases show.
        EXPECT_EQ(textures.back()->isOpaque(), c.opaqueTexture);
        CCSprite* sprite = CCSprite::spriteWithTexture(textures.back());
        sprite->setBlendFunc(c.blend);
        sprite->setOpacity(c.opacity);
        // The 2x1 texture is scaled to 32x32 at (32,32), so pixel (20,32) lies in the left texel.
        sprite->setScaleX(16); // the left texel covers 16..32, the right one 32..48
        sprite->setScaleY(32);
        sprite->setPosition(CCPoint(32, 32));
        glClearColor(backdrop.r / 255.0f, backdrop.g / 255.0f, backdrop.b / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Blending is enabled through the state cache before the visit, so the glIsEnabled check
        // afterwards shows whether the sprite's draw turned it off.
        ccGLEnable(GLServerStateBlend);
        sprite->visit();
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blends);
        // near allows small differences, which covers rounding in the half-opacity blend.
        EXPECT_TRUE(velorin_test::near(gl.pixel(20, 32), c.seen, 2)) << gl.pixel(20, 32);
        // Pixel x=8 lies outside the sprite, so it must show the untouched backdrop.
        EXPECT_EQ(gl.pixel(8, 32), backdrop);
    }
}

} // namespace
