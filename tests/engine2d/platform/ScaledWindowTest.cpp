/*
 * Checks how a GLSurface larger than a window limit is shown. fitInside shrinks a size to a bound
 * while keeping its shape. An opened surface still draws and reads back at full device pixels,
 * while the window shows the same picture scaled down. The second test also checks that
 * swapBuffers hands back the GL state the engine had set, and that a mouse click in the smaller
 * window reaches the touch delegate in point coordinates through InputPump.
 */
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/GLSurface.h"
#include "engine2d/platform/linux/InputPump.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TouchRecorder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using engine2d::GLSurface;
using velorin_test::Rgba;

namespace {

// Reads one RGBA pixel from a packed buffer of 4 bytes per pixel, row y of a frame `width` pixels
// wide. For example, (1000, 700) in a 2048-wide frame starts at byte (700*2048+1000)*4 = 5738400.
// The index is computed in size_t, so large frames do not overflow int.
Rgba pixelAt(const std::vector<unsigned char>& pixels, int width, int x, int y)
{
    size_t at = (static_cast<size_t>(y) * width + x) * 4;
    return Rgba(pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]);
}

} // namespace

TEST(ScaledWindow, FittingKeepsTheShape)
{
    struct Case {
        int width, height, maxWidth, maxHeight, fittedWidth, fittedHeight;
    };
    // In the first case 2048x1536 goes into 1280x800, and the height is the tighter bound
    // (800/1536 < 1280/2048). The height becomes 800 and the width 2048*800/1536 = 1066.67,
    // rounded down to 1066. A 0x0 bound leaves the size as it is. 4000x10 in 100x100 would give a
    // height of 0.25, which is held at one pixel.
    const Case cases[] = {
        { 2048, 1536, 1280, 800, 1066, 800 }, // a tablet at scale 2 on a laptop screen
        { 960, 640, 1280, 800, 960, 640 }, // fits already
        { 2048, 1536, 0, 0, 2048, 1536 }, // no limit
        { 2048, 1536, 1024, 768, 1024, 768 }, { 4000, 10, 100, 100, 100, 1 }, // never below one pixel
    };
    for (const Case& c : cases) {
        int width = c.width;
        int height = c.height;
        GLSurface::fitInside(width, height, c.maxWidth, c.maxHeight);
        // The trace names the original size and bound from c, because width and height have
        // already been overwritten by fitInside.
        SCOPED_TRACE(
            testing::Message() << c.width << "x" << c.height << " in " << c.maxWidth << "x" << c.maxHeight);
        EXPECT_EQ(width, c.fittedWidth);
        EXPECT_EQ(height, c.fittedHeight);
    }
}

// A tablet at scale 2 in a window a quarter of its size: the engine draws
// and reads back at the device's 2048x1536 pixels, the window shows the same
// picture scaled, presenting leaves the engine's GL state alone, and a click
// lands on the point under it.
TEST(ScaledWindow, ALargeDrawableIsShownScaledInASmallerWindow)
{
    // The final 0 keeps any video driver already chosen in the environment; otherwise SDL draws
    // offscreen, so no display is needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GLSurface::Config config;
    // The size is given in points, so with contentScale 2 the drawable is 2048x1536. Fitting it
    // into 512x400 gives a 512x384 window, since the width is the tighter bound (512/2048 = 0.25).
    config.width = 1024;
    config.height = 768;
    config.contentScale = 2.0f;
    config.pixelFormat = GLSurface::kColorFormatRGBA8;
    config.depthFormat = GL_DEPTH_COMPONENT16;
    config.maxWindowWidth = 512;
    config.maxWindowHeight = 400;
    std::unique_ptr<GLSurface> surface = GLSurface::open(config);
    ASSERT_TRUE(surface);
    int windowWidth = 0;
    int windowHeight = 0;
    surface->windowSize(windowWidth, windowHeight);
    EXPECT_EQ(windowWidth, 512);
    EXPECT_EQ(windowHeight, 384);
    EXPECT_EQ(surface->surfaceWidth(), 2048);
    EXPECT_EQ(surface->surfaceHeight(), 1536);

    // Red on the left half, blue on the right.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // The scissor starts at x = 1024 and reaches the right edge, so only the right half is cleared
    // to blue. Pixels 1000 and 1050 sit on either side of that split.
    glScissor(1024, 0, 1024, 1536);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    std::vector<unsigned char> frame = surface->readPixels();
    ASSERT_EQ(frame.size(), 2048u * 1536u * 4u);
    EXPECT_EQ(pixelAt(frame, 2048, 1000, 700), Rgba(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(frame, 2048, 1050, 700), Rgba(0, 0, 255, 255));

    // A texture binding, blending and an odd viewport are set before presenting. Each must be
    // unchanged after swapBuffers, with the engine's framebuffer bound again and no program left
    // current.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    glViewport(1, 2, 3, 4);
    // The engine draws into a framebuffer of its own, not the window's default framebuffer 0, so
    // the binding must be nonzero.
    GLint drawable = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawable);
    EXPECT_NE(drawable, 0);
    surface->swapBuffers();
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, drawable);
    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    EXPECT_EQ(boundTexture, static_cast<GLint>(texture));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint> { 1, 2, 3, 4 }));
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    glDisable(GL_BLEND);
    glDeleteTextures(1, &texture);

    // The window's own framebuffer holds the picture at its size.
    std::vector<unsigned char> shown(512u * 384u * 4u);
    // Binding framebuffer 0 reads what the window shows; the engine's framebuffer is bound again
    // afterwards. At a quarter scale the red/blue split lands at x = 256, so 250 and 262 are
    // sampled a few pixels off that edge.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, 512, 384, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawable));
    EXPECT_EQ(pixelAt(shown, 512, 10, 100), Rgba(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(shown, 512, 250, 100), Rgba(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(shown, 512, 262, 100), Rgba(0, 0, 255, 255));
    EXPECT_EQ(pixelAt(shown, 512, 500, 300), Rgba(0, 0, 255, 255));

    // The click at (256, 192) is the centre of the 512x384 window. It must arrive as one touch at
    // (512, 384), the centre of the 1024x768 point space, so window pixels are scaled by 2 into
    // points rather than into the 2048x1536 drawable.
    velorin_test::TouchRecorder touches;
    engine2d::CCEGLView::sharedOpenGLView()->setTouchDelegate(&touches);
    engine2d::InputPump::reset();
    SDL_Event click {};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = surface->windowId();
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = 256;
    click.button.y = 192;
    engine2d::InputPump::handleEvent(click);
    click.type = SDL_MOUSEBUTTONUP;
    click.button.state = SDL_RELEASED;
    engine2d::InputPump::handleEvent(click);
    engine2d::CCEGLView::sharedOpenGLView()->setTouchDelegate(nullptr);
    // Two events are expected, one for the press and one for the release.
    ASSERT_EQ(touches.events.size(), 2u);
    ASSERT_EQ(touches.events[0].touches.size(), 1u);
    EXPECT_EQ(touches.events[0].touches[0].x, 512.0f);
    EXPECT_EQ(touches.events[0].touches[0].y, 384.0f);
}
