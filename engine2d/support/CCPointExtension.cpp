/*
 * Computes lengths, distances, unit vectors, signed angles and rotations of CCPoint vectors, plus
 * an order-tolerant clamp.
 */
#include "engine2d/support/CCPointExtension.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace engine2d {

float ccpLength(const CCPoint& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

float ccpDistance(const CCPoint& a, const CCPoint& b) { return ccpLength(CCPoint(a.x - b.x, a.y - b.y)); }

CCPoint ccpNormalize(const CCPoint& v)
{
    const float length = ccpLength(v);
    if (length == 0.0f) {
        return CCPointZero;
    }
    const float scale = 1.0f / length;
    return CCPoint(v.x * scale, v.y * scale);
}

float ccpAngleSigned(const CCPoint& a, const CCPoint& b)
{
    const CCPoint na = ccpNormalize(a);
    const CCPoint nb = ccpNormalize(b);
    // atan2 of the cross and dot products of the unit vectors: a=(1,0) and b=(0,1) give
    // atan2(1,0)=π/2. A zero vector gives atan2(0,0)=0.
    const float angle = std::atan2(na.x * nb.y - na.y * nb.x, na.x * nb.x + na.y * nb.y);
    if (std::fabs(angle) < FLT_EPSILON) {
        return 0.0f;
    }
    return angle;
}

CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle)
{
    const float rx = v.x - pivot.x;
    const float ry = v.y - pivot.y;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    // With v=(2,1), pivot (1,1) and angle π/2, the offset (1,0) turns to (0,1), giving (1,2).
    return CCPoint(rx * cosine - ry * sine + pivot.x, rx * sine + ry * cosine + pivot.y);
}

float clampf(float value, float a, float b)
{
    if (a > b) {
        // clampf(5, 3, 1) swaps the bounds to (1,3) and returns 3.
        std::swap(a, b);
    }
    if (value < a) {
        return a;
    }
    // A value equal to the upper bound returns that bound.
    if (value >= b) {
        return b;
    }
    return value;
}

} // namespace engine2d
