// The score bar read from the built bundle's layout on a high-density phone,
// in a running screen with a stand-in play session: its members, the coin
// counter and refill countdown, the low-coin glow bands, the super-weapon
// storage count, the energy gauge, the laser-out panel, the buttons' waits
// and the laser storage offer with the store's refusal.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/support/VisibleRect.h"
#include "tests/game/StandInPlaySession.h"
#include "game/ports/AdsPort.h"
#include "game/ports/HudPort.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/NumberScrollLabel.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/ui/ToolTip.h"
#include "game/ui/TutorialConfirmLayer.h"
#include "game/weapons/WeaponManager.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

// A weapon manager that only notes the bar's requests.
class RecordingWeapons : public WeaponManager {
public:
    // Records the requested kind instead of switching, so tests can read which weapon the bar
    // asked for.
    void switchToSpecialWeapon(int kind) override { kinds.push_back(kind); }
    // Counts the bar's requests to go back to the normal weapon.
    void retireSpecialWeapon() override { ++retired; }
    std::vector<int> kinds;
    int retired = 0;
};

// The play of a screen: flags the test sets and what the bar asked of it.
class StandInPlay : public velorin_test::StandInPlaySession {
public:
    explicit StandInPlay(QNScene* scene)
        : StandInPlaySession(scene)
    {
    }
    // The multiplier scales the laser energy unit in the storage count and the low-coin bands.
    int getStageCoinMultiplier() const override { return multiplier; }
    bool isPaused() const override { return paused; }
    bool isNoticeOpen() const override { return noticeOpen; }
    bool isLeaving() const override { return leaving; }
    bool isTutorialRunning() const override { return tutorial; }
    bool isSuperWeaponArmed() const override { return armed; }
    // Recorded, so tests see whether the bar armed or disarmed the super weapon.
    void setSuperWeaponArmed(bool set) override { armed = set; }
    // Null unless a test sets it; the bar then shows its tips on itself.
    CCNode* getTipLayer() override { return tipLayer; }
    // The member is handed out, so every weapon request lands in the recording manager.
    WeaponManager* getWeaponManager() override { return &weapons; }
    void pauseGame() override { ++pauses; }
    void leaveToMainMenu() override { ++leaves; }

    int multiplier = 1;
    bool paused = false, noticeOpen = false, leaving = false, tutorial = false, armed = false;
    CCNode* tipLayer = nullptr;
    int pauses = 0, leaves = 0;
    RecordingWeapons weapons;
};

class RecordingShell : public ShellPort {
public:
    void showAlert(const std::string& title, const std::string& message, const std::string& button) override
    {
        // Title, message and button joined with "|", so one string comparison checks a whole
        // alert.
        alerts.push_back(title + "|" + message + "|" + button);
    }
    std::vector<std::string> alerts;
};

// The sdk libraries' requests in the order they came.
class RecordingLibraries : public AdsPort {
public:
    // Each call appends its name and ";", so the string keeps the order of the requests.
    void removeAds() override { calls += "remove ads;"; }
    void showMoreGames() override { calls += "more games;"; }
    void showOfferWall() override { calls += "offer wall;"; }
    std::string calls;
};

class ScoreBarTest : public velorin_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The third argument 1 overwrites any value already set, so the layout and sheets always
        // come from the built bundle.
        setenv("VELORIN_BUNDLE", VELORIN_BUILT_BUNDLE, 1);
        // The device profile is global; it is saved here and put back in TearDown.
        savedDevice = deviceProfile();
        // A phone, not a tablet, at two pixels a point.
        setDeviceProfile({ false, 2.0f });
        // The stage loads the HUD's sheet before the bar is read.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UI_GameMenuLayer.plist");
        // The storage counts expected below are multiples of this unit of 1500.
        ASSERT_EQ(GameSetting::sharedGameSetting()->getLaserEnergyUnit(), 1500);
        play = new StandInPlay(scene);
        // Alerts go to the recording shell until TearDown uninstalls it.
        ShellPort::install(&shell);
    }

    void TearDown() override
    {
        // bar is null when a test already removed and released it, or when loading failed.
        if (bar) {
            bar->removeFromParentAndCleanup(true);
            bar->release();
        }
        // Uninstalled before the fixture's shell is destroyed; the bar is gone before the play it
        // points at is deleted.
        ShellPort::install(nullptr);
        delete play;
        // Drops the class registrations the layout reading left behind, so one test's
        // registrations do not reach the next.
        CClassFactory::purge();
        ScreenTest::TearDown();
        // Restored only after the screen is torn down, so that teardown runs under the profile the
        // test used.
        setDeviceProfile(savedDevice);
    }

    // The bar of the layout, in the screen's root with the stand-in play.
    ScoreBarLayer* load()
    {
        // The fixture's retain keeps the bar after the autorelease pool drains; TearDown releases
        // it.
        bar = ScoreBarLayer::createFromLayout();
        if (bar) {
            bar->retain();
            // The play is set before the bar joins the root, so the bar has its play by the time
            // it enters the scene.
            bar->setGameScene(play);
            // Z order 10, which the offer dialog has to stand above.
            root()->addChild(bar, 10);
        }
        return bar;
    }

    // A missing label reads as "(none)", so a test fails with a message instead of dereferencing
    // null.
    static std::string text(CCLabelAtlas* label) { return label ? label->getString() : "(none)"; }

    // The counter's digits as they read, left to right, once at rest.
    static std::string digits(CCNode* counter)
    {
        // Each digit of the counter is its own label; pairs of x and text are sorted so the order
        // of the children does not matter: labels "2" at x 30 and "0" at x 10 read "02".
        std::vector<std::pair<float, std::string>> places;
        CCArray* children = counter->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            auto* label = static_cast<CCLabelAtlas*>(children->objectAtIndex(i));
            places.emplace_back(label->getPosition().x, label->getString());
        }
        std::sort(places.begin(), places.end());
        std::string shown;
        for (const auto& place : places) {
            shown += place.second;
        }
        return shown;
    }

    DeviceProfile savedDevice;
    StandInPlay* play = nullptr;
    RecordingShell shell;
    ScoreBarLayer* bar = nullptr;
};

TEST_F(ScoreBarTest, TheLayoutBindsEveryMemberAndTheBarServesTheHudWhileItLives)
{
    velorin_test::ReportLog log;
    ASSERT_NE(load(), nullptr);
    // A complete layout binds without a single report.
    EXPECT_TRUE(log.lines().empty()) << log.text();
    // Walks every member index; a failure names the member through kMemberNames.
    for (int i = 0; i < ScoreBarLayer::kMemberCount; ++i) {
        EXPECT_NE(bar->member(static_cast<ScoreBarLayer::Member>(i)), nullptr)
            << ScoreBarLayer::kMemberNames[i];
    }
    EXPECT_TRUE(bar->isInitialised());
    EXPECT_EQ(bar->getTag(), ScoreBarLayerBase::kBarTag);
    // Each counter, label and menu is placed at its layout anchor.
    EXPECT_EQ(velorin_test::xy(bar->getMoneyCounter()->getPosition()),
        velorin_test::xy(bar->member(ScoreBarLayer::kBulletsPoint)->getPosition()));
    EXPECT_EQ(velorin_test::xy(bar->getSuperWeaponLabel()->getPosition()),
        velorin_test::xy(bar->member(ScoreBarLayer::kSuperLabel)->getPosition()));
    EXPECT_EQ(velorin_test::xy(bar->getCountdownLabel()->getPosition()),
        velorin_test::xy(bar->member(ScoreBarLayer::kDownTimePoint)->getPosition()));
    EXPECT_EQ(velorin_test::xy(bar->getSpecialWeaponMenu()->getPosition()),
        velorin_test::xy(bar->member(ScoreBarLayer::kArmsPoint)->getPosition()));
    EXPECT_FALSE(bar->getGlow()->isVisible());
    EXPECT_FALSE(bar->getCountdownLabel()->isVisible());
    EXPECT_FALSE(bar->getNormalWeaponButton()->isVisible());
    // freeCoinsAdType 0: no more-games button.
    EXPECT_FALSE(bar->member(ScoreBarLayer::kMoreGame)->isVisible());
    // Loading selects special weapon 8, the kind a stored super weapon later switches to.
    EXPECT_EQ(getIntegerSetting("CurrentSpecialWeaponSelected", 0), 8);

    // The backpack's laser stock is not the stored super weapons.
    HudPort::shared().setLaserNumber(5);
    EXPECT_EQ(text(bar->getSuperWeaponLabel()), "0");
    bar->setLaserNumber(2);
    EXPECT_EQ(text(bar->getSuperWeaponLabel()), "2");
    CCNode* mask = bar->member(ScoreBarLayer::kMaskSp);
    // The mask's world position; while the bar lives, the HUD reports it as the shell tip origin.
    const CCPoint origin = mask->getParent()->convertToWorldSpace(mask->getPosition());
    EXPECT_EQ(velorin_test::xy(HudPort::shared().shellTipOrigin()), velorin_test::xy(origin));
    EXPECT_NE(velorin_test::xy(origin), velorin_test::xy(CCPointZero));

    // Removed and released, the bar is still held by the autorelease pool, so the HUD keeps
    // reporting its origin until the pool is popped.
    bar->removeFromParentAndCleanup(true);
    bar->release();
    bar = nullptr;
    EXPECT_EQ(velorin_test::xy(HudPort::shared().shellTipOrigin()), velorin_test::xy(origin))
        << "the autoreleased bar lives on";
    CCPoolManager::sharedPoolManager()->pop();
    // Once the pool frees the bar, the HUD falls back to the zero point.
    EXPECT_EQ(velorin_test::xy(HudPort::shared().shellTipOrigin()), velorin_test::xy(CCPointZero));
}

// The layout's nodes, with the one handed to the member taken out.
bool dropMember(CCDictionary* node, const std::string& member)
{
    // Searches depth first through the "children" arrays, matching on
    // properties.memberVarAssignmentName, and removes only the first node that matches.
    auto* children = dynamic_cast<CCArray*>(node->objectForKey("children"));
    for (unsigned i = 0; children && i < children->count(); ++i) {
        auto* child = static_cast<CCDictionary*>(children->objectAtIndex(i));
        auto* properties = dynamic_cast<CCDictionary*>(child->objectForKey("properties"));
        auto* name = properties ? dynamic_cast<CCString*>(properties->objectForKey("memberVarAssignmentName"))
                                : nullptr;
        // getCString is compared with a std::string, so this compares text, not pointers.
        if (name && name->getCString() == member) {
            children->removeObjectAtIndex(i);
            return true;
        }
        if (dropMember(child, member)) {
            return true;
        }
    }
    return false;
}

TEST_F(ScoreBarTest, AMemberMissingFromTheLayoutIsReportedOnceAndTheBarWorksOn)
{
    // Registered here because the graph is built straight through the reader below, not through
    // createFromLayout.
    ScoreBarLayer::registerClasses();
    const std::string path = CCFileUtils::fullPathFromRelativePath(ScoreBarLayer::kLayoutFile);
    CCDictionary* layout = CCDictionary::createWithContentsOfFile(path.c_str());
    ASSERT_NE(layout, nullptr) << path;
    // Takes the countdown's anchor out of the layout before the bar is built from it.
    ASSERT_TRUE(dropMember(static_cast<CCDictionary*>(layout->objectForKey("nodeGraph")), "m_DownTimePoint"));

    velorin_test::ReportLog log;
    bar = dynamic_cast<ScoreBarLayer*>(CCBReader::sharedReader()->buildNodeGraph(layout, "", nullptr));
    ASSERT_NE(bar, nullptr);
    bar->retain();
    bar->setGameScene(play);
    root()->addChild(bar, 10);
    // The missing member is reported exactly once, and the report names it.
    ASSERT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_NE(log.lines()[0].find("m_DownTimePoint"), std::string::npos) << log.text();
    EXPECT_EQ(bar->member(ScoreBarLayer::kDownTimePoint), nullptr);
    EXPECT_TRUE(bar->isInitialised());
    // The countdown still works without its anchor: 9 shows as "09".
    bar->setRefillCountdown(9);
    EXPECT_EQ(text(bar->getCountdownLabel()), "09");
    bar->setMoneyNumber(50);
    bar->rotateMenuButtons(false);
    // The wheels turn for 0.6 s with a member missing, and nothing fails.
    seconds(0.6);
}

TEST_F(ScoreBarTest, TheCountdownShowsTwoDigitsAndTheCounterAtMostSixNines)
{
    ASSERT_NE(load(), nullptr);
    const struct {
        int seconds;
        const char* shown;
    } countdowns[] = { { 7, "07" }, { 42, "42" }, { -5, "00" }, { 120, "120" } };
    for (const auto& c : countdowns) {
        bar->setRefillCountdown(c.seconds);
        EXPECT_EQ(text(bar->getCountdownLabel()), c.shown) << c.seconds;
    }
    const struct {
        int coins;
        const char* shown;
    } amounts[] = { { 1000000, "999999" }, { 999999, "999999" }, { 200, "000200" } };
    for (const auto& a : amounts) {
        bar->setMoneyNumber(a.coins);
        // Three seconds let the scrolling counter come to rest before its digits are read.
        seconds(3);
        EXPECT_EQ(digits(bar->getMoneyCounter()), a.shown) << a.coins;
    }
}

TEST_F(ScoreBarTest, TheLowCoinGlowFollowsTheBandsOfTheMultiplier)
{
    ASSERT_NE(load(), nullptr);
    CCSprite* glow = bar->getGlow();
    // With multiplier 2 the bands end at 100, 200 and 300 coins. Each step
    // applies the coins for a few frames, as play does every frame, and
    // looks at the glow while it would still blink.
    const struct {
        int coins;
        bool blinking; // the glow runs a blink
        bool endless;
    } steps[] = {
        { 301, false, false },
        { 201, true, false }, // entering 200-300 from above blinks once
        { 250, false, false }, // staying in the band does not blink again
        { 301, false, false },
        { 300, true, false }, // back into the band: once more
        { 150, true, false }, // down into 100-200: once
        { 180, false, false },
        { 100, true, true }, // at 50 times the multiplier the glow never ends
        { 40, true, true },
        { 120, false, false }, // rising out of the endless glow: off, the band has blinked
        { 500, false, false },
    };
    for (const auto& step : steps) {
        // Three frames: long enough for a blink to start, short enough that it is still running.
        for (int frame = 0; frame < 3; ++frame) {
            bar->applyLowCoinGlow(step.coins, 2);
            tick();
        }
        // A running action on the glow is taken as a blink.
        EXPECT_EQ(glow->numberOfRunningActions() > 0, step.blinking) << step.coins;
        EXPECT_EQ(bar->isConstantBlink(), step.endless) << step.coins;
        if (!step.endless) {
            // 150 more frames give a one-off blink time to end.
            for (int frame = 0; frame < 150; ++frame) {
                bar->applyLowCoinGlow(step.coins, 2);
                tick();
            }
            EXPECT_FALSE(glow->isVisible()) << step.coins << ": the one-off blink ends hidden";
        }
    }
}

TEST_F(ScoreBarTest, TheStoredSuperWeaponsAreCountedFromTheStorageAndClampedToThree)
{
    // Laser energy unit 1500 times the multiplier.
    const struct {
        const char* what;
        bool bought;
        int multiplier, charge, saveNormal, totalSave;
        const char* shown;
        int stored, chargeAfter, totalAfter;
        size_t lines;
    } cases[] = {
        { "not bought", false, 1, 700, 3000, 0, "0", 0, 700, 0, 0 },
        { "two and a remainder", true, 1, 700, 3000, 0, "2", 2, 700, 3700, 0 },
        { "the kept total wins", true, 1, 0, 1500, 4600, "3", 3, 100, 4600, 0 },
        { "multiplier 2", true, 2, 500, 6000, 0, "2", 2, 500, 6500, 0 },
        { "more than the storage", true, 1, 0, 15000, 0, "3", 3, 0, 4500, 1 },
        { "a negative save", true, 1, 200, -3000, 0, "0", 0, 200, 200, 1 },
    };
    for (const auto& c : cases) {
        // The settings are seeded before every load, since the count is worked out when the bar is
        // loaded.
        setBoolSetting("k_isBuyedSupperWeaponSave", c.bought);
        setIntegerSetting("k_supperWeaponSaveNormal", c.saveNormal);
        setIntegerSetting("k_supperWeaponTotalSave", c.totalSave);
        setIntegerSetting("k_supperWeaponNum", 0);
        PlayerActorBase::sharedPlayerActor()->setLaserCharge(c.charge);
        play->multiplier = c.multiplier;
        velorin_test::ReportLog log;
        ASSERT_NE(load(), nullptr) << c.what;
        EXPECT_EQ(text(bar->getSuperWeaponLabel()), c.shown) << c.what;
        // A default of -1 tells an unwritten setting apart from a stored 0.
        EXPECT_EQ(getIntegerSetting("k_supperWeaponNum", -1), c.stored) << c.what;
        EXPECT_EQ(PlayerActorBase::sharedPlayerActor()->laserCharge().intValue(), c.chargeAfter) << c.what;
        if (c.bought) {
            EXPECT_EQ(getIntegerSetting("k_supperWeaponTotalSave", -1), c.totalAfter) << c.what;
            // The normal save is written back as the stored count times the unit times the
            // multiplier, 2 × 1500 × 1 = 3000 in the second case.
            EXPECT_EQ(getIntegerSetting("k_supperWeaponSaveNormal", -1), c.stored * 1500 * c.multiplier)
                << c.what;
        }
        // The selection effect shows only when something is stored.
        EXPECT_EQ(bar->getSelectedEffect()->isVisible(), c.stored > 0) << c.what;
        EXPECT_EQ(log.lines().size(), c.lines) << c.what << "\n" << log.text();
        // Each case drops its bar, so the next load reads the settings afresh.
        bar->removeFromParentAndCleanup(true);
        bar->release();
        bar = nullptr;
    }
}

TEST_F(ScoreBarTest, AMultiplierOfZeroStoresNothingAndDividesNothing)
{
    setBoolSetting("k_isBuyedSupperWeaponSave", true);
    setIntegerSetting("k_supperWeaponSaveNormal", 3000);
    // A zero multiplier makes the unit zero; the bar stores nothing, reports once and must not
    // divide by it.
    play->multiplier = 0;
    velorin_test::ReportLog log;
    ASSERT_NE(load(), nullptr);
    EXPECT_EQ(text(bar->getSuperWeaponLabel()), "0");
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
}

TEST_F(ScoreBarTest, TheGaugeNeedleTurnsToItsAngle)
{
    ASSERT_NE(load(), nullptr);
    CCSprite* needle = bar->getNeedle();
    ASSERT_NE(needle, nullptr);
    // The needle starts at -90 degrees.
    EXPECT_EQ(bar->getNeedleAngle(), -90);
    EXPECT_EQ(needle->getRotation(), -90);
    EXPECT_EQ(velorin_test::xy(needle->getPosition()),
        velorin_test::xy(CCPoint(VisibleRect::bottom().x + 1, VisibleRect::bottom().y + 5)));
    bar->setNeedleAngle(30);
    EXPECT_EQ(needle->getRotation(), 30);
    // The needle's tip sits at the top middle of the needle.
    ASSERT_EQ(needle->getChildren()->count(), 1u);
    auto* tip = static_cast<CCNode*>(needle->getChildren()->objectAtIndex(0));
    EXPECT_EQ(velorin_test::xy(tip->getPosition()),
        velorin_test::xy(CCPoint(needle->getContentSize().width / 2, needle->getContentSize().height)));
}

TEST_F(ScoreBarTest, TheLaserOutPanelShowsOnceFadesAndGoesOrClosesOnATap)
{
    ASSERT_NE(load(), nullptr);
    // A negative laser count is set to 0 and reported once.
    setIntegerSetting("LaserNum", -4);
    velorin_test::ReportLog log;
    bar->checkLaserStock(CCPoint(100, 60));
    EXPECT_EQ(getIntegerSetting("LaserNum", 99), 0);
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    auto* panel = dynamic_cast<CCMenu*>(bar->getChildByTag(ScoreBarLayerBase::kLaserOutPanelTag));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(bar->isLaserOutShown());
    auto* item = static_cast<CCMenuItemSprite*>(panel->getChildren()->objectAtIndex(0));
    // The panel stands at an offset of 24 right and 42 up from the point passed in: (100, 60) puts
    // it at (124, 102).
    EXPECT_EQ(velorin_test::xy(item->getPosition()), velorin_test::xy(CCPoint(124, 102)));

    bar->checkLaserStock(CCPoint(300, 60));
    // While a panel is shown, another check adds none, even at another point.
    EXPECT_EQ(bar->getChildByTag(ScoreBarLayerBase::kLaserOutPanelTag), panel) << "one panel at a time";

    seconds(0.5);
    // Fully opaque 0.5 s in.
    EXPECT_EQ(item->getOpacity(), 255);
    draw(bar);
    EXPECT_NE(gl.pixel(124, 102), velorin_test::Rgba(0, 0, 0, 255)) << "the panel is drawn where it stands";
    // 3.9 s after it was shown, the panel is gone and the shown flag is cleared.
    seconds(3.4);
    EXPECT_EQ(bar->getChildByTag(ScoreBarLayerBase::kLaserOutPanelTag), nullptr);
    EXPECT_FALSE(bar->isLaserOutShown());

    bar->checkLaserStock(CCPoint(100, 60));
    ASSERT_NE(bar->getChildByTag(ScoreBarLayerBase::kLaserOutPanelTag), nullptr);
    item = static_cast<CCMenuItemSprite*>(
        static_cast<CCNode*>(bar->getChildByTag(ScoreBarLayerBase::kLaserOutPanelTag))
            ->getChildren()
            ->objectAtIndex(0));
    // A tap closes the panel at once, without waiting for it to fade.
    item->activate();
    EXPECT_EQ(bar->getChildByTag(ScoreBarLayerBase::kLaserOutPanelTag), nullptr);
    EXPECT_FALSE(bar->isLaserOutShown());

    play->paused = true;
    bar->checkLaserStock(CCPoint(100, 60));
    // No panel while the play is paused.
    EXPECT_EQ(bar->getChildByTag(ScoreBarLayerBase::kLaserOutPanelTag), nullptr) << "paused";
}

TEST_F(ScoreBarTest, HudButtonsWaitWhileTheSceneIsPausedShowsANoticeIsLeftOrTeaches)
{
    ASSERT_NE(load(), nullptr);
    auto* pause = static_cast<CCMenuItem*>(bar->member(ScoreBarLayer::kMenuItemPause));
    const struct {
        const char* what;
        // Pointer-to-member, so the loop sets one flag at a time and clears it again before the
        // next.
        bool StandInPlay::*flag;
    } flags[] = { { "paused", &StandInPlay::paused }, { "notice", &StandInPlay::noticeOpen },
        { "leaving", &StandInPlay::leaving }, { "tutorial", &StandInPlay::tutorial } };
    for (const auto& f : flags) {
        play->*f.flag = true;
        pause->activate();
        EXPECT_EQ(play->pauses, 0) << f.what;
        play->*f.flag = false;
    }
    pause->activate();
    EXPECT_EQ(play->pauses, 1);

    play->paused = true;
    // The back key leaves to the main menu only when the play is not paused.
    bar->keyBackClicked();
    EXPECT_EQ(play->leaves, 0);
    play->paused = false;
    bar->keyBackClicked();
    EXPECT_EQ(play->leaves, 1);
}

TEST_F(ScoreBarTest, TheCoinHintPulsesTheShopButtonOnceUntilHidden)
{
    ASSERT_NE(load(), nullptr);
    CCNode* coinButton = bar->member(ScoreBarLayer::kMoneyItem);
    play->tutorial = true;
    bar->showCoinButtonHint();
    // A hint asked for during the tutorial is dropped, not delayed.
    EXPECT_FALSE(bar->isHintShown()) << "not during the tutorial";
    play->tutorial = false;
    bar->showCoinButtonHint();
    EXPECT_TRUE(bar->isHintShown());
    EXPECT_EQ(coinButton->numberOfRunningActions(), 1u);
    bar->showCoinButtonHint();
    // Asking again while the hint shows adds no second pulse.
    EXPECT_EQ(coinButton->numberOfRunningActions(), 1u) << "once";
    EXPECT_EQ(velorin_test::xy(bar->getCircle()->getPosition()),
        velorin_test::xy(CCPoint(VisibleRect::leftBottom().x + 125, VisibleRect::leftBottom().y + 40)));
    EXPECT_EQ(velorin_test::xy(bar->getFinger()->getPosition()),
        velorin_test::xy(CCPoint(VisibleRect::leftBottom().x + 159, VisibleRect::leftBottom().y + 6)));
    seconds(0.3);
    EXPECT_TRUE(bar->getFinger()->isVisible());
    EXPECT_TRUE(bar->getCircle()->isVisible());

    bar->hideCoinButtonHint();
    EXPECT_FALSE(bar->isHintShown());
    EXPECT_EQ(coinButton->numberOfRunningActions(), 0u);
    // Hiding stops the pulse and puts the button back to scale 1.
    EXPECT_EQ(coinButton->getScaleX(), 1);
    EXPECT_FALSE(bar->getFinger()->isVisible());
    EXPECT_FALSE(bar->getCircle()->isVisible());
}

TEST_F(ScoreBarTest, TheMenuWheelsTurnWhenPausingAndBackWhenResuming)
{
    ASSERT_NE(load(), nullptr);
    CCNode* wheel = bar->member(ScoreBarLayer::kYaLun1);
    CCNode* chain = bar->member(ScoreBarLayer::kTieLian1);
    const CCPoint start = chain->getPosition();
    bar->rotateMenuButtons(false);
    seconds(0.6);
    // 0.6 s is enough for the turn to finish: the wheel stands at 179 degrees and the chain has
    // moved 20 left and 20 up.
    EXPECT_FLOAT_EQ(wheel->getRotation(), 179);
    EXPECT_EQ(velorin_test::xy(chain->getPosition()), velorin_test::xy(CCPoint(start.x - 20, start.y + 20)));
    bar->rotateMenuButtons(true);
    seconds(0.6);
    // Resuming turns the wheel back to 0 and returns the chain to where it started.
    EXPECT_FLOAT_EQ(wheel->getRotation(), 0);
    EXPECT_EQ(velorin_test::xy(chain->getPosition()), velorin_test::xy(start));
}

TEST_F(ScoreBarTest, WithoutAStoredSuperWeaponTheButtonOffersTheStorageWhichTheStoreRefuses)
{
    ASSERT_NE(load(), nullptr);
    CCMenuItem* special
        = static_cast<CCMenuItem*>(bar->getSpecialWeaponMenu()->getChildren()->objectAtIndex(0));
    // Nothing is stored and no storage has been bought, so the tap opens the storage offer.
    special->activate();
    TutorialConfirmLayer* offer = bar->getConfirmDialog();
    ASSERT_NE(offer, nullptr);
    // Over the HUD (the bar stands at z 10 of the scene), as the scene's
    // other dialogs stand.
    EXPECT_EQ(offer->getParent(), root());
    EXPECT_GT(offer->getZOrder(), bar->getZOrder());
    // The offer says what the storage costs in the store, before the
    // player answers: the shop's price for it (in dollars in English).
    ASSERT_NE(offer->getBackground(), nullptr);
    std::vector<std::string> texts;
    CCArray* parts = offer->getBackground()->getChildren();
    for (unsigned i = 0; parts && i < parts->count(); ++i) {
        if (auto* label = dynamic_cast<CCLabelTTF*>(static_cast<CCObject*>(parts->objectAtIndex(i)))) {
            texts.emplace_back(label->getString());
        }
    }
    // The price shows in one of the background's text labels.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "0.99"), texts.end());
    special->activate();
    // A second tap keeps the same offer and arms no weapon.
    EXPECT_EQ(bar->getConfirmDialog(), offer) << "one offer at a time";
    EXPECT_TRUE(play->weapons.kinds.empty());

    bar->buyLaserStorage();
    // The recording shell has no store, so the purchase is refused with the store's alert.
    EXPECT_EQ(shell.alerts, std::vector<std::string> { "IAPTITLE|IAPERROR|OK" });
    // A refused purchase leaves the offer open.
    EXPECT_EQ(bar->getConfirmDialog(), offer) << "nothing bought: the offer stays";
    bar->closeConfirmDialog();
    EXPECT_EQ(bar->getConfirmDialog(), nullptr);
    // The offer slides out over 0.5 s and then leaves its parent.
    seconds(0.5);
    EXPECT_EQ(offer->getParent(), nullptr) << "slid out and gone";

    // Once the storage is bought an empty store only says so.
    setBoolSetting("k_isBuyedSupperWeaponSave", true);
    play->tipLayer = CCLayer::create();
    // The tip layer is given z order 2000.
    root()->addChild(play->tipLayer, 2000);
    special->activate();
    // With the storage bought but nothing stored, a tap opens no offer and shows a tip on the tip
    // layer.
    EXPECT_EQ(bar->getConfirmDialog(), nullptr);
    EXPECT_NE(play->tipLayer->getChildByTag(ToolTip::kTipTag), nullptr);
}

TEST_F(ScoreBarTest, AStoredSuperWeaponIsArmedAndTheCannonComesBackOnTheSecondTap)
{
    setBoolSetting("k_isBuyedSupperWeaponSave", true);
    setIntegerSetting("k_supperWeaponSaveNormal", 3000);
    PlayerActorBase::sharedPlayerActor()->setLaserCharge(0);
    ASSERT_NE(load(), nullptr);
    // With no charge, 3000 / 1500 gives 2 stored.
    ASSERT_EQ(getIntegerSetting("k_supperWeaponNum", 0), 2);
    // Charge set after loading, so it is the value that arming moves into OldLaserNum.
    PlayerActorBase::sharedPlayerActor()->setLaserCharge(640);
    CCMenuItem* special
        = static_cast<CCMenuItem*>(bar->getSpecialWeaponMenu()->getChildren()->objectAtIndex(0));

    // Taps wait while the scene does, and while the weapons switch.
    const struct {
        const char* what;
        bool StandInPlay::*flag;
    } waits[] = { { "paused", &StandInPlay::paused }, { "notice", &StandInPlay::noticeOpen },
        { "tutorial", &StandInPlay::tutorial } };
    for (const auto& w : waits) {
        play->*w.flag = true;
        special->activate();
        play->*w.flag = false;
        EXPECT_TRUE(play->weapons.kinds.empty()) << w.what;
    }
    // A weapon switch already under way blocks the tap as well.
    play->weapons.setSwitching(true);
    special->activate();
    play->weapons.setSwitching(false);
    EXPECT_TRUE(play->weapons.kinds.empty()) << "switching";

    special->activate();
    // The stored weapon switches to kind 8, the selected special weapon.
    EXPECT_EQ(play->weapons.kinds, std::vector<int> { 8 });
    EXPECT_TRUE(play->armed);
    EXPECT_TRUE(bar->getNormalWeaponButton()->isVisible());
    // Arming keeps the charge of 640 in OldLaserNum and empties the current charge.
    EXPECT_EQ(getIntegerSetting("OldLaserNum", 0), 640);
    EXPECT_EQ(PlayerActorBase::sharedPlayerActor()->laserCharge().intValue(), 0);
    // Arming sets this show-once flag.
    EXPECT_TRUE(getBoolSetting("k_OnlyOnceShow_04", false));
    EXPECT_NE(bar->getChildByTag(ToolTip::kTipTag), nullptr)
        << "without a tip layer the tip shows on the bar";

    // Armed, the weapon is still coming in: the tap brings the cannon back.
    play->weapons.setSwitchingToSpecial(true);
    bar->getNormalWeaponButton()->activate();
    EXPECT_EQ(play->weapons.retired, 1);
    EXPECT_FALSE(play->armed);
    EXPECT_FALSE(bar->getNormalWeaponButton()->isVisible());
}

TEST(ShellPortStore, WithoutTheShellsStoreAPurchaseIsRefusedWithTheStoresAlert)
{
    RecordingShell shell;
    // The ShellPort's own purchase path refuses and shows the store's alert.
    EXPECT_FALSE(shell.requestPurchase(ScoreBarLayerBase::kStorageProduct));
    EXPECT_EQ(shell.alerts, std::vector<std::string> { "IAPTITLE|IAPERROR|OK" });
}

TEST_F(ScoreBarTest, TheMoreGamesButtonOpensThePanelTheConfigurationPicksAndWaitsWhileThePlayDoes)
{
    GameSetting* settings = GameSetting::sharedGameSetting();
    // The ad type is a global setting; it is saved and restored below.
    const int savedType = settings->getFreeCoinsAdType();
    RecordingLibraries libraries;
    AdsPort::install(&libraries);
    settings->setFreeCoinsAdType(5);
    ASSERT_NE(load(), nullptr);
    auto* button = dynamic_cast<CCMenuItem*>(bar->member(ScoreBarLayer::kMoreGame));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());

    play->tutorial = true;
    button->activate();
    EXPECT_EQ(libraries.calls, "");
    play->tutorial = false;
    button->activate();
    // Type 5 asks for more games and then remove ads, in that order.
    EXPECT_EQ(libraries.calls, "more games;remove ads;");
    settings->setFreeCoinsAdType(1);
    button->activate();
    // Type 1 opens the offer wall.
    EXPECT_EQ(libraries.calls, "more games;remove ads;offer wall;");

    settings->setFreeCoinsAdType(savedType);
    AdsPort::install(nullptr);
}

} // namespace
