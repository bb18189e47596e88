/*
 * Expands a 2D affine transform to a column-major 4x4 GL matrix, zeroing every other element
 * first.
 */
#include "engine2d/support/TransformUtils.h"

namespace engine2d {

void CGAffineToGL(const CCAffineTransform* t, float* m)
{
    for (int i = 0; i < 16; ++i) {
        m[i] = 0.0f;
    }
    m[0] = t->a;
    m[1] = t->b;
    m[4] = t->c;
    m[5] = t->d;
    m[10] = 1.0f;
    m[12] = t->tx;
    m[13] = t->ty;
    m[15] = 1.0f;
}

} // namespace engine2d
