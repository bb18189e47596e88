/*
 * Checks the director's drawing against a headless 480×320 GL context: window size and projection,
 * the running scene visited each frame (also while paused), an overlay node drawn over every
 * scene, the stats' reset of the draw counter, the high-resolution scale, and the end of the run
 * loop. Test nodes count their visits and paint with plain clears, and the tests read pixels back
 * through gl.pixel to see what was drawn. The fixture drops cached shader, configuration and GL
 * state before the frame-loop fixture starts the director, then binds the shared view.
 */
#include "engine2d/CCDirector.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/CCConfiguration.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/support/MatrixStack.h"
#include "tests/engine2d/director/FrameLoopFixture.h"
#include "tests/support/EngineReset.h"
#include "tests/support/HeadlessGL.h"

#include <gtest/gtest.h>

namespace {

using namespace engine2d;
using velorin_test::FrameLoopTest;
using velorin_test::HeadlessGL;
using velorin_test::Rgba;

// A scene that counts its visits and paints the frame in one colour.
class PaintingScene : public CCScene {
public:
    // Counts the visit and clears the whole colour buffer to green, so a green pixel after a
    // refresh shows the scene was drawn that frame; the base visit is not called, so children are
    // not drawn.
    void visit() override
    {
        ++visits;
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    int visits = 0;
};

// A node that paints a square at the window's lower left corner.
class PaintingNode : public CCNode {
public:
    // Clears only the 20×20 scissor box at the lower left to blue, so pixel (5,5) turns blue while
    // (100,100) keeps the scene's green; scissoring is switched off again so later draws in the
    // frame are not clipped.
    void visit() override
    {
        ++visits;
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 20, 20);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    // The base class runs first and the counter goes up afterwards, so tests can check that the
    // director entered and left the node exactly when it was set as overlay or taken away.
    void onEnter() override
    {
        CCNode::onEnter();
        ++entered;
    }
    void onExit() override
    {
        CCNode::onExit();
        ++exited;
    }

    int visits = 0;
    int entered = 0;
    int exited = 0;
};

class DirectorDrawTest : public FrameLoopTest {
protected:
    // gl is a member and is built before SetUp, so the context already exists here; the caches are
    // dropped before FrameLoopTest::SetUp, whose settling refresh then runs on this context.
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        // GL state cached for an earlier context must not carry over.
        CCShaderCache::purgeSharedShaderCache();
        CCConfiguration::purgeConfiguration();
        ccGLInvalidateStateCache();
        velorin_test::useStandardDevice();
        velorin_test::unbindDirector();
        FrameLoopTest::SetUp();
        // The view is bound after the fixture's setup; the first test expects exactly this shared
        // view.
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
    }

    // The fixture's purge of the director also drops the GL caches.
    void TearDown() override
    {
        FrameLoopTest::TearDown();
        // After the fixture has ended the director, only the reference from new is left, so the
        // director has let go of the scene.
        EXPECT_EQ(scene->retainCount(), 1u);
        scene->release();
    }

    // Where a point of the window (in points, z = 0) lands in normalised
    // device coordinates through the director's projection and camera.
    static CCPoint project(float x, float y)
    {
        Matrix4 projection;
        Matrix4 modelView;
        Matrix4 both;
        matrixStackGet(GL_PROJECTION, &projection);
        matrixStackGet(GL_MODELVIEW, &modelView);
        mat4Multiply(&both, &projection, &modelView);
        const float* m = both.mat;
        // With z = 0 the third column (m[8] to m[11]) drops out; the array is read column-major,
        // with the translation in m[12], m[13] and m[15].
        const float clipX = m[0] * x + m[4] * y + m[12];
        const float clipY = m[1] * x + m[5] * y + m[13];
        const float clipW = m[3] * x + m[7] * y + m[15];
        // The divide by w gives normalised device coordinates; for example, the window centre
        // (240, 160) is expected at (0, 0).
        return CCPoint(clipX / clipW, clipY / clipW);
    }

    // Sized to match the window size the tests expect from the view.
    HeadlessGL gl { 480, 320 };
    PaintingScene* scene = new PaintingScene();
};

TEST_F(DirectorDrawTest, WindowSizeComesFromTheViewAndFillsTheViewport)
{
    EXPECT_EQ(director->getOpenGLView(), CCEGLView::sharedOpenGLView());
    EXPECT_FLOAT_EQ(director->getWinSize().width, 480);
    EXPECT_FLOAT_EQ(director->getWinSize().height, 320);
    EXPECT_FLOAT_EQ(director->getWinSizeInPixels().width, 480);

    const std::pair<CCPoint, CCPoint> corners[] = {
        { CCPoint(0, 0), CCPoint(-1, -1) },
        { CCPoint(480, 320), CCPoint(1, 1) },
        { CCPoint(240, 160), CCPoint(0, 0) },
        { CCPoint(480, 0), CCPoint(1, -1) },
    };
    // Each corner of the window must land on the matching corner of the -1..1 device square,
    // within 0.01, which shows the viewport covers the whole window.
    for (const auto& [point, expected] : corners) {
        const CCPoint device = project(point.x, point.y);
        EXPECT_NEAR(device.x, expected.x, 0.01) << point.x << "," << point.y;
        EXPECT_NEAR(device.y, expected.y, 0.01) << point.x << "," << point.y;
    }
    EXPECT_TRUE(asserts.empty());
}

// The probe is scheduled only after the settling refresh, so three refreshes give three visits and
// three steps.
TEST_F(DirectorDrawTest, RunningSceneIsDrawnAndPresentedEveryFrameAlsoWhilePaused)
{
    director->runWithScene(scene);
    refresh(3);
    EXPECT_EQ(scene->visits, 3);
    EXPECT_EQ(gl.pixel(10, 10), Rgba(0, 255, 0, 255));

    director->pause();
    refresh(60);
    // 60 refreshes while paused add four visits (3 to 7), so paused frames still draw but come
    // less often than one per refresh; the probe's step count stays at 3 because the scheduler
    // does not step.
    EXPECT_EQ(scene->visits, 7);
    EXPECT_EQ(probe->steps.size(), 3u);
}

TEST_F(DirectorDrawTest, TheOverlayIsDrawnOverEveryRunningSceneUntilTakenAway)
{
    PaintingNode* overlay = new PaintingNode();
    // The overlay is entered and running at once, before any scene exists.
    director->setOverlayNode(overlay);
    EXPECT_EQ(overlay->entered, 1);
    EXPECT_TRUE(overlay->isRunning());
    director->runWithScene(scene);
    refresh(2);
    EXPECT_EQ(overlay->visits, 2);
    // Over the scene's green.
    EXPECT_EQ(gl.pixel(5, 5), Rgba(0, 0, 255, 255));
    EXPECT_EQ(gl.pixel(100, 100), Rgba(0, 255, 0, 255));

    // A scene change keeps it.
    PaintingScene* next = new PaintingScene();
    director->replaceScene(next);
    // The director now holds the new scene, so the test gives up its own reference.
    next->release();
    refresh(1);
    EXPECT_EQ(overlay->visits, 3);
    EXPECT_EQ(overlay->exited, 0);

    director->setOverlayNode(nullptr);
    EXPECT_EQ(overlay->exited, 1);
    // Taking the overlay away exits it and drops the director's hold, leaving only the reference
    // from new.
    EXPECT_EQ(overlay->retainCount(), 1u);
    refresh(1);
    EXPECT_EQ(overlay->visits, 3);
    overlay->release();
}

TEST_F(DirectorDrawTest, StatisticsResetTheDrawCounterOnlyWhenShown)
{
    director->runWithScene(scene);
    g_drawCount = 5;
    refresh();
    // With stats hidden the counter is left as it was; with them shown, the next refresh resets it
    // to 0.
    EXPECT_EQ(g_drawCount, 5u);

    director->setDisplayStats(true);
    refresh();
    EXPECT_EQ(g_drawCount, 0u);
    director->setDisplayStats(false);
}

TEST_F(DirectorDrawTest, HighResolutionNeedsAScreenScaleAboveOne)
{
    // On the standard device the screen scale is 1, so both turning high resolution on and turning
    // it off report false.
    EXPECT_FALSE(director->enableRetinaDisplay(true));
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 1.0f);
    EXPECT_FALSE(director->enableRetinaDisplay(false));

    const DeviceProfile previous = deviceProfile();
    setDeviceProfile(DeviceProfile { false, 2.0f });
    EXPECT_TRUE(director->enableRetinaDisplay(true));
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 2.0f);
    EXPECT_TRUE(director->isRetinaDisplay());
    EXPECT_FLOAT_EQ(director->getWinSize().width, 480);
    // The window stays 480 points wide while its pixel width, and the context's, doubles to 960.
    EXPECT_FLOAT_EQ(director->getWinSizeInPixels().width, 960);
    EXPECT_EQ(gl.pixelWidth(), 960);
    // Already at 2: nothing more to do.
    EXPECT_TRUE(director->enableRetinaDisplay(true));

    EXPECT_TRUE(director->enableRetinaDisplay(false));
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 1.0f);
    // Restored so later tests see the standard device.
    setDeviceProfile(previous);
}

TEST_F(DirectorDrawTest, PurgeEndsTheViewAndWithItTheRunLoop)
{
    director->runWithScene(scene);
    refresh();
    director->end();
    // end only takes effect on the next frame, hence the refresh before the checks.
    refresh();
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_FALSE(FrameDriver::hasScheduledLink());
    // With no display link left, run returns at once with zero ticks.
    EXPECT_EQ(FrameDriver::run(10), 0u);
}

} // namespace
