// Turns a node's 2D affine transform into the 4x4 matrix GL is given.
#pragma once

#include "engine2d/cocoa/CCAffineTransform.h"

namespace engine2d {

// Rotations and skews of nodes and particles are in degrees.
inline constexpr float kDegreesToRadians = 0.017453292f;

// Writes the column-major matrix: a, b in the first column, c, d in the
// second, tx, ty in the fourth, and 1 for z and w.
void CGAffineToGL(const CCAffineTransform* t, float* m);

} // namespace engine2d
