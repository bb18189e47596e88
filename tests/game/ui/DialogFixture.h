// Dialog pictures in the bundle, a callback target that counts its calls and
// how many of its kind are alive, and taps through the GL view.
#pragma once

#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCEGLView.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/support/LiveObject.h"

namespace velorin_test {

class CountingTarget : public LiveObject {
public:
    void first() { ++firsts; }
    void second() { ++seconds; }
    void menuItem(engine2d::CCObject*) { ++items; }
    int firsts = 0, seconds = 0, items = 0;
};

class DialogTest : public ScreenTest {
protected:
    static inline const Rgba kPicture { 40, 90, 160, 255 };
    static inline const Rgba kButton { 200, 120, 40, 255 };

    void SetUp() override
    {
        ScreenTest::SetUp();
        writePicture("dialog_bg.png", 240, 160, kPicture);
        writePicture("button.png", 100, 40, kButton);
        writePicture("button_on.png", 100, 40, Rgba(250, 200, 80, 255));
        writePicture("ui_teach_002_1.png", 20, 20, Rgba(255, 255, 255, 255));
        writePicture("ui_teach_001.png", 300, 30, Rgba(30, 60, 30, 255));
        writeFrameSheet("captions", { "yes_caption.png" }, 200, 12, [](int) { return Rgba(0, 200, 0, 255); });
        engine2d::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("captions.plist");
    }

    // A tap at a point of the window (origin bottom left).
    static void tapAt(const engine2d::CCPoint& at)
    {
        int id = 0;
        float x = at.x, y = kHeight - at.y;
        engine2d::CCEGLView::sharedOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
        engine2d::CCEGLView::sharedOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    }

    // A tap on the middle of the node.
    static void tap(engine2d::CCNode* node)
    {
        const engine2d::CCSize size = node->getContentSize();
        tapAt(node->convertToWorldSpace(engine2d::CCPoint(size.width / 2, size.height / 2)));
    }
};

} // namespace velorin_test
