// The music panel from the built bundle in the running screen: the six
// states the music player reports, its slide in and out on the music button
// and by itself, its handle, and the taps it takes over the bar and the
// backpack.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCAffineTransform.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/ports/HudPort.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/CPlayerBackpack.h"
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
        director->setContentScaleFactor(1.0f);
    }

    // Pixels per point as the window of this high-density phone sets them:
    // the art keeps its size in points, so that the panel covers what it
    // covers in play.
    void denseArt() { director->setContentScaleFactor(2.0f); }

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
    // Laid on the bar's own layer as the bar enters it, over the bar and
    // the backpack beside it.
    EXPECT_EQ(panel->getParent(), root());
    EXPECT_EQ(panel->getZOrder(), ScoreBarLayer::kMusicPanelZ);
    // At the middle of the left edge, so that the whole panel is on screen.
    EXPECT_EQ(velorin_test::xy(panel->getPosition()), velorin_test::xy(CCPoint(0, 160)));

    HudPort::shared().refreshMusicPanel(6);
    EXPECT_EQ(std::string(panel->getStatusLabel()->getString()), "Pause");
    EXPECT_EQ(panel->getOwnMusicButton()->getSelectedIndex(), 1u);

    bar->onMusicButton(nullptr);
    seconds(1);
    EXPECT_TRUE(panel->isPanelShown());
    EXPECT_EQ(panel->getParent(), root()) << "opening it moves it nowhere";
    bar->removeFromParentAndCleanup(true);
}

// The open panel takes every tap that begins on it, on its buttons and
// between them, even over a button registered after it; taps elsewhere pass
// on to what lies there.
TEST_F(MusicManagerLayerTest, TheOpenPanelTakesEveryTapOnItselfAndNoneElsewhere)
{
    denseArt();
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
    // A button as wide as the screen, on the layer above the bar, its menu
    // registered after the panel's.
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
    tapAt(CCPoint(30, 150));
    EXPECT_EQ(under.taps, 1) << "the hidden panel takes nothing, its handle area included";

    bar->onMusicButton(nullptr);
    seconds(1);
    ASSERT_TRUE(panel->isPanelShown());
    EXPECT_GT(panel->getZOrder(), backpack->getZOrder());

    // A corner of the panel's picture that no button of it covers.
    CCSprite* board = panel->getPanel();
    const CCPoint corner(board->getContentSize().width - 6, 6);
    CCArray* items = panel->getMenu()->getChildren();
    ASSERT_NE(items, nullptr);
    for (unsigned i = 0; i < items->count(); ++i) {
        ASSERT_FALSE(static_cast<CCMenuItem*>(items->objectAtIndex(i))->rect().containsPoint(corner));
    }
    const CCPoint between = board->convertToWorldSpace(corner);

    const unsigned index = panel->getPlayPause()->getSelectedIndex();
    tap(panel->getPlayPause());
    EXPECT_NE(panel->getPlayPause()->getSelectedIndex(), index) << "the panel's button did not hear the tap";
    EXPECT_EQ(under.taps, 1) << "the button under the panel's button took the tap";

    const struct {
        const char* where;
        CCPoint at;
        int taps; // of the button under the panel, after the tap
    } cases[] = {
        { "between the panel's buttons", between, 1 },
        { "right of the panel", CCPoint(kWidth - 20, kHeight / 2), 2 },
        { "above the panel", CCPoint(40, kHeight - 10), 3 },
    };
    for (const auto& c : cases) {
        tapAt(c.at);
        EXPECT_EQ(under.taps, c.taps) << c.where;
        EXPECT_TRUE(panel->isPanelShown()) << c.where;
    }
    // A finger that lands between the buttons and slides onto one presses
    // nothing.
    const unsigned shown = panel->getPlayPause()->getSelectedIndex();
    press(between);
    const CCSize size = panel->getPlayPause()->getContentSize();
    const CCPoint onButton = panel->getPlayPause()->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    drag(onButton);
    lift(onButton);
    EXPECT_EQ(panel->getPlayPause()->getSelectedIndex(), shown);
    EXPECT_EQ(under.taps, 3);

    backpack->removeFromParentAndCleanup(true);
    bar->removeFromParentAndCleanup(true);
}

// The panel's menu registers as the bar enters, before the backpack's: each
// button of the bar and the backpack still hears a press on it, unless the
// open panel lies over it, and the panel's buttons hear theirs.
TEST_F(MusicManagerLayerTest, TheBarsTheBackpacksAndThePanelsButtonsEachHearTheirOwnPresses)
{
    denseArt();
    velorin_test::StandInPlaySession play(scene);
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UI_GameMenuLayer.plist");
    setIntegerSetting("LaserNum", 2);
    ScoreBarLayer* bar = ScoreBarLayer::createFromLayout();
    ASSERT_NE(bar, nullptr);
    bar->setGameScene(&play);
    root()->addChild(bar, 2);
    CPlayerBackpack* backpack = CPlayerBackpack::create(bar);
    ASSERT_NE(backpack, nullptr);
    root()->addChild(backpack, 3);
    frames(1);
    MusicManagerLayerBred* panel = MusicManagerLayerBred::existingShared();
    ASSERT_NE(panel, nullptr);

    std::vector<std::pair<std::string, CCMenuItem*>> buttons = {
        { "the bar's pause", dynamic_cast<CCMenuItem*>(bar->member(ScoreBarLayer::kMenuItemPause)) },
        { "the bar's coins", dynamic_cast<CCMenuItem*>(bar->member(ScoreBarLayer::kMoneyItem)) },
        { "the backpack's gems", backpack->getGemButton() },
        { "the backpack's lasers", backpack->getLaserButton() },
    };
    ASSERT_NE(backpack->getShellMenu(), nullptr);
    ASSERT_NE(backpack->getShellMenu()->getChildren(), nullptr);
    buttons.emplace_back(
        "the backpack's shells", static_cast<CCMenuItem*>(backpack->getShellMenu()->getChildren()->objectAtIndex(0)));
    for (const auto& [name, item] : buttons) {
        ASSERT_NE(item, nullptr) << name;
    }
    std::vector<std::pair<std::string, CCMenuItem*>> own = {
        { "the panel's play", panel->getPlayPause() },
        { "the panel's own music", panel->getOwnMusicButton() },
        { "the panel's soundtrack", panel->getSoundtrackButton() },
    };
    auto centre = [](CCNode* node) {
        const CCSize size = node->getContentSize();
        return node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    };
    // Which button a finger pressed at the point holds; the finger slides
    // off to the field's middle before it lifts, so that nothing is pressed.
    auto heard = [&](const CCPoint& at) -> std::string {
        press(at);
        std::string name = "nothing";
        for (const auto* list : { &buttons, &own }) {
            for (const auto& [button, item] : *list) {
                if (item->isSelected()) {
                    name = button;
                }
            }
        }
        drag(CCPoint(kWidth / 2, kHeight / 2));
        lift(CCPoint(kWidth / 2, kHeight / 2));
        return name;
    };

    for (const auto& [name, item] : buttons) {
        EXPECT_EQ(heard(centre(item)), name) << "with the panel hidden";
    }
    bar->onMusicButton(nullptr);
    seconds(1);
    ASSERT_TRUE(panel->isPanelShown());
    CCSprite* board = panel->getPanel();
    const CCRect open = CCRectApplyAffineTransform(
        CCRect(0, 0, board->getContentSize().width, board->getContentSize().height), board->nodeToWorldTransform());
    int covered = 0;
    for (const auto& [name, item] : buttons) {
        const CCPoint at = centre(item);
        std::string expected = name;
        if (open.containsPoint(at)) {
            ++covered;
            expected = "nothing";
            for (const auto& [button, mine] : own) {
                if (mine->boundingBox().containsPoint(mine->getParent()->convertToNodeSpace(at))) {
                    expected = button;
                }
            }
        }
        EXPECT_EQ(heard(at), expected) << name << " with the panel open";
    }
    EXPECT_GT(covered, 0) << "the open panel lies over none of the buttons";
    for (const auto& [name, item] : own) {
        EXPECT_EQ(heard(centre(item)), name);
    }
    EXPECT_TRUE(panel->isPanelShown());

    backpack->removeFromParentAndCleanup(true);
    bar->removeFromParentAndCleanup(true);
    setIntegerSetting("LaserNum", 0);
}
