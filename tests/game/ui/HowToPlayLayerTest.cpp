// The how-to-play screen from the built bundle in the running screen, swiped
// through the GL view: a swipe must be longer than 40 points to turn the
// page, the pages stop at both ends, and the back key removes the screen at
// once.
#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/support/VisibleRect.h"
#include "game/ui/CHelpLayerBase.h"
#include "game/ui/HowToPlayLayer.h"
#include "tests/game/ui/PanelFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

class HowToPlayLayerTest : public velorin_test::PanelTest {
protected:
    HowToPlayLayer* open()
    {
        HowToPlayLayer* layer = HowToPlayLayer::create();
        if (layer) {
            screen()->addChild(layer, 100);
            layer->show();
            seconds(1);
        }
        return layer;
    }

    static unsigned childCount(const CCNode* node)
    {
        return node->getChildren() ? node->getChildren()->count() : 0;
    }

    // A swipe across the middle of the screen, by dx points.
    void swipe(float dx)
    {
        press(CCPoint(240, 160));
        drag(CCPoint(240 + dx / 2, 160));
        drag(CCPoint(240 + dx, 160));
        lift(CCPoint(240 + dx, 160));
        seconds(0.3);
    }
};

} // namespace

TEST_F(HowToPlayLayerTest, SwipesLongerThanFortyPointsTurnThePage)
{
    velorin_test::ReportLog log;
    HowToPlayLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.text();
    ASSERT_EQ(childCount(layer->getPages()), 7u) << "seven pages from the bundle";
    const float width = VisibleRect::getVisibleRect().size.width;
    struct Case {
        const char* name;
        float dx;
        int page;
    };
    const Case cases[] = {
        { "40 points snap back", -40, 0 },
        { "41 points turn to the next page", -41, 1 },
        { "and back", 41, 0 },
        { "past the first page", 120, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        swipe(c.dx);
        EXPECT_EQ(layer->getPage(), c.page);
        EXPECT_FLOAT_EQ(layer->getPages()->getPositionX(), -width * static_cast<float>(c.page));
    }
    for (int i = 0; i < 8; ++i) {
        swipe(-60);
    }
    EXPECT_EQ(layer->getPage(), 6) << "the last page stays the last";
    EXPECT_FLOAT_EQ(layer->getPages()->getPositionX(), -6 * width);
}

TEST_F(HowToPlayLayerTest, TheBackKeyRemovesTheScreenAtOnce)
{
    HowToPlayLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    const unsigned before = childCount(screen());
    layer->keyBackClicked();
    EXPECT_EQ(childCount(screen()), before - 1);
}
