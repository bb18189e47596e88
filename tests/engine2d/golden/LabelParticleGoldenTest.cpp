// A bitmap-font label, a character-map label and a particle drawn by the
// director into the headless surface, read back and compared at known points
// with colours worked out by hand: the test font's page and the spark are
// solid white, so each glyph and the particle show their tint exactly.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/writers/ParticleWriter.h"
#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/label_nodes/CCLabelBMFont.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/linux/FrameDriver.h"
#include "tests/support/FontFixture.h"

using namespace engine2d;
using velorin_test::Rgba;

namespace {

// pixel() and the statistics scan index the capture with these, so they must match the size handed
// to FontFixture.
constexpr int kLabelParticleWidth = 96;
constexpr int kLabelParticleHeight = 64;

class LabelParticleGoldenTest : public velorin_test::FontFixture {
protected:
    LabelParticleGoldenTest()
        : FontFixture(kLabelParticleWidth, kLabelParticleHeight)
    {
    }

    void SetUp() override
    {
        FontFixture::SetUp();
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
    }

    void TearDown() override
    {
        // Switches off the statistics the second test enables before the director is ended.
        director->setDisplayStats(false);
        director->end();
        director->mainLoop();
        CCDirectorCaller::destroy();
        FontFixture::TearDown();
    }

    // Arms the capture, then draws one scene; pixel() later reads the same capture buffer.
    const std::vector<unsigned char>& drawFrame()
    {
        gl.surface().captureNextFrame();
        director->drawScene();
        EXPECT_TRUE(gl.surface().hasCapture());
        return gl.surface().capture();
    }

    // The snapshot's pixel at (x, y), origin at the bottom left.
    Rgba pixel(int x, int y)
    {
        const std::vector<unsigned char>& frame = gl.surface().capture();
        // y counts up from the bottom, but buffer rows run from the top: (2, 2) is row 61, at byte
        // (61 * 96 + 2) * 4 = 23432.
        const size_t at = (static_cast<size_t>(kLabelParticleHeight - 1 - y) * kLabelParticleWidth + x) * 4;
        return Rgba(frame[at], frame[at + 1], frame[at + 2], frame[at + 3]);
    }

    CCDirector* director = CCDirector::sharedDirector();
};

TEST_F(LabelParticleGoldenTest, LabelsAndAParticleOverABackground)
{
    // A solid white 8 pixel page, so the spark shows exactly its green tint.
    writePage("spark.png", 8);
    assets::ParticleDescription spark;
    spark.maxParticles = 1;
    // A long lifespan keeps the one particle alive until the frame is drawn.
    spark.particleLifespan = 60;
    spark.startParticleSize = 8;
    spark.startColor = { 0, 1, 0, 1 };
    spark.finishColor = { 0, 1, 0, 1 };
    spark.sourcePositionx = 64;
    spark.sourcePositiony = 24;
    spark.textureFileName = "spark.png";
    bundle.write("spark.plist", assets::particleDescriptionXml(spark));

    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccColor4B { 0, 0, 255, 255 }));

    // "AB": 16 x 10 points centred on (24, 40).
    CCLabelBMFont* label = CCLabelBMFont::labelWithString("AB", "test.fnt");
    ASSERT_NE(label, nullptr);
    label->setColor(ccColor3B { 255, 0, 0 });
    label->setPosition(CCPoint(24, 40));
    scene->addChild(label);

    // "12": two 6 x 10 cells from (70, 40).
    CCLabelAtlas* digits = CCLabelAtlas::labelWithString("12", "test.png", 6, 10, '0');
    ASSERT_NE(digits, nullptr);
    digits->setColor(ccColor3B { 255, 255, 0 });
    digits->setPosition(CCPoint(70, 40));
    scene->addChild(digits);

    // One particle, born before the frame: 8 x 8 points around (64, 24).
    CCParticleSystemQuad* particles = CCParticleSystemQuad::particleWithFile("spark.plist");
    ASSERT_NE(particles, nullptr);
    particles->setEmissionRate(1000);
    // 1000 per second over 0.01 s makes ten due, and maxParticles of 1 is expected to leave one,
    // as the next line checks.
    particles->update(0.01f);
    ASSERT_EQ(particles->getParticleCount(), 1u);
    scene->addChild(particles);

    director->runWithScene(scene);
    // Reset just before the frame, so the count holds only this frame's draws.
    g_drawCount = 0;
    drawFrame();
    EXPECT_EQ(g_drawCount, 4u); // background, label, digits, particles: one draw each

    struct Probe {
        int x, y;
        Rgba expected;
    };
    // Each element has points inside and just outside it: the label spans x 16 to 32, y 35 to 45;
    // the digits x 70 to 82, y 40 to 50; the particle x 60 to 68, y 20 to 28. Points outside them
    // must show the blue background.
    const Probe probes[] = {
        { 2, 2, { 0, 0, 255, 255 } },
        { 17, 36, { 255, 0, 0, 255 } },
        { 24, 40, { 255, 0, 0, 255 } },
        { 31, 44, { 255, 0, 0, 255 } },
        { 14, 40, { 0, 0, 255, 255 } },
        { 34, 40, { 0, 0, 255, 255 } },
        { 24, 47, { 0, 0, 255, 255 } },
        { 71, 41, { 255, 255, 0, 255 } },
        { 81, 49, { 255, 255, 0, 255 } },
        { 84, 45, { 0, 0, 255, 255 } },
        { 61, 21, { 0, 255, 0, 255 } },
        { 64, 24, { 0, 255, 0, 255 } },
        { 67, 27, { 0, 255, 0, 255 } },
        { 58, 24, { 0, 0, 255, 255 } },
        { 64, 30, { 0, 0, 255, 255 } },
    };
    for (const Probe& probe : probes) {
        const Rgba seen = pixel(probe.x, probe.y);
        // Allows 2 per channel for blending rounding.
        EXPECT_TRUE(velorin_test::near(seen, probe.expected, 2))
            << "at (" << probe.x << ", " << probe.y << ") expected " << probe.expected << ", saw " << seen;
    }
    EXPECT_TRUE(asserts.empty());
}

TEST_F(LabelParticleGoldenTest, StatisticsDrawOverTheSceneAndResetTheDrawCount)
{
    director->runWithScene(CCScene::create());
    director->setDisplayStats(true);
    // Starts at 100, so the reset to 0 by the statistics draw is visible.
    g_drawCount = 100;
    const std::vector<unsigned char>& frame = drawFrame();
    EXPECT_EQ(g_drawCount, 0u);

    // The frame-rate label's text sits around (20, 10) on black.
    int lit = 0;
    // Scans x 4 to 39, y 2 to 17 and counts pixels whose red exceeds 64; the black background
    // counts none, so more than ten lit pixels shows the label was drawn.
    for (int y = 2; y < 18; ++y) {
        for (int x = 4; x < 40; ++x) {
            const size_t at
                = (static_cast<size_t>(kLabelParticleHeight - 1 - y) * kLabelParticleWidth + x) * 4;
            lit += frame[at] > 64;
        }
    }
    EXPECT_GT(lit, 10);
}

} // namespace
