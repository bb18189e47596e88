/*
 * Checks the per-vertex colours that a colour layer and a gradient layer hand to GL. The protected
 * vertex and colour arrays are read through a subclass that only re-exports them. Each test builds
 * a layer, then changes colour, opacity, direction or compression through the public setters.
 * After each change it compares all four vertices with expected RGBA floats, so a setter that
 * leaves the arrays stale fails at once. The fixture drains the autorelease pool before the base
 * GL fixture tears down.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "tests/support/EngineGLTest.h"

using namespace engine2d;

namespace {

// Opens the vertex arrays a colour layer hands to GL.
template <typename Layer> class Inspected : public Layer {
public:
    using Layer::m_squareColors;
    using Layer::m_squareVertices;
};

using InspectedColor = Inspected<CCLayerColor>;
using InspectedGradient = Inspected<CCLayerGradient>;

// Expected RGBA of one vertex as floats in 0..1, matched against a ccColor4F channel by channel
// within 1e-4.
struct Rgba4 {
    float r, g, b, a;
};

void expectColours(const ccColor4F (&actual)[4], const Rgba4 (&expected)[4], const std::string& what)
{
    for (int i = 0; i < 4; ++i) {
        // Tags every failure with the case label and vertex index, so a wrong corner inside a
        // table case is named in the output.
        SCOPED_TRACE(what + ", vertex " + std::to_string(i));
        EXPECT_NEAR(actual[i].r, expected[i].r, 1e-4);
        EXPECT_NEAR(actual[i].g, expected[i].g, 1e-4);
        EXPECT_NEAR(actual[i].b, expected[i].b, 1e-4);
        EXPECT_NEAR(actual[i].a, expected[i].a, 1e-4);
    }
}

// Opaque grey of level v, as white-to-black gradients produce.
constexpr Rgba4 grey(float v) { return { v, v, v, 1.0f }; }

// Byte 128 as a GL float is 128 / 255 ≈ 0.50196; a plain 0.5 would be 0.00196 off and miss the
// 1e-4 tolerance.
constexpr float kHalf = 128 / 255.0f;
// Uncompressed, an axis-aligned direction leaves the corners short of the pure colours; kNear +
// kFar = 1, so the two ends sit symmetrically around mid-grey.
constexpr float kNear = 0.1464466f; // (√2 − 1) ÷ 2√2
constexpr float kFar = 0.8535534f; // (√2 + 1) ÷ 2√2

class CCLayerColorTest : public velorin_test::EngineGLTest {
protected:
    void TearDown() override
    {
        // Drains autoreleased objects before the base fixture's own tear-down runs.
        CCPoolManager::purgePoolManager();
        EngineGLTest::TearDown();
    }
};

TEST_F(CCLayerColorTest, ColourAndOpacityFillEveryVertexOfTheRectangle)
{
    // Made with new, so the test owns one reference and releases it at the end.
    auto* layer = new InspectedColor();
    // Alpha byte 128 becomes kHalf on every vertex, and RGB 255, 0, 0 becomes 1, 0, 0.
    ASSERT_TRUE(layer->initWithColor(ccColor4B { 255, 0, 0, 128 }));
    expectColours(layer->m_squareColors,
        { { 1, 0, 0, kHalf }, { 1, 0, 0, kHalf }, { 1, 0, 0, kHalf }, { 1, 0, 0, kHalf } }, "created");
    EXPECT_EQ(layer->getBlendFunc(), (ccBlendFunc { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA }));
    EXPECT_EQ(layer->getShaderProgram(),
        CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));

    // The vertices follow the same corner order as the colours: (0, 0), (w, 0), (0, h), (w, h).
    layer->setContentSize(CCSize(100, 50));
    const GLfloat corners[4][2] = { { 0, 0 }, { 100, 0 }, { 0, 50 }, { 100, 50 } };
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(layer->m_squareVertices[i][0], corners[i][0]) << i;
        EXPECT_FLOAT_EQ(layer->m_squareVertices[i][1], corners[i][1]) << i;
    }

    // Opacity rewrites only the alpha, 64 / 255 ≈ 0.251, and leaves the red channel as it was.
    layer->setOpacity(64);
    const float quarter = 64 / 255.0f;
    expectColours(layer->m_squareColors,
        { { 1, 0, 0, quarter }, { 1, 0, 0, quarter }, { 1, 0, 0, quarter }, { 1, 0, 0, quarter } },
        "opacity");

    // The new colour keeps the opacity just set; 51 / 255 is exactly 0.2.
    layer->setColor(ccColor3B { 0, 51, 255 });
    expectColours(layer->m_squareColors,
        { { 0, 0.2f, 1, quarter }, { 0, 0.2f, 1, quarter }, { 0, 0.2f, 1, quarter },
            { 0, 0.2f, 1, quarter } },
        "colour");
    layer->release();
}

TEST_F(CCLayerColorTest, GradientCornersFollowTheDirectionAndTheCompression)
{
    struct Case {
        CCPoint vector;
        bool compressed;
        Rgba4 expected[4]; // corners (0, 0), (w, 0), (0, h), (w, h)
    };
    // Start is white and end is black, so each grey level tells how close a corner is to the start
    // colour: 1 is pure start, 0 is pure end.
    const Case cases[] = {
        // Downwards: start at the top, end at the bottom.
        { { 0, -1 }, false, { grey(kNear), grey(kNear), grey(kFar), grey(kFar) } },
        { { 0, -1 }, true, { grey(0), grey(0), grey(1), grey(1) } },
        // Length does not matter, only the direction.
        { { 3, 0 }, false, { grey(kFar), grey(kNear), grey(kFar), grey(kNear) } },
        { { 3, 0 }, true, { grey(1), grey(0), grey(1), grey(0) } },
        // A diagonal reaches the pure colours at its corners either way.
        { { 1, 1 }, false, { grey(1), grey(0.5f), grey(0.5f), grey(0) } },
        { { -2, 2 }, true, { grey(0.5f), grey(1), grey(0), grey(0.5f) } },
        // No direction: the plain start colour.
        { { 0, 0 }, true, { grey(1), grey(1), grey(1), grey(1) } },
    };
    // A fresh layer for each case, so a direction or compression from one case cannot carry into
    // the next.
    for (const Case& c : cases) {
        auto* layer = new InspectedGradient();
        ASSERT_TRUE(
            layer->initWithColor(ccColor4B { 255, 255, 255, 255 }, ccColor4B { 0, 0, 0, 255 }, c.vector));
        // Set after init, so the setter itself has to recompute the colours.
        layer->setIsCompressedInterpolation(c.compressed);
        expectColours(layer->m_squareColors, c.expected,
            "vector (" + std::to_string(c.vector.x) + ", " + std::to_string(c.vector.y) + ")"
                + (c.compressed ? " compressed" : ""));
        layer->release();
    }
}

TEST_F(CCLayerColorTest, GradientOpacitiesAreScaledByTheLayerOpacity)
{
    auto* layer = new InspectedGradient();
    // Start is opaque red, end is transparent blue, and the direction is the default one. The top
    // pair of vertices gets the start colour and the bottom pair the end colour, each at its pure
    // value.
    ASSERT_TRUE(layer->initWithColor(ccColor4B { 255, 0, 0, 255 }, ccColor4B { 0, 0, 255, 0 }));
    EXPECT_EQ(layer->getOpacity(), 255);
    EXPECT_EQ(layer->getStartOpacity(), 255);
    EXPECT_EQ(layer->getEndOpacity(), 0);
    expectColours(layer->m_squareColors, { { 0, 0, 1, 0 }, { 0, 0, 1, 0 }, { 1, 0, 0, 1 }, { 1, 0, 0, 1 } },
        "opaque layer");

    // Layer opacity scales each end's own opacity: 255 × 128 / 255 gives kHalf at the top, and 0
    // stays 0 at the bottom; RGB is not scaled.
    layer->setOpacity(128);
    expectColours(layer->m_squareColors,
        { { 0, 0, 1, 0 }, { 0, 0, 1, 0 }, { 1, 0, 0, kHalf }, { 1, 0, 0, kHalf } }, "half layer");

    // After the swap the bottom (end) pair carries 255 × 128 / 255 = kHalf and the top (start)
    // pair carries 0.
    layer->setEndOpacity(255);
    layer->setStartOpacity(0);
    expectColours(layer->m_squareColors,
        { { 0, 0, 1, kHalf }, { 0, 0, 1, kHalf }, { 1, 0, 0, 0 }, { 1, 0, 0, 0 } }, "swapped opacities");
    layer->release();
}

TEST_F(CCLayerColorTest, GradientMadeEmptyTakesItsLookFromTheSetters)
{
    // The layout reader's way: made empty, then given its properties one by one.
    auto* layer = new InspectedGradient();
    // init() without colours leaves every vertex at zero, alpha included.
    ASSERT_TRUE(layer->init());
    EXPECT_FALSE(layer->getIsCompressedInterpolation());
    expectColours(
        layer->m_squareColors, { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } }, "created");

    layer->setStartColor(ccColor3B { 255, 255, 255 });
    layer->setStartOpacity(255);
    layer->setEndOpacity(255);
    layer->setOpacity(255);
    // The vector is still zero here, so every corner takes the start colour. The end colour was
    // never set and stays black, as the compressed check below shows.
    expectColours(layer->m_squareColors, { grey(1), grey(1), grey(1), grey(1) }, "no direction yet");

    layer->setVector(CCPoint(0, -1));
    expectColours(layer->m_squareColors, { grey(kNear), grey(kNear), grey(kFar), grey(kFar) }, "downwards");
    layer->setIsCompressedInterpolation(true);
    expectColours(layer->m_squareColors, { grey(0), grey(0), grey(1), grey(1) }, "compressed");
    layer->release();
}

} // namespace
