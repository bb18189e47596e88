/*
 * Tests the shared CCEGLView against the GLSurface that HeadlessGL sets up. Without a surface, the
 * view is not ready and has zero size, and its drawing calls have nothing to act on. With a
 * surface, it takes size and readiness from it, resizes the drawable when the scale changes, and
 * hands the frame to the surface on swapBuffers. Device questions follow the process-wide
 * DeviceProfile.
 */
#include "engine2d/platform/CCEGLView.h"

#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/GLSurface.h"
#include "tests/support/HeadlessGL.h"

#include <gtest/gtest.h>

using namespace engine2d;
using velorin_test::HeadlessGL;
using velorin_test::Rgba;

TEST(CCEGLView, WithoutASurfaceThereIsNothingToDrawInto)
{
    // No HeadlessGL is alive here, so there is no shared surface.
    ASSERT_EQ(GLSurface::shared(), nullptr);
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    EXPECT_FALSE(view->isOpenGLReady());
    EXPECT_FALSE(view->canSetContentScaleFactor());
    EXPECT_TRUE(view->getSize().equals(CCSize(0, 0)));
    // Both calls must return quietly without a surface.
    view->swapBuffers();
    view->setContentScaleFactor(2.0f);
}

TEST(CCEGLView, AnswersFromTheSurface)
{
    // 480x320 points at scale 2.
    HeadlessGL gl(480, 320, 2.0f);
    ASSERT_TRUE(gl.ok());
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    EXPECT_EQ(view, CCEGLView::sharedOpenGLView());
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_TRUE(view->canSetContentScaleFactor());
    EXPECT_TRUE(view->getSize().equals(CCSize(480, 320)));

    // A new scale resizes the drawable but leaves the view's own scale alone.
    float ownScale = view->getContentScaleFactor();
    view->setContentScaleFactor(1.0f);
    // At scale 1, the drawable's pixels equal its points.
    EXPECT_EQ(gl.pixelWidth(), 480);
    EXPECT_EQ(gl.pixelHeight(), 320);
    EXPECT_EQ(view->getContentScaleFactor(), ownScale);
    EXPECT_TRUE(view->getSize().equals(CCSize(480, 320)));

    gl.surface().captureNextFrame();
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    view->swapBuffers();
    ASSERT_TRUE(gl.surface().hasCapture());
    // One RGBA byte per channel: 480 × 320 × 4.
    EXPECT_EQ(gl.surface().capture().size(), 480u * 320u * 4u);
}

TEST(CCEGLView, DeviceQuestionsFollowTheProfile)
{
    // The profile is shared by the process, so it is saved here and restored at the end.
    DeviceProfile saved = deviceProfile();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    setDeviceProfile({ true, 1.0f });
    EXPECT_TRUE(view->isIpad());
    EXPECT_EQ(view->getMainScreenScale(), 1.0f);
    setDeviceProfile({ false, 2.0f });
    EXPECT_FALSE(view->isIpad());
    EXPECT_EQ(view->getMainScreenScale(), 2.0f);
    setDeviceProfile(saved);
}

TEST(CCEGLView, EndTakesTheSurfaceOutOfTheWindow)
{
    HeadlessGL gl(32, 32);
    ASSERT_TRUE(gl.ok());
    CCEGLView::sharedOpenGLView()->end();
    EXPECT_FALSE(gl.surface().isInWindow());
}

TEST(CCEGLView, KeyboardNeverOpens)
{
    HeadlessGL gl(32, 32);
    ASSERT_TRUE(gl.ok());
    EXPECT_FALSE(gl.surface().canBecomeFirstResponder());
    CCEGLView::sharedOpenGLView()->setIMEKeyboardState(true);
    CCEGLView::sharedOpenGLView()->setIMEKeyboardState(false);
    EXPECT_FALSE(gl.surface().hasText());
}
