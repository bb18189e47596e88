// The music panel from the built bundle in the running screen: the six
// states the music player reports, its slide in and out on the music button
// and by itself, and its handle.
#include <string>

#include <gtest/gtest.h>

#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/ports/HudPort.h"
#include "game/ui/MusicManagerLayerBred.h"
#include "game/ui/ScoreBarLayer.h"
#include "tests/game/StandInPlaySession.h"
#include "tests/game/ui/PanelFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

class MusicManagerLayerTest : public velorin_test::PanelTest {
protected:
    void TearDown() override
    {
        MusicManagerLayerBred::purgeShared();
        PanelTest::TearDown();
    }

    MusicManagerLayerBred* open()
    {
        MusicManagerLayerBred* panel = MusicManagerLayerBred::sharedMusicManagerLayer();
        screen()->addChild(panel, 400);
        frames(1);
        return panel;
    }

    static float x(MusicManagerLayerBase* panel) { return panel->getPanel()->getPositionX(); }
};

} // namespace

TEST_F(MusicManagerLayerTest, EachStateShowsItsSourceAndWhetherItPlays)
{
    velorin_test::ReportLog log;
    MusicManagerLayerBred* panel = open();
    EXPECT_TRUE(log.lines().empty()) << log.text();
    ASSERT_NE(panel->getPlayPause(), nullptr);
    ASSERT_NE(panel->getSoundtrackButton(), nullptr);
    ASSERT_NE(panel->getOwnMusicButton(), nullptr);
    struct Case {
        int state;
        const char* status;
        unsigned playPause; // 1 shows pause while playing
        unsigned soundtrack, ownMusic; // 1 lit
    };
    const Case cases[] = {
        { 1, "Playing", 1, 1, 0 },
        { 2, "Pause", 0, 1, 0 },
        { 3, "Playing", 1, 1, 0 },
        { 4, "Pause", 0, 1, 0 },
        { 5, "Playing", 1, 0, 1 },
        { 6, "Pause", 0, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        panel->refreshPanelState(c.state);
        EXPECT_EQ(std::string(panel->getStatusLabel()->getString()), c.status);
        EXPECT_EQ(panel->getPlayPause()->getSelectedIndex(), c.playPause);
        EXPECT_EQ(panel->getSoundtrackButton()->getSelectedIndex(), c.soundtrack);
        EXPECT_EQ(panel->getOwnMusicButton()->getSelectedIndex(), c.ownMusic);
        EXPECT_NE(panel->getPanel()->getChildByTag(MusicManagerLayerBase::kTitleTag), nullptr);
    }
    // Numbers outside the six change nothing.
    for (int state : { 0, 7, -1 }) {
        panel->refreshPanelState(state);
        EXPECT_EQ(std::string(panel->getStatusLabel()->getString()), "Pause");
        EXPECT_EQ(panel->getOwnMusicButton()->getSelectedIndex(), 1u);
    }
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST_F(MusicManagerLayerTest, ThePanelSlidesInOnTheButtonAndOutByItself)
{
    MusicManagerLayerBred* panel = open();
    const float hidden = panel->hiddenX();
    EXPECT_FLOAT_EQ(x(panel), hidden);
    EXPECT_FALSE(panel->isPanelShown());

    panel->togglePanel();
    seconds(0.3);
    const float sliding = x(panel);
    EXPECT_GT(sliding, hidden);
    panel->togglePanel();
    seconds(0.4);
    EXPECT_TRUE(panel->isPanelShown()) << "the button does nothing while the panel slides";

    seconds(4);
    EXPECT_TRUE(panel->isPanelShown());
    seconds(1.5);
    EXPECT_FLOAT_EQ(x(panel), hidden) << "it hides itself 5 s after showing";

    panel->togglePanel();
    seconds(1);
    ASSERT_TRUE(panel->isPanelShown());
    panel->togglePanel();
    seconds(1);
    EXPECT_FLOAT_EQ(x(panel), hidden) << "the button hides it";
}

TEST_F(MusicManagerLayerTest, TheHandleClaimsATouchWhileHiddenAndShowsNothing)
{
    MusicManagerLayerBred* panel = open();
    const float hidden = x(panel);
    // View points (origin top left) of a phone; the handle spans GL (0, 100)
    // to (75, 200).
    struct Case {
        float glX, glY;
        bool claimed;
    };
    const Case cases[] = { { 30, 150, true }, { 74, 101, true }, { 80, 150, false }, { 30, 250, false } };
    for (const Case& c : cases) {
        CCTouch touch;
        touch.setTouchPoint(0, c.glX, kHeight - c.glY);
        EXPECT_EQ(panel->ccTouchBegan(&touch, nullptr), c.claimed) << c.glX << "," << c.glY;
    }
    seconds(1);
    EXPECT_FLOAT_EQ(x(panel), hidden) << "without hold nothing moves";

    // While shown, a touch anywhere keeps it up for 5 s more and is not
    // claimed.
    panel->togglePanel();
    seconds(4);
    CCTouch touch;
    touch.setTouchPoint(0, 300, 100);
    EXPECT_FALSE(panel->ccTouchBegan(&touch, nullptr));
    seconds(4);
    EXPECT_TRUE(panel->isPanelShown());
    seconds(2);
    EXPECT_FLOAT_EQ(x(panel), hidden);
}

TEST_F(MusicManagerLayerTest, TheScoreBarHoldsThePanelAndPassesTheMusicStateOn)
{
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UI_GameMenuLayer.plist");
    velorin_test::StandInPlaySession play(scene);
    ScoreBarLayer* bar = ScoreBarLayer::createFromLayout();
    ASSERT_NE(bar, nullptr);
    bar->setGameScene(&play);
    root()->addChild(bar, 10);
    MusicManagerLayerBred* panel = MusicManagerLayerBred::existingShared();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), bar);
    EXPECT_EQ(panel->getZOrder(), ScoreBarLayer::kMusicPanelZ);
    // At the middle of the left edge, so that the whole panel is on screen.
    EXPECT_EQ(velorin_test::xy(panel->getPosition()), velorin_test::xy(CCPoint(0, 160)));

    HudPort::shared().refreshMusicPanel(6);
    EXPECT_EQ(std::string(panel->getStatusLabel()->getString()), "Pause");
    EXPECT_EQ(panel->getOwnMusicButton()->getSelectedIndex(), 1u);

    bar->onMusicButton(nullptr);
    seconds(1);
    EXPECT_TRUE(panel->isPanelShown());
    bar->removeFromParentAndCleanup(true);
}

// The backpack stands over the bar: the open panel slides out above it and
// a tap on the panel's button reaches the panel, not the button under it.
TEST_F(MusicManagerLayerTest, TheOpenPanelStandsOverTheBackpackAndTakesTheTapsOnItsButtons)
{
    struct Counter : CCObject {
        void onTap(CCObject*) { ++taps; }
        int taps = 0;
    } under;
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UI_GameMenuLayer.plist");
    velorin_test::StandInPlaySession play(scene);
    ScoreBarLayer* bar = ScoreBarLayer::createFromLayout();
    ASSERT_NE(bar, nullptr);
    bar->setGameScene(&play);
    root()->addChild(bar, 2);
    // A button as wide as the screen, on the layer above the bar.
    CCSprite* picture = CCSprite::emptySprite();
    picture->setTextureRect(CCRect(0, 0, kWidth, kHeight));
    CCMenuItemSprite* button = CCMenuItemSprite::create(picture, nullptr, &under, menu_selector(Counter::onTap));
    ASSERT_NE(button, nullptr);
    button->setPosition(CCPoint(kWidth / 2, kHeight / 2));
    CCMenu* backpack = CCMenu::createWithItem(button);
    backpack->setPosition(CCPointZero);
    root()->addChild(backpack, 3);
    frames(1);

    MusicManagerLayerBred* panel = MusicManagerLayerBred::existingShared();
    ASSERT_NE(panel, nullptr);
    bar->onMusicButton(nullptr);
    seconds(1);
    ASSERT_TRUE(panel->isPanelShown());
    EXPECT_EQ(panel->getParent(), root()) << "laid over the bar's own layer";
    EXPECT_GT(panel->getZOrder(), backpack->getZOrder());
    EXPECT_EQ(velorin_test::xy(panel->getPosition()), velorin_test::xy(CCPoint(0, 160)));

    const unsigned index = panel->getPlayPause()->getSelectedIndex();
    tap(panel->getPlayPause());
    EXPECT_NE(panel->getPlayPause()->getSelectedIndex(), index) << "the panel's button did not hear the tap";
    EXPECT_EQ(under.taps, 0) << "the button under the panel took the tap";
    backpack->removeFromParentAndCleanup(true);
    bar->removeFromParentAndCleanup(true);
}
