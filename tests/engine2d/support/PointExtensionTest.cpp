/*
 * Tests the 2D point helpers and a few numeric utilities against tables of inputs and expected
 * results. It covers lengths, normalising, signed angles, rotation about a pivot, clamping,
 * rounding up to a power of two, and turning an affine transform into a 4x4 GL matrix.
 */
#include "engine2d/support/CCPointExtension.h"
#include "engine2d/support/TransformUtils.h"
#include "engine2d/support/ccUtils.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine2d;

namespace {

// Pi over two at float precision. The angle tables use multiples of it with a 1e-6 tolerance.
constexpr float kHalfPi = 1.5707963f;

TEST(PointMaths, LengthsAndDirections)
{
    EXPECT_EQ(ccpLength(CCPoint(3, 4)), 5);
    // The points differ by (3, -4), another 3-4-5 triangle, so the distance is exactly 5.
    EXPECT_EQ(ccpDistance(CCPoint(1, 1), CCPoint(4, -3)), 5);

    const CCPoint n = ccpNormalize(CCPoint(-3, 4));
    EXPECT_FLOAT_EQ(n.x, -0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    // No direction: stays zero rather than turning into NaNs.
    EXPECT_TRUE(ccpNormalize(CCPoint(0, 0)).equals(CCPointZero));
}

TEST(PointMaths, SignedAngles)
{
    const struct {
        CCPoint a, b;
        float angle;
    } cases[] = {
        { { 1, 0 }, { 0, 1 }, kHalfPi },
        { { 0, 1 }, { 1, 0 }, -kHalfPi },
        { { 2, 2 }, { 5, 5 }, 0 },
        { { 1, 0 }, { -3, 0 }, 2 * kHalfPi },
        { { 10, 0 }, { 1, -1 }, -kHalfPi / 2 },
        { { 0, 0 }, { 1, 0 }, 0 },
    };
    // Angles run from a to b, positive when counter-clockwise, and reach pi for opposite vectors.
    // A zero vector gives 0.
    for (const auto& c : cases) {
        EXPECT_NEAR(ccpAngleSigned(c.a, c.b), c.angle, 1e-6)
            << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
    }
    // Nearly parallel vectors snap to exactly zero.
    EXPECT_EQ(ccpAngleSigned(CCPoint(1, 0), CCPoint(1, 1e-8f)), 0);
}

TEST(PointMaths, RotateAboutAPivot)
{
    const struct {
        CCPoint v, pivot;
        float angle;
        CCPoint expected;
    } cases[] = {
        { { 2, 1 }, { 1, 1 }, kHalfPi, { 1, 2 } },
        { { 2, 1 }, { 1, 1 }, -kHalfPi, { 1, 0 } },
        { { 5, 0 }, { 0, 0 }, 2 * kHalfPi, { -5, 0 } },
        { { 3, 7 }, { 3, 7 }, 1.0f, { 3, 7 } },
    };
    for (const auto& c : cases) {
        // Rotating (2, 1) a quarter turn about (1, 1) moves its offset (1, 0) to (0, 1), giving
        // (1, 2). A point at the pivot stays where it is.
        const CCPoint r = ccpRotateByAngle(c.v, c.pivot, c.angle);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5);
    }
}

TEST(PointMaths, ClampTakesBoundsInEitherOrder)
{
    const struct {
        float value, a, b, expected;
    } cases[] = {
        { 5, 10, 0, 5 },
        { -1, 10, 0, 0 },
        { 12, 0, 10, 10 },
        { 10, 0, 10, 10 },
        { 0, 0, 10, 0 },
        { 3, 3, 3, 3 },
    };
    for (const auto& c : cases) {
        // The bounds may come in either order: clamping 5 between 10 and 0 leaves it at 5, and -1
        // becomes 0.
        EXPECT_EQ(clampf(c.value, c.a, c.b), c.expected) << c.value << " in " << c.a << ".." << c.b;
    }
}

TEST(PointMaths, NextPowerOfTwo)
{
    const struct {
        uint32_t in, out;
    } cases[] = {
        { 0, 0 },
        { 1, 1 },
        { 2, 2 },
        { 3, 4 },
        { 64, 64 },
        { 65, 128 },
        { 1000, 1024 },
        { 0x80000000u, 0x80000000u },
        { 0x80000001u, 0 },
        { 0xFFFFFFFFu, 0 },
    };
    for (const auto& c : cases) {
        // Zero gives 0. Inputs above 2^31 also give 0, because the next power, 2^32, does not fit
        // in 32 bits.
        EXPECT_EQ(ccNextPOT(c.in), c.out) << c.in;
    }
}

TEST(PointMaths, AffineTransformBecomesAGLMatrix)
{
    const CCAffineTransform t = CCAffineTransformMake(1, 2, 3, 4, 5, 6);
    float m[16];
    for (float& element : m) {
        element = -1;
    }
    // Every element starts at -1, so any element left unwritten would show. The affine a, b, c, d
    // fill the upper-left 2x2 in column-major order, tx and ty go to mat[12] and mat[13], and the
    // z and w parts stay identity.
    CGAffineToGL(&t, m);
    const float expected[16] = { 1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1 };
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m[i], expected[i]) << "element " << i;
    }
}

} // namespace
