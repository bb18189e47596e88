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
#include "game/ui/AboutLayerBase.h"
#include "game/ui/OptionsLayerBase.h"
#include "tests/game/ui/PanelFixture.h"
#include "tests/support/MenuItems.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

class OptionsLayerTest : public velorin_test::PanelTest {
protected:
    void TearDown() override
    {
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
            panel->retain();
            screen()->addChild(panel, 100);
            frames(1);
        }
        return panel;
    }

    CCNode* member(OptionsLayerBase::Member which) const { return panel->member(which); }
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
        EXPECT_TRUE(member(OptionsLayerBase::kBtnOn)->isVisible()) << "whatever the notices";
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
    const float y = member(OptionsLayerBase::kMusicBj)->getPositionY();
    const float span = maxX() - minX();
    struct Case {
        const char* name;
        float from, to; // x in the panel, as fractions of the track
        float expected;
    };
    const Case cases[] = {
        { "dragged past the right end", 0.5f, 1.8f, 1.0f },
        { "dragged past the left end", 0.5f, -0.9f, 0.0f },
        { "a tap on the track", 0.25f, 0.25f, 0.25f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float before = getFloatSetting("MusicVolume", -1);
        press(window(minX() + c.from * span, y));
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
    pressTag(6);
    EXPECT_FALSE(preferences->playEffect);
    EXPECT_FALSE(getBoolSetting("playEffect", true));
    pressTag(8);
    EXPECT_FALSE(getBoolSetting("playMusic", true));
    pressTag(3);
    EXPECT_TRUE(getBoolSetting("colseLocalPush", false)) << "the first state closes the notices";
    pressTag(4);
    EXPECT_FALSE(getBoolSetting("colseLocalPush", true));

    setBoolSetting("TutorialPlayed", true);
    pressTag(2);
    EXPECT_FALSE(getBoolSetting("TutorialPlayed", true)) << "reset at once; the alert only informs";
    EXPECT_EQ(shell.alerts.size(), 1u);

    pressTag(1);
    ASSERT_TRUE(panel->isAboutOpen());
    ASSERT_NE(panel->getChildByTag(OptionsLayerBase::kAboutTag), nullptr);
    pressTag(5);
    pressTag(2);
    EXPECT_FALSE(preferences->playEffect) << "nothing while the about screen is up";
    EXPECT_EQ(shell.alerts.size(), 1u);
    panel->keyBackClicked();
    seconds(1);
    EXPECT_NE(panel->getParent(), nullptr) << "the back key leaves the panel while the about screen is up";
}

TEST_F(OptionsLayerTest, ClosingBouncesThePanelAway)
{
    ASSERT_NE(open(), nullptr);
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
    const Case cases[] = { { 4, 0 }, { 5, 1 }, { 9, 1 }, { 10, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        ASSERT_NE(open(), nullptr);
        pressTag(1);
        auto* about = static_cast<AboutLayerBase*>(panel->getChildByTag(OptionsLayerBase::kAboutTag));
        ASSERT_NE(about, nullptr);
        frames(1);
        shell.recoveries = 0;
        const unsigned children = about->getChildren()->count();
        for (int i = 0; i < c.taps; ++i) {
            tapAt(CCPoint(10, 10));
        }
        EXPECT_EQ(shell.recoveries, c.recoveries);
        EXPECT_EQ(about->getChildren()->count(), children) << "nothing shown over the screen";
        EXPECT_EQ(shell.redeems, 0);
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
    about->retain();
    for (int i = 0; i < 3; ++i) {
        about->onTapArea(nullptr);
    }
    EXPECT_EQ(about->getTapCount(), 3);
    about->close();
    seconds(1);
    EXPECT_EQ(about->getTapCount(), 0);
    EXPECT_EQ(about->getParent(), nullptr);
    EXPECT_FALSE(panel->isAboutOpen());
    EXPECT_TRUE(panel->isTouchEnabled());
    about->release();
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
    EXPECT_NEAR(risen, about->getBottom() + 40 * (1 - 1.0f / 60), 1.0f) << "40 points a second from the bottom";

    // Clear of the options' buttons, which stay under the screen, and of
    // the hidden button and the back button.
    const float x = 300;
    // A release in the instant of the press carries no speed.
    press(CCPoint(x, 230));
    lift(CCPoint(x, 230));
    EXPECT_EQ(about->getSpeed(), 0.0f);
    seconds(0.5);
    EXPECT_NEAR(credits->getPositionY(), risen, 1.0f) << "left where the finger left them";

    // A slow drag, then a still release: no speed either.
    press(CCPoint(x, 230));
    seconds(0.5);
    drag(CCPoint(x, 260));
    lift(CCPoint(x, 260));
    EXPECT_EQ(about->getSpeed(), 0.0f);
    EXPECT_NEAR(credits->getPositionY(), risen + 30, 1.0f);

    // A downward flick sends them to the bottom, where they stop.
    press(CCPoint(x, 290));
    drag(CCPoint(x, 240));
    seconds(0.1);
    lift(CCPoint(x, 240));
    EXPECT_LT(about->getSpeed(), 0.0f);
    seconds(2);
    EXPECT_FLOAT_EQ(credits->getPositionY(), about->getBottom());
    EXPECT_TRUE(std::isfinite(about->getSpeed()));
}
