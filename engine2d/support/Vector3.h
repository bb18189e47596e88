// Three-component vectors for the camera and projection maths.
// Out parameters come first; each function also returns its result.
#pragma once

namespace engine2d {

struct Vector3 {
    float x, y, z;
};

Vector3* vec3Fill(Vector3* out, float x, float y, float z);
Vector3* vec3Assign(Vector3* out, const Vector3* in);
float vec3Length(const Vector3* v);
// A zero vector gives non-finite components.
Vector3* vec3Normalize(Vector3* out, const Vector3* in);
Vector3* vec3Cross(Vector3* out, const Vector3* a, const Vector3* b);
Vector3* vec3Subtract(Vector3* out, const Vector3* a, const Vector3* b);

// Uses the factor 0.017453 rather than exact pi/180; projections are built
// with it and their values depend on it.
float degreesToRadians(float degrees);

} // namespace engine2d
