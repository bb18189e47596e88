// The loading panel: nothing of the bar and the text before the first
// progress, then both revealed from the left by the share loaded, never
// past whole; a layout without a member still makes a working panel.
#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/particle_nodes/CCParticleSystem.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "tests/game/ui/LoadingPanelFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

class LoadingLayerTest : public velorin_test::LoadingPanelTest { };

TEST_F(LoadingLayerTest, BothImagesGrowFromTheLeftByTheShareLoaded)
{
    struct Case {
        int total, progress;
        int loaded;
        float share;
    } cases[] = {
        { 32, 0, 0, 0.0f },
        { 32, 8, 8, 0.25f },
        { 32, 32, 32, 1.0f },
        { 32, 40, 32, 1.0f },
        { 0, 0, 0, 1.0f },
        { -3, 5, 5, 1.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.progress << " of " << c.total);
        LoadingLayer* panel = readPanel();
        ASSERT_NE(panel, nullptr);
        panel->setProgressTotal(c.total);
        // Nothing shows before the first progress.
        EXPECT_EQ(barWidth(panel), 0);
        EXPECT_EQ(textWidth(panel), 0);

        panel->setProgress(c.progress);
        EXPECT_EQ(panel->getLoaded(), c.loaded);
        EXPECT_FLOAT_EQ(barWidth(panel), c.share * kBarWidth);
        EXPECT_FLOAT_EQ(panel->getProgressBar()->getTextureRect().size.height, kBarHeight);
        EXPECT_FLOAT_EQ(textWidth(panel), c.share * kTextWidth);
        EXPECT_FLOAT_EQ(panel->getLoadingText()->getTextureRect().size.height, kTextHeight);
    }
}

TEST_F(LoadingLayerTest, TheBarIsDrawnAsFarAsItIsFilled)
{
    LoadingLayer* panel = readPanel();
    ASSERT_NE(panel, nullptr);
    panel->setProgressTotal(4);
    panel->setProgress(1);
    draw(panel->getProgressBar());
    // A quarter of the 200-point bar from its left end: colour to x 50, then
    // nothing.
    EXPECT_EQ(gl.pixel(25, 5), kBar);
    EXPECT_EQ(gl.pixel(75, 5), velorin_test::Rgba(0, 0, 0, 255));
}

TEST_F(LoadingLayerTest, TheParticlesSitAboveTheBar)
{
    LoadingLayer* panel = readPanel();
    ASSERT_NE(panel, nullptr);
    CCParticleSystem* particles = nullptr;
    CCArray* children = panel->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        if (auto* child = dynamic_cast<CCParticleSystem*>(children->objectAtIndex(i))) {
            particles = child;
        }
    }
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getPositionY(), 54);
}

TEST_F(LoadingLayerTest, AMemberMissingFromTheLayoutIsLeftOutWithOneLine)
{
    writePanelLayout(false, true);
    velorin_test::ReportLog log;
    LoadingLayer* panel = readPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_NE(log.text().find("progressBar"), std::string::npos) << log.text();
    EXPECT_EQ(panel->getProgressBar(), nullptr);

    panel->setProgressTotal(2);
    panel->setProgress(1);
    EXPECT_FLOAT_EQ(textWidth(panel), kTextWidth / 2);
}

} // namespace
