// 4x4 matrices for the engine's own GL transforms (OpenGL ES 2.0 has none).
// Column-major: elements 0-3 are the first column, 12-14 the translation.
// Out parameters come first; each function also returns its result.
#pragma once

#include "engine2d/support/Vector3.h"

namespace engine2d {

struct Matrix4 {
    float mat[16];
};

Matrix4* mat4Identity(Matrix4* out);
Matrix4* mat4Assign(Matrix4* out, const Matrix4* in);
// out = a x b; out may be a or b.
Matrix4* mat4Multiply(Matrix4* out, const Matrix4* a, const Matrix4* b);
Matrix4* mat4Translation(Matrix4* out, float x, float y, float z);
// Returns null and leaves out untouched when the frustum is degenerate
// (zNear == zFar, a zero field of view or a zero aspect).
Matrix4* mat4Perspective(Matrix4* out, float fovY, float aspect, float zNear, float zFar);
Matrix4* mat4Orthographic(
    Matrix4* out, float left, float right, float bottom, float top, float zNear, float zFar);
Matrix4* mat4LookAt(Matrix4* out, const Vector3* eye, const Vector3* centre, const Vector3* up);

} // namespace engine2d
