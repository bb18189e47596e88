// Small pieces for tests that draw nodes without a director: the 2D
// projection of a surface on the matrix stacks, and textures made from
// pixels given in the test.
#pragma once

#include "tests/support/HeadlessGL.h"

#include <vector>

namespace engine2d {
class CCTexture2D;
}

namespace velorin_test {

// Projection: width x height points with the origin at the bottom left, as
// the director's 2D projection; model-view: identity.
void setOrthoProjection(int width, int height);

// An RGBA8888 texture of the pixels, rows from the top of the image down.
// The caller owns the one reference.
engine2d::CCTexture2D* makeTexture(int width, int height, const std::vector<Rgba>& pixels);
engine2d::CCTexture2D* makeTexture(int width, int height, const Rgba& fill);

} // namespace velorin_test
