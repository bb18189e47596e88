// The options panel read from the built bundle's layout, in the running
// screen and touched through the GL view: its sliders, switches, tutorial
// reset and closing, and the about screen it opens with its hidden taps and
// scrolling credits.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "audio/SimpleAudioEngine.h"
#include "game/settings/GamePreference.h"
#include "game/settings/SettingsAPI.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "game/ui/AboutLayerBase.h"
#include "game/ui/OptionsLayerBase.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "tests/game/ui/PanelFixture.h"
#include "tests/support/MenuItems.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

// The fixture keeps its own reference to the open panel. It can then be checked after it leaves
// the screen, and it is released once in TearDown.
class OptionsLayerTest : public velorin_test::PanelTest {
protected:
    void TearDown() override
    {
        // A test that releases the panel itself also sets it to null, so this runs only for a
        // panel still held. Purging the preferences makes the next open read the stored settings
        // again.
        if (panel) {
            panel->removeFromParentAndCleanup(true);
            panel->release();
        }
        GamePreference::purgeSharedGamePreference();
        PanelTest::TearDown();
    }

    OptionsLayerBase* open()
    {
        panel = OptionsLayerBase::createFromLayout();
        if (panel) {
            // Retained before it is added, so the panel outlives its removal, as when closing
            // detaches it.
            panel->retain();
            screen()->addChild(panel, 100);
            frames(1);
        }
        return panel;
    }

    CCNode* member(OptionsLayerBase::Member which) const { return panel->member(which); }
    // The two marker nodes give the ends of the slider track. A knob stands at minX + value ×
    // span, so with 0.25 stored it sits a quarter of the way along.
    float minX() const { return member(OptionsLayerBase::kVolumeMinX)->getPositionX(); }
    float maxX() const { return member(OptionsLayerBase::kVolumeMaxX)->getPositionX(); }
    // A point of the panel's space in the window.
    CCPoint window(float x, float y) const { return panel->convertToWorldSpace(CCPoint(x, y)); }
    void pressTag(int tag) { velorin_test::pressItem(panel, tag); }

    OptionsLayerBase* panel = nullptr;
};

} // namespace

TEST_F(OptionsLayerTest, TheLayoutBindsEveryMemberAndShowsTheStoredValues)
{
    setFloatSetting("EffectVolume", 0.25f);
    setFloatSetting("MusicVolume", 0.5f);
    for (bool closed : { true, false }) {
        SCOPED_TRACE(closed);
        // Each pass stores the notice setting and purges the preferences, so the panel opened next
        // reads the new value.
        setBoolSetting("colseLocalPush", closed);
        GamePreference::purgeSharedGamePreference();
        velorin_test::ReportLog log;
        ASSERT_NE(open(), nullptr);
        EXPECT_TRUE(log.lines().empty()) << log.text();
        const float span = maxX() - minX();
        ASSERT_GT(span, 0);
        EXPECT_FLOAT_EQ(member(OptionsLayerBase::kSoundVolume)->getPositionX(), minX() + 0.25f * span);
        EXPECT_FLOAT_EQ(member(OptionsLayerBase::kMusicVolume)->getPositionX(), minX() + 0.5f * span);
        EXPECT_EQ(member(OptionsLayerBase::kNoticeOnItem)->isVisible(), closed);
        EXPECT_EQ(member(OptionsLayerBase::kNoticeOffItem)->isVisible(), !closed);
        // The lit half of the notice switch is the state that holds.
        EXPECT_EQ(member(OptionsLayerBase::kBtnOn)->isVisible(), closed);
        EXPECT_EQ(member(OptionsLayerBase::kBtnOff)->isVisible(), !closed);
        // Released and nulled here, so TearDown finds nothing to release a second time.
        panel->removeFromParentAndCleanup(true);
        panel->release();
        panel = nullptr;
    }
}

TEST_F(OptionsLayerTest, SlidersClampActLiveAndStoreOnRelease)
{
    setFloatSetting("MusicVolume", 0.5f);
    ASSERT_NE(open(), nullptr);
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    // Touches run along the music knob's row, at its y in the panel.
    const float y = member(OptionsLayerBase::kMusicBj)->getPositionY();
    const float span = maxX() - minX();
    struct Case {
        const char* name;
        float from, to; // x in the panel, as fractions of the track
        float expected;
    };
    // Positions are fractions of the track. Dragged from 0.5 to 1.8, the knob clamps at 1.0;
    // dragged to -0.9, it clamps at 0.0. A press and lift at 0.25 with no drag jumps the knob
    // there and stores 0.25.
    const Case cases[] = {
        { "dragged past the right end", 0.5f, 1.8f, 1.0f },
        { "dragged past the left end", 0.5f, -0.9f, 0.0f },
        { "a tap on the track", 0.25f, 0.25f, 0.25f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float before = getFloatSetting("MusicVolume", -1);
        press(window(minX() + c.from * span, y));
        // A press on the music track makes it the active slider until the finger lifts.
        EXPECT_EQ(panel->getActiveSlider(), OptionsLayerBase::kMusicSlider);
        if (c.to != c.from) {
            drag(window(minX() + c.to * span, y));
            EXPECT_NEAR(audio->getBackgroundMusicVolume(), c.expected, 1e-3) << "the music follows live";
            EXPECT_FLOAT_EQ(getFloatSetting("MusicVolume", -1), before) << "not stored while the finger moves";
        }
        lift(window(minX() + c.to * span, y));
        EXPECT_NEAR(member(OptionsLayerBase::kMusicVolume)->getPositionX(), minX() + c.expected * span, 1e-3);
        EXPECT_NEAR(getFloatSetting("MusicVolume", -1), c.expected, 1e-3) << "stored when the finger lifts";
        EXPECT_EQ(panel->getActiveSlider(), OptionsLayerBase::kNoSlider);
    }
    // Away from the sliders the touch is not the panel's.
    press(window(minX() + 0.5f * span, y + 200));
    EXPECT_EQ(panel->getActiveSlider(), OptionsLayerBase::kNoSlider);
    lift(window(minX() + 0.5f * span, y + 200));
}

TEST_F(OptionsLayerTest, SwitchesActAndAreSavedAndTheAboutScreenHoldsThemBack)
{
    ASSERT_NE(open(), nullptr);
    GamePreference* preferences = GamePreference::sharedGamePreference();
    // The tags, as this test uses them: 6 turns effects off and 8 turns music off. 3 sets the
    // notice flag and 4 clears it. 2 resets the tutorial, and 1 opens the about screen.
    pressTag(6);
    EXPECT_FALSE(preferences->playEffect);
    EXPECT_FALSE(getBoolSetting("playEffect", true));
    pressTag(8);
    EXPECT_FALSE(getBoolSetting("playMusic", true));
    pressTag(3);
    EXPECT_TRUE(getBoolSetting("colseLocalPush", false)) << "the first state closes the notices";
    pressTag(4);
    EXPECT_FALSE(getBoolSetting("colseLocalPush", true));

    // Stored as true first, so that the reset has something to clear.
    setBoolSetting("TutorialPlayed", true);
    pressTag(2);
    EXPECT_FALSE(getBoolSetting("TutorialPlayed", true)) << "reset at once; the alert only informs";
    EXPECT_EQ(shell.alerts.size(), 1u);

    pressTag(1);
    ASSERT_TRUE(panel->isAboutOpen());
    ASSERT_NE(panel->getChildByTag(OptionsLayerBase::kAboutTag), nullptr);
    // Tag 5, the effects-on half, and the tutorial reset are both tried here, and neither takes
    // effect.
    pressTag(5);
    pressTag(2);
    EXPECT_FALSE(preferences->playEffect) << "nothing while the about screen is up";
    EXPECT_EQ(shell.alerts.size(), 1u);
    panel->keyBackClicked();
    seconds(1);
    EXPECT_NE(panel->getParent(), nullptr) << "the back key leaves the panel while the about screen is up";
}

TEST_F(OptionsLayerTest, EachSwitchIsCaptionedAndShowsItsState)
{
    setBoolSetting("playEffect", true);
    setBoolSetting("playMusic", false);
    setBoolSetting("colseLocalPush", false);
    GamePreference::purgeSharedGamePreference();
    ASSERT_NE(open(), nullptr);
    // The switches are the menu's children with tags 3 to 8, each checked to be a sprite item
    // before any tap.
    CCNode* menu = member(OptionsLayerBase::kOptionalMenu);
    ASSERT_NE(menu, nullptr);
    auto item = [menu](int tag) { return dynamic_cast<CCMenuItemSprite*>(menu->getChildByTag(tag)); };
    for (int tag = 3; tag <= 8; ++tag) {
        ASSERT_NE(item(tag), nullptr) << tag;
    }
    // Lit means drawn in its own colours; the half that does not hold is dimmed.
    auto lit = [&](int tag) { return item(tag)->getColor().r == 255; };
    // Effects pair 5 (on) with 6 (off), and music pairs 7 (on) with 8 (off). For notices, the lit
    // pictures show the state, while items 3 and 4, never lit, offer the change.
    auto expectSwitches = [&](bool effects, bool music, bool notices) {
        EXPECT_EQ(lit(5), effects);
        EXPECT_EQ(lit(6), !effects);
        EXPECT_EQ(lit(7), music);
        EXPECT_EQ(lit(8), !music);
        // Notices: the lit picture shows the state, the one button visible offers the other.
        EXPECT_EQ(member(OptionsLayerBase::kBtnOff)->isVisible(), notices) << "the lit On";
        EXPECT_EQ(member(OptionsLayerBase::kBtnOn)->isVisible(), !notices) << "the lit Off";
        EXPECT_EQ(item(3)->isVisible(), notices) << "Off offered while notices are on";
        EXPECT_EQ(item(4)->isVisible(), !notices);
        EXPECT_FALSE(lit(3));
        EXPECT_FALSE(lit(4));
    };
    // Stored effects on, music off and the notice flag false give notices on, so the lit On shows
    // and item 3 is offered.
    expectSwitches(true, false, true);
    tap(member(OptionsLayerBase::kBtnOff));
    frames(1);
    expectSwitches(true, false, true);
    EXPECT_FALSE(getBoolSetting("colseLocalPush", true)) << "the lit half only shows the state";

    // Real taps on the drawn buttons.
    tap(item(6));
    tap(item(7));
    tap(item(3));
    frames(1);
    // Item 6 turned effects off, item 7 turned music on, and item 3 set the notice flag, so
    // notices now read off.
    expectSwitches(false, true, false);
    EXPECT_FALSE(getBoolSetting("playEffect", true));
    EXPECT_TRUE(getBoolSetting("playMusic", false));
    EXPECT_TRUE(getBoolSetting("colseLocalPush", false));
    // The lit picture stands where the button of that state stood.
    EXPECT_FLOAT_EQ(member(OptionsLayerBase::kBtnOn)->getPositionX(), item(3)->getPositionX());
    EXPECT_FLOAT_EQ(member(OptionsLayerBase::kBtnOff)->getPositionX(), item(4)->getPositionX());
    // Item 4, now offered, brings the notices back on.
    tap(item(4));
    frames(1);
    expectSwitches(false, true, true);

    // Each row is captioned on its left: a caption picture on the row of its
    // switch, left of the switch.
    const struct {
        const char* caption;
        int tag;
    } rows[] = { { "ui_setting_sound.png", 5 }, { "ui_setting_music.png", 7 }, { "ui_setting_notice.png", 4 } };
    for (const auto& row : rows) {
        CCNode* caption = nullptr;
        // The caption is found among the panel's direct children by the sprite frame it shows. If
        // several show it, the last one wins.
        CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(row.caption);
        ASSERT_NE(frame, nullptr) << row.caption;
        CCArray* children = panel->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            auto* sprite = dynamic_cast<CCSprite*>(children->objectAtIndex(i));
            if (sprite && sprite->isFrameDisplayed(frame)) {
                caption = sprite;
            }
        }
        ASSERT_NE(caption, nullptr) << row.caption;
        const CCPoint at = caption->convertToWorldSpace(CCPointZero);
        const CCRect button = item(row.tag)->boundingBox();
        const CCPoint buttonAt = menu->convertToWorldSpace(button.origin);
        // The centres must lie within 2 points vertically, and the caption's right edge must sit
        // left of the button's left edge. The button box is in the menu's space, so its origin is
        // converted to the window first.
        EXPECT_NEAR(at.y + caption->getContentSize().height / 2, buttonAt.y + button.size.height / 2, 2)
            << row.caption;
        EXPECT_LT(at.x + caption->getContentSize().width, buttonAt.x) << row.caption;
    }
}

TEST_F(OptionsLayerTest, ClosingBouncesThePanelAway)
{
    ASSERT_NE(open(), nullptr);
    // Tag 9 closes the panel: the back button swaps for its pressed picture at once. Within a
    // second the panel has left its parent, and the fixture's retain keeps it alive.
    pressTag(9);
    EXPECT_FALSE(member(OptionsLayerBase::kBackButton)->isVisible());
    EXPECT_TRUE(member(OptionsLayerBase::kBackSp)->isVisible());
    seconds(1);
    EXPECT_EQ(panel->getParent(), nullptr);
}

// The screen asks no question of its own: the recovery it hands the taps
// to asks the player once.
TEST_F(OptionsLayerTest, EveryFifthHiddenTapAsksForTheRecovery)
{
    struct Case {
        int taps;
        int recoveries;
    };
    // Recoveries count whole groups of five: 4 taps give none, 5 give one, 9 still give one, and
    // 10 give two.
    const Case cases[] = { { 4, 0 }, { 5, 1 }, { 9, 1 }, { 10, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        ASSERT_NE(open(), nullptr);
        pressTag(1);
        auto* about = static_cast<AboutLayerBase*>(panel->getChildByTag(OptionsLayerBase::kAboutTag));
        ASSERT_NE(about, nullptr);
        frames(1);
        // Cleared once the about screen is up, so only the taps below count.
        shell.recoveries = 0;
        const unsigned children = about->getChildren()->count();
        for (int i = 0; i < c.taps; ++i) {
            // Each tap lands at window point (10, 10), where the hidden taps are counted.
            tapAt(CCPoint(10, 10));
        }
        EXPECT_EQ(shell.recoveries, c.recoveries);
        EXPECT_EQ(about->getChildren()->count(), children) << "nothing shown over the screen";
        EXPECT_EQ(shell.redeems, 0);
        // Each case opens a fresh panel and about screen, so their tap counts start from zero.
        panel->removeFromParentAndCleanup(true);
        panel->release();
        panel = nullptr;
    }
}

TEST_F(OptionsLayerTest, TheAboutScreenForgetsItsTapsWhenItCloses)
{
    ASSERT_NE(open(), nullptr);
    pressTag(1);
    auto* about = static_cast<AboutLayerBase*>(panel->getChildByTag(OptionsLayerBase::kAboutTag));
    ASSERT_NE(about, nullptr);
    // Retained because closing detaches the about screen, and the test reads its count afterwards.
    about->retain();
    for (int i = 0; i < 3; ++i) {
        // Taps are counted by calling the handler directly, with no touch.
        about->onTapArea(nullptr);
    }
    EXPECT_EQ(about->getTapCount(), 3);
    about->close();
    seconds(1);
    // Closing clears the count and gives the panel back its touches.
    EXPECT_EQ(about->getTapCount(), 0);
    EXPECT_EQ(about->getParent(), nullptr);
    EXPECT_FALSE(panel->isAboutOpen());
    EXPECT_TRUE(panel->isTouchEnabled());
    about->release();
}

// The bar at the top of the about screen names it, within the bar.
TEST_F(OptionsLayerTest, TheAboutScreensBarCarriesItsTitle)
{
    ASSERT_NE(open(), nullptr);
    pressTag(1);
    auto* about = static_cast<AboutLayerBase*>(panel->getChildByTag(OptionsLayerBase::kAboutTag));
    ASSERT_NE(about, nullptr);
    CCLabelTTF* title = about->getTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->getString(), "About");
    auto* bar = static_cast<CCNode*>(title->getParent());
    ASSERT_NE(bar, nullptr);
    const CCSize size = bar->getContentSize();
    // The title's box is in the bar's space, so it is compared with the bar's content size
    // measured from the origin.
    const CCRect words = title->boundingBox();
    EXPECT_GT(words.size.width, 0);
    EXPECT_TRUE(words.getMinX() >= 0 && words.getMaxX() <= size.width && words.getMinY() >= 0
        && words.getMaxY() <= size.height);
}

TEST_F(OptionsLayerTest, CreditsRiseAndFollowTheFinger)
{
    ASSERT_NE(open(), nullptr);
    pressTag(1);
    auto* about = static_cast<AboutLayerBase*>(panel->getChildByTag(OptionsLayerBase::kAboutTag));
    ASSERT_NE(about, nullptr);
    CCLayer* credits = about->getCreditsLayer();
    ASSERT_GT(about->getTop(), about->getBottom()) << "the credits have height";
    seconds(1);
    const float risen = credits->getPositionY();
    // The expected rise counts one frame fewer than the second's 60: 40 × 59/60 ≈ 39.3 points
    // above the bottom.
    EXPECT_NEAR(risen, about->getBottom() + 40 * (1 - 1.0f / 60), 1.0f) << "40 points a second from the bottom";

    // Clear of the options' buttons, which stay under the screen, and of
    // the hidden button and the back button.
    const float x = 300;
    // A release in the instant of the press carries no speed.
    press(CCPoint(x, 250));
    // After this touch the credits do not resume their 40-point-a-second rise, which would have
    // added 20 points in the half second that follows.
    lift(CCPoint(x, 250));
    EXPECT_EQ(about->getSpeed(), 0.0f);
    seconds(0.5);
    EXPECT_NEAR(credits->getPositionY(), risen, 1.0f) << "left where the finger left them";

    // A slow drag, then a still release: no speed either.
    press(CCPoint(x, 250));
    seconds(0.5);
    // The finger moves 30 points up over half a second. The lift comes in the same instant as the
    // last move, so no speed is kept and the credits move exactly the finger's 30.
    drag(CCPoint(x, 280));
    lift(CCPoint(x, 280));
    EXPECT_EQ(about->getSpeed(), 0.0f);
    EXPECT_NEAR(credits->getPositionY(), risen + 30, 1.0f);

    // A downward flick sends them to the bottom, where they stop.
    press(CCPoint(x, 290));
    // The 50-point move comes at once, and the lift a tenth of a second later still leaves a
    // downward speed. Two seconds carry the credits to the bottom, which clamps them exactly.
    drag(CCPoint(x, 240));
    seconds(0.1);
    lift(CCPoint(x, 240));
    EXPECT_LT(about->getSpeed(), 0.0f);
    seconds(2);
    EXPECT_FLOAT_EQ(credits->getPositionY(), about->getBottom());
    EXPECT_TRUE(std::isfinite(about->getSpeed()));
}
