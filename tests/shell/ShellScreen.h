// The screen world of the shell's overlay tests: the game's screen fixture
// (480 x 320 points, fixed-step clock, a running scene) with taps injected
// through the GL view, a layer under everything that counts the touches it
// is given, and the running scene drawn for read-back (and saved as a PNG
// under $VELORIN_TEST_SNAPSHOTS when that is set, to look at).
#pragma once

#include <cstdlib>
#include <string>

#include "engine2d/CCDirector.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/support/CClassFactory.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/support/TouchCounter.h"

namespace velorin_test {

class ShellScreenTest : public ScreenTest {
protected:
    using ScreenTest::ScreenTest;

    void SetUp() override
    {
        ScreenTest::SetUp();
        // At the priority of the scene's menus.
        below = new TouchCounter(-128);
        root()->addChild(below, 0);
        below->release();
    }

    void TearDown() override
    {
        if (m_builtBundle) {
            director->setContentScaleFactor(1.0f);
            engine2d::setDeviceProfile(m_savedDevice);
            engine2d::CClassFactory::purge();
        }
        ScreenTest::TearDown();
    }

    // The views read from the built bundle's layouts (the goods shop's, the
    // music picker), with the phone's high-density art.
    void useBuiltBundle()
    {
        setenv("VELORIN_BUNDLE", VELORIN_BUILT_BUNDLE, 1);
        director->setContentScaleFactor(2.0f);
        m_savedDevice = engine2d::deviceProfile();
        engine2d::setDeviceProfile({ false, 2.0f });
        m_builtBundle = true;
    }

    // A tap at a point of the scene (origin at the bottom left).
    static void tap(const engine2d::CCPoint& point)
    {
        int id = 0;
        float x = point.x;
        float y = kHeight - point.y;
        engine2d::CCEGLView* view = engine2d::CCEGLView::sharedOpenGLView();
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
    }

    // Draws the running scene on the window's whole surface (a tablet's
    // too, at its density); saves it when snapshots are asked for.
    void drawScene(const std::string& snapshotName)
    {
        const engine2d::CCSize frame = engine2d::CCEGLView::sharedOpenGLView()->getFrameSize();
        const int width = static_cast<int>(frame.width);
        const int height = static_cast<int>(frame.height);
        const float pixels = director->getContentScaleFactor();
        glViewport(0, 0, static_cast<int>(width * pixels), static_cast<int>(height * pixels));
        setOrthoProjection(width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        root()->visit();
        if (const char* folder = std::getenv("VELORIN_TEST_SNAPSHOTS")) {
            gl.savePng(std::string(folder) + "/" + snapshotName + ".png");
        }
    }

    TouchCounter* below = nullptr;

private:
    bool m_builtBundle = false;
    engine2d::DeviceProfile m_savedDevice;
};

} // namespace velorin_test
