#include "engine2d/support/VisibleRect.h"

#include "engine2d/platform/CCEGLView.h"

#include <gtest/gtest.h>

using namespace engine2d;

namespace {

// The anchors are cached for the life of the process, so they are checked in
// one test against one view.
TEST(VisibleRect, AnchorsOfALandscapeView)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    const CCSize previousFrame = view->getFrameSize();
    view->setFrameSize(480, 320);

    EXPECT_TRUE(VisibleRect::getVisibleRect().equals(CCRect(0, 0, 480, 320)));
    const struct {
        CCPoint (*anchor)();
        CCPoint expected;
    } cases[] = {
        { VisibleRect::center, { 240, 160 } },
        { VisibleRect::top, { 240, 320 } },
        { VisibleRect::rightTop, { 480, 320 } },
        { VisibleRect::right, { 480, 160 } },
        { VisibleRect::rightBottom, { 480, 0 } },
        { VisibleRect::bottom, { 240, 0 } },
        { VisibleRect::leftBottom, { 0, 0 } },
        { VisibleRect::left, { 0, 160 } },
        { VisibleRect::leftTop, { 0, 320 } },
    };
    for (const auto& c : cases) {
        const CCPoint p = c.anchor();
        EXPECT_TRUE(p.equals(c.expected)) << p.x << "," << p.y;
    }

    // Once computed, the values stay even when the view changes.
    view->setFrameSize(1024, 768);
    for (const auto& c : cases) {
        const CCPoint p = c.anchor();
        EXPECT_TRUE(p.equals(c.expected)) << p.x << "," << p.y;
    }
    EXPECT_TRUE(VisibleRect::getVisibleRect().equals(CCRect(0, 0, 480, 320)));

    view->setFrameSize(previousFrame.width, previousFrame.height);
}

} // namespace
