/*
 * Builds column-major 4x4 matrices in caller-owned storage and returns out, so calls can be
 * chained. The projections and the translation start from the identity and overwrite chosen
 * elements; look-at multiplies a rotation built from the camera axes by a translation.
 */
#include "engine2d/support/Matrix4.h"

#include <cmath>
#include <cstring>

namespace engine2d {

Matrix4* mat4Identity(Matrix4* out)
{
    std::memset(out->mat, 0, sizeof out->mat);
    out->mat[0] = out->mat[5] = out->mat[10] = out->mat[15] = 1.0f;
    return out;
}

Matrix4* mat4Assign(Matrix4* out, const Matrix4* in)
{
    if (out != in) {
        std::memcpy(out->mat, in->mat, sizeof out->mat);
    }
    return out;
}

Matrix4* mat4Multiply(Matrix4* out, const Matrix4* a, const Matrix4* b)
{
    // The product goes to a scratch matrix first so that out may alias a or b.
    // The loop order keeps columns contiguous for the vectoriser.
    Matrix4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Element (row, column) sits at column * 4 + row, so this sums a row of a times a
                // column of b.
                sum += a->mat[k * 4 + row] * b->mat[column * 4 + k];
            }
            result.mat[column * 4 + row] = sum;
        }
    }
    std::memcpy(out->mat, result.mat, sizeof out->mat);
    return out;
}

Matrix4* mat4Translation(Matrix4* out, float x, float y, float z)
{
    mat4Identity(out);
    out->mat[12] = x;
    out->mat[13] = y;
    out->mat[14] = z;
    return out;
}

Matrix4* mat4Perspective(Matrix4* out, float fovY, float aspect, float zNear, float zFar)
{
    // Half the vertical field of view: fovY 90 gives 45 degrees, about 0.785 radians, so cot is
    // close to 1.
    const float r = degreesToRadians(fovY / 2.0f);
    const float depth = zFar - zNear;
    const float s = std::sin(r);
    if (depth == 0.0f || s == 0.0f || aspect == 0.0f) {
        return nullptr;
    }

    const float cot = std::cos(r) / s;
    mat4Identity(out);
    out->mat[0] = cot / aspect;
    out->mat[5] = cot;
    out->mat[10] = -(zFar + zNear) / depth;
    // Copies -z into w, so the divide by w makes the projection perspective; element 15 is then
    // cleared.
    out->mat[11] = -1.0f;
    out->mat[14] = -2.0f * zNear * zFar / depth;
    out->mat[15] = 0.0f;
    return out;
}

Matrix4* mat4Orthographic(
    Matrix4* out, float left, float right, float bottom, float top, float zNear, float zFar)
{
    mat4Identity(out);
    out->mat[0] = 2.0f / (right - left);
    out->mat[5] = 2.0f / (top - bottom);
    out->mat[10] = -2.0f / (zFar - zNear);
    // With left 0 and right 480, x = 0 maps to -1 and x = 480 maps to 2 - 1 = 1.
    out->mat[12] = -(right + left) / (right - left);
    out->mat[13] = -(top + bottom) / (top - bottom);
    out->mat[14] = -(zFar + zNear) / (zFar - zNear);
    return out;
}

Matrix4* mat4LookAt(Matrix4* out, const Vector3* eye, const Vector3* centre, const Vector3* up)
{
    Vector3 f, upNormal, s, u;
    vec3Subtract(&f, centre, eye);
    vec3Normalize(&f, &f);
    vec3Normalize(&upNormal, up);
    vec3Cross(&s, &f, &upNormal);
    vec3Normalize(&s, &s);
    vec3Cross(&u, &s, &f);

    mat4Identity(out);
    // s, u and -f fill rows 0, 1 and 2. The result is the transpose of the camera axes, which
    // inverts that rotation.
    out->mat[0] = s.x;
    out->mat[4] = s.y;
    out->mat[8] = s.z;
    out->mat[1] = u.x;
    out->mat[5] = u.y;
    out->mat[9] = u.z;
    out->mat[2] = -f.x;
    out->mat[6] = -f.y;
    out->mat[10] = -f.z;

    Matrix4 translation;
    mat4Translation(&translation, -eye->x, -eye->y, -eye->z);
    // The translation on the right moves the eye to the origin before the rotation applies.
    return mat4Multiply(out, out, &translation);
}

} // namespace engine2d
