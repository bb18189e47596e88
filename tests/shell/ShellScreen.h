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
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "tests/game/effects/ScreenFixture.h"

namespace velorin_test {

// Claims every touch that reaches it, at the priority of the scene's menus.
class TouchCountingLayer : public engine2d::CCLayer {
public:
    void registerWithTouchDispatcher() override
    {
        engine2d::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -128, true);
    }
    bool ccTouchBegan(engine2d::CCTouch*, void*) override
    {
        ++touches;
        return true;
    }
    int touches = 0;
};

class ShellScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        below = new TouchCountingLayer();
        below->init();
        below->setTouchEnabled(true);
        root()->addChild(below, 0);
        below->release();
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

    // Draws the running scene; saves it when snapshots are asked for.
    void drawScene(const std::string& snapshotName)
    {
        draw(root());
        if (const char* folder = std::getenv("VELORIN_TEST_SNAPSHOTS")) {
            gl.savePng(std::string(folder) + "/" + snapshotName + ".png");
        }
    }

    TouchCountingLayer* below = nullptr;
};

} // namespace velorin_test
