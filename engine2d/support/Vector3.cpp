/*
 * Three-component vector arithmetic into caller-provided out vectors. Out may alias an input,
 * because each result is computed before vec3Fill stores it.
 */
#include "engine2d/support/Vector3.h"

#include <cmath>

namespace engine2d {

Vector3* vec3Fill(Vector3* out, float x, float y, float z)
{
    out->x = x;
    out->y = y;
    out->z = z;
    return out;
}

Vector3* vec3Assign(Vector3* out, const Vector3* in)
{
    if (out != in) {
        *out = *in;
    }
    return out;
}

float vec3Length(const Vector3* v) { return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z); }

Vector3* vec3Normalize(Vector3* out, const Vector3* in)
{
    const float scale = 1.0f / vec3Length(in);
    return vec3Fill(out, in->x * scale, in->y * scale, in->z * scale);
}

Vector3* vec3Cross(Vector3* out, const Vector3* a, const Vector3* b)
{
    return vec3Fill(out, a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
}

Vector3* vec3Subtract(Vector3* out, const Vector3* a, const Vector3* b)
{
    return vec3Fill(out, a->x - b->x, a->y - b->y, a->z - b->z);
}

// 0.017453 times 180 is about 3.14154, slightly under pi, so 90 degrees gives about 1.57077.
float degreesToRadians(float degrees) { return degrees * 0.017453f; }

} // namespace engine2d
