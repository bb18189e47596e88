#include "engine2d/support/VisibleRect.h"

#include "engine2d/platform/CCEGLView.h"

namespace engine2d {

namespace {

    CCRect g_visibleRect;

    // An anchor is (x + w * fx, y + h * fy) of the visible rect. Its cache is
    // refreshed while the tested coordinate is still zero.
    enum class Tested { X, Y };

    CCPoint anchor(CCPoint& cached, Tested tested, float fx, float fy)
    {
        const float probe = tested == Tested::X ? cached.x : cached.y;
        if (probe == 0.0f) {
            const CCRect rect = VisibleRect::getVisibleRect();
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
    static CCPoint cached;
    return anchor(cached, Tested::X, 0.5f, 0.5f);
}

CCPoint VisibleRect::top()
{
    static CCPoint cached;
    return anchor(cached, Tested::X, 0.5f, 1.0f);
}

CCPoint VisibleRect::rightTop()
{
    static CCPoint cached;
    return anchor(cached, Tested::X, 1.0f, 1.0f);
}

CCPoint VisibleRect::right()
{
    static CCPoint cached;
    return anchor(cached, Tested::X, 1.0f, 0.5f);
}

CCPoint VisibleRect::rightBottom()
{
    static CCPoint cached;
    return anchor(cached, Tested::X, 1.0f, 0.0f);
}

CCPoint VisibleRect::bottom()
{
    static CCPoint cached;
    return anchor(cached, Tested::X, 0.5f, 0.0f);
}

CCPoint VisibleRect::leftBottom() { return getVisibleRect().origin; }

CCPoint VisibleRect::left()
{
    static CCPoint cached;
    return anchor(cached, Tested::Y, 0.0f, 0.5f);
}

CCPoint VisibleRect::leftTop()
{
    static CCPoint cached;
    return anchor(cached, Tested::Y, 0.0f, 1.0f);
}

} // namespace engine2d
