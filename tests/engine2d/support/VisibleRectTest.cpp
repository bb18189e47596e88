#include "engine2d/support/VisibleRect.h"

#include <gtest/gtest.h>

using namespace engine2d;

namespace {

int g_reads = 0;

CCRect landscapeView()
{
    ++g_reads;
    return CCRect(0, 0, 480, 320);
}

// The anchors are cached for the life of the process, so they are checked in
// one test against one view.
TEST(VisibleRect, AnchorsOfALandscapeView)
{
    VisibleRect::setSource(landscapeView);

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
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            const CCPoint p = c.anchor();
            EXPECT_TRUE(p.equals(c.expected)) << p.x << "," << p.y;
        }
    }
    // The view is asked once at most: later calls are served from the cache.
    EXPECT_LE(g_reads, 1);

    VisibleRect::setSource(nullptr);
}

} // namespace
