// Vector operations on CCPoint and a float clamp.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {

float ccpLength(const CCPoint& v);
float ccpDistance(const CCPoint& a, const CCPoint& b);
// The zero vector has no direction and stays the zero vector.
CCPoint ccpNormalize(const CCPoint& v);
// The signed angle in radians turning a's direction into b's; positive is
// counter-clockwise, and angles within float epsilon of zero are 0.
float ccpAngleSigned(const CCPoint& a, const CCPoint& b);
// Turns v about pivot by angle radians, counter-clockwise when positive.
CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle);

// The bounds may come in either order.
float clampf(float value, float a, float b);

} // namespace engine2d
