/*
 * Caches the view's visible rect and the anchor points in file-scope values, each treated as unset
 * while a chosen coordinate is zero. getVisibleRect asks the view until it answers a non-zero
 * width. Each anchor is derived from that rect through one helper. forget zeroes everything so
 * that the next calls recompute.
 */
#include "engine2d/support/VisibleRect.h"

#include "engine2d/platform/CCEGLView.h"

namespace engine2d {

namespace {

    CCRect g_visibleRect;

    // The anchors' caches, one per anchor.
    enum Anchor { Center, Top, RightTop, Right, RightBottom, Bottom, Left, LeftTop, AnchorCount };
    CCPoint g_anchors[AnchorCount];

    // An anchor is (x + w * fx, y + h * fy) of the visible rect. Its cache is
    // refreshed while the tested coordinate is still zero.
    enum class Tested { X, Y };

    CCPoint anchor(CCPoint& cached, Tested tested, float fx, float fy)
    {
        const float probe = tested == Tested::X ? cached.x : cached.y;
        // An anchor whose tested coordinate is truly zero is recomputed on every call.
        if (probe == 0.0f) {
            const CCRect rect = VisibleRect::getVisibleRect();
            // With a visible rect at (0, 0) of 480 by 320, top is (240, 320).
            cached = CCPoint(rect.origin.x + rect.size.width * fx, rect.origin.y + rect.size.height * fy);
        }
        return cached;
    }

} // namespace

CCRect VisibleRect::getVisibleRect()
{
    if (g_visibleRect.size.width == 0.0f) {
        g_visibleRect = CCEGLView::sharedOpenGLView()->getVisibleRect();
    }
    return g_visibleRect;
}

CCPoint VisibleRect::center()
{
    return anchor(g_anchors[Center], Tested::X, 0.5f, 0.5f);
}

CCPoint VisibleRect::top()
{
    return anchor(g_anchors[Top], Tested::X, 0.5f, 1.0f);
}

CCPoint VisibleRect::rightTop()
{
    return anchor(g_anchors[RightTop], Tested::X, 1.0f, 1.0f);
}

CCPoint VisibleRect::right()
{
    return anchor(g_anchors[Right], Tested::X, 1.0f, 0.5f);
}

CCPoint VisibleRect::rightBottom()
{
    return anchor(g_anchors[RightBottom], Tested::X, 1.0f, 0.0f);
}

CCPoint VisibleRect::bottom()
{
    return anchor(g_anchors[Bottom], Tested::X, 0.5f, 0.0f);
}

CCPoint VisibleRect::leftBottom() { return getVisibleRect().origin; }

void VisibleRect::forget()
{
    g_visibleRect = CCRect();
    for (CCPoint& cached : g_anchors) {
        cached = CCPoint();
    }
}

CCPoint VisibleRect::left()
{
    // Tests y because left's x is the rect's origin x, which can be zero.
    return anchor(g_anchors[Left], Tested::Y, 0.0f, 0.5f);
}

CCPoint VisibleRect::leftTop()
{
    return anchor(g_anchors[LeftTop], Tested::Y, 0.0f, 1.0f);
}

} // namespace engine2d
