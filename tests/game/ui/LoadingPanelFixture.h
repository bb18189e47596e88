// The loading panel's layout in the test's own bundle: a 200 x 10 bar and a
// 100 x 20 text, both members of a "LoadingLayer" root, with the panel's
// particles; a layout can leave a member out.
#pragma once

#include <string>

#include "assets/writers/LayoutWriter.h"
#include "assets/writers/ParticleWriter.h"
#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "game/ui/LoadingLayer.h"
#include "tests/game/effects/ScreenFixture.h"

namespace velorin_test {

class LoadingPanelTest : public ScreenTest {
protected:
    static constexpr float kBarWidth = 200;
    static constexpr float kBarHeight = 10;
    static constexpr float kTextWidth = 100;
    static constexpr float kTextHeight = 20;
    static inline const Rgba kBar { 250, 200, 40, 255 };

    void SetUp() override
    {
        ScreenTest::SetUp();
        writePicture("bar.png", static_cast<int>(kBarWidth), static_cast<int>(kBarHeight), kBar);
        writePicture("text.png", static_cast<int>(kTextWidth), static_cast<int>(kTextHeight),
            Rgba(255, 255, 255, 255));
        writePicture("spark.png", 4, 4, Rgba(255, 255, 255, 255));
        assets::ParticleDescription sparks;
        sparks.textureFileName = "spark.png";
        ASSERT_TRUE(assets::writeParticleDescription(bundle.path() + "/" + LoadingLayer::kParticles, sparks));
        writePanelLayout(true, true);
    }

    // "GUI_Loading.ccb" with the members asked for; the bar sits at the
    // bottom left corner of the screen.
    void writePanelLayout(bool withBar, bool withText)
    {
        assets::LayoutNode root("CCLayer");
        root.set("customClass", LoadingLayer::kClassName);
        root.set("contentSize", assets::layoutSize(480, 320));
        assets::LayoutNode bar("CCSprite");
        bar.set("spriteFile", "bar.png").set("anchorPoint", assets::layoutPoint(0, 0));
        bar.set("position", assets::layoutPoint(0, 0));
        if (withBar) {
            bar.set("memberVarAssignmentType", 1).set("memberVarAssignmentName", "progressBar");
        }
        assets::LayoutNode text("CCSprite");
        text.set("spriteFile", "text.png").set("position", assets::layoutPoint(240, 100));
        if (withText) {
            text.set("memberVarAssignmentType", 1).set("memberVarAssignmentName", "loadingText");
        }
        root.add(bar).add(text);
        ASSERT_TRUE(assets::writeLayout(bundle.path() + "/GUI_Loading.ccb", assets::Layout(root)));
    }

    // A panel read from the layout, as the loading scene reads it.
    static LoadingLayer* readPanel()
    {
        LoadingLayer::registerClass();
        return dynamic_cast<LoadingLayer*>(
            engine2d::CCBReader::sharedReader()->nodeGraphFromFile("GUI_Loading.ccb"));
    }

    // How much of the bar and of the text show: their texture rectangles.
    static float barWidth(LoadingLayer* panel)
    {
        return panel->getProgressBar()->getTextureRect().size.width;
    }
    static float textWidth(LoadingLayer* panel)
    {
        return panel->getLoadingText()->getTextureRect().size.width;
    }
};

} // namespace velorin_test
