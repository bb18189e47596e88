/*
 * Checks the affine transform helpers on points and rects, the order in which concatenation
 * applies two transforms, translation in a transform's own space, and inversion. Float results are
 * compared within a tolerance, either coefficient by coefficient through expectTransformNear or
 * point by point, while whole-number cases use exact equality. skewedTransform supplies one shared
 * transform whose off-diagonal terms are non-zero and whose two scales differ, so any swap of
 * coefficients or of application order changes the result.
 */
#include "engine2d/cocoa/CCAffineTransform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine2d;

namespace {

// Compares the six coefficients one by one, so a failure names the field that differs; a, b, c and
// d form the linear part and tx, ty the translation.
void expectTransformNear(const CCAffineTransform& actual, const CCAffineTransform& expected, float tolerance)
{
    EXPECT_NEAR(actual.a, expected.a, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.c, expected.c, tolerance);
    EXPECT_NEAR(actual.d, expected.d, tolerance);
    EXPECT_NEAR(actual.tx, expected.tx, tolerance);
    EXPECT_NEAR(actual.ty, expected.ty, tolerance);
}

// Rotation by 30 degrees, scale 2 along x and 0.5 along y, then a move.
CCAffineTransform skewedTransform()
{
    const float cosine = std::cos(0.5235988f);
    const float sine = std::sin(0.5235988f);
    // Arguments are a, b, c, d, tx, ty: (a, b) is where the x unit vector goes, here (2cos, 2sin),
    // and (c, d) is where the y unit vector goes, (-0.5sin, 0.5cos). The determinant is cos² +
    // sin² = 1, so an inverse exists.
    return CCAffineTransformMake(2 * cosine, 2 * sine, -0.5f * sine, 0.5f * cosine, 13, -7);
}

TEST(CCAffineTransform, AppliesToPoints)
{
    const CCPoint point(3.25f, -8);
    EXPECT_TRUE(CCPointApplyAffineTransform(point, CCAffineTransformIdentity).equals(point));

    const CCAffineTransform t = CCAffineTransformMake(1, 2, 3, 4, 5, 6);
    const CCPoint moved = CCPointApplyAffineTransform(CCPoint(10, 100), t);
    // A point maps to (a*x + c*y + tx, b*x + d*y + ty): here 315 and 426, whole numbers a float
    // holds exactly, so exact comparison works.
    EXPECT_EQ(moved.x, 1 * 10 + 3 * 100 + 5);
    EXPECT_EQ(moved.y, 2 * 10 + 4 * 100 + 6);
}

TEST(CCAffineTransform, ConcatAppliesTheFirstOneFirst)
{
    const CCAffineTransform moveRight = CCAffineTransformMake(1, 0, 0, 1, 10, 0);
    const CCAffineTransform doubleSize = CCAffineTransformMake(2, 0, 0, 2, 0, 0);
    const CCPoint p(1, 1);

    const CCPoint moveThenScale
        = CCPointApplyAffineTransform(p, CCAffineTransformConcat(moveRight, doubleSize));
    // Concat(first, second) applies first first: (1, 1) moves to (11, 1), then doubles to (22, 2).
    EXPECT_TRUE(moveThenScale.equals(CCPoint(22, 2)));
    const CCPoint scaleThenMove
        = CCPointApplyAffineTransform(p, CCAffineTransformConcat(doubleSize, moveRight));
    // Reversed, (1, 1) doubles to (2, 2), then moves to (12, 2).
    EXPECT_TRUE(scaleThenMove.equals(CCPoint(12, 2)));

    // Concat of two general transforms equals applying them one after the other.
    const CCAffineTransform t1 = skewedTransform();
    const CCAffineTransform t2 = CCAffineTransformMake(0, 1, -1, 0, 4, 5);
    const CCPoint viaConcat = CCPointApplyAffineTransform(p, CCAffineTransformConcat(t1, t2));
    const CCPoint stepwise = CCPointApplyAffineTransform(CCPointApplyAffineTransform(p, t1), t2);
    // The two routes round differently, hence the tolerance rather than exact equality.
    EXPECT_NEAR(viaConcat.x, stepwise.x, 1e-4);
    EXPECT_NEAR(viaConcat.y, stepwise.y, 1e-4);
}

TEST(CCAffineTransform, TranslateMovesInTheTransformsOwnSpace)
{
    const CCAffineTransform t = skewedTransform();
    const CCAffineTransform moved = CCAffineTransformTranslate(t, 3, -2);
    // Translating t by (3, -2) moves the point by (3, -2) first and then applies t, which is
    // Concat(translation, t).
    const CCAffineTransform expected = CCAffineTransformConcat(CCAffineTransformMake(1, 0, 0, 1, 3, -2), t);
    expectTransformNear(moved, expected, 1e-5f);
}

TEST(CCAffineTransform, InvertUndoesTheTransform)
{
    const CCAffineTransform t = skewedTransform();
    const CCAffineTransform inverse = CCAffineTransformInvert(t);
    // Both orders must give the identity.
    expectTransformNear(CCAffineTransformConcat(t, inverse), CCAffineTransformIdentity, 1e-5f);
    expectTransformNear(CCAffineTransformConcat(inverse, t), CCAffineTransformIdentity, 1e-5f);

    const CCPoint p(-40, 17.5f);
    const CCPoint back = CCPointApplyAffineTransform(CCPointApplyAffineTransform(p, t), inverse);
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
}

TEST(CCAffineTransform, RectBecomesTheBoundsOfItsCorners)
{
    // A quarter turn: (x, y) -> (-y, x).
    const CCAffineTransform quarterTurn = CCAffineTransformMake(0, 1, -1, 0, 0, 0);
    // Corners (1,2), (4,2), (1,6) and (4,6) turn into (-2,1), (-2,4), (-6,1) and (-6,4); their
    // bounds run from x -6 to -2 and y 1 to 4, which is (-6, 1, 4, 3).
    EXPECT_TRUE(CCRectApplyAffineTransform(CCRect(1, 2, 3, 4), quarterTurn).equals(CCRect(-6, 1, 4, 3)));

    // A mirror keeps the size and flips the origin to the other side.
    const CCAffineTransform mirror = CCAffineTransformMake(-1, 0, 0, 1, 100, 0);
    // x becomes 100 - x, so the edges 10 and 30 land at 90 and 70, and the bounds start at the
    // smaller one.
    EXPECT_TRUE(CCRectApplyAffineTransform(CCRect(10, 0, 20, 5), mirror).equals(CCRect(70, 0, 20, 5)));

    // An eighth of a turn grows the bounds to the diagonal.
    const float h = std::sqrt(0.5f);
    const CCRect bounds
        = CCRectApplyAffineTransform(CCRect(0, 0, 2, 2), CCAffineTransformMake(h, h, -h, h, 0, 0));
    // Corners (2,0), (0,2) and (2,2) map to (√2, √2), (-√2, √2) and (0, 2√2), so the bounds span
    // -√2 to √2 in x and 0 to 2√2 in y.
    EXPECT_NEAR(bounds.origin.x, -std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(bounds.origin.y, 0, 1e-5);
    EXPECT_NEAR(bounds.size.width, 2 * std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(bounds.size.height, 2 * std::sqrt(2.0f), 1e-5);
}

} // namespace
