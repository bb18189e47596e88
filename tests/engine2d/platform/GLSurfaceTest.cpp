/*
 * Tests the offscreen GL surface through the HeadlessGL helper. Most tests build a small surface,
 * clear it with GL calls, and often clear a one-pixel scissored strip in a second colour so top
 * can be told from bottom. They then check what reads back, what is saved as PNG, what a swap
 * captures, and how the content scale turns points into pixels. The rest check the static
 * pixel-format name mapping, that multisampling is capped at what the device offers, and that a
 * zero width is refused.
 */
#include "engine2d/platform/GLSurface.h"
#include "engine2d/platform/ImageCodec.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TempHome.h"

#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using engine2d::GLSurface;
using velorin_test::HeadlessGL;
using velorin_test::Rgba;

TEST(GLSurface, ClearedFrameReadsBackExactly)
{
    // readPixels below yields 48*32*4 bytes, so this surface has one pixel per point.
    HeadlessGL gl(48, 32);
    ASSERT_TRUE(gl.ok());
    EXPECT_EQ(GLSurface::shared(), &gl.surface());

    glClearColor(1.0f, 0.5f, 0.0f, 0.25f);
    glClear(GL_COLOR_BUFFER_BIT);
    // A bottom strip in another colour tells the rows' order.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 48, 1);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    // gl.pixel counts rows from the bottom as GL does, so row 0 is the blue strip and row 31 keeps
    // the first clear, whose 0.5 green reads back as 128.
    EXPECT_EQ(gl.pixel(0, 0), Rgba(0, 0, 255, 255));
    EXPECT_EQ(gl.pixel(47, 31), Rgba(255, 128, 0, 255));

    std::vector<unsigned char> pixels = gl.readPixels();
    ASSERT_EQ(pixels.size(), 48u * 32u * 4u);
    // Top-down rows with alpha forced to 255, though the clear left 64 there.
    EXPECT_EQ(Rgba(pixels[0], pixels[1], pixels[2], pixels[3]), Rgba(255, 128, 0, 255));
    // Start of the last row in the top-down buffer: 31 rows of 48 pixels of 4 bytes, byte 5952,
    // which holds the bottom strip.
    size_t lastRow = 31u * 48u * 4u;
    EXPECT_EQ(Rgba(pixels[lastRow], pixels[lastRow + 1], pixels[lastRow + 2], pixels[lastRow + 3]),
        Rgba(0, 0, 255, 255));
}

TEST(GLSurface, SavedPictureIsTheFrame)
{
    velorin_test::TempHome home;
    // Scale 2 makes the 40x30-point surface an 80x60-pixel drawable.
    HeadlessGL gl(40, 30, 2.0f);
    ASSERT_TRUE(gl.ok());
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // Scissor works in pixels, and row 59 is the top row of the 60-pixel drawable, so only the top
    // row turns red.
    glScissor(0, 59, 80, 1);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    std::string path = home.path() + "/frame.png";
    ASSERT_TRUE(gl.savePng(path));
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes(
        (std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    engine2d::ImageCodec::Picture picture;
    ASSERT_TRUE(engine2d::ImageCodec::decode(bytes.data(), bytes.size(), picture));
    EXPECT_EQ(picture.width, 80);
    EXPECT_EQ(picture.height, 60);
    // The saved picture's first row is the top, so it starts with the red strip.
    EXPECT_EQ(Rgba(picture.rgba[0], picture.rgba[1], picture.rgba[2], picture.rgba[3]), Rgba(255, 0, 0, 255));
    // The second row begins 80*4 = 320 bytes in and still holds the blue clear.
    size_t below = 80u * 4u;
    EXPECT_EQ(
        Rgba(picture.rgba[below], picture.rgba[below + 1], picture.rgba[below + 2], picture.rgba[below + 3]),
        Rgba(0, 0, 255, 255));
}

TEST(GLSurface, FramebufferHasTheRequestedDepth)
{
    HeadlessGL gl(16, 16);
    ASSERT_TRUE(gl.ok());
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16); // exactly 16 offscreen; a desktop may give more
}

TEST(GLSurface, ContentScaleSizesTheDrawable)
{
    HeadlessGL gl(30, 20, 2.0f);
    ASSERT_TRUE(gl.ok());
    EXPECT_EQ(gl.surface().getWidth(), 30);
    EXPECT_EQ(gl.surface().getHeight(), 20);
    EXPECT_EQ(gl.pixelWidth(), 60);
    EXPECT_EQ(gl.pixelHeight(), 40);

    // View points double into surface pixels: (15,10) becomes (30,20), and a rect's origin and
    // size double alike.
    engine2d::CCPoint point = gl.surface().convertPointFromViewToSurface(engine2d::CCPoint(15, 10));
    EXPECT_TRUE(point.equals(engine2d::CCPoint(30, 20)));
    engine2d::CCRect rect = gl.surface().convertRectFromViewToSurface(engine2d::CCRect(1, 2, 3, 4));
    EXPECT_TRUE(rect.equals(engine2d::CCRect(2, 4, 6, 8)));

    // Back to scale 1: the offscreen drawable is remade and stays usable.
    gl.surface().setContentScaleFactor(1.0f);
    // The new scale takes effect only once the drawable is remade here, which brings the drawable
    // from 60x40 back to 30x20.
    gl.surface().resizeFromDrawable();
    EXPECT_EQ(gl.pixelWidth(), 30);
    EXPECT_EQ(gl.pixelHeight(), 20);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(gl.pixel(29, 19), Rgba(0, 255, 0, 255));
    EXPECT_EQ(gl.readPixels().size(), 30u * 20u * 4u);
}

TEST(GLSurface, CaptureTakesThePresentedFrame)
{
    HeadlessGL gl(8, 8);
    ASSERT_TRUE(gl.ok());
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    gl.surface().swapBuffers();
    // A plain swap captures nothing until a capture has been asked for.
    EXPECT_FALSE(gl.surface().hasCapture());

    // Armed before the yellow frame, so the capture holds yellow, not the blue frame swapped
    // earlier.
    gl.surface().captureNextFrame();
    glClearColor(1.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    gl.surface().swapBuffers();
    ASSERT_TRUE(gl.surface().hasCapture());
    const std::vector<unsigned char>& frame = gl.surface().capture();
    ASSERT_EQ(frame.size(), 8u * 8u * 4u);
    EXPECT_EQ(gl.surface().captureWidth(), 8);
    EXPECT_EQ(gl.surface().captureHeight(), 8);
    EXPECT_EQ(Rgba(frame[0], frame[1], frame[2], frame[3]), Rgba(255, 255, 0, 255));
}

TEST(GLSurface, PixelFormatNames)
{
    // Only the exact name maps to RGB565, and any other string, empty or null, gives RGBA8.
    EXPECT_EQ(GLSurface::convertPixelFormat("EAGLColorFormat565"), GLenum(GL_RGB565));
    for (const char* other : { "EAGLColorFormatRGBA8", "", "565" }) {
        EXPECT_EQ(GLSurface::convertPixelFormat(other), GLenum(GL_RGBA8_OES)) << other;
    }
    EXPECT_EQ(GLSurface::convertPixelFormat(nullptr), GLenum(GL_RGBA8_OES));
}

TEST(GLSurface, MultisamplingAsksForNoMoreThanTheDeviceHas)
{
    // The final 0 keeps any video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GLSurface::Config config;
    config.width = 16;
    config.height = 16;
    config.multiSampling = true;
    config.samples = 64;
    std::unique_ptr<GLSurface> surface = GLSurface::open(config);
    ASSERT_TRUE(surface);
    // Mesa's software renderer offers a few samples, far fewer than 64.
    EXPECT_GT(surface->samples(), 1);
    EXPECT_LT(surface->samples(), 64);
}

TEST(GLSurface, ImpossibleSizeIsRefused)
{
    GLSurface::Config config;
    config.width = 0;
    testing::internal::CaptureStderr();
    // Stderr is captured so the refusal's message can be checked as well as the null result.
    EXPECT_FALSE(GLSurface::open(config));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot open a surface"), std::string::npos);
}
