// Render textures against the screen: the same scene drawn into a render
// texture and by the director gives the same picture, the first image row is
// the top of the picture, and the snapshot survives PNG and JPEG files. Also
// the frame-buffer bookkeeping of render textures, the grabber and a node's
// grid.
#include "engine2d/misc_nodes/CCRenderTexture.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/misc_nodes/CCGrabber.h"
#include "engine2d/misc_nodes/CCGridBase.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/platform/linux/FrameDriver.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/textures/CCTexture2D.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/DrawSupport.h"
#include "tests/support/EngineGLTest.h"
#include "tests/support/TempHome.h"

using namespace engine2d;
using velorin_test::Rgba;

namespace {

// These are also the window size, so the snapshot and the captured screen have the same pixel
// grid.
constexpr int kTextureWidth = 96;
constexpr int kTextureHeight = 64;

GLint boundFrameBuffer()
{
    GLint name = 0;
    // Callers only compare names taken before and after a step, so the value itself does not
    // matter.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
    return name;
}

// The RGB of pixel (x, y) of top-down RGBA rows of the given width.
Rgba rgbAt(const unsigned char* rows, int width, int x, int y)
{
    // Four bytes a pixel in rows of width pixels: (2, 1) at width 96 starts at byte (96 + 2) × 4 =
    // 392.
    const unsigned char* p = rows + (static_cast<size_t>(y) * width + x) * 4;
    // Alpha is forced to 255, so comparisons cover RGB only.
    return Rgba(p[0], p[1], p[2], 255);
}

// A frame buffer drawing into a texture of the window's size.
struct Target {
    Target()
        : texture(velorin_test::makeTexture(kTextureWidth, kTextureHeight, Rgba(9, 9, 9, 9)))
    {
        glGenFramebuffers(1, &frameBuffer);
        // Binds only for the attach and then restores the earlier binding, leaving the test's GL
        // state as it was.
        const GLint before = boundFrameBuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(before));
    }
    ~Target()
    {
        glDeleteFramebuffers(1, &frameBuffer);
        texture->release();
    }
    Rgba pixel(int x, int y) const
    {
        const GLint before = boundFrameBuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        unsigned char p[4] = {};
        // glReadPixels counts y from the bottom, unlike rgbAt.
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(before));
        return Rgba(p[0], p[1], p[2], p[3]);
    }

    CCTexture2D* texture;
    GLuint frameBuffer = 0;
};

// Writes down its blits and the texture bound when each one ran.
class RecordingGrid : public CCGridBase {
public:
    void blit() override
    {
        // Replaces drawing with a record of the texture bound at blit time.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        boundAtBlit.push_back(bound);
    }
    std::vector<GLint> boundAtBlit;
};

class RenderTextureTest : public velorin_test::EngineGLTest {
protected:
    RenderTextureTest()
        : EngineGLTest(kTextureWidth, kTextureHeight)
    {
    }

    void SetUp() override
    {
        EngineGLTest::SetUp();
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
    }

    void TearDown() override
    {
        // A test sets the scale to 2; it is reset before shutdown so the shared director starts
        // the next test at 1.
        director->setContentScaleFactor(1.0f);
        director->end();
        director->mainLoop();
        CCDirectorCaller::destroy();
        CCPoolManager::purgePoolManager();
        EngineGLTest::TearDown();
    }

    // Blue, a translucent red square low on the left, and a sprite near the
    // top: green over yellow, so that a picture upside down shows.
    static CCScene* scene()
    {
        CCScene* scene = CCScene::create();
        // A full-window opaque blue background.
        scene->addChild(CCLayerColor::create(ccColor4B { 0, 0, 255, 255 }));
        auto* square = new CCLayerColor();
        // Half-transparent red, 32 x 24 from (8, 4): it spans x 8 to 40 and y 4 to 28 in window
        // coordinates.
        square->initWithColor(ccColor4B { 255, 0, 0, 128 }, 32, 24);
        square->setPosition(CCPoint(8, 4));
        scene->addChild(square);
        square->release();

        std::vector<Rgba> pixels;
        for (int row = 0; row < 16; ++row) {
            // Rows 0 to 7 are green and rows 8 to 15 yellow; the snapshot test expects the first
            // rows given to appear at the top of the sprite.
            pixels.insert(pixels.end(), 16, row < 8 ? Rgba(0, 255, 0, 255) : Rgba(255, 255, 0, 255));
        }
        CCTexture2D* texture = velorin_test::makeTexture(16, 16, pixels);
        CCSprite* sprite = CCSprite::spriteWithTexture(texture);
        texture->release();
        // The sprite is centred at (70, 50), so it spans y 42 to 58.
        sprite->setPosition(CCPoint(70, 50));
        scene->addChild(sprite, 1);
        return scene;
    }

    CCDirector* director = CCDirector::sharedDirector();
    velorin_test::AssertCounter asserts;
    velorin_test::TempHome home;
};

TEST_F(RenderTextureTest, SnapshotOfASceneEqualsTheScreenAndSurvivesImageFiles)
{
    CCScene* shown = scene();
    director->runWithScene(shown);
    // rgbAt on this capture assumes top-down rows, the same as the image.
    gl.surface().captureNextFrame();
    director->drawScene();
    ASSERT_TRUE(gl.surface().hasCapture());
    const std::vector<unsigned char> screen = gl.surface().capture();

    CCRenderTexture* snapshot = CCRenderTexture::create(kTextureWidth, kTextureHeight);
    ASSERT_NE(snapshot, nullptr);
    const GLint before = boundFrameBuffer();
    // Draws the same scene into the texture's frame buffer; end() must restore the binding from
    // before begin().
    snapshot->begin();
    shown->visit();
    snapshot->end();
    EXPECT_EQ(boundFrameBuffer(), before);

    CCImage* image = snapshot->newCCImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), kTextureWidth);
    ASSERT_EQ(image->getHeight(), kTextureHeight);
    int differing = 0;
    for (int y = 0; y < kTextureHeight; ++y) {
        for (int x = 0; x < kTextureWidth; ++x) {
            // The screen and the snapshot may differ by 1 per channel.
            if (!velorin_test::near(rgbAt(image->getData(), kTextureWidth, x, y),
                    rgbAt(screen.data(), kTextureWidth, x, y), 1)) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    // Row 0 is the top: the sprite's green half lies above its yellow half.
    EXPECT_EQ(rgbAt(image->getData(), kTextureWidth, 70, 64 - 56), Rgba(0, 255, 0, 255));
    EXPECT_EQ(rgbAt(image->getData(), kTextureWidth, 70, 64 - 44), Rgba(255, 255, 0, 255));
    image->release();

    struct Case {
        const char* name;
        int tolerance;
    };
    // PNG is lossless and must match exactly; JPEG may drift by up to 12 per channel.
    for (const Case& c : { Case { "snap.png", 0 }, Case { "snap.jpg", 12 } }) {
        const std::string path = home.path() + "/" + c.name;
        ASSERT_TRUE(snapshot->saveToFile(path.c_str())) << c.name;
        std::ifstream file(path, std::ios::binary);
        const std::vector<char> bytes(
            (std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        CCImage loaded;
        ASSERT_TRUE(loaded.initWithImageData(bytes.data(), static_cast<int>(bytes.size()))) << c.name;
        ASSERT_EQ(loaded.getWidth(), kTextureWidth);
        ASSERT_EQ(loaded.getHeight(), kTextureHeight);
        // Points inside flat areas: JPEG keeps those close.
        for (const auto& [x, y] : { std::pair { 2, 2 }, { 20, 50 }, { 70, 8 }, { 70, 20 }, { 88, 60 } }) {
            const Rgba seen = rgbAt(loaded.getData(), kTextureWidth, x, y);
            const Rgba expected = rgbAt(screen.data(), kTextureWidth, x, y);
            EXPECT_TRUE(velorin_test::near(seen, expected, c.tolerance))
                << c.name << " at (" << x << ", " << y << "): " << seen << " vs " << expected;
        }
    }
    EXPECT_TRUE(asserts.empty());
}

TEST_F(RenderTextureTest, SizesFollowTheContentScaleAndTheSpriteStandsThePictureUpright)
{
    for (float scale : { 1.0f, 2.0f }) {
        // Texture pixels are the size times the scale, while the sprite's content size stays in
        // points: 100 x 50 becomes 200 x 100 pixels at scale 2.
        director->setContentScaleFactor(scale);
        CCRenderTexture* texture = CCRenderTexture::create(100, 50);
        ASSERT_NE(texture, nullptr);
        CCSprite* sprite = texture->getSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getParent(), texture);
        EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 100 * scale);
        EXPECT_EQ(sprite->getTexture()->getPixelsHigh(), 50 * scale);
        EXPECT_TRUE(sprite->getContentSize().equals(CCSize(100, 50)));
        // Flipped vertically so the bottom-up texture shows upright.
        EXPECT_FLOAT_EQ(sprite->getScaleY(), -1.0f);
        // Blend factors for premultiplied alpha.
        EXPECT_EQ(sprite->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
        EXPECT_EQ(sprite->getBlendFunc().dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    }
    EXPECT_TRUE(asserts.empty());
}

TEST_F(RenderTextureTest, NestedRenderTexturesRestoreTheBufferBoundBeforeThem)
{
    CCRenderTexture* outer = CCRenderTexture::create(16, 16);
    CCRenderTexture* inner = CCRenderTexture::create(8, 8);
    ASSERT_TRUE(outer && inner);
    const GLint screen = boundFrameBuffer();
    outer->begin();
    const GLint outerBuffer = boundFrameBuffer();
    EXPECT_NE(outerBuffer, screen);
    // Each begin binds its own buffer and each end restores the one bound before its begin, so
    // ends must come in reverse order.
    inner->begin();
    EXPECT_NE(boundFrameBuffer(), outerBuffer);
    inner->end();
    EXPECT_EQ(boundFrameBuffer(), outerBuffer);
    outer->end();
    EXPECT_EQ(boundFrameBuffer(), screen);
}

TEST_F(RenderTextureTest, FormatsThatCannotBeDrawnOrReadAreRefused)
{
    auto* alphaOnly = new CCRenderTexture();
    // Alpha-only textures cannot be drawn into: init fails with one report and makes no sprite.
    EXPECT_FALSE(alphaOnly->initWithWidthAndHeight(8, 8, TexturePixelFormat::A8));
    EXPECT_EQ(asserts.functions(), std::vector<std::string> { "initWithWidthAndHeight" });
    EXPECT_EQ(alphaOnly->getSprite(), nullptr);
    alphaOnly->release();

    auto* noAlpha = new CCRenderTexture();
    // RGB565 can be drawn into but not read back as an image, so newCCImage and saveToFile both
    // fail.
    ASSERT_TRUE(noAlpha->initWithWidthAndHeight(8, 8, TexturePixelFormat::RGB565));
    EXPECT_EQ(noAlpha->newCCImage(), nullptr);
    EXPECT_FALSE(noAlpha->saveToFile((home.path() + "/x.png").c_str()));
    EXPECT_EQ(asserts.functions().back(), "newCCImage");
    noAlpha->release();

    // A zero width gives no render texture.
    EXPECT_EQ(CCRenderTexture::create(0, 8), nullptr);
}

TEST_F(RenderTextureTest, GrabberClearsItsBufferAndRestoresTheBindingAndClearColour)
{
    Target target;
    CCGrabber grabber;
    grabber.setFrameBuffer(target.frameBuffer);
    // A non-zero clear colour that beforeRender must not use and afterRender must restore.
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    const GLint before = boundFrameBuffer();

    grabber.beforeRender(target.texture);
    EXPECT_EQ(boundFrameBuffer(), static_cast<GLint>(target.frameBuffer));
    // The target's 9s are cleared to transparent black, not to the colour set above.
    EXPECT_EQ(target.pixel(5, 5), Rgba(0, 0, 0, 0));
    grabber.afterRender(target.texture);

    EXPECT_EQ(boundFrameBuffer(), before);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.2f);
    EXPECT_FLOAT_EQ(clear[1], 0.4f);
    EXPECT_FLOAT_EQ(clear[2], 0.6f);
    EXPECT_FLOAT_EQ(clear[3], 1.0f);
}

TEST_F(RenderTextureTest, AnActiveGridTakesTheNodesDrawingAndBlitsItsTexture)
{
    Target target;
    auto* grabber = new CCGrabber();
    grabber->setFrameBuffer(target.frameBuffer);
    auto* grid = new RecordingGrid();
    // The grid is expected to keep the grabber, so the test's reference is dropped right after.
    grid->setGrabber(grabber);
    grid->setTexture(target.texture);
    grabber->release();

    CCLayerColor* red = CCLayerColor::create(ccColor4B { 255, 0, 0, 255 });
    // Likewise, the layer keeps the grid once setGrid has run.
    red->setGrid(grid);
    grid->release();

    // Inactive: the layer draws on the screen and the grid is not asked.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    red->visit();
    EXPECT_EQ(gl.pixel(10, 10), Rgba(255, 0, 0, 255));
    EXPECT_TRUE(grid->boundAtBlit.empty());

    grid->setActive(true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    red->visit();
    // Active: the layer's drawing goes to the grabber's buffer, so the screen stays black while
    // both far corners of the target turn red.
    EXPECT_EQ(gl.pixel(10, 10), Rgba(0, 0, 0, 255));
    EXPECT_EQ(target.pixel(10, 10), Rgba(255, 0, 0, 255));
    EXPECT_EQ(target.pixel(kTextureWidth - 2, kTextureHeight - 2), Rgba(255, 0, 0, 255));
    // blit runs once, with the grid's texture bound.
    ASSERT_EQ(grid->boundAtBlit.size(), 1u);
    EXPECT_EQ(grid->boundAtBlit[0], static_cast<GLint>(target.texture->getName()));
    // After the grid's pass the director is left in 3D projection.
    EXPECT_EQ(director->getProjection(), kCCDirectorProjection3D);
    EXPECT_TRUE(asserts.empty());
}

} // namespace
