/*
 * Implements the transform helpers as plain value functions on six floats, mapping a point to (a*x
 * + c*y + tx, b*x + d*y + ty). Rectangles go through their four corners, and nothing here keeps
 * state.
 */
#include "engine2d/cocoa/CCAffineTransform.h"

#include <algorithm>

namespace engine2d {

const CCAffineTransform CCAffineTransformIdentity = { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };

CCAffineTransform CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty)
{
    return CCAffineTransform { a, b, c, d, tx, ty };
}

CCPoint CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t)
{
    // The sums run in double and are rounded to float once, at the end.
    const double x = point.x;
    const double y = point.y;
    return CCPoint(static_cast<float>(double(t.a) * x + double(t.c) * y + t.tx),
        static_cast<float>(double(t.b) * x + double(t.d) * y + t.ty));
}

CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t)
{
    const CCPoint corners[4] = {
        CCPointApplyAffineTransform(CCPoint(rect.getMinX(), rect.getMinY()), t),
        CCPointApplyAffineTransform(CCPoint(rect.getMaxX(), rect.getMinY()), t),
        CCPointApplyAffineTransform(CCPoint(rect.getMinX(), rect.getMaxY()), t),
        CCPointApplyAffineTransform(CCPoint(rect.getMaxX(), rect.getMaxY()), t),
    };
    // Example: the rotation a=0, b=1, c=-1, d=0 sends the corners of (0, 0, 2, 1) to (0,0), (0,2),
    // (-1,0) and (-1,2), so the bounds are (-1, 0, 1, 2).
    float minX = corners[0].x, maxX = corners[0].x;
    float minY = corners[0].y, maxY = corners[0].y;
    for (const CCPoint& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float dx, float dy)
{
    // Example: with a = d = 2, moving by (1, 0) adds 2 to tx, because t scales the step first.
    return CCAffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * dx + t.c * dy, t.ty + t.b * dx + t.d * dy);
}

CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2)
{
    return CCAffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,
        t1.c * t2.a + t1.d * t2.c, t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx,
        t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t)
{
    // Example: a = d = 2 gives k = 0.25 and an inverse scale of 0.5; a pure move with tx = 3
    // inverts to tx = -3.
    const float k = 1.0f / (t.a * t.d - t.b * t.c);
    return CCAffineTransformMake(
        k * t.d, -k * t.b, -k * t.c, k * t.a, k * (t.c * t.ty - t.d * t.tx), k * (t.b * t.tx - t.a * t.ty));
}

} // namespace engine2d
