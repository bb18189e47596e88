// The hanging board in the running screen, touched through the GL view: it
// waits above the screen until it enters, drops in, holds every touch while
// it is in the scene, and goes with its close button or the back key.
#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "game/ui/BaseBoardLayer.h"
#include "tests/game/ui/PanelFixture.h"
#include "tests/support/TouchCounter.h"

using namespace engine2d;
using velorin_test::xy;

namespace {

class BaseBoardLayerTest : public velorin_test::PanelTest { };

} // namespace

TEST_F(BaseBoardLayerTest, TheBoardWaitsAboveUntilItEntersARunningScene)
{
    auto* board = new BaseBoardLayer();
    ASSERT_NE(board->getBackground(), nullptr) << "the bundle draws the board";
    ASSERT_NE(board->getCloseButton(), nullptr);
    const CCPoint above = board->getBoard()->getPosition();
    EXPECT_GT(above.y, VisibleRect::getVisibleRect().size.height);

    // A parent outside the running scene: the board never shows.
    CCLayer* offstage = CCLayer::create();
    offstage->addChild(board);
    seconds(1);
    EXPECT_EQ(xy(board->getBoard()->getPosition()), xy(above));
    EXPECT_FALSE(board->isShown());
    board->removeFromParentAndCleanup(true);

    screen()->addChild(board, 50);
    board->release();
    seconds(1);
    EXPECT_TRUE(board->isShown());
    EXPECT_EQ(xy(board->getBoard()->getPosition()), xy(VisibleRect::center()));
}

TEST_F(BaseBoardLayerTest, EveryTouchIsSwallowedFromDropInToBounceAway)
{
    auto* below = new velorin_test::TouchCounter(0);
    auto* menus = new velorin_test::TouchCounter(CCMenu::kCCMenuTouchPriority);
    screen()->addChild(below);
    screen()->addChild(menus);
    below->release();
    menus->release();
    frames(1);
    tapAt(CCPoint(10, 10));
    ASSERT_EQ(below->touches + menus->touches, 1) << "the counters take touches without a board";

    auto* board = new BaseBoardLayer();
    board->retain();
    screen()->addChild(board, 50);
    board->release();
    const CCPoint places[] = { { 5, 5 }, { 475, 315 }, { 240, 160 }, { 5, 315 } };
    auto tapEverywhere = [&] {
        for (const CCPoint& at : places) {
            tapAt(at);
        }
    };
    frames(2);
    ASSERT_FALSE(board->isShown());
    tapEverywhere(); // dropping in
    seconds(1);
    ASSERT_TRUE(board->isShown());
    tapEverywhere(); // up
    tap(board->getCloseButton()); // the close button still works
    EXPECT_FALSE(board->isShown());
    frames(10);
    EXPECT_NE(board->getParent(), nullptr) << "still bouncing away";
    tapEverywhere();
    EXPECT_EQ(below->touches + menus->touches, 1);

    seconds(1.5);
    EXPECT_EQ(board->getParent(), nullptr) << "gone once it has bounced away";
    board->release();
    tapAt(CCPoint(10, 10));
    EXPECT_EQ(below->touches + menus->touches, 2) << "touches reach the screen again";
}

TEST_F(BaseBoardLayerTest, TheBackKeyClosesTheBoardAtOnceEvenAsItDropsInAndOnlyOnce)
{
    CCKeypadDispatcher* keys = CCDirector::sharedDirector()->getKeypadDispatcher();
    auto* board = new BaseBoardLayer();
    screen()->addChild(board, 50);
    frames(2);
    ASSERT_FALSE(board->isShown()) << "dropping in";
    const float dropping = board->getBoard()->getPositionY();
    ASSERT_TRUE(keys->dispatchBackKey());
    frames(10);
    ASSERT_NE(board->getParent(), nullptr) << "bouncing away";
    // A second key while it leaves neither starts the bounce again nor
    // reaches what lies under it.
    ASSERT_TRUE(keys->dispatchBackKey());
    // The bounce takes 0.75 s from the first key.
    seconds(0.7f);
    EXPECT_EQ(board->getParent(), nullptr);
    EXPECT_FALSE(board->isShown()) << "it never came down";
    EXPECT_GT(dropping, VisibleRect::center().y);
    board->release();
}
