// The shop over a stand-in play in a running screen, and the local store's
// purchases as the shop credits them: the pause while open, the refusal
// events, the busy shop, the tabs, the jackpot value, the purchase table
// with the store set to succeed and to fail, the one credit per purchase,
// late reports, and price lists, hostile ones among them.
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/UserDefaults.h"
#include "game/player/CountLimits.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"
#include "game/settings/UserDefaultDataManager.h"
#include "game/ui/CCAlertView.h"
#include "game/ui/GoldCoin.h"
#include "game/ui/ShopLayer.h"
#include "game/ui/ShopUserInterface.h"
#include "game/ui/StageSelectLayer.h"
#include "tests/game/StandInPlaySession.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

// Every store product identifier in these tests is this prefix plus a pack or stage name, such as
// "200coins" or "hawaiinew".
const std::string kPrefix = "com.tessimo.velorin.iap.";

class PausingPlay : public velorin_test::StandInPlaySession {
public:
    using StandInPlaySession::StandInPlaySession;
    // The overlay point is ignored; only the number of calls matters.
    void pauseForOverlay(const CCPoint&) override { ++pauses; }
    void resumeGame() override { ++resumes; }
    int pauses = 0, resumes = 0;
};

// Hands purchases straight to the shared store step and keeps each alert as one
// "title|message|button" string, so a whole alert can be compared in a single equality.
class StoreShell : public ShellPort {
public:
    PlaySession* shownPlaySession() override { return shown; }
    void showAlert(const std::string& title, const std::string& message, const std::string& button) override
    {
        alerts.push_back(title + "|" + message + "|" + button);
    }
    bool requestPurchase(const std::string& productId) override
    {
        // The result is discarded; the call is made so the shared shop layer exists as the
        // receiver of the store's later report before the product is handed over.
        ShopLayer::sharedShopLayer();
        // False when the store does not take the product, as when another purchase is still
        // pending.
        return StoreStep::sharedStoreStep()->buyProduct(productId);
    }
    PlaySession* shown = nullptr;
    std::vector<std::string> alerts;
};

// Keeps usage event names and statistics events apart, so a test can show that a purchase went to
// one list and not the other.
class RecordingAnalytics : public AnalyticsPort {
public:
    // Parameters are dropped; eventCount looks only at names.
    void logEvent(const std::string& name, const std::map<std::string, std::string>&) override
    {
        events.push_back(name);
    }
    // The statistics recorder's numbered events, apart from the usage events.
    void logAnalyticsEvent(
        const std::string& name, const std::map<std::string, std::string>& parameters) override
    {
        statistics.emplace_back(name, parameters);
    }
    std::vector<std::string> events;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> statistics;
};

class ShopTest : public velorin_test::ScreenTest {
protected:
    // The store result is unset here, so any test that does not set it sees a failed purchase, as
    // the table's unset case shows; the shell must point at the play before a shop opens, because
    // opening pauses the shown session.
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The bundle path must be set before anything loads shop or map resources; the final 1
        // overwrites any value left in the environment.
        setenv("VELORIN_BUNDLE", VELORIN_BUILT_BUNDLE, 1);
        unsetenv("VELORIN_SETTING_StoreResult");
        play = new PausingPlay(scene);
        shell.shown = play;
        ShellPort::install(&shell);
        AnalyticsPort::install(&analytics);
        player = PlayerActorBase::sharedPlayerActor();
        ASSERT_NE(player, nullptr);
    }

    // Purging the shared shop layer and store step keeps a pending purchase or received prices
    // from reaching the next test; the ports are uninstalled before the play they point at is
    // deleted.
    void TearDown() override
    {
        if (shop) {
            shop->release();
        }
        ShopLayer::purgeSharedShopLayer();
        StoreStep::purgeSharedStoreStep();
        unsetenv("VELORIN_SETTING_StoreResult");
        ShellPort::install(nullptr);
        AnalyticsPort::install(nullptr);
        delete play;
        ScreenTest::TearDown();
    }

    // The shop is kept in the fixture so TearDown releases it; tests that open more than one shop
    // release it and null the field themselves, so TearDown does not release it twice.
    ShopLayerBase* openShop()
    {
        shop = new ShopLayerBase();
        EXPECT_TRUE(shop->init());
        screen()->addChild(shop, 300);
        // Tab 0 is the coin tab; choosing it before opening means opening builds the content once,
        // which the busy-shop test counts as one build.
        shop->setCurrentTab(0);
        shop->openShop();
        return shop;
    }

    int coins() const { return player->money().intValue(); }

    // Counts exact name matches among usage events only; statistics events are never counted here.
    size_t eventCount(const std::string& name) const
    {
        size_t n = 0;
        for (const std::string& event : analytics.events) {
            n += event == name ? 1 : 0;
        }
        return n;
    }

    // Hands the product to the store as the shop's items do and lets the
    // frame go by after which the store reports.
    void buy(const std::string& productId)
    {
        // A failed ASSERT in this helper returns from the helper only, so the calling test goes on
        // and its later checks report the effect.
        ASSERT_TRUE(ShellPort::shared().requestPurchase(productId));
        // The store reports one frame after taking the product, so a single tick delivers the
        // report.
        tick();
    }

    // Replaces the player's stage list with string entries; a bought stage's entry is expected to
    // read "1" afterwards, and the entry count sets which stage indices exist.
    void setStages(const std::vector<const char*>& entries)
    {
        CCArray* stages = CCArray::create();
        for (const char* entry : entries) {
            stages->addObject(CCString::create(entry));
        }
        player->setStageArray(stages);
    }

    std::string stageEntry(unsigned index) const
    {
        // Assumes the entry is a CCString, as setStages makes it, and that index is below the
        // list's count.
        return static_cast<CCString*>(player->getStageArray()->objectAtIndex(index))->getCString();
    }

    PausingPlay* play = nullptr;
    StoreShell shell;
    RecordingAnalytics analytics;
    PlayerActorBase* player = nullptr;
    ShopLayerBase* shop = nullptr;
};

// The two cases sit either side of 20 coins: 19 coins adds one refusePayNoFund event on closing,
// 20 adds none, while refusePayStore is logged on each close.
TEST_F(ShopTest, OpenShopPausesPlayAndClosingResumesItWithTheRefusalEvents)
{
    struct Case {
        int coins;
        size_t noFund;
    };
    for (const Case& c : { Case { 19, 1 }, Case { 20, 0 } }) {
        SCOPED_TRACE(c.coins);
        analytics.events.clear();
        player->money().setInt(c.coins);
        // Set true beforehand so the check after closing shows that closing stores false, not that
        // the key was never written.
        setBoolSetting("bInShop", true);
        ShopLayerBase* opened = openShop();
        EXPECT_EQ(ShopLayerBase::openedShop(), opened);
        EXPECT_EQ(play->pauses, 1);
        opened->closeShop();
        EXPECT_EQ(play->resumes, 1);
        EXPECT_EQ(opened->getParent(), nullptr);
        EXPECT_EQ(ShopLayerBase::openedShop(), nullptr);
        EXPECT_FALSE(getBoolSetting("bInShop", true));
        EXPECT_EQ(eventCount("refusePayStore"), 1u);
        EXPECT_EQ(eventCount("refusePayNoFund"), c.noFund);
        // Released here because the next case opens a new shop; nulling the field keeps TearDown
        // from releasing it again.
        shop->release();
        shop = nullptr;
        play->pauses = play->resumes = 0;
    }
}

// A busy shop ignores closeShop: it stays on the screen, play is not resumed and no refusal events
// are logged.
TEST_F(ShopTest, BusyShopStaysOpenAndTheShownTabIsNotRebuilt)
{
    ShopLayerBase* opened = openShop();
    opened->setBusy(true);
    opened->closeShop();
    EXPECT_EQ(opened->getParent(), screen());
    EXPECT_EQ(play->resumes, 0);
    EXPECT_TRUE(analytics.events.empty());

    opened->setBusy(false);
    // Opening built the coin tab once; showing the tab already shown does not rebuild it, while
    // switching to the weapon tab does and makes it tab 1.
    EXPECT_EQ(opened->getContentBuilds(), 1);
    opened->showCoinTab();
    EXPECT_EQ(opened->getContentBuilds(), 1);
    opened->showWeaponTab();
    EXPECT_EQ(opened->getContentBuilds(), 2);
    EXPECT_EQ(opened->getCurrentTab(), 1);
    opened->showWeaponTab();
    EXPECT_EQ(opened->getContentBuilds(), 2);
    // One child after two builds, so a rebuilt tab replaces the old content instead of stacking on
    // it.
    EXPECT_EQ(opened->getChildren()->count(), 1u);
}

TEST_F(ShopTest, JackpotValueComesFromTheExperienceHeldToItsPlaces)
{
    // A stored counter outside 0 to 490,000 (the counter's own top, which
    // the shop's five places show) is held when the settings are read,
    // which says so once per reading of the file however often it is read.
    struct Case {
        int experience;
        int value;
        size_t lines;
    };
    // The value is the held counter divided by 100, plus one: 99 gives 1 and 490,000 gives 4901;
    // -500 is held to 0 and gives 1, and 9,999,800 or INT_MAX is held to 490,000 and gives 4901,
    // and only these three out-of-range counts leave a report line.
    const Case cases[] = {
        { 0, 1, 0 }, { 490000, 4901, 0 }, { 99, 1, 0 }, { -500, 1, 1 }, { 9999800, 4901, 1 },
        { INT_MAX, 4901, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.experience);
        velorin_test::ReportLog log;
        setIntegerSetting("JackPotExperienceCount", c.experience);
        // Each case a run of its own, which reads the file afresh.
        ASSERT_TRUE(synchronizeSettings());
        // Dropping the in-memory defaults makes the next read parse the file again, so each case's
        // line count belongs to that case.
        engine2d::UserDefaults::resetStandardUserDefaults();
        EXPECT_EQ(ShopLayerBase::jackpotValueFromSettings(), c.value);
        // A second read in the same case must leave no second line, since the count is per reading
        // of the file, not per call.
        EXPECT_EQ(ShopLayerBase::jackpotValueFromSettings(), c.value);
        EXPECT_EQ(log.lines().size(), c.lines) << log.text();
    }
}

TEST_F(ShopTest, PurchaseTableCreditsOnlyWhenTheStoreSucceeds)
{
    struct Case {
        const char* product;
        const char* result;
        int credit;
        bool saveBought;
        const char* success;
    };
    // An unset result fails like "fail"; the storage tier credits no coins but sets the
    // weapon-save flag; an unknown pack size still reports success yet credits nothing.
    const Case cases[] = {
        { "200coins", "succeed", 200, false, "BuySuccess Screen" },
        { "200coins", "fail", 0, false, nullptr },
        { "200coins", nullptr, 0, false, nullptr },
        { "30000coins", "succeed", 30000, false, "BuySuccess Screen" },
        { "135coins", "succeed", 135, false, "BuySuccess Screen" },
        { "100coins", "succeed", 100, false, "BuySuccess Screen" },
        { "storage.tier1", "succeed", 0, true, "BuySuccess SaveSupperWeapon" },
        { "storage.tier1", "fail", 0, false, nullptr },
        { "9999999coins", "succeed", 0, false, "BuySuccess Screen" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product) + " " + (c.result ? c.result : "(unset)"));
        if (c.result) {
            setenv("VELORIN_SETTING_StoreResult", c.result, 1);
        } else {
            unsetenv("VELORIN_SETTING_StoreResult");
        }
        setBoolSetting("k_isBuyedSupperWeaponSave", false);
        // Set busy before each purchase so the check below shows that every report, success or
        // failure, clears it.
        GameSetting::sharedGameSetting()->setShopBusy(true);
        analytics.events.clear();
        analytics.statistics.clear();
        shell.alerts.clear();
        player->money().setInt(50);
        // The bought-coins tally carries over from earlier cases, so each case checks its own
        // growth from this reading.
        const int totalBefore = getIntegerSetting("PurchasedCoins", 0);

        ASSERT_TRUE(ShellPort::shared().requestPurchase(kPrefix + c.product));
        EXPECT_EQ(coins(), 50) << "the store reports a frame later";
        tick();

        EXPECT_EQ(coins(), 50 + c.credit);
        EXPECT_EQ(getIntegerSetting("PurchasedCoins", 0), totalBefore + c.credit);
        EXPECT_EQ(getBoolSetting("k_isBuyedSupperWeaponSave", false), c.saveBought);
        EXPECT_FALSE(GameSetting::sharedGameSetting()->isShopBusy());
        // A default of true means the check passes only if false was actually stored.
        EXPECT_FALSE(getBoolSetting("isPaying", true));
        if (c.success) {
            EXPECT_EQ(eventCount(c.success), 1u);
            // The purchase is the statistics recorder's, not a usage event.
            EXPECT_EQ(eventCount("USERLOG_BUY_GOOD_SUCCESS"), 0u);
            ASSERT_EQ(analytics.statistics.size(), 1u);
            EXPECT_EQ(analytics.statistics[0].first, "USERLOG_BUY_GOOD_SUCCESS");
            // at throws if the parameter is missing, failing the test; with 50 coins and the 200
            // pack the record must contain ",250,".
            const std::string goods = analytics.statistics[0].second.at("GoodName");
            // The price, the time, the coins after the credit, the stage and the level.
            EXPECT_NE(goods.find("," + std::to_string(50 + c.credit) + ","), std::string::npos) << goods;
            EXPECT_TRUE(shell.alerts.empty());
        } else {
            EXPECT_EQ(eventCount("BuyFailed Screen"), 1u);
            // A failure leaves no success events and shows exactly one alert built from these
            // keys.
            EXPECT_EQ(shell.alerts, std::vector<std::string> { "IAPTITLE|IAPERROR|OK" });
        }
    }
    // At the top of its range the tally of bought coins stays there.
    setenv("VELORIN_SETTING_StoreResult", "succeed", 1);
    // The tally is put at its top, so a further 200 would pass it; it is read back through the
    // data manager to see the stored value stays at the top.
    setIntegerSetting("PurchasedCoins", CountLimits::kMaxCount);
    buy(kPrefix + "200coins");
    EXPECT_EQ(UserDefaultDataManager::getIntegerForKey("PurchasedCoins"), CountLimits::kMaxCount);
}

// The open shop is busy, so closeShop alone would be refused, yet a successful pack closes it and
// resumes play; setting money to 7 and rereading the record then gives 500, so the credit reached
// the record.
TEST_F(ShopTest, BoughtPackClosesTheOpenShopAndTheRecordKeepsTheCoins)
{
    setenv("VELORIN_SETTING_StoreResult", "succeed", 1);
    player->money().setInt(0);
    ShopLayerBase* opened = openShop();
    opened->setBusy(true);
    buy(kPrefix + "500coins");
    EXPECT_EQ(opened->getParent(), nullptr);
    EXPECT_EQ(play->resumes, 1);
    EXPECT_EQ(coins(), 500);

    player->money().setInt(7);
    player->readPlayerRecord();
    EXPECT_EQ(coins(), 500);
}

// Reports arriving with nothing pending, a second request while one is pending, and a settle
// before the store answers all leave the coins alone; only the tick after the request credits 200,
// and any report after that credit changes nothing.
TEST_F(ShopTest, PurchaseCreditsOnce)
{
    setenv("VELORIN_SETTING_StoreResult", "succeed", 1);
    player->money().setInt(0);
    ShopLayer* receiver = ShopLayer::sharedShopLayer();
    const std::string pack = kPrefix + "200coins";

    // A report for no pending product, or before the store has answered.
    receiver->didTransactionComplete(pack);
    receiver->didTransactionSettle(pack);
    EXPECT_EQ(coins(), 0);
    ASSERT_TRUE(ShellPort::shared().requestPurchase(pack));
    EXPECT_FALSE(ShellPort::shared().requestPurchase(kPrefix + "500coins")) << "one purchase at a time";
    receiver->didTransactionSettle(pack);
    EXPECT_EQ(coins(), 0);
    tick();
    EXPECT_EQ(coins(), 200);

    // A settle after the complete, a restore and a drop change nothing.
    receiver->didTransactionSettle(pack);
    receiver->didTransactionComplete(pack);
    receiver->didTransactionRestore(pack);
    receiver->didTransactionDrop(pack);
    EXPECT_EQ(coins(), 200);
    tick();
    EXPECT_EQ(coins(), 200);
}

// hawaiinew unlocks entry 1 and caribbean entry 2; with only two entries caribbean's index is out
// of range, so the list keeps its two entries, a report line says nothing is unlocked and no alert
// is shown.
TEST_F(ShopTest, BoughtStageReachesTheStageMapOrTheShellsAlert)
{
    setenv("VELORIN_SETTING_StoreResult", "succeed", 1);
    struct Case {
        const char* product;
        std::vector<const char*> stages;
        unsigned index;
        size_t alerts;
    };
    const Case cases[] = {
        { "hawaiinew", { "1", "0", "0" }, 1, 1 },
        { "caribbean", { "1", "0", "0" }, 2, 1 },
        { "caribbean", { "1", "0" }, 2, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        setStages(c.stages);
        shell.alerts.clear();
        player->money().setInt(40);
        velorin_test::ReportLog log;
        buy(kPrefix + c.product);
        EXPECT_EQ(coins(), 40) << "a stage credits no coins";
        // The case's index decides whether an unlocked entry can be read or the out-of-range path
        // is checked.
        if (c.index < c.stages.size()) {
            EXPECT_EQ(stageEntry(c.index), "1");
        } else {
            EXPECT_EQ(player->getStageArray()->count(), 2u);
            EXPECT_NE(log.text().find("nothing is unlocked"), std::string::npos) << log.text();
        }
        ASSERT_EQ(shell.alerts.size(), c.alerts);
        if (c.alerts) {
            EXPECT_EQ(shell.alerts[0], "Unlock this Stage|The State have been unlocked|OK");
        }
    }
}

// With the stage map on the screen, the unlock message appears in the map's own alert view and the
// shell gets no alert; the device profile is global state, so it is saved first and put back at
// the end.
TEST_F(ShopTest, BoughtStageWithTheMapOpenRunsItsUnlockedStep)
{
    setenv("VELORIN_BUNDLE", VELORIN_BUILT_BUNDLE, 1);
    const DeviceProfile saved = deviceProfile();
    setDeviceProfile({ false, 2.0f });
    setenv("VELORIN_SETTING_StoreResult", "succeed", 1);
    setStages({ "1", "0", "0" });
    auto* map = new StageSelectLayer();
    ASSERT_TRUE(map->init());
    screen()->addChild(map, 100);

    buy(kPrefix + "hawaiinew");
    EXPECT_EQ(stageEntry(1), "1");
    EXPECT_TRUE(shell.alerts.empty());
    ASSERT_NE(map->getAlertView(), nullptr);
    EXPECT_EQ(map->getAlertView()->getTitle(), "Unlock this Stage");

    // Removing and releasing the map balances its creation with new, so no map outlives the test.
    map->removeFromParentAndCleanup(true);
    map->release();
    setDeviceProfile(saved);
}

// The shop layer is purged after the request, so the report has no receiver: no coins are credited
// and one report line is written.
TEST_F(ShopTest, LateReportReachesNoGoneShop)
{
    setenv("VELORIN_SETTING_StoreResult", "succeed", 1);
    player->money().setInt(0);
    ASSERT_TRUE(ShellPort::shared().requestPurchase(kPrefix + "200coins"));
    ShopLayer::purgeSharedShopLayer();
    velorin_test::ReportLog log;
    tick();
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    // The store is free for the next purchase.
    buy(kPrefix + "200coins");
    EXPECT_EQ(coins(), 200);
}

// Receiving a product list and a price list neither credits coins nor hands a product to the
// store, though isPaying reads true afterwards, which the false default would not give.
TEST_F(ShopTest, ListedAndPricedProductsBuyNothing)
{
    setenv("VELORIN_SETTING_StoreResult", "succeed", 1);
    player->money().setInt(0);
    ShopLayer* receiver = ShopLayer::sharedShopLayer();
    CCArray* ids = CCArray::create();
    ids->addObject(CCString::create((kPrefix + "30000coins").c_str()));
    receiver->didReceiveProducts(ids);
    receiver->didReceiveProductPrices("<products><com.tessimo.velorin.iap.200coins price=\"0.99\"/>"
                                      "<com.tessimo.velorin.iap.200coins price=\"5\"/>"
                                      "<com.tessimo.velorin.iap.500coins/></products>");
    tick();
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(StoreStep::sharedStoreStep()->getHandedProduct().empty());
    EXPECT_TRUE(getBoolSetting("isPaying", false));
    // Element names are the product identifiers; a repeated identifier keeps its first price, 0.99
    // and not 5, and an element with no price attribute is listed at 0.
    const std::map<std::string, float> expected { { kPrefix + "200coins", 0.99f }, { kPrefix + "500coins", 0.0f } };
    EXPECT_EQ(receiver->getProductPrices(), expected);
}

TEST_F(ShopTest, HostilePriceListsAreIgnoredWithOneLine)
{
    // Three tag characters on each side plus kMaxPriceListBytes spaces put this list 7 bytes over
    // the limit.
    const std::string oversized = "<p>" + std::string(ShopLayerBase::kMaxPriceListBytes, ' ') + "</p>";
    // Empty text, non-markup, an unclosed element, an internal entity, an external entity and
    // entities that expand tenfold per level must each leave the price map empty and write exactly
    // one line.
    const char* const lists[] = {
        "",
        "not a document",
        "<products><a price=\"1\"></products>",
        "<!DOCTYPE p [<!ENTITY x \"2\">]><p><a price=\"&x;\"/></p>",
        "<!DOCTYPE p [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><p><a price=\"1\">&x;</a></p>",
        "<!DOCTYPE p [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><p><a price=\"&c;\"/></p>",
        oversized.c_str(),
    };
    ShopLayer* receiver = ShopLayer::sharedShopLayer();
    for (const char* list : lists) {
        // The trace is cut to 60 characters so the oversized list does not fill the output.
        SCOPED_TRACE(std::string(list).substr(0, 60));
        velorin_test::ReportLog log;
        receiver->didReceiveProductPrices(list);
        EXPECT_TRUE(receiver->getProductPrices().empty());
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
}

// The first of the eight coin items is the 200 pack; a tap before the list has seen a touch hands
// nothing to the store, and a real tap makes the shop busy so closeShop is refused until the
// report, with 10 + 200 = 210 on success.
TEST_F(ShopTest, CoinPackTappedInTheShopRaisesTheCounterOnlyWhenTheStoreSucceeds)
{
    struct Case {
        const char* result;
        int coins;
        bool shopOpen;
    };
    for (const Case& c : { Case { "succeed", 210, false }, Case { "fail", 10, true } }) {
        SCOPED_TRACE(c.result);
        setenv("VELORIN_SETTING_StoreResult", c.result, 1);
        player->money().setInt(10);
        ShopLayerBase* opened = ShopLayerBase::openOver(play, 0);
        ASSERT_NE(opened, nullptr);
        ShopUserInterface* list = opened->getItemList();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getItems().size(), 8u);
        GoldCoin* pack = list->getItems()[0];
        EXPECT_EQ(pack->getItem().amount, 200);

        pack->onItemTapped(nullptr);
        EXPECT_TRUE(StoreStep::sharedStoreStep()->getHandedProduct().empty()) << "no touch seen yet";
        list->setTouchSeen(true);
        pack->onItemTapped(nullptr);
        EXPECT_TRUE(opened->isBusy());
        EXPECT_TRUE(GameSetting::sharedGameSetting()->isShopBusy());
        // The noted price is in cents: 99 for the pack priced 0.99.
        EXPECT_EQ(getIntegerSetting("GoodPriceUSA", 0), 99);
        opened->closeShop();
        EXPECT_EQ(ShopLayerBase::openedShop(), opened) << "a busy shop stays open";
        tick();
        EXPECT_EQ(coins(), c.coins);
        // Success closes the shop; after a failure it stays open and must be closed here.
        EXPECT_EQ(ShopLayerBase::openedShop() == opened, c.shopOpen);
        if (c.shopOpen) {
            EXPECT_FALSE(opened->isBusy()) << "after a failure the shop takes taps again";
            opened->closeShop();
        }
    }
}

// An item marked to be bought again goes to the store as any pack does:
// handed over once, its price noted, the shop busy until the store
// reports, and the pack credited once.
TEST_F(ShopTest, AnItemMarkedToBeBoughtAgainIsBoughtThroughTheStoreOnce)
{
    // No catalogue item is marked to be bought again, so a copy of the second item, the 500 pack,
    // is marked and given a cell of its own on the same list.
    setenv("VELORIN_SETTING_StoreResult", "succeed", 1);
    player->money().setInt(10);
    ShopLayerBase* opened = ShopLayerBase::openOver(play, 0);
    ASSERT_NE(opened, nullptr);
    ShopUserInterface* list = opened->getItemList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 8u);
    for (GoldCoin* cell : list->getItems()) {
        EXPECT_FALSE(cell->getItem().again) << cell->getItem().productId;
    }
    ShopItem marked = list->getItems()[1]->getItem();
    marked.again = true;
    auto* cell = new GoldCoin(marked, list);
    list->setTouchSeen(true);
    cell->onItemTapped(nullptr);
    EXPECT_EQ(StoreStep::sharedStoreStep()->getHandedProduct(), kPrefix + "500coins");
    EXPECT_EQ(eventCount("Purchase State"), 1u);
    EXPECT_EQ(eventCount("Tap Get500 button"), 1u);
    // The 500 pack's price is noted as 199 cents, and the credit gives 10 + 500 = 510.
    EXPECT_EQ(getIntegerSetting("GoodPriceUSA", 0), 199);
    EXPECT_TRUE(opened->isBusy());
    tick();
    EXPECT_EQ(coins(), 510);
    // The cell was made apart from the list's items, so it is detached and released here.
    cell->detachFromList();
    cell->release();
}

TEST_F(ShopTest, PricesFollowTheLanguage)
{
    struct Case {
        int tab;
        unsigned index;
        int language;
        const char* text;
        const char* icon;
    };
    // English and traditional Chinese show the same coin price and icon, simplified Chinese and
    // Japanese their own; the weapon tab's second item costs 5 with the same icon in every
    // language, while its first item has a coin price.
    const Case cases[] = {
        { 0, 0, kLanguageEnglish, "0.99", "button_other_023.png" },
        { 0, 0, kLanguageChineseSimplified, "6", "button_other_022.png" },
        { 0, 0, kLanguageJapanese, "85", "button_other_024.png" },
        { 0, 0, kLanguageChineseTraditional, "0.99", "button_other_023.png" },
        { 0, 7, kLanguageEnglish, "99.99", "button_other_023.png" },
        { 0, 3, kLanguageJapanese, "700", "button_other_024.png" },
        { 1, 1, kLanguageEnglish, "5", "baoshi_jiesuo.png" },
        { 1, 1, kLanguageChineseSimplified, "5", "baoshi_jiesuo.png" },
        { 1, 1, kLanguageJapanese, "5", "baoshi_jiesuo.png" },
        { 1, 0, kLanguageEnglish, "0.99", "button_other_023.png" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tab) + "/" + std::to_string(c.index) + "/" + std::to_string(c.language));
        const std::vector<ShopItem> items = ShopUserInterface::catalogue(c.tab, false);
        ASSERT_LT(c.index, items.size());
        EXPECT_EQ(items[c.index].priceText(c.language), c.text);
        EXPECT_EQ(items[c.index].priceIcon(c.language), c.icon);
    }
}

// Before the save is bought the weapon tab lists the storage product and then an item with no
// product identifier; afterwards only that item, worth 5, and the first item sits at x 130 either
// way.
TEST_F(ShopTest, WeaponTabBeforeAndAfterTheSave)
{
    struct Case {
        bool saveBought;
        std::vector<std::string> products;
        float firstX;
    };
    const Case cases[] = {
        { false, { kPrefix + "storage.tier1", "" }, 130 },
        { true, { "" }, 130 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saveBought);
        setBoolSetting("k_isBuyedSupperWeaponSave", c.saveBought);
        ShopLayerBase* opened = openShop();
        opened->showWeaponTab();
        std::vector<std::string> products;
        for (GoldCoin* cell : opened->getItemList()->getItems()) {
            products.push_back(cell->getItem().productId);
        }
        EXPECT_EQ(products, c.products);
        EXPECT_EQ(opened->getItemList()->getItems().back()->getItem().amount, 5);
        EXPECT_EQ(opened->getItemList()->getItems()[0]->getItem().x, c.firstX);
        opened->closeShop();
        shop->release();
        shop = nullptr;
    }
}

// With 5 gems the last weapon item takes all 5, adds 5 shells and prompts success; with 4 nothing
// is taken and the shop prompt is shown, and in neither case is a product handed to the store.
TEST_F(ShopTest, EnhancedShellsArePaidInGems)
{
    struct Case {
        int gems;
        int gemsAfter;
        int shellsAdded;
        const char* prompt;
    };
    for (const Case& c : { Case { 5, 0, 5, "BUY_SUCCESS" }, Case { 4, 4, 0, "EnterShop1" } }) {
        SCOPED_TRACE(c.gems);
        player->setGemNum(c.gems);
        // Shells start from zero so the count read afterwards is exactly what the tap added.
        player->setStrengthenNum(0);
        ShopLayerBase* opened = openShop();
        opened->showWeaponTab();
        ShopUserInterface* list = opened->getItemList();
        list->setTouchSeen(true);
        GoldCoin* shells = list->getItems().back();
        shells->onItemTapped(nullptr);
        EXPECT_EQ(player->gems().intValue(), c.gemsAfter);
        EXPECT_EQ(player->strengthenShells().intValue(), c.shellsAdded);
        EXPECT_EQ(shells->getPendingPrompt(), c.prompt);
        EXPECT_TRUE(StoreStep::sharedStoreStep()->getHandedProduct().empty());
        opened->closeShop();
        shop->release();
        shop = nullptr;
    }
}

} // namespace
