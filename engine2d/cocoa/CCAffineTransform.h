// The 2D affine transform nodes use to map between coordinate spaces:
// (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
#pragma once

#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {

struct CCAffineTransform {
    float a, b, c, d;
    float tx, ty;
};

extern const CCAffineTransform CCAffineTransformIdentity;

CCAffineTransform CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty);

CCPoint CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t);
// The smallest rectangle holding the four transformed corners.
CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t);

// Moves by (dx, dy) in t's own coordinates.
CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float dx, float dy);
// t1 followed by t2.
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2);
// A transform with a zero determinant gives infinities or NaNs.
CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t);

} // namespace engine2d
