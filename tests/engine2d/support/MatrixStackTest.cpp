/*
 * Tests the column-major 4x4 matrix and vector helpers, and the three global matrix stacks built
 * on them. Local helpers build identity, translation and scaling matrices, and transformPoint
 * applies a matrix to a point with w = 1 so results can be checked as coordinates. The
 * MatrixStacks fixture frees the stacks before and after each test, so every such test sees them
 * set up on first use. top() reads a stack's top into a matrix pre-filled with a 99 translation,
 * so a remaining 99 shows that nothing was written.
 */
#include "engine2d/support/MatrixStack.h"

#include <gtest/gtest.h>

using namespace engine2d;

namespace {

Matrix4 identity()
{
    Matrix4 m;
    return *mat4Identity(&m);
}

Matrix4 translation(float x, float y, float z)
{
    Matrix4 m;
    return *mat4Translation(&m, x, y, z);
}

Matrix4 scaling(float x, float y, float z)
{
    // Elements 0, 5 and 10 form the diagonal, so this scales x, y and z and leaves the origin
    // fixed.
    Matrix4 m = identity();
    m.mat[0] = x;
    m.mat[5] = y;
    m.mat[10] = z;
    return m;
}

void expectMatrix(const Matrix4& actual, const Matrix4& expected)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(actual.mat[i], expected.mat[i]) << "element " << i;
    }
}

// Applies m to the point (x, y, z, 1).
Vector3 transformPoint(const Matrix4& m, float x, float y, float z)
{
    // In column-major layout, column j sits at mat[4j..4j+3]. The translation is therefore in
    // mat[12..14], and each output coordinate sums one row across the columns.
    return Vector3 { m.mat[0] * x + m.mat[4] * y + m.mat[8] * z + m.mat[12],
        m.mat[1] * x + m.mat[5] * y + m.mat[9] * z + m.mat[13],
        m.mat[2] * x + m.mat[6] * y + m.mat[10] * z + m.mat[14] };
}

Matrix4 top(unsigned int mode)
{
    Matrix4 m;
    // The 99 fill is a sentinel. If matrixStackGet writes nothing, as with an unknown mode or an
    // empty stack, the caller sees 99 in mat[12].
    mat4Translation(&m, 99, 99, 99);
    matrixStackGet(mode, &m);
    return m;
}

// Each test starts from stacks that have not been set up yet.
class MatrixStacks : public ::testing::Test {
protected:
    // Freeing in both places stops the global stacks from carrying state into or out of any test.
    void SetUp() override { matrixStacksFree(); }
    void TearDown() override { matrixStacksFree(); }
};

TEST(Matrix4, MultiplyIsColumnMajor)
{
    const Matrix4 move = translation(1, 2, 3);
    const Matrix4 scale = scaling(2, 3, 4);

    // move x scale scales first: p -> (2x + 1, 3y + 2, 4z + 3).
    Matrix4 product;
    // With column-major products, move times scale applies the scale to the point first. The
    // translation column therefore stays 1, 2, 3, unscaled.
    mat4Multiply(&product, &move, &scale);
    Matrix4 expected = scale;
    expected.mat[12] = 1;
    expected.mat[13] = 2;
    expected.mat[14] = 3;
    expectMatrix(product, expected);

    // scale x move moves first: p -> (2(x + 1), 3(y + 2), 4(z + 3)).
    mat4Multiply(&product, &scale, &move);
    // Here the move acts first, so the translation is scaled: (1, 2, 3) times (2, 3, 4) gives (2,
    // 6, 12).
    expected.mat[12] = 2;
    expected.mat[13] = 6;
    expected.mat[14] = 12;
    expectMatrix(product, expected);
}

TEST(Matrix4, MultiplyMayWriteOverEitherOperand)
{
    Matrix4 a;
    Matrix4 b;
    for (int i = 0; i < 16; ++i) {
        a.mat[i] = float(i + 1);
        b.mat[i] = float(16 - i) * 0.5f;
    }
    Matrix4 separate;
    mat4Multiply(&separate, &a, &b);

    Matrix4 intoA = a;
    // The result pointer is returned. Writing into the left operand must give the same product as
    // writing to a separate matrix, which holds only if every input element is read before any
    // output element is written.
    EXPECT_EQ(mat4Multiply(&intoA, &intoA, &b), &intoA);
    expectMatrix(intoA, separate);
    Matrix4 intoB = b;
    mat4Multiply(&intoB, &a, &intoB);
    expectMatrix(intoB, separate);
}

TEST(Matrix4, Perspective)
{
    Matrix4 m = identity();
    ASSERT_EQ(mat4Perspective(&m, 60, 1.5f, 0.5f, 1500), &m);
    // The cotangent of 30 * 0.017453 radians, not of exactly 30 degrees (1.732051).
    EXPECT_NEAR(m.mat[5], 1.732086f, 5e-6);
    EXPECT_NEAR(m.mat[0], 1.732086f / 1.5f, 5e-6);
    // With near = 0.5 and far = 1500, mat[10] is -(far + near) / (far - near) = -1500.5 / 1499.5,
    // and mat[14] is -2·far·near / (far - near) = -1500 / 1499.5.
    EXPECT_FLOAT_EQ(m.mat[10], -1500.5f / 1499.5f);
    EXPECT_EQ(m.mat[11], -1);
    EXPECT_FLOAT_EQ(m.mat[14], -1500.0f / 1499.5f);
    EXPECT_EQ(m.mat[15], 0);
    EXPECT_EQ(m.mat[1], 0);
    EXPECT_EQ(m.mat[12], 0);

    const Matrix4 before = translation(5, 6, 7);
    Matrix4 untouched = before;
    // Equal near and far, a zero field of view, and a zero aspect ratio each return null and leave
    // the target matrix as it was.
    EXPECT_EQ(mat4Perspective(&untouched, 60, 1.5f, 10, 10), nullptr);
    EXPECT_EQ(mat4Perspective(&untouched, 0, 1.5f, 0.5f, 1500), nullptr);
    EXPECT_EQ(mat4Perspective(&untouched, 60, 0, 0.5f, 1500), nullptr);
    expectMatrix(untouched, before);
}

TEST(Matrix4, Orthographic)
{
    Matrix4 m;
    // For a 480 by 320 view with depth 2048, the scale terms are 2/480, 2/320 and -2/2048. The
    // offsets are -(right + left) / width, which gives -1 for x and y, and 0 for z because near
    // and far are symmetric.
    mat4Orthographic(&m, 0, 480, 0, 320, -1024, 1024);
    Matrix4 expected = identity();
    expected.mat[0] = 2.0f / 480;
    expected.mat[5] = 2.0f / 320;
    expected.mat[10] = -2.0f / 2048;
    expected.mat[12] = -1;
    expected.mat[13] = -1;
    expected.mat[14] = 0;
    expectMatrix(m, expected);

    // The top-right corner of the view maps to (1, 1), the edge of the clip cube.
    const Vector3 corner = transformPoint(m, 480, 320, 0);
    EXPECT_FLOAT_EQ(corner.x, 1);
    EXPECT_FLOAT_EQ(corner.y, 1);
}

TEST(Matrix4, LookAtPutsTheCentreStraightAhead)
{
    // The director's camera: straight down the z axis onto the screen centre.
    const Vector3 eye { 240, 160, 415 };
    const Vector3 centre { 240, 160, 0 };
    const Vector3 up { 0, 1, 0 };
    Matrix4 m;
    mat4LookAt(&m, &eye, &centre, &up);
    // Eye and centre differ only in z, so the rotation part is the identity and only the eye
    // position is subtracted.
    expectMatrix(m, translation(-240, -160, -415));

    // Looking along -x from (5, 0, 0): the camera's right is -z.
    const Vector3 sideEye { 5, 0, 0 };
    const Vector3 origin { 0, 0, 0 };
    const Vector3 slantedUp { 3, 2, 0 }; // its part along the view does not count
    mat4LookAt(&m, &sideEye, &origin, &slantedUp);
    // Points are checked in camera space. The origin lands 5 units ahead on -z, a point one unit
    // up stays up, and a point one unit along -z from the eye lies on the camera's right, at +x.
    const struct {
        Vector3 in, out;
    } cases[] = {
        { { 0, 0, 0 }, { 0, 0, -5 } },
        { { 5, 1, 0 }, { 0, 1, 0 } },
        { { 5, 0, -1 }, { 1, 0, 0 } },
    };
    for (const auto& c : cases) {
        const Vector3 v = transformPoint(m, c.in.x, c.in.y, c.in.z);
        EXPECT_NEAR(v.x, c.out.x, 1e-5);
        EXPECT_NEAR(v.y, c.out.y, 1e-5);
        EXPECT_NEAR(v.z, c.out.z, 1e-5);
    }
}

TEST(Vector3, Operations)
{
    Vector3 v;
    vec3Fill(&v, 3, 0, 4);
    // A 3-4-5 triangle gives an exact length, so plain equality is safe to use here.
    EXPECT_EQ(vec3Length(&v), 5);
    Vector3 n;
    vec3Normalize(&n, &v);
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);

    const Vector3 x { 1, 0, 0 };
    const Vector3 y { 0, 1, 0 };
    Vector3 z;
    vec3Cross(&z, &x, &y);
    EXPECT_EQ(z.x, 0);
    EXPECT_EQ(z.y, 0);
    EXPECT_EQ(z.z, 1);

    Vector3 d;
    vec3Subtract(&d, &v, &x);
    EXPECT_EQ(d.x, 2);
    EXPECT_EQ(d.z, 4);
    EXPECT_EQ(vec3Assign(&d, &d), &d);

    // Degrees convert with the factor 0.017453 rather than the full pi/180. The perspective test
    // allows for this same rounding.
    EXPECT_FLOAT_EQ(degreesToRadians(180), 180 * 0.017453f);
}

TEST(MatrixStack, GrowsByFiftyWhenFull)
{
    MatrixStack stack;
    mat4StackInitialize(&stack);
    EXPECT_EQ(stack.capacity, 30);
    EXPECT_EQ(stack.count, 0);
    EXPECT_EQ(stack.top, nullptr);

    for (int i = 0; i < 30; ++i) {
        const Matrix4 m = translation(float(i), 0, 0);
        mat4StackPush(&stack, &m);
    }
    // Filling all 30 starting slots is enough to grow the capacity by 50, to 80.
    EXPECT_EQ(stack.capacity, 80);
    EXPECT_EQ(stack.count, 30);
    EXPECT_EQ(stack.top->mat[12], 29);

    mat4StackPop(&stack);
    EXPECT_EQ(stack.count, 29);
    EXPECT_EQ(stack.top->mat[12], 28);
    // Forty pops on 29 entries show that popping an empty stack leaves count at 0 and top null,
    // rather than going below zero.
    for (int i = 0; i < 40; ++i) {
        mat4StackPop(&stack);
    }
    EXPECT_EQ(stack.count, 0);
    EXPECT_EQ(stack.top, nullptr);

    mat4StackRelease(&stack);
    EXPECT_EQ(stack.capacity, 0);
    EXPECT_EQ(stack.storage, nullptr);
}

TEST_F(MatrixStacks, FirstUseGivesEachStackOneIdentity)
{
    // After first use, each of the three stacks holds one identity matrix.
    matrixStackMode(GL_PROJECTION);
    expectMatrix(top(GL_MODELVIEW), identity());
    expectMatrix(top(GL_PROJECTION), identity());
    expectMatrix(top(GL_TEXTURE), identity());

    // The projection stack is current, and popping its only entry empties it.
    const Matrix4 move = translation(1, 2, 3);
    // Multiply changes only the current stack's top, here the projection, and model-view stays the
    // identity.
    matrixStackMultiply(&move);
    expectMatrix(top(GL_PROJECTION), move);
    expectMatrix(top(GL_MODELVIEW), identity());
    matrixStackPop();
    // With the stack empty, matrixStackGet writes nothing, so the 99 sentinel survives.
    const Matrix4 untouched = top(GL_PROJECTION);
    EXPECT_EQ(untouched.mat[12], 99);
}

TEST_F(MatrixStacks, PushCopiesTheTopAndPopRestoresIt)
{
    matrixStackMode(GL_MODELVIEW);
    const Matrix4 move = translation(10, 20, 0);
    matrixStackMultiply(&move);
    // Push duplicates the current top. The new level therefore starts as move, and the matching
    // pop undoes any changes made on top of it.
    matrixStackPush();
    expectMatrix(top(GL_MODELVIEW), move);

    matrixStackTranslate(1, 2, 3);
    const Matrix4 scale = scaling(2, 2, 1);
    matrixStackMultiply(&scale);
    // Translating by (1, 2, 3) on top of (10, 20, 0) gives (11, 22, 3). The scale then multiplies
    // on the right, so it applies to points before that translation.
    Matrix4 expected = translation(11, 22, 3);
    Matrix4 withScale;
    mat4Multiply(&withScale, &expected, &scale);
    expectMatrix(top(GL_MODELVIEW), withScale);

    matrixStackPop();
    expectMatrix(top(GL_MODELVIEW), move);

    // LoadIdentity replaces the top in place rather than pushing a new level.
    matrixStackLoadIdentity();
    expectMatrix(top(GL_MODELVIEW), identity());
}

TEST_F(MatrixStacks, DeepPushesKeepEveryLevel)
{
    // Adding 100 levels to the starting identity gives 101 entries, past both the 30 and the 80
    // capacity. The stack must therefore grow twice without losing any level.
    for (int i = 1; i <= 100; ++i) {
        matrixStackPush();
        matrixStackTranslate(1, 0, 0);
    }
    EXPECT_FLOAT_EQ(top(GL_MODELVIEW).mat[12], 100);
    for (int i = 99; i >= 0; --i) {
        matrixStackPop();
        ASSERT_FLOAT_EQ(top(GL_MODELVIEW).mat[12], float(i));
    }
}

TEST_F(MatrixStacks, UnknownModesChangeNothing)
{
    matrixStackMode(GL_TEXTURE);
    // Mode 0 is ignored, so the texture stack stays current and receives the multiply.
    matrixStackMode(0);
    const Matrix4 move = translation(4, 5, 6);
    matrixStackMultiply(&move);
    expectMatrix(top(GL_TEXTURE), move);
    expectMatrix(top(GL_MODELVIEW), identity());

    Matrix4 out = scaling(7, 7, 7);
    // Reading with an unknown mode leaves the output matrix untouched.
    matrixStackGet(0, &out);
    expectMatrix(out, scaling(7, 7, 7));
}

TEST_F(MatrixStacks, FreedStacksStartAgainOnNextUse)
{
    matrixStackMode(GL_PROJECTION);
    const Matrix4 move = translation(1, 1, 1);
    matrixStackMultiply(&move);
    matrixStacksFree();

    // Freeing also drops the projection translation and the chosen mode, so both stacks start
    // again from identity.
    matrixStackPush();
    expectMatrix(top(GL_PROJECTION), identity());
    expectMatrix(top(GL_MODELVIEW), identity());
    // The push went to the model-view stack, over its own identity.
    matrixStackPop();
    expectMatrix(top(GL_MODELVIEW), identity());

    // Translate does not set the stacks up; without them it does nothing.
    matrixStacksFree();
    matrixStackTranslate(1, 2, 3);
    expectMatrix(top(GL_MODELVIEW), identity());
}

} // namespace
