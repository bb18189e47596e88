// The stage map and its unlock dialog, built from the built bundle's art on
// a high-density phone over a running screen: which stages can be entered,
// the swipe threshold, the arrows, the gem and coin unlocks with their
// confirmations (and the price checked again when confirming), the store
// without network and the store's "Loading", the dialog's lines, the back
// key, the banner on entering from the pause menu, and the shared map.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/support/VisibleRect.h"
#include "game/player/CountLimits.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AdsPort.h"
#include "game/ports/OnlinePort.h"
#include "game/ports/ShellPort.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/CCAlertView.h"
#include "game/ui/StageSelectLayer.h"
#include "game/ui/TutorialConfirmLayer.h"
#include "game/ui/UnLockStageLayer.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

// Counts the log lines that contain the text anywhere, so a line that mentions it twice still
// counts once; the tests use it to check how many times a message was reported.
size_t linesWith(const velorin_test::ReportLog& log, const std::string& text)
{
    size_t n = 0;
    for (const std::string& line : log.lines()) {
        n += line.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

// Fixture for the stage map on the ScreenTest screen. SetUp points the bundle at the built one and
// installs a phone profile at scale 2; TearDown puts back the saved profile, scale 1, the kWidth
// by kHeight frame and a fresh VisibleRect, so the tap suite's device changes do not leak into
// later tests.
class StageSelectTest : public velorin_test::ScreenTest {
protected:
    using ScreenTest::ScreenTest;

    void SetUp() override
    {
        ScreenTest::SetUp();
        // The third argument 1 overwrites any bundle path already in the environment.
        setenv("VELORIN_BUNDLE", VELORIN_BUILT_BUNDLE, 1);
        // The profile is process-wide, so it is saved here and restored in TearDown.
        savedDevice = deviceProfile();
        setDeviceProfile({ false, 2.0f });
        player = PlayerActorBase::sharedPlayerActor();
        // ASSERT in SetUp keeps the test body from running when there is no shared player, since
        // every test dereferences player.
        ASSERT_NE(player, nullptr);
    }

    void TearDown() override
    {
        // Tests that open several maps in a loop release each one and reset map to nullptr, so
        // only a map still open at the end is torn down here.
        if (map) {
            // Removing it from the screen drops the parent's reference; release then drops the one
            // taken by new in open().
            map->removeFromParentAndCleanup(true);
            map->release();
        }
        ScreenTest::TearDown();
        setDeviceProfile(savedDevice);
        // The tap suite changes the scale and frame size; these three steps return them to the
        // defaults, and forget drops VisibleRect's cached rect so it is recomputed for the
        // restored frame.
        director->setContentScaleFactor(1.0f);
        CCEGLView::sharedOpenGLView()->setFrameSize(kWidth, kHeight);
        VisibleRect::forget();
    }

    // The map is made with new rather than a create helper, so the fixture owns that reference and
    // must release it. It is added to the screen at z-order 100 with tag 1313. EXPECT rather than
    // ASSERT is used because gtest's ASSERT cannot return from a function that returns a value.
    StageSelectLayer* open()
    {
        map = new StageSelectLayer();
        EXPECT_TRUE(map->init());
        screen()->addChild(map, 100, 1313);
        return map;
    }

    // Replaces the player's stage array; entry i is the unlock flag of stage i + 1, and the map
    // reads "1" there as unlocked.
    void setStages(const std::vector<const char*>& entries)
    {
        CCArray* stages = CCArray::create();
        for (const char* entry : entries) {
            stages->addObject(CCString::create(entry));
        }
        player->setStageArray(stages);
    }

    // Index is zero-based, so stageEntry(1) is stage 2's flag.
    std::string stageEntry(int index) const
    {
        return static_cast<CCString*>(player->getStageArray()->objectAtIndex(index))->getCString();
    }

    // The button of stage n on the map.
    CCMenuItem* stageButton(int n) const
    {
        // Each stage's button sits alone in its own menu, tagged buttonMenuTag(n) on the map's
        // inner node, so the item is that menu's first child; no menu with the tag gives nullptr.
        auto* menu = static_cast<CCMenu*>(map->getMap()->getChildByTag(StageSelectLayerBase::buttonMenuTag(n)));
        return menu ? static_cast<CCMenuItem*>(menu->getChildren()->objectAtIndex(0)) : nullptr;
    }

    // Gives the text "(none)" when no alert is up, so a title comparison fails with a message
    // instead of dereferencing null.
    std::string alertTitle() const
    {
        return map->getAlertView() ? map->getAlertView()->getTitle() : "(none)";
    }

    // The dialog's lines, by their price labels' texts.
    static std::vector<std::string> lineTexts(UnLockStageLayer* dialog)
    {
        // Collects the text of every TTF label under each menu item, in child order; items with no
        // children are skipped by the null check on parts.
        std::vector<std::string> texts;
        CCArray* items = dialog->getMenu()->getChildren();
        for (unsigned i = 0; i < items->count(); ++i) {
            auto* item = static_cast<CCNode*>(items->objectAtIndex(i));
            CCArray* parts = item->getChildren();
            for (unsigned j = 0; parts && j < parts->count(); ++j) {
                // dynamic_cast leaves out the sprites and other non-label children of a line.
                if (auto* label = dynamic_cast<CCLabelTTF*>(static_cast<CCObject*>(parts->objectAtIndex(j)))) {
                    texts.emplace_back(label->getString());
                }
            }
        }
        return texts;
    }

    // A drag from the point by dx, in the window's coordinates.
    static void swipe(const CCPoint& from, float dx)
    {
        int id = 0;
        // The window's y runs down from the top while the scene's runs up, so y becomes kHeight -
        // from.y; the drag keeps y fixed and changes only x.
        float x = from.x, y = kHeight - from.y;
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        // Begin, one move by the whole dx, then end at the moved point: the full distance arrives
        // in a single move event.
        view->handleTouchesBegin(1, &id, &x, &y);
        x += dx;
        view->handleTouchesMove(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
    }

    DeviceProfile savedDevice;
    PlayerActorBase* player = nullptr;
    StageSelectLayer* map = nullptr;
};

// Cases: at level 10 every stage opens whatever its entry; below it a stage opens only when its
// entry reads as 1, so "01" opens stage 3 while "2", "abc", "1x", "" and " 1" do not, and with a
// one-entry array stages 2 and 3 stay shut.
TEST_F(StageSelectTest, StagesOpenByTheirEntryOrFromLevelTen)
{
    struct Case {
        int level;
        std::vector<const char*> entries;
        bool open[3];
    };
    const Case cases[] = {
        { 1, { "1", "0", "0" }, { true, false, false } },
        { 9, { "1", "1", "0" }, { true, true, false } },
        { 10, { "1", "0", "0" }, { true, true, true } },
        { 1, { "1", "abc", "1x" }, { true, false, false } },
        { 1, { "1", "", " 1" }, { true, false, false } },
        { 1, { "1", "2", "01" }, { true, false, true } },
        { 1, { "1" }, { true, false, false } },
    };
    for (const Case& c : cases) {
        player->setLevel(c.level);
        setStages(c.entries);
        for (int stage = 1; stage <= 3; ++stage) {
            EXPECT_EQ(StageSelectLayerBase::canEnterStage(stage), c.open[stage - 1])
                << "level " << c.level << " stage " << stage;
        }
    }
}

// Stage 3 is locked by default, but at level 10 its button enters it instead of asking; pressing
// enter disables the map, which is what isEnabled() false shows.
TEST_F(StageSelectTest, AtLevelTenEveryButtonEntersTheStage)
{
    player->setLevel(10);
    open();
    map->scrollToStage(3);
    stageButton(3)->activate();
    EXPECT_FALSE(map->isUnlockDialogOpen());
    EXPECT_FALSE(map->isEnabled()) << "the enter button was pressed";
}

// A locked stage's button opens the unlock dialog, keeps the map enabled, and puts the dialog on
// the map under kUnlockDialogTag.
TEST_F(StageSelectTest, ALockedStageButtonOpensTheDialog)
{
    open();
    map->scrollToStage(2);
    stageButton(2)->activate();
    EXPECT_TRUE(map->isUnlockDialogOpen());
    EXPECT_TRUE(map->isEnabled());
    ASSERT_NE(map->getUnlockDialog(), nullptr);
    EXPECT_EQ(map->getChildByTag(StageSelectLayerBase::kUnlockDialogTag), map->getUnlockDialog());
}

// getCurrentStage is zero-based and each page is 480 points wide, so index 1 puts the map at x =
// -480. Only a left drag past 60 points moves: -60 stays on index 0, -61 goes to index 1, and 60
// or 61 to the right stay on index 0 since the first page has nothing before it.
TEST_F(StageSelectTest, ASwipeMustGoFurtherThanSixtyPoints)
{
    struct Case {
        float dx;
        int stage;
    };
    for (const Case& c : { Case { -60, 0 }, Case { -61, 1 }, Case { 60, 0 }, Case { 61, 0 } }) {
        // A fresh map each case, so every swipe starts from page 0.
        open();
        // Above the stage's panel, clear of its buttons.
        swipe(CCPoint(240, 290), c.dx);
        // Half a second lets the scroll finish before the position is read.
        seconds(0.5);
        EXPECT_EQ(map->getCurrentStage(), c.stage) << c.dx;
        EXPECT_FLOAT_EQ(map->getMap()->getPosition().x, -480.0f * c.stage) << c.dx;
        // Released and cleared here so TearDown does not release the same map again.
        map->removeFromParentAndCleanup(true);
        map->release();
        map = nullptr;
    }
}

// The previous arrow hides on stage 1, the next arrow on stage 3, and both show on stage 2.
TEST_F(StageSelectTest, ArrowsHideAtTheEnds)
{
    open();
    struct Case {
        int stage;
        bool previous, next;
    };
    for (const Case& c : { Case { 1, false, true }, Case { 2, true, true }, Case { 3, true, false } }) {
        map->scrollToStage(c.stage);
        EXPECT_EQ(map->getPreviousArrow()->isVisible(), c.previous) << c.stage;
        EXPECT_EQ(map->getNextArrow()->isVisible(), c.next) << c.stage;
    }
}

TEST_F(StageSelectTest, AStageOutOfRangeShowsStageOne)
{
    velorin_test::ReportLog log;
    open();
    // 0, 4 and -1 all lie outside stages 1 to 3. Scrolling to stage 2 first makes the fall back to
    // index 0 a visible change, and each bad number logs one "no stage" line, hence 3.
    for (int n : { 0, 4, -1 }) {
        map->scrollToStage(2);
        map->scrollToStage(n);
        EXPECT_EQ(map->getCurrentStage(), 0) << n;
    }
    EXPECT_EQ(linesWith(log, "no stage"), 3u);
}

// One unlock attempt: the stage, the wallet before it, the alert title the request brings up,
// whether the stage is unlocked after confirming, and the wallet afterwards.
struct PriceCase {
    int stage;
    int gems, coins;
    const char* title; // of the question asked
    bool unlocked; // after "Confirm"
    int gemsLeft, coinsLeft;
};

TEST_F(StageSelectTest, GemsAndCoinsMustCoverThePrice)
{
    // Stage 3 costs 15 gems and stage 2 costs 1000 coins: 15 gems and 1000 coins pass, 14 and 999
    // are refused with "Sorry". With 20 gems and 1500 coins, stage 2 takes only coins, leaving 500
    // and all 20 gems.
    const PriceCase cases[] = {
        { 3, 15, 0, "buy use gem", true, 0, 0 },
        { 3, 14, 0, "Sorry", false, 14, 0 },
        { 2, 0, 1000, "buy", true, 0, 0 },
        { 2, 0, 999, "Sorry", false, 0, 999 },
        { 2, 20, 1500, "buy", true, 20, 500 },
    };
    for (const PriceCase& c : cases) {
        setStages({ "1", "0", "0" });
        player->setGemNum(c.gems);
        player->money().setInt(c.coins);
        // Zeroed each case, so the spent tally after confirming is exactly 1000 for a coin unlock
        // and 0 for a gem unlock.
        player->setTotalConsume(0);
        open();
        map->scrollToStage(c.stage);
        map->openUnlockDialog(c.stage);
        if (c.stage == 3) {
            map->unlockWithGems();
        } else {
            map->unlockWithCoins();
        }
        EXPECT_EQ(alertTitle(), c.title) << c.stage << " " << c.gems << " " << c.coins;
        if (c.unlocked) {
            // Button 1 confirms; the question is then replaced by the "Unlock this Stage" notice.
            map->getAlertView()->clickButton(1);
            EXPECT_EQ(alertTitle(), "Unlock this Stage");
            EXPECT_EQ(player->getTotalConsume(), c.stage == 2 ? 1000 : 0);
        }
        // A refused case never reaches the confirm button, and its entry stays "0".
        EXPECT_EQ(stageEntry(c.stage - 1), c.unlocked ? "1" : "0");
        EXPECT_EQ(player->gems().intValue(), c.gemsLeft);
        EXPECT_EQ(player->money().intValue(), c.coinsLeft);
        map->removeFromParentAndCleanup(true);
        map->release();
        map = nullptr;
    }
}

// The price is checked again on confirm: one coin spent while the question is open leaves 999 of
// 1000, so confirming charges nothing, keeps the stage locked, shows "Sorry" and logs one "not
// unlocked" line. The gem half does the same with 15 gems dropping to 14.
TEST_F(StageSelectTest, ConfirmingChecksThePriceAgain)
{
    velorin_test::ReportLog log;
    player->money().setInt(1000);
    player->setGemNum(15);
    open();
    map->scrollToStage(2);
    map->openUnlockDialog(2);
    map->unlockWithCoins();
    ASSERT_EQ(alertTitle(), "buy");
    // Spent while the question was open.
    player->changeCoins(PlayerActorBase::CoinSource::Shot, 1);
    map->getAlertView()->clickButton(1);
    EXPECT_EQ(stageEntry(1), "0");
    EXPECT_EQ(player->money().intValue(), 999);
    EXPECT_EQ(player->getTotalConsume(), 0);
    EXPECT_EQ(alertTitle(), "Sorry");
    EXPECT_EQ(linesWith(log, "not unlocked"), 1u);

    map->scrollToStage(3);
    map->unlockWithGems();
    ASSERT_EQ(alertTitle(), "buy use gem");
    player->useGems(1);
    map->getAlertView()->clickButton(1);
    EXPECT_EQ(stageEntry(2), "0");
    EXPECT_EQ(player->gems().intValue(), 14);
}

// Cancelling the gem question with button 0 and then confirming the coin question charges coins
// only: gems stay 15 and coins go from 1000 to 0.
TEST_F(StageSelectTest, CoinsAfterACancelledGemQuestionChargeCoins)
{
    player->money().setInt(1000);
    player->setGemNum(15);
    open();
    map->scrollToStage(2);
    map->openUnlockDialog(2);
    map->unlockWithGems();
    map->getAlertView()->clickButton(0);
    map->unlockWithCoins();
    map->getAlertView()->clickButton(1);
    EXPECT_EQ(player->gems().intValue(), 15);
    EXPECT_EQ(player->money().intValue(), 0);
    EXPECT_EQ(stageEntry(1), "1");
}

// At the top of its range the tally of coins spent stays there.
TEST_F(StageSelectTest, TheSpentTallyStopsAtItsBound)
{
    player->money().setInt(1000);
    // The tally starts at kMaxCount, so adding the 1000 coins would pass the bound; the unlock
    // still goes through and the tally stays at kMaxCount.
    player->setTotalConsume(CountLimits::kMaxCount);
    open();
    map->scrollToStage(2);
    map->openUnlockDialog(2);
    map->unlockWithCoins();
    map->getAlertView()->clickButton(1);
    EXPECT_EQ(stageEntry(1), "1");
    EXPECT_EQ(player->getTotalConsume(), CountLimits::kMaxCount);
}

// After a coin unlock the setting "beAskTurnScene2" is set, and stage 2's button now enters the
// stage and disables the map. Button 0 of the unlock notice then closes the dialog and removes it
// from the map.
TEST_F(StageSelectTest, TheUnlockedStageGetsItsEnterButtonAndTheNoticeClosesTheDialog)
{
    player->money().setInt(1000);
    open();
    map->scrollToStage(2);
    stageButton(2)->activate();
    UnLockStageLayer* dialog = map->getUnlockDialog();
    ASSERT_NE(dialog, nullptr);
    map->unlockWithCoins();
    map->getAlertView()->clickButton(1);
    EXPECT_TRUE(getBoolSetting("beAskTurnScene2", false));
    stageButton(2)->activate();
    EXPECT_FALSE(map->isEnabled()) << "stage 2 is entered now";
    map->getAlertView()->clickButton(0);
    EXPECT_EQ(map->getUnlockDialog(), nullptr);
    EXPECT_EQ(map->getChildByTag(StageSelectLayerBase::kUnlockDialogTag), nullptr);
    EXPECT_FALSE(map->isUnlockDialogOpen());
}

TEST_F(StageSelectTest, ACancelledOrRefusedPaymentHandsTheMenuBack)
{
    player->money().setInt(10);
    open();
    map->scrollToStage(2);
    map->openUnlockDialog(2);
    UnLockStageLayer* dialog = map->getUnlockDialog();
    // Two quick taps: the first takes the menu away, so only one payment.
    dialog->onCoinOption(nullptr);
    // The menu is switched off at the tap itself, before the alert appears; frames(2) then gives
    // the alert time to come up.
    EXPECT_FALSE(dialog->getMenu()->isTouchEnabled());
    frames(2);
    EXPECT_EQ(alertTitle(), "Sorry");
    map->getAlertView()->clickButton(0);
    // Cancelling the "Sorry" alert gives the dialog its menu back.
    EXPECT_TRUE(dialog->getMenu()->isTouchEnabled());

    // The store without network: the store's refusal, the dialog stays.
    dialog->onStoreOption(nullptr);
    frames(2);
    // The dialog is still the map's and its menu still takes touches.
    EXPECT_EQ(map->getUnlockDialog(), dialog);
    EXPECT_TRUE(dialog->getMenu()->isTouchEnabled());
}

// The store's way: the dialog goes and "Loading" holds the screen until the
// store takes the purchase up and the bought stage is unlocked, or until it
// refuses at once.
TEST_F(StageSelectTest, TheStoreUnlockWaitsUnderLoadingUntilTheStageIsBought)
{
    // Stub installed in both ports for its lifetime and removed in its destructor. It records each
    // call in order, and takes sets what requestPurchase answers.
    struct Store : ShellPort, OnlinePort {
        Store()
        {
            ShellPort::install(this);
            OnlinePort::install(this);
        }
        ~Store() override
        {
            ShellPort::install(nullptr);
            OnlinePort::install(nullptr);
        }
        bool isNetworkAvailable() override { return true; }
        bool requestPurchase(const std::string& productId) override
        {
            calls.push_back("buy " + productId);
            return takes;
        }
        void addProgressIndicator(const std::string& text) override { calls.push_back("show " + text); }
        void removeProgressIndicator() override { calls.push_back("remove"); }
        std::vector<std::string> calls;
        bool takes = true;
    } store;

    setStages({ "1", "0", "0" });
    open();
    map->scrollToStage(3);
    map->openUnlockDialog(3);
    map->unlockInStore();
    // "Loading" is shown before the purchase is requested, and the dialog closes at once.
    EXPECT_EQ(store.calls, (std::vector<std::string> { "show Loading", "buy com.tessimo.velorin.iap.caribbean" }));
    EXPECT_EQ(map->getUnlockDialog(), nullptr);
    EXPECT_FALSE(map->isUnlockDialogOpen());
    store.calls.clear();
    // Only onStageUnlocked takes the indicator down when the store accepts.
    map->onStageUnlocked();
    EXPECT_EQ(store.calls, std::vector<std::string> { "remove" });

    store.calls.clear();
    // With the request refused, unlockInStore removes the indicator itself, right after the
    // purchase request.
    store.takes = false;
    map->scrollToStage(2);
    map->openUnlockDialog(2);
    map->unlockInStore();
    EXPECT_EQ(store.calls,
        (std::vector<std::string> { "show Loading", "buy com.tessimo.velorin.iap.hawaiinew", "remove" }));
}

// Entering a stage from the pause menu leaves play: its banner goes too.
TEST_F(StageSelectTest, EnteringFromThePauseMenuTakesTheBannerAway)
{
    // Stub that counts removeAds calls. It is built inside the loop, so each pass installs a fresh
    // counter starting at 0.
    struct AdRemovals : AdsPort {
        AdRemovals() { AdsPort::install(this); }
        ~AdRemovals() override { AdsPort::install(nullptr); }
        void removeAds() override { ++count; }
        int count = 0;
    };
    for (bool fromPause : { false, true }) {
        SCOPED_TRACE(fromPause);
        AdRemovals removals;
        open();
        // The pause menu is handed to the map only in the fromPause pass.
        CCNode* pauseMenu = CCNode::create();
        if (fromPause) {
            map->setPauseMenu(pauseMenu);
        }
        // Entering calls removeAds once when a pause menu was set and never otherwise.
        map->onEnterButton(nullptr);
        EXPECT_EQ(removals.count, fromPause ? 1 : 0);
        map->removeFromParentAndCleanup(true);
        map->release();
        map = nullptr;
    }
}

// The back key over an alert answers the alert as its first button (the
// cancel button) would, and reaches nothing under it: the dialog's menu
// works again, the dialog and the map stay.
TEST_F(StageSelectTest, TheBackKeyOverAnAlertCancelsTheAlertOnly)
{
    // 10 coins is below the 1000-coin price, so the coin option brings up "Sorry".
    player->money().setInt(10);
    open();
    map->scrollToStage(2);
    map->openUnlockDialog(2);
    UnLockStageLayer* dialog = map->getUnlockDialog();
    dialog->onCoinOption(nullptr);
    frames(2);
    ASSERT_EQ(alertTitle(), "Sorry");
    ASSERT_FALSE(dialog->getMenu()->isTouchEnabled());

    // true means the dispatcher found a handler for the key.
    EXPECT_TRUE(CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchBackKey());
    frames(2);
    EXPECT_TRUE(dialog->getMenu()->isTouchEnabled());
    EXPECT_EQ(map->getUnlockDialog(), dialog);
    EXPECT_TRUE(map->isUnlockDialogOpen());
    // The map's own back key removes it after a delay (see the next tests); still being on the
    // screen 1.5 s later shows the key did not reach it.
    seconds(1.5);
    EXPECT_EQ(map->getParent(), screen());
}

// Each line says what it costs: the gems or coins with their unit, and the
// store's price (the tier of 12 yuan, in dollars for an English player).
TEST_F(StageSelectTest, TheDialogOffersTheStagesCurrencyAndLevelTen)
{
    struct Case {
        int stage;
        std::vector<std::string> texts; // level, store, currency
    };
    // Stage 2 is priced in coins and stage 3 in gems; both offer the same level-10 and store
    // lines.
    for (const Case& c : { Case { 2, { "10", "1.99", "1000 coins" } }, Case { 3, { "10", "1.99", "15 gems" } } }) {
        open();
        map->scrollToStage(c.stage);
        map->openUnlockDialog(c.stage);
        EXPECT_EQ(lineTexts(map->getUnlockDialog()), c.texts) << c.stage;
        map->removeFromParentAndCleanup(true);
        map->release();
        map = nullptr;
    }
}

// The first back key on the map does nothing while the dialog is open. The dialog's own key then
// closes it, and the map's next key removes the map, not at once but within 1.5 s.
TEST_F(StageSelectTest, TheBackKeyClosesTheDialogFirstThenTheMapNextFrame)
{
    open();
    map->scrollToStage(2);
    map->openUnlockDialog(2);
    map->keyBackClicked();
    frames(2);
    EXPECT_EQ(map->getParent(), screen()) << "the dialog was open";

    map->getUnlockDialog()->keyBackClicked();
    EXPECT_FALSE(map->isUnlockDialogOpen());
    EXPECT_EQ(map->getUnlockDialog(), nullptr);
    map->keyBackClicked();
    EXPECT_EQ(map->getParent(), screen());
    seconds(1.5);
    EXPECT_EQ(map->getParent(), nullptr);
}

// The shared layer is the latest one built that is still alive: null before any, the second after
// both are made, still the second after the first is released, and null once the second goes.
// Neither is inited or added to a screen.
TEST_F(StageSelectTest, TheSharedMapIsTheLatestOneAlive)
{
    EXPECT_EQ(StageSelectLayerBase::sharedStageSelectLayer(), nullptr);
    auto* first = new StageSelectLayer();
    auto* second = new StageSelectLayer();
    EXPECT_EQ(StageSelectLayerBase::sharedStageSelectLayer(), second);
    first->release();
    EXPECT_EQ(StageSelectLayerBase::sharedStageSelectLayer(), second);
    second->release();
    EXPECT_EQ(StageSelectLayerBase::sharedStageSelectLayer(), nullptr);
}

} // namespace

// One device for the tap suite: whether it is a tablet, and its content scale.
struct TapDevice {
    bool tablet;
    float scale;
};

// The dialog on a screen of the device's size, as a window of that size
// shows it: the taps come in window points from its top.
class UnlockDialogTapTest : public StageSelectTest, public ::testing::WithParamInterface<TapDevice> {
protected:
    // The base screen is built at the parameter's size: tablets 1024 by 768, phones the default
    // kWidth by kHeight.
    UnlockDialogTapTest()
        : StageSelectTest(width(), height())
    {
    }

    // Static because they are used in the constructor's initialiser list; gtest's GetParam is
    // static.
    static int width() { return GetParam().tablet ? 1024 : kWidth; }
    static int height() { return GetParam().tablet ? 768 : kHeight; }

    void SetUp() override
    {
        // The base SetUp installs the phone profile; the parameter's profile, scale, frame size
        // and a recomputed VisibleRect replace it.
        StageSelectTest::SetUp();
        setDeviceProfile({ GetParam().tablet, GetParam().scale });
        director->setContentScaleFactor(GetParam().scale);
        CCEGLView::sharedOpenGLView()->setFrameSize(static_cast<float>(width()), static_cast<float>(height()));
        VisibleRect::forget();
    }
};

TEST_P(UnlockDialogTapTest, TheCoinLineTakesTheTapsOnItsPictureAndNoneAboveIt)
{
    setStages({ "1", "0", "0" });
    player->money().setInt(1000);
    open();
    map->scrollToStage(2);
    seconds(0.5);
    map->openUnlockDialog(2);
    UnLockStageLayer* dialog = map->getUnlockDialog();
    ASSERT_NE(dialog, nullptr);
    // The menu holds the level, store and coin lines, then the close button.
    auto* coins = static_cast<CCMenuItemSprite*>(dialog->getMenu()->getChildren()->objectAtIndex(2));
    // The centre and top edge of the coin line's picture, in world points. Both must lie on the
    // screen, or the taps below would miss it.
    CCNode* picture = coins->getNormalImage();
    const CCSize size = picture->getContentSize();
    const CCPoint middle = picture->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    const CCPoint top = picture->convertToWorldSpace(CCPoint(size.width / 2, size.height));
    for (const CCPoint& at : { middle, top }) {
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.y, height()) << "the coin line is off the screen";
    }
    auto tap = [&](const CCPoint& at) {
        int id = 0;
        // The window y is flipped with height(), not kHeight, since the tablet windows are taller
        // than the default.
        float x = at.x, y = static_cast<float>(height()) - at.y;
        CCEGLView::sharedOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
        CCEGLView::sharedOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
        frames(2);
    };

    // Just above the drawn line nothing is bought, through the store or
    // otherwise.
    tap(CCPoint(top.x, top.y + 4));
    EXPECT_TRUE(dialog->getMenu()->isTouchEnabled()) << "a line took a tap off its picture";
    EXPECT_EQ(alertTitle(), "(none)");
    // With 1000 coins, a tap on the picture's centre asks the "buy" question.
    tap(middle);
    EXPECT_EQ(alertTitle(), "buy") << "the coin line did not answer a tap on it";
}

// A tap on stage 3's gem line asks to pay with gems and, confirmed, pays
// them; without enough gems it says so. The store is never asked.
TEST_P(UnlockDialogTapTest, TheGemLinePaysWithGemsNeverThroughTheStore)
{
    // Stub that records every purchase request and accepts it; the list must stay empty
    // throughout.
    struct Store : ShellPort, OnlinePort {
        Store()
        {
            ShellPort::install(this);
            OnlinePort::install(this);
        }
        ~Store() override
        {
            ShellPort::install(nullptr);
            OnlinePort::install(nullptr);
        }
        bool isNetworkAvailable() override { return true; }
        bool requestPurchase(const std::string& productId) override
        {
            purchases.push_back(productId);
            return true;
        }
        std::vector<std::string> purchases;
    } store;
    const struct {
        int gems;
        const char* question;
        const char* entry;
        int gemsLeft;
    } cases[] = { { 15, "buy use gem", "1", 0 }, { 14, "Sorry", "0", 14 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gems) + " gems");
        setStages({ "1", "0", "0" });
        player->setGemNum(c.gems);
        open();
        map->scrollToStage(3);
        seconds(0.5);
        map->openUnlockDialog(3);
        UnLockStageLayer* dialog = map->getUnlockDialog();
        ASSERT_NE(dialog, nullptr);
        auto* gems = static_cast<CCMenuItemSprite*>(dialog->getMenu()->getChildren()->objectAtIndex(2));
        CCNode* picture = gems->getNormalImage();
        const CCPoint middle = picture->convertToWorldSpace(
            CCPoint(picture->getContentSize().width / 2, picture->getContentSize().height / 2));
        int id = 0;
        float x = middle.x, y = static_cast<float>(height()) - middle.y;
        CCEGLView::sharedOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
        CCEGLView::sharedOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
        frames(2);
        EXPECT_EQ(alertTitle(), c.question);
        ASSERT_NE(map->getAlertView(), nullptr);
        // Button 1 confirms when the gems cover the price; otherwise button 0 closes the "Sorry"
        // alert.
        map->getAlertView()->clickButton(c.gems >= StageSelectLayerBase::kGemPrice ? 1 : 0);
        EXPECT_EQ(stageEntry(2), c.entry);
        EXPECT_EQ(player->gems().intValue(), c.gemsLeft);
        EXPECT_TRUE(store.purchases.empty());
        // The unlocked notice goes with its OK.
        map->getAlertView()->clickButton(0);
        map->removeFromParentAndCleanup(true);
        map->release();
        map = nullptr;
    }
}

// Three devices: a phone at scale 2 and tablets at scales 1 and 2, named Phone2, Tablet1 and
// Tablet2 by the lambda.
INSTANTIATE_TEST_SUITE_P(Devices, UnlockDialogTapTest,
    ::testing::Values(TapDevice { false, 2 }, TapDevice { true, 1 }, TapDevice { true, 2 }),
    [](const ::testing::TestParamInfo<TapDevice>& info) {
        return std::string(info.param.tablet ? "Tablet" : "Phone") + std::to_string(static_cast<int>(info.param.scale));
    });
