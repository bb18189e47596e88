// The shop's screen over a real game scene, driven by touches on the GL view
// and the back key: each way in pauses play under the shop and hides the
// controls (the score bar logs the way in), the back key closes it and play
// resumes; the list stays in its window and pages only within it; the
// 200-coin pack raises the coin counter only when the local store succeeds;
// a pending purchase shows the progress indicator and takes no second
// purchase; the weapon items ask with their dialogs; the jackpot's bubble
// rises over play and goes.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/support/CClassFactory.h"
#include "game/ports/AdsPort.h"
#include "game/ports/HudPort.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/ui/CPlayerBackpack.h"
#include "game/ui/GoldCoin.h"
#include "game/ui/HelpPurchaeItemLayer.h"
#include "game/ui/NumberScrollLabel.h"
#include "game/ui/ShopLayer.h"
#include "game/ui/ShopUserInterface.h"
#include "game/ui/TutorialConfirmLayer.h"
#include "game/ui/UserInfoLayerBase.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/support/Finger.h"

using namespace engine2d;

namespace {

// The shell of the harness: the local store behind the shop, and the
// progress overlay as a count of what is up.
class ShopScreenShell : public velorin_test::SceneShell {
public:
    // The shared shop is fetched before the local store step runs; its return value is not used.
    bool requestPurchase(const std::string& productId) override
    {
        ShopLayer::sharedShopLayer();
        const bool started = StoreStep::sharedStoreStep()->buyProduct(productId);
        // Only purchases that the store step started are recorded, so purchases lists what the
        // store accepted, not every tap.
        if (started) {
            purchases.push_back(productId);
        }
        return started;
    }
    void addProgressIndicator(const std::string& text) override
    {
        // Each add counts one indicator, and a remove sets the count back to zero rather than
        // lowering it, so a single remove clears any number shown.
        ++indicators;
        indicatorText = text;
    }
    void removeProgressIndicator() override { indicators = 0; }

    std::vector<std::string> purchases;
    int indicators = 0;
    std::string indicatorText;
};

// Each test plays level 1 with this shell installed, no store result in the environment, and the
// player actor at hand.
class ShopScreenTest : public velorin_test::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Clears any store result left over from an earlier test; tests that need one set it
        // themselves.
        unsetenv("VELORIN_SETTING_StoreResult");
        ShellPort::install(&shell);
        scene = play(1);
        ASSERT_NE(scene, nullptr);
        player = PlayerActorBase::sharedPlayerActor();
    }

    void TearDown() override
    {
        // The scene is null when an assertion in SetUp stopped it early, and then there is nothing
        // to leave.
        if (scene) {
            leave(scene);
        }
        // The shop, the store step and the class factory are purged so that the next test builds
        // them afresh.
        ShopLayer::purgeSharedShopLayer();
        StoreStep::purgeSharedStoreStep();
        unsetenv("VELORIN_SETTING_StoreResult");
        ShellPort::install(nullptr);
        CClassFactory::purge();
        SceneTest::TearDown();
    }

    static void tapAt(const CCPoint& at) { velorin_test::finger::tap(at); }
    static void swipe(const CCPoint& from, const CCPoint& to) { velorin_test::finger::swipe(from, to); }
    static CCPoint centreOf(CCNode* node)
    {
        // The centre of the content box is converted to world space, which is where the finger
        // taps land.
        const CCSize size = node->getContentSize();
        return node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    }
    static void backKey() { CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchBackKey(); }

    // The cell menu of item i in the open shop's list.
    CCMenu* cellMenu(int index) const
    {
        // A missing shop or list gives null, so callers can assert instead of crashing.
        ShopLayerBase* shop = ShopLayerBase::openedShop();
        ShopUserInterface* list = shop ? shop->getItemList() : nullptr;
        // Cells are tagged from kFirstItemTag upward by their index in the list.
        return list ? dynamic_cast<CCMenu*>(list->getChildByTag(ShopUserInterface::kFirstItemTag + index)) : nullptr;
    }
    CCMenuItemSprite* cellItem(int index) const
    {
        CCMenu* menu = cellMenu(index);
        // The cell's first menu child is taken as its sprite item; a menu with no children gives
        // null.
        return menu && menu->getChildren() ? dynamic_cast<CCMenuItemSprite*>(menu->getChildren()->objectAtIndex(0))
                                           : nullptr;
    }
    void tapCell(int index)
    {
        CCMenuItemSprite* item = cellItem(index);
        ASSERT_NE(item, nullptr) << index;
        tapAt(centreOf(item));
    }

    void openFromScoreBar()
    {
        ScoreBarLayer* bar = scene->getScoreBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->member(ScoreBarLayer::kMoneyItem), nullptr);
        // A tap on the coin item of the score bar is one of the ways into the shop.
        tapAt(centreOf(bar->member(ScoreBarLayer::kMoneyItem)));
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            // One tick per frame; tests use it to let actions and store answers run.
            tick();
        }
    }

    std::vector<TutorialConfirmLayer*> dialogsInMainLayer() const
    {
        std::vector<TutorialConfirmLayer*> found;
        CCArray* children = scene->getMainLayer()->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            if (auto* dialog = dynamic_cast<TutorialConfirmLayer*>(children->objectAtIndex(i))) {
                // Only confirm layers at the coin dialog's z-order are counted, so other confirm
                // layers in the main layer are left out.
                if (dialog->getZOrder() == GoldCoin::kDialogZ) {
                    found.push_back(dialog);
                }
            }
        }
        return found;
    }

    int fullScreenTips() const
    {
        int count = 0;
        CCArray* children = scene->getCCScene()->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            // The comparison adds 1 for each child at the full-screen tip's z-order.
            count += static_cast<CCNode*>(children->objectAtIndex(i))->getZOrder() == GameSceneUIMgr::kFullScreenTipZ;
        }
        return count;
    }

    // The score bar's coin counter as it reads, left to right.
    std::string shownCoins() const
    {
        std::vector<std::pair<float, std::string>> places;
        CCArray* children = scene->getScoreBar()->getMoneyCounter()->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            auto* label = static_cast<CCLabelAtlas*>(children->objectAtIndex(i));
            // Each digit label is kept with its x position, because the children's order does not
            // have to follow the reading order.
            places.emplace_back(label->getPosition().x, label->getString());
        }
        // Sorting by x puts the digits left to right; for example, 250 coins read as "000250" on
        // the six-place counter.
        std::sort(places.begin(), places.end());
        std::string shown;
        for (const auto& place : places) {
            shown += place.second;
        }
        return shown;
    }

    // The frame buffer, RGBA rows from the bottom.
    static std::vector<unsigned char> readFrame(int& width, int& height)
    {
        // The window is measured in pixels, not points, since glReadPixels works in pixels.
        const CCSize size = CCDirector::sharedDirector()->getWinSizeInPixels();
        width = static_cast<int>(size.width);
        height = static_cast<int>(size.height);
        std::vector<unsigned char> frame(static_cast<size_t>(width) * height * 4);
        // A pack alignment of 1 makes each row exactly width*4 bytes, which matches the size of
        // the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
        return frame;
    }

    ShopScreenShell shell;
    GameScene* scene = nullptr;
    PlayerActorBase* player = nullptr;
};

TEST_F(ShopScreenTest, EachWayInPausesPlayUnderTheShopAndTheBackKeyResumesIt)
{
    struct Case {
        const char* way;
        std::function<void()> open;
        int tab;
        size_t cells;
    };
    // The score bar and the out-of-coins prompt open the coin tab (0) with 8 cells; the gem button
    // opens the weapon tab (1) with 2.
    const Case cases[] = {
        { "score bar", [&] { openFromScoreBar(); }, 0, 8 },
        { "backpack gem button", [&] { scene->getUIMgr()->getBackpack()->onGemButton(nullptr); }, 1, 2 },
        { "out-of-coins prompt",
            [&] {
                scene->getUIMgr()->showEnterShopPrompt();
                scene->getUIMgr()->enterShop();
            },
            0, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // Cleared first so the test sees the shop set it again on each way in.
        setBoolSetting("bInShop", false);
        c.open();
        ShopLayerBase* shop = ShopLayerBase::openedShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getParent(), scene->getMainLayer());
        EXPECT_TRUE(scene->isPaused());
        EXPECT_FALSE(scene->getHudLayer()->isVisible()) << "the controls make way for the shop";
        EXPECT_TRUE(getBoolSetting("bInShop", false));
        EXPECT_EQ(shop->getCurrentTab(), c.tab);
        ASSERT_NE(shop->getItemList(), nullptr);
        EXPECT_EQ(shop->getItemList()->getItems().size(), c.cells);
        // The layout's members reached the shop: the highlight of the open
        // tab shows and the arrows of the one page stay hidden.
        ASSERT_NE(shop->getMember(ShopLayerBase::kJinBiSprite), nullptr);
        ASSERT_NE(shop->getMember(ShopLayerBase::kWuQiSprite), nullptr);
        EXPECT_EQ(shop->getMember(ShopLayerBase::kJinBiSprite)->isVisible(), c.tab == 0);
        EXPECT_EQ(shop->getMember(ShopLayerBase::kWuQiSprite)->isVisible(), c.tab == 1);
        EXPECT_FALSE(shop->getMember(ShopLayerBase::kSpriteL)->isVisible());
        EXPECT_FALSE(shop->getMember(ShopLayerBase::kSpriteR)->isVisible());
        ASSERT_NE(shop->getJackpot(), nullptr);
        // Two frames run before closing, so the shop's scheduled work has started.
        frames(2);

        backKey();
        EXPECT_EQ(ShopLayerBase::openedShop(), nullptr);
        EXPECT_FALSE(scene->isPaused());
        EXPECT_TRUE(scene->getHudLayer()->isVisible());
        EXPECT_FALSE(getBoolSetting("bInShop", true));
        // The back key must close only the shop and leave the scene playing.
        EXPECT_FALSE(scene->isLeaving()) << "the back key closed only the shop";
        frames(2);
    }
}

TEST_F(ShopScreenTest, TheScoreBarLogsTheWayIntoTheShop)
{
    struct Case {
        int coins;
        bool firstTime;
        size_t noFund;
        size_t firstEntry;
    };
    // At 19 coins on a first entry, both events are logged once; at 20 coins on a later entry,
    // neither is.
    for (const Case& c : { Case { 19, true, 1, 1 }, Case { 20, false, 0, 0 } }) {
        SCOPED_TRACE(c.coins);
        // The setting records that an entry has already happened, so it holds the opposite of
        // firstTime.
        setBoolSetting("bFirstEnterShop", !c.firstTime);
        player->money().setInt(c.coins);
        // The events are cleared so that the counts cover only this opening.
        playerServices.events.clear();
        openFromScoreBar();
        ASSERT_NE(ShopLayerBase::openedShop(), nullptr);
        auto count = [&](const std::string& name) {
            size_t n = 0;
            for (const auto& event : playerServices.events) {
                n += event.first == name ? 1 : 0;
            }
            return n;
        };
        EXPECT_EQ(count("enterStoreFromNoFund"), c.noFund);
        EXPECT_EQ(count("FirstEnterStore"), c.firstEntry);
        // Any entry sets the flag, whether it was the first one or not.
        EXPECT_TRUE(getBoolSetting("bFirstEnterShop", false));
        backKey();
    }
}

TEST_F(ShopScreenTest, TheTabButtonsSwitchTheListAndItsHighlight)
{
    openFromScoreBar();
    ShopLayerBase* shop = ShopLayerBase::openedShop();
    ASSERT_NE(shop, nullptr);
    struct Case {
        ShopLayerBase::Member button;
        int tab;
        size_t cells;
    };
    // The weapon tab is switched to first, then back to the coin tab, checking the cell count and
    // the highlight each time.
    for (const Case& c : { Case { ShopLayerBase::kWuQiButton, 1, 2 }, Case { ShopLayerBase::kJinBiButton, 0, 8 } }) {
        SCOPED_TRACE(c.tab);
        ASSERT_NE(shop->getMember(c.button), nullptr);
        tapAt(centreOf(shop->getMember(c.button)));
        EXPECT_EQ(shop->getCurrentTab(), c.tab);
        EXPECT_EQ(shop->getItemList()->getItems().size(), c.cells);
        EXPECT_EQ(shop->getMember(ShopLayerBase::kJinBiSprite)->isVisible(), c.tab == 0);
        EXPECT_EQ(shop->getMember(ShopLayerBase::kWuQiSprite)->isVisible(), c.tab == 1);
    }
    ASSERT_NE(shop->getMember(ShopLayerBase::kBackButton), nullptr);
    tapAt(centreOf(shop->getMember(ShopLayerBase::kBackButton)));
    EXPECT_EQ(ShopLayerBase::openedShop(), nullptr);
    EXPECT_FALSE(scene->isPaused());
}

TEST_F(ShopScreenTest, TheListStaysOnItsOnePageAndDrawsOnlyInsideItsWindow)
{
    openFromScoreBar();
    ShopLayerBase* shop = ShopLayerBase::openedShop();
    ASSERT_NE(shop, nullptr);
    ShopUserInterface* list = shop->getItemList();

    // Swipes both ways and taps on both arrows leave the one page as it is.
    swipe(CCPoint(300, 130), CCPoint(160, 130));
    // Swipes in both directions, then taps on the right and left arrows.
    swipe(CCPoint(160, 130), CCPoint(320, 130));
    for (ShopLayerBase::Member arrow : { ShopLayerBase::kSpriteR, ShopLayerBase::kSpriteL }) {
        tapAt(centreOf(shop->getMember(arrow)));
    }
    // Thirty frames give any scroll time to settle before the position is read.
    frames(30);
    EXPECT_EQ(list->getPositionX(), 0.0f);
    EXPECT_EQ(list->getPage(), 1);
    EXPECT_EQ(list->getPageCount(), 1);
    ASSERT_NE(shop->getPageLabel(), nullptr);
    EXPECT_STREQ(shop->getPageLabel()->getString(), "1");
    EXPECT_FALSE(shop->getPageLabel()->isVisible());
    // The handed product stays empty, so no swipe or arrow tap triggered a purchase.
    EXPECT_TRUE(StoreStep::sharedStoreStep()->getHandedProduct().empty()) << "no swipe buys";

    // Moved by 100 points to the left, the first column stands outside the
    // window: it is not drawn there and a tap on it buys nothing, while the
    // second column, inside, is drawn.
    int width = 0, height = 0;
    // The first loop draws the scene as it stands; the second draws it with the list hidden,
    // giving a reference frame without the list.
    director->mainLoop();
    list->setVisible(false);
    director->mainLoop();
    const std::vector<unsigned char> without = readFrame(width, height);
    list->setVisible(true);
    list->setPosition(CCPoint(-100, 0));
    director->mainLoop();
    const std::vector<unsigned char> shifted = readFrame(width, height);
    // Areas are given in points on a 480-wide design, so a 960-pixel frame gives a scale of 2.
    const float scale = width / 480.0f;
    // Counts the pixels in an area whose RGB differs between the two frames; alpha is ignored.
    auto differs = [&](const CCRect& area) {
        int changed = 0;
        for (int y = static_cast<int>(area.origin.y * scale); y < (area.origin.y + area.size.height) * scale; ++y) {
            for (int x = static_cast<int>(area.origin.x * scale); x < (area.origin.x + area.size.width) * scale;
                 ++x) {
                // Four bytes per pixel in rows from the bottom, matching readFrame's tight
                // packing.
                const size_t at = (static_cast<size_t>(y) * width + x) * 4;
                changed += without[at] != shifted[at] || without[at + 1] != shifted[at + 1]
                        || without[at + 2] != shifted[at + 2]
                    ? 1
                    : 0;
            }
        }
        return changed;
    };
    const CCRect clip = ShopUserInterface::clipRect();
    // A strip from 80 to 2 points left of the window's left edge, 60 to 200 points up, must match
    // the frame without the list.
    EXPECT_EQ(differs(CCRect(clip.origin.x - 80, 60, 78, 140)), 0) << "nothing drawn left of the window";
    EXPECT_GT(differs(CCRect(clip.origin.x + 2, 60, 60, 140)), 0) << "the cells inside are drawn";

    // With the list moved 100 points left, cell 0 lies outside the window and buys nothing, while
    // cell 2 inside buys its pack.
    tapCell(0);
    EXPECT_TRUE(shell.purchases.empty()) << "a cell outside the window takes no tap";
    tapCell(2);
    EXPECT_EQ(shell.purchases, std::vector<std::string> { "com.tessimo.velorin.iap.800coins" });
}

TEST_F(ShopScreenTest, TheTwoHundredCoinPackRaisesTheCounterOnlyWhenTheStoreSucceeds)
{
    struct Case {
        const char* result;
        int coins;
        const char* shown;
        bool shopStays;
    };
    // On success, 50 coins plus 200 give 250 and the shop closes; on failure the coins stay at 50
    // and the shop stays open.
    for (const Case& c : { Case { "succeed", 250, "000250", false }, Case { "fail", 50, "000050", true } }) {
        SCOPED_TRACE(c.result);
        // This environment variable decides whether the local store step succeeds or fails.
        setenv("VELORIN_SETTING_StoreResult", c.result, 1);
        player->money().setInt(50);
        // The counter is set to the same 50 so that any roll starts from the coins the player
        // holds.
        scene->getScoreBar()->setMoneyNumber(50);
        openFromScoreBar();
        ShopLayerBase* shop = ShopLayerBase::openedShop();
        ASSERT_NE(shop, nullptr);
        // The cell reads at a glance: the coins it gives above its price.
        auto* face = dynamic_cast<HelpPurchaeItemLayer*>(cellItem(0)->getNormalImage());
        ASSERT_NE(face, nullptr);
        ASSERT_NE(face->getAmountLabel(), nullptr);
        ASSERT_NE(face->getPriceLabel(), nullptr);
        EXPECT_STREQ(face->getAmountLabel()->getString(), "200");
        EXPECT_STREQ(face->getPriceLabel()->getString(), "0.99");
        EXPECT_GT(face->getAmountLabel()->getPositionY(), face->getPriceLabel()->getPositionY());
        // And the coins the player holds, under the list.
        ASSERT_NE(shop->getHoldingLabel(0), nullptr);
        EXPECT_STREQ(shop->getHoldingLabel(0)->getString(), "50");

        // The tips already up are counted first, so only a tip added by this purchase counts.
        const int tipsBefore = fullScreenTips();
        tapCell(0);
        EXPECT_EQ(shell.purchases.back(), "com.tessimo.velorin.iap.200coins");
        // One frame lets the store's answer reach the player's coins.
        frames(1);
        EXPECT_EQ(player->money().intValue(), c.coins);
        EXPECT_EQ(fullScreenTips() - tipsBefore, c.shopStays ? 0 : 1) << "a bought pack shows the full-screen tip";
        EXPECT_EQ(ShopLayerBase::openedShop() != nullptr, c.shopStays);
        EXPECT_EQ(scene->isPaused(), c.shopStays);
        // 240 frames give the counter time to roll to its new value.
        frames(240);
        EXPECT_EQ(shownCoins(), c.shown) << "the counter rolls to the coins";
        if (c.shopStays) {
            backKey();
        }
        EXPECT_EQ(ShopLayerBase::openedShop(), nullptr);
    }
}

TEST_F(ShopScreenTest, APendingPurchaseShowsTheIndicatorAndTakesNoSecondOne)
{
    setenv("VELORIN_SETTING_StoreResult", "succeed", 1);
    // From zero coins, the one 200-coin purchase leaves exactly 200.
    player->money().setInt(0);
    openFromScoreBar();
    ShopLayerBase* shop = ShopLayerBase::openedShop();
    ASSERT_NE(shop, nullptr);

    tapCell(0);
    EXPECT_EQ(shell.indicators, 1);
    EXPECT_EQ(shell.indicatorText, "Loading");
    EXPECT_TRUE(shop->isBusy());
    // A second pack and the back key while the store has not answered.
    tapCell(3);
    backKey();
    // The second tap and the back key added no indicator and started no purchase.
    EXPECT_EQ(shell.indicators, 1);
    EXPECT_EQ(shell.purchases.size(), 1u);
    EXPECT_EQ(ShopLayerBase::openedShop(), shop) << "a busy shop stays open";

    // The store answers on the next frame; the indicator is removed and the coins arrive.
    frames(1);
    EXPECT_EQ(shell.indicators, 0);
    EXPECT_EQ(player->money().intValue(), 200);
}

TEST_F(ShopScreenTest, WeaponItemsAskWithTheirDialogs)
{
    struct Case {
        const char* name;
        bool saveBought;
        int gems;
        int cell;
        size_t dialogs;
        const char* prompt;
        const char* purchase;
        int gemsAfter;
    };
    // The save cell offers its purchase dialog; the shells cell asks for the shop with 4 gems, and
    // with 5 gems it buys and spends all 5.
    const Case cases[] = {
        { "save offered", false, 0, 0, 1, "BuySuperBulletPrompt", "com.tessimo.velorin.iap.storage.tier1", 0 },
        { "shells without gems", false, 4, 1, 1, "EnterShop1", nullptr, 4 },
        { "shells bought", true, 5, 1, 1, "BUY_SUCCESS", nullptr, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoolSetting("k_isBuyedSupperWeaponSave", c.saveBought);
        // The gems set here decide which dialog the shells cell shows.
        player->setGemNum(c.gems);
        shell.purchases.clear();
        scene->getUIMgr()->getBackpack()->onGemButton(nullptr);
        ShopLayerBase* shop = ShopLayerBase::openedShop();
        ASSERT_NE(shop, nullptr);
        GoldCoin* cell = nullptr;
        // Picks the cell whose item index matches the case; with duplicate indexes the last one
        // wins.
        for (GoldCoin* item : shop->getItemList()->getItems()) {
            cell = item->getItem().index == c.cell ? item : cell;
        }
        ASSERT_NE(cell, nullptr);
        tapCell(c.cell);
        // The cell records which prompt it is waiting on until a button answers it.
        EXPECT_EQ(cell->getPendingPrompt(), c.prompt);
        EXPECT_EQ(dialogsInMainLayer().size(), c.dialogs);
        EXPECT_EQ(player->gems().intValue(), c.gemsAfter);
        frames(60);
        ASSERT_NE(shop->getHoldingLabel(1), nullptr);
        EXPECT_EQ(shop->getHoldingLabel(1)->getString(), std::to_string(c.gemsAfter)) << "the gems held, kept current";
        ASSERT_NE(cell->getPendingDialog(), nullptr);
        ASSERT_NE(cell->getPendingDialog()->getMenu(), nullptr);
        CCArray* buttons = cell->getPendingDialog()->getMenu()->getChildren();
        ASSERT_NE(buttons, nullptr);
        // The first button in the dialog's menu answers it; for the save offer, that starts the
        // purchase.
        tapAt(centreOf(static_cast<CCNode*>(buttons->objectAtIndex(0))));
        EXPECT_TRUE(cell->getPendingPrompt().empty());
        EXPECT_EQ(shell.purchases.size(), c.purchase ? 1u : 0u);
        if (c.purchase) {
            EXPECT_EQ(shell.purchases[0], c.purchase);
            frames(1);
        }
        // Sixty frames let the dialog fade out of the main layer.
        frames(60);
        EXPECT_TRUE(dialogsInMainLayer().empty());
        backKey();
        EXPECT_EQ(ShopLayerBase::openedShop(), nullptr);
    }
}

// The ad library's banner goes when the shop comes; the player panel over
// play steps aside with the other controls and comes back with them.
TEST_F(ShopScreenTest, TheShopTakesTheBannerAndThePlayerPanelOffThePlay)
{
    // The ads double installs itself when constructed and uninstalls when destroyed, so it counts
    // removals only for this test.
    struct AdRemovals : AdsPort {
        AdRemovals() { AdsPort::install(this); }
        ~AdRemovals() override { AdsPort::install(nullptr); }
        void removeAds() override { ++count; }
        int count = 0;
    } removals;
    UserInfoLayerBase* info = scene->getUIMgr()->getUserInfo();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->isVisible());
    openFromScoreBar();
    ASSERT_NE(ShopLayerBase::openedShop(), nullptr);
    // Opening the shop removes the banner exactly once.
    EXPECT_EQ(removals.count, 1);
    EXPECT_FALSE(info->isVisible());
    frames(2);
    backKey();
    EXPECT_EQ(ShopLayerBase::openedShop(), nullptr);
    EXPECT_TRUE(info->isVisible());
}

TEST_F(ShopScreenTest, TheJackpotBubbleRisesOverPlayAndGoes)
{
    // Bubbles are found by their z-order among the children of the main layer.
    auto bubbles = [&] {
        int count = 0;
        CCArray* children = scene->getMainLayer()->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            count += static_cast<CCNode*>(children->objectAtIndex(i))->getZOrder() == ShopLayerBase::kJackpotBubbleZ;
        }
        return count;
    };
    HudPort::shared().showJackpotBubble(4901);
    EXPECT_EQ(bubbles(), 1);
    // Three seconds at 60 frames; by then the bubble has risen and been removed.
    frames(60 * 3);
    EXPECT_EQ(bubbles(), 0);
}

} // namespace
