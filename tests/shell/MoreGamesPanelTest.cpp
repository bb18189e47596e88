// The more-games panel over a running stage: its tiles from the bundle's
// layout (stars, price, reward sash, icon or busy overlay), a download tap
// by an injected touch, the offline connection alert or stored list, and
// what it looks like with a list from the loopback cross-promotion server,
// checked by pixel read-back (saved under $VELORIN_TEST_SNAPSHOTS when set).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/ServerSettings.h"
#include "engine2d/CCDirector.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/platform/UserDefaults.h"
#include "game/scenes/GameScene.h"
#include "game/ui/AlertViewLayer.h"
#include "sdk/moregames/TMMCellItem.h"
#include "sdk/moregames/TMMDataFetcher.h"
#include "sdk/moregames/TMMIndicatorView.h"
#include "sdk/moregames/TMMRewardRecord.h"
#include "sdk/moregames/TMMTableViewCell.h"
#include "sdk/moregames/TMMoreGameController.h"
#include "sdk/moregames/TMMoreGameView.h"
#include "shell/GLViewSubviews.h"
#include "shell/LibraryBridges.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/support/CrossPromotionEndpoints.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Frames.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

using namespace engine2d;

namespace {

using velorin_test::Rgba;

struct Game {
    const char* id;
    const char* name;
    double rate;
    double price;
    int currency;
    int reward; // 0: no reward shown
    Rgba icon;
};

// Five listed games: two rows of two and one alone in landscape.
const Game kGames[] = {
    { "g1", "Reef Racer", 4.5, 0, 1, 50, { 220, 40, 40, 255 } },
    { "g2", "Tide Tactics", 3, 0.99, 1, 0, { 40, 80, 220, 255 } },
    { "g3", "Kelp Kingdom", 5, 12, 0, 120, { 40, 180, 60, 255 } },
    { "g4", "Pearl Puzzle", 2.5, 1.99, 1, 0, { 200, 60, 200, 255 } },
    { "g5", "Harbour Hop", 0, 0, 1, 30, { 230, 200, 30, 255 } },
};

class MoreGamesPanelTest : public velorin_test::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY" }) {
            if (const char* value = std::getenv(name)) {
                m_savedDisplays.emplace_back(name, value);
                unsetenv(name);
            }
        }
        setenv("VELORIN_LANGUAGE", "en", 1);
        initMoreGames();
        publisher = std::make_shared<TMMPublisher>();
        publisher->appid = "velorin-7";
        publisher->incentive = 1;
        publisher->currencyname = "coins";
        publisher->currencyrate = 10;
    }

    void TearDown() override
    {
        tearDownMoreGames();
        GLViewSubviews::purge();
        MainThreadQueue::drain();
        unsetenv("VELORIN_LANGUAGE");
        for (const auto& [name, value] : m_savedDisplays) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        SceneTest::TearDown();
    }

    std::shared_ptr<TMMAdObject> ad(const Game& game)
    {
        auto made = std::make_shared<TMMAdObject>();
        made->app_id = game.id;
        made->app_name = game.name;
        made->app_description = "A sea game";
        made->app_link = std::string("http://promo.velorin.invalid/?m=Go&id=") + game.id;
        made->rate = game.rate;
        made->price = game.price;
        made->currency = game.currency;
        made->showRewardInfo = game.reward > 0;
        made->rewardCount = game.reward;
        if (game.icon.a) {
            made->setIcon_image(icon(game.icon));
        }
        return made;
    }

    std::shared_ptr<TMMImage> icon(const Rgba& colour)
    {
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 57 * 57; ++i) {
            pixels.insert(pixels.end(), { colour.r, colour.g, colour.b, 255 });
        }
        const std::string path = home.path() + "/icon.png";
        EXPECT_TRUE(ImageCodec::encodePng(path, 57, 57, pixels.data()));
        std::vector<unsigned char> bytes = velorin_test::readFile(path);
        return TMMImage::imageWithData(std::string(bytes.begin(), bytes.end()));
    }

    std::vector<std::shared_ptr<TMMAdObject>> games()
    {
        std::vector<std::shared_ptr<TMMAdObject>> all;
        for (const Game& game : kGames) {
            all.push_back(ad(game));
        }
        return all;
    }

    // Frames of the fixed clock, drawn as the director draws them.
    void frames(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60) + 1; ++i) {
            tick();
        }
    }

    void drawFrame(const std::string& snapshotName)
    {
        director->drawScene();
        if (const char* folder = std::getenv("VELORIN_TEST_SNAPSHOTS")) {
            gl.savePng(std::string(folder) + "/" + snapshotName + ".png");
        }
    }

    // A point of the GL view (origin bottom left) in framebuffer pixels.
    Rgba at(const CCPoint& point) const
    {
        const float scale = static_cast<float>(gl.pixelWidth()) / 480.0f;
        return gl.pixel(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale));
    }

    static void tap(const CCPoint& point)
    {
        int id = 0;
        float x = point.x;
        float y = 320 - point.y;
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
    }

    static CCPoint offset(const CCPoint& point, float dx, float dy) { return CCPoint(point.x + dx, point.y + dy); }

    static CCPoint centreOf(CCNode* node)
    {
        const CCSize size = node->getContentSize();
        return node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    }

    // Where a tile shows its icon, in the GL view's points.
    static CCPoint iconPlace(TMMCellItem* tile) { return tile->convertToWorldSpace(CCPoint(30, 36)); }

    // The panel's tiles, row by row.
    static std::vector<TMMCellItem*> tiles(TMMoreGameView* panel)
    {
        std::vector<TMMCellItem*> all;
        forEachChild(panel->tableView()->getChildren(), [&](CCNode* child) {
            if (auto* cell = dynamic_cast<TMMTableViewCell*>(child)) {
                for (TMMCellItem* tile : { cell->leftItem(), cell->rightItem() }) {
                    if (tile) {
                        all.push_back(tile);
                    }
                }
            }
        });
        return all;
    }

    static AlertViewLayer* alertShown()
    {
        AlertViewLayer* alert = nullptr;
        forEachChild(GLViewSubviews::shared()->view()->getChildren(), [&](CCNode* child) {
            if (auto* dialog = dynamic_cast<AlertViewLayer*>(child)) {
                alert = dialog;
            }
        });
        return alert;
    }

    static int panelsShown()
    {
        int panels = 0;
        forEachChild(GLViewSubviews::shared()->view()->getChildren(),
            [&](CCNode* child) { panels += dynamic_cast<TMMoreGameView*>(child) ? 1 : 0; });
        return panels;
    }

    // The panel the bridge opened, slid in.
    TMMoreGameView* openPanel()
    {
        showMoreGames();
        TMMoreGameController* controller = TMMoreGameController::sharedController();
        auto* panel = controller ? dynamic_cast<TMMoreGameView*>(controller->moreGameView()) : nullptr;
        if (panel) {
            frames(TMMoreGameView::kSlideSeconds);
        }
        return panel;
    }

    velorin_test::TempHome home;
    std::shared_ptr<TMMPublisher> publisher;
    std::vector<std::pair<std::string, std::string>> m_savedDisplays;
};

// Five games make three rows in landscape (2, 2, 1) and five in portrait;
// the tiles draw a full star per whole point of the rating and a half star
// for a rest, at most five.
TEST_F(MoreGamesPanelTest, GamesFillRowsAndStars)
{
    std::vector<std::shared_ptr<TMMAdObject>> all = games();
    struct Rows {
        int orientation;
        std::vector<std::size_t> sizes;
    };
    for (const Rows& test : { Rows { 1, { 2, 2, 1 } }, Rows { 0, { 1, 1, 1, 1, 1 } } }) {
        std::vector<std::size_t> sizes;
        for (const auto& row : TMMoreGameView::handleAdData(all, test.orientation)) {
            sizes.push_back(row.size());
        }
        EXPECT_EQ(sizes, test.sizes) << test.orientation;
    }
    EXPECT_TRUE(TMMoreGameView::handleAdData({}, 1).empty());

    struct Stars {
        double rate;
        int full;
        int half;
    };
    TMMCellItem* item = TMMCellItem::createFromLayout(false);
    ASSERT_NE(item, nullptr);
    for (const Stars& test : { Stars { 3.5, 3, 1 }, Stars { 0, 0, 0 }, Stars { 7, 5, 0 }, Stars { 0.2, 0, 1 } }) {
        Game game = kGames[0];
        game.rate = test.rate;
        item->setAdObj(ad(game), publisher);
        int full = 0;
        int half = 0;
        forEachChild(item->starsView()->getChildren(), [&](CCNode* star) {
            // The half star's picture is the narrower one in the bundle.
            (dynamic_cast<CCSprite*>(star)->getTexture() == CCSprite::spriteWithFile("tmm_star.png")->getTexture()
                    ? full
                    : half)
                += 1;
        });
        EXPECT_EQ(full, test.full) << test.rate;
        EXPECT_EQ(half, test.half) << test.rate;
    }
}

// The price on the button: free games say so, paid ones in dollars or yen;
// a text of six characters or more is bold. Chinese players read Chinese.
TEST_F(MoreGamesPanelTest, PriceAndLabelTexts)
{
    struct Case {
        double price;
        int currency;
        const char* text;
    };
    for (const Case& test : { Case { 0, 1, "FREE" }, Case { -1, 0, "FREE" }, Case { 0.99, 1, "$0.99" },
             Case { 12, 0, "¥12.00" } }) {
        EXPECT_EQ(TMMCellItem::getPriceStr(test.price, test.currency), test.text) << test.price;
    }
    EXPECT_EQ(TMMCellItem::downloadLabelText(false), "Download");
    EXPECT_EQ(TMMCellItem::downloadLabelText(true), "Download to Earn");
    setenv("VELORIN_LANGUAGE", "zh-Hans", 1);
    EXPECT_EQ(TMMCellItem::getPriceStr(0, 1), "免费");
    EXPECT_EQ(TMMCellItem::downloadLabelText(false), "下载送");

    TMMCellItem* item = TMMCellItem::createFromLayout(false);
    ASSERT_NE(item, nullptr);
    Game yen = kGames[2];
    item->setAdObj(ad(yen), publisher);
    EXPECT_TRUE(item->isPriceBold());
    EXPECT_TRUE(item->rewardView()->isVisible());
    Game cheap = kGames[1];
    item->setAdObj(ad(cheap), publisher);
    EXPECT_FALSE(item->isPriceBold());
    EXPECT_FALSE(item->rewardView()->isVisible());
    // Characters count, not the bytes of their UTF-8: "¥1.00" (five) and
    // "免费" (two) stay plain, "¥10.00" (six) is bold.
    const std::pair<double, bool> yenPrices[] = { { 1, false }, { 0, false }, { 10, true } };
    for (const auto& [price, bold] : yenPrices) {
        Game priced = kGames[2];
        priced.price = price;
        item->setAdObj(ad(priced), publisher);
        EXPECT_EQ(item->isPriceBold(), bold) << TMMCellItem::getPriceStr(price, 0);
    }
    // Without an icon yet, the busy overlay; with one, the picture.
    Game noIcon = kGames[0];
    noIcon.icon = Rgba();
    auto waiting = ad(noIcon);
    item->setAdObj(waiting, publisher);
    EXPECT_TRUE(item->isIconBusy());
    waiting->setIcon_image(icon(Rgba(10, 10, 10, 255)));
    EXPECT_FALSE(item->isIconBusy());
}

// A tap on a download button counts the click, records the install reward,
// closes the panel and opens the game's link (headless: a line on the log).
// A game without a reward records none.
TEST_F(MoreGamesPanelTest, DownloadTapCountsRecordsClosesAndOpens)
{
    play(1);
    struct Case {
        std::size_t game;
        bool rewarded;
    };
    for (const Case& test : { Case { 0, true }, Case { 1, false } }) {
        SCOPED_TRACE(test.game);
        TMMoreGameView* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        std::vector<std::shared_ptr<TMMAdObject>> all = games();
        panel->loadViewByADData(all, publisher);
        EXPECT_EQ(all[test.game]->displayed, "1");
        const int row = static_cast<int>(test.game / 2);
        TMMCellItem* item = nullptr;
        for (TMMCellItem* tile : tiles(panel)) {
            if (tile->adObject() == all[test.game]) {
                item = tile;
            }
        }
        ASSERT_NE(item, nullptr) << row;
        velorin_test::ReportLog log;
        tap(centreOf(item->priceLabel()->getParent()));
        EXPECT_EQ(all[test.game]->clicked, "1");
        const auto records = TMMDataFetcher::sharedFetcher().fetchRewardRecords(
            [&](const TMMRewardRecord& record) { return record.appid == all[test.game]->app_id; });
        EXPECT_EQ(records.size(), test.rewarded ? 1u : 0u);
        EXPECT_NE(log.text().find("not opening URL " + all[test.game]->app_link + "&viewed=1&clicked=1&"),
            std::string::npos)
            << log.text();
        frames(TMMoreGameView::kSlideSeconds);
        EXPECT_FALSE(TMMoreGameController::sharedController()->moreGameViewIsShowing());
        EXPECT_EQ(panelsShown(), 0);
    }
}

// Offline with nothing stored: the panel keeps spinning until the version
// request fails, then the connection alert stands over it; its OK closes the
// panel. A second request while the panel shows is ignored.
TEST_F(MoreGamesPanelTest, OfflineWithoutAStoredListShowsTheConnectionAlert)
{
    play(1);
    TMMoreGameView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->indicator(), nullptr);
    EXPECT_TRUE(panel->indicator()->isAnimating());
    showMoreGames();
    EXPECT_EQ(TMMoreGameController::sharedController()->moreGameView(), panel);

    AlertViewLayer* alert = nullptr;
    EXPECT_TRUE(velorin_test::runFramesUntil([&] { return (alert = alertShown()) != nullptr; }, 20));
    ASSERT_NE(alert, nullptr);
    drawFrame("more-games-offline");
    tap(alert->buttonCentre(0));
    frames(TMMoreGameView::kSlideSeconds);
    EXPECT_FALSE(TMMoreGameController::sharedController()->moreGameViewIsShowing());
    EXPECT_EQ(panelsShown(), 0);
}

// The panel over stage 1 reads at a glance: dimmed game at the edges, the
// cream board with the title, the close button, the icons in their colours,
// green price buttons and the reward sashes.
TEST_F(MoreGamesPanelTest, PanelOverStageOneDraws)
{
    play(1);
    TMMoreGameView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->loadViewByADData(games(), publisher);
    drawFrame("more-games-panel");

    // The board's cream below the last row.
    const Rgba cream = at(CCPoint(240, 28));
    EXPECT_GT(cream.r, 200);
    EXPECT_GT(cream.b, 190);
    // The first game's red icon in the first row's left tile.
    const TMMTableViewCell* first = nullptr;
    forEachChild(panel->tableView()->getChildren(), [&](CCNode* child) {
        auto* cell = dynamic_cast<TMMTableViewCell*>(child);
        if (cell && (!first || cell->getPosition().y > first->getPosition().y)) {
            first = cell;
        }
    });
    ASSERT_NE(first, nullptr);
    const Rgba red = at(iconPlace(first->leftItem()));
    EXPECT_GT(red.r, 180);
    EXPECT_LT(red.g, 90);
    // A green price button.
    const Rgba button = at(offset(centreOf(first->leftItem()->priceLabel()->getParent()), -24, 0));
    EXPECT_GT(button.g, 110);
    EXPECT_LT(button.r, 90);
}

// The same panel fed by the cross-promotion server on the loopback server
// through the shell's bridge: a signed list of three games, each with the
// server's icon.
class ServedMoreGamesPanelTest : public MoreGamesPanelTest {
protected:
    static constexpr std::size_t kServedGames = 3;

    void SetUp() override
    {
        // The library asks the server as soon as it starts.
        setenv("VELORIN_SETTING_CrossPromotionServer", endpoints.baseUrl().c_str(), 1);
        Json::Value list(Json::objectValue);
        list["appinfo"] = velorin_test::CrossPromotionEndpoints::appinfo(storeId(), "1", "coins", "10");
        list["adlist"] = Json::Value(Json::arrayValue);
        for (std::size_t i = 0; i < kServedGames; ++i) {
            velorin_test::CrossPromotionEndpoints::Game game;
            game.appid = "served" + std::to_string(i + 1);
            game.appname = std::string("Served ") + static_cast<char>('A' + i);
            game.pos = std::to_string(i + 1);
            game.appimg = endpoints.iconUrl(game.appid + ".png");
            game.rewardcoins = i == 0 ? "5" : "0";
            endpoints.serveIcon(game.appid + ".png");
            list["adlist"].append(velorin_test::CrossPromotionEndpoints::game(game));
        }
        endpoints.answerList(list);
        MoreGamesPanelTest::SetUp();
    }

    void TearDown() override
    {
        MoreGamesPanelTest::TearDown();
        unsetenv("VELORIN_SETTING_CrossPromotionServer");
    }

    // Opens the panel and waits for every served game's tile to show its
    // icon; the panel, or none when the list never came.
    TMMoreGameView* openWithList()
    {
        TMMoreGameView* panel = openPanel();
        if (!panel) {
            return nullptr;
        }
        const bool filled = velorin_test::runFramesUntil([&] {
            std::vector<TMMCellItem*> shown = tiles(panel);
            return shown.size() == kServedGames
                && std::none_of(shown.begin(), shown.end(), [](TMMCellItem* tile) { return tile->isIconBusy(); });
        }, 20);
        return filled ? panel : nullptr;
    }

    // The served icon's colour stands at every tile's icon place.
    void expectServedIcons(TMMoreGameView* panel)
    {
        const auto argb = velorin_test::CrossPromotionEndpoints::kIconColour;
        const Rgba served((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff, 255);
        for (TMMCellItem* tile : tiles(panel)) {
            const Rgba shown = at(iconPlace(tile));
            SCOPED_TRACE(tile->adObject()->app_id);
            EXPECT_NEAR(shown.r, served.r, 8);
            EXPECT_NEAR(shown.g, served.g, 8);
            EXPECT_NEAR(shown.b, served.b, 8);
        }
    }

    static std::vector<std::string> shownIds(TMMoreGameView* panel)
    {
        std::vector<std::string> ids;
        for (TMMCellItem* tile : tiles(panel)) {
            ids.push_back(tile->adObject()->app_id);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    velorin_test::TestServer server;
    velorin_test::CrossPromotionEndpoints endpoints { server };
};

// Over stage 1, the served list fills the panel: the server's icons in their
// tiles, the install reward at the served publisher's rate, and the game
// dimmed in the strip below the board.
TEST_F(ServedMoreGamesPanelTest, PanelOverStageOneShowsTheServedList)
{
    play(1);
    // Below the board the game stays in sight, dimmed once the panel is in.
    const CCPoint belowBoard(240, 9);
    director->drawScene();
    const Rgba game = at(belowBoard);

    TMMoreGameView* panel = openWithList();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(endpoints.requests("get").size(), 1u);
    EXPECT_EQ(shownIds(panel), (std::vector<std::string> { "served1", "served2", "served3" }));
    for (TMMCellItem* tile : tiles(panel)) {
        const bool rewarded = tile->adObject()->app_id == "served1";
        EXPECT_EQ(tile->rewardView()->isVisible(), rewarded) << tile->adObject()->app_id;
        EXPECT_EQ(tile->adObject()->rewardCount, rewarded ? 50 : 0) << tile->adObject()->app_id;
    }
    drawFrame("more-games-served");
    expectServedIcons(panel);

    const Rgba dimmed = at(belowBoard);
    EXPECT_NEAR(dimmed.r, game.r / 2, 8);
    EXPECT_NEAR(dimmed.g, game.g / 2, 8);
    EXPECT_NEAR(dimmed.b, game.b / 2, 8);
    EXPECT_GT(game.r + game.g + game.b, 60) << "the game below the board is too dark to show the dimming";
}

// A list fetched once is kept in the store; on a later launch with the
// server out of reach the panel shows the stored games with their icons and
// no connection alert.
TEST_F(ServedMoreGamesPanelTest, OfflineShowsTheStoredList)
{
    play(1);
    ASSERT_NE(openWithList(), nullptr);
    TMMoreGameController::sharedController()->closeMoreGameView();
    frames(TMMoreGameView::kSlideSeconds);
    ASSERT_EQ(panelsShown(), 0);
    EXPECT_TRUE(std::filesystem::exists(TMMDataFetcher::storePath())) << TMMDataFetcher::storePath();

    // A new launch with the shipped address, which cannot be reached here.
    tearDownMoreGames();
    UserDefaults::resetStandardUserDefaults();
    unsetenv("VELORIN_SETTING_CrossPromotionServer");
    velorin_test::ReportLog log;
    initMoreGames();
    TMMoreGameView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(velorin_test::runFramesUntil([&] { return tiles(panel).size() == kServedGames; }, 20))
        << log.text();
    EXPECT_NE(log.text().find("more games: the version request failed"), std::string::npos) << log.text();
    frames(1);
    EXPECT_EQ(alertShown(), nullptr);
    EXPECT_TRUE(TMMoreGameController::sharedController()->moreGameViewIsShowing());
    EXPECT_EQ(shownIds(panel), (std::vector<std::string> { "served1", "served2", "served3" }));
    drawFrame("more-games-stored");
    expectServedIcons(panel);
}

} // namespace
