// One finger (slot 0) on the GL view of a 480 x 320 point screen, at points
// with the origin at the bottom left as the scene has them (the view counts
// from the top).
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/platform/CCEGLView.h"

namespace velorin_test::finger {

using Phase = void (engine2d::CCEGLViewProtocol::*)(int, const int[], const float[], const float[]);

inline void touch(Phase phase, const engine2d::CCPoint& at)
{
    int id = 0;
    float x = at.x, y = 320 - at.y;
    (engine2d::CCEGLView::sharedOpenGLView()->*phase)(1, &id, &x, &y);
}
inline void press(const engine2d::CCPoint& at) { touch(&engine2d::CCEGLViewProtocol::handleTouchesBegin, at); }
inline void drag(const engine2d::CCPoint& at) { touch(&engine2d::CCEGLViewProtocol::handleTouchesMove, at); }
inline void lift(const engine2d::CCPoint& at) { touch(&engine2d::CCEGLViewProtocol::handleTouchesEnd, at); }
inline void tap(const engine2d::CCPoint& at)
{
    press(at);
    lift(at);
}
inline void swipe(const engine2d::CCPoint& from, const engine2d::CCPoint& to)
{
    press(from);
    drag(to);
    lift(to);
}

} // namespace velorin_test::finger
