/*
 * Checks when the ad carousel, whose list comes from a loopback server through the URL set in the
 * environment, is over play: over a one-player stage, not over the main menu, a two-player round,
 * the day's board or the pause menu. SetUp installs the shell and a new GameCtrl as the shared
 * game, and TearDown undoes them in reverse, purging the carousel before the scene is cleared.
 * frames and framesUntil drive the director's main loop, and a derived fixture adds the daily
 * reward world so a stage starts with the board up.
 */
#include "shell/AdCarouselBridge.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/support/CCNotificationCenter.h"
#include "game/scenes/FightScene.h"
#include "game/scenes/GameCtrl.h"
#include "game/scenes/MainMenuScene.h"
#include "game/ui/ScoreBarLayer.h"
#include "online/DRChestSprite.h"
#include "online/DRFreeWeaponSprite.h"
#include "online/DRLayer.h"
#include "online/OnlineServices.h"
#include "sdk/carousel/UIInfiniteAdCircleViewController.h"
#include "shell/ShellServices.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/online/DailyRewardFixture.h"
#include "tests/support/CarouselEndpoints.h"
#include "tests/support/CarouselNotices.h"
#include "tests/support/Finger.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

using namespace velorin_test;

namespace {

class AdCarouselTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Set before any stage starts, so the carousel's list request reaches the loopback
        // server's endpoint.
        setenv("VELORIN_SETTING_AdCarouselList", endpoints.listURL().c_str(), 1);
        setenv("VELORIN_SETTING_NetworkStatus", "wifi", 1);
        ShellPort::install(&shell);
        game = new GameCtrl();
        QNGameController::setSharedGame(game);
    }

    void TearDown() override
    {
        // The scene is cleaned up while the shell and the shared game are still installed; the
        // carousel is purged only after that.
        if (auto* scene = dynamic_cast<GameSceneBase*>(game->getScene())) {
            scene->cleanupScene();
        }
        shell.adCarousel().purge();
        game->setScene(nullptr);
        QNGameController::setSharedGame(nullptr);
        ShellPort::install(nullptr);
        unsetenv("VELORIN_SETTING_AdCarouselList");
        unsetenv("VELORIN_SETTING_NetworkStatus");
        SceneTest::TearDown();
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The clock advances before each mainLoop, so every frame sees one tick of elapsed
            // time; frames(60) is 60 ticks.
            engine2d::FrameClock::advance();
            director->mainLoop();
        }
    }
    // Frames until done holds; the loopback network gets a moment between
    // them, and a generous bound in real time ends a hung wait.
    bool framesUntil(const std::function<bool()>& done)
    {
        // A false result makes the caller's ASSERT_TRUE fail instead of hanging the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            frames(1);
            // Without this pause the loopback server's replies could lag behind a burst of frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    UIInfiniteAdCircleViewController* carousel() { return shell.adCarousel().controller(); }
    bool carouselOver(GameSceneBase* scene)
    {
        // Short-circuits while no controller exists yet; being shown is not enough, because the
        // background must also hang in this scene's CCScene and not another.
        return carousel() && carousel()->isShown() && carousel()->backgroundView()->getParent() == scene->getCCScene();
    }

    TestServer server;
    CarouselEndpoints endpoints { server };
    ShellServices shell;
    GameCtrl* game = nullptr;
};

TEST_F(AdCarouselTest, TheCarouselDropsInOverStageOneAndLeavesWithIt)
{
    // Each ad gets a distinct colour, so a pixel read later identifies which ad sits in the middle
    // cell.
    std::vector<CarouselAd> ads = { carouselAd("coral", 1), carouselAd("kelp", 2), carouselAd("pearl", 3) };
    ads[0].colour = Rgba(250, 120, 40, 255);
    ads[1].colour = Rgba(40, 200, 90, 255);
    ads[2].colour = Rgba(240, 240, 250, 255);
    ads[0].title = "Coral Reef Rush";
    ads[1].title = "Kelp Garden";
    ads[2].title = "Pearl Diver";
    endpoints.serve(ads);

    game->startGame(1);
    ASSERT_TRUE(framesUntil([&] { return dynamic_cast<GameSceneBase*>(game->getScene()) != nullptr; }));
    auto* scene = dynamic_cast<GameSceneBase*>(game->getScene());
    // Waits until every served ad has a cell, so the middle cell can be any of the three.
    ASSERT_TRUE(framesUntil([&] { return carousel() && carousel()->model()->availableCells().size() == ads.size(); }));
    ASSERT_TRUE(carouselOver(scene));
    frames(60);
    // The achievement card of the stage's start (and its burst) drops in
    // over the carousel, as every panel does: hidden, the strip can be read.
    engine2d::CCArray* layers = scene->getCCScene()->getChildren();
    for (unsigned i = 0; i < layers->count(); ++i) {
        auto* layer = static_cast<engine2d::CCNode*>(layers->objectAtIndex(i));
        // Only layers above the carousel's background are hidden, which leaves the carousel itself
        // drawn.
        if (layer->getZOrder() > UIInfiniteAdCircleViewController::kBackgroundZ) {
            layer->setVisible(false);
        }
    }
    frames(1);

    UIInfiniteAdCircleCell* middle = carousel()->view()->centerCell();
    ASSERT_NE(middle, nullptr);
    EXPECT_TRUE(middle->isTitleShown());
    if (const char* folder = std::getenv("VELORIN_TEST_SNAPSHOTS")) {
        gl.savePng(std::string(folder) + "/ad-carousel-stage1.png");
    }
    // The middle cell's thumbnail, whole, at the middle of the strip.
    const CarouselAd* shown = nullptr;
    for (const CarouselAd& ad : ads) {
        // The last ad whose id matches wins; shown stays null when none matches, which the assert
        // below catches.
        shown = ad.id == middle->model()->adID() ? &ad : shown;
    }
    ASSERT_NE(shown, nullptr);
    const engine2d::CCRect frame = UIInfiniteScrollView::frameOf(middle);
    // The cell's centre in content coordinates minus the scroll offset gives its x on screen, in
    // points.
    const float x = frame.origin.x + frame.size.width / 2 - carousel()->view()->contentOffset().x;
    const float yFromTop = frame.origin.y + frame.size.height / 2;
    // Points are scaled to pixels from a 480-wide screen, and y flips because the frame counts
    // from the top and the pixel from the bottom: with yFromTop 40 and a 960-pixel width, the row
    // is (320 - 40) * 2 = 560.
    const float scale = gl.pixelWidth() / 480.0f;
    const Rgba seen = gl.pixel(static_cast<int>(x * scale), static_cast<int>((320 - yFromTop) * scale));
    // A tolerance of 16 per channel allows for blending at the thumbnail's edges.
    EXPECT_NEAR(seen.r, shown->colour.r, 16);
    EXPECT_NEAR(seen.g, shown->colour.g, 16);
    EXPECT_NEAR(seen.b, shown->colour.b, 16);

    game->showMainMenu();
    // The menu hides the carousel at once, before any frame runs.
    EXPECT_FALSE(carousel()->isShown());
    frames(5);
    EXPECT_TRUE(carousel()->isSuspended()) << "a new ad does not bring it over the menu";

    game->startFightGame(1);
    ASSERT_TRUE(framesUntil([&] { return dynamic_cast<FightScene*>(game->getScene()) != nullptr; }));
    frames(5);
    EXPECT_FALSE(carousel()->isShown()) << "two players share the screen to its edges";
    // The round is cleaned up by hand before the next stage replaces it.
    dynamic_cast<GameSceneBase*>(game->getScene())->cleanupScene();

    game->startGame(1);
    ASSERT_TRUE(framesUntil([&] {
        auto* play = dynamic_cast<GameSceneBase*>(game->getScene());
        // Rejects the fight scene still current while the new stage loads.
        return play && !dynamic_cast<FightScene*>(play) && carouselOver(play);
    }));
}

// A stage that starts on a new day: the daily board hangs over paused play
// while the carousel's list comes from the loopback server.
class AdCarouselOverBoardTest : public AdCarouselTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the shell and the shared game exist before the online port
        // is installed.
        AdCarouselTest::SetUp();
        world = std::make_unique<DailyRewardWorld>();
        OnlinePort::install(&online);
        DRChestTable table;
        const DRPrize coins { DRPrize::kCoins, 10 };
        const DRPrizeList list = { { 1, { coins, coins } } };
        table.lists = { list, list, list };
        // The same tables, each holding the same list of two 10-coin prizes, so any chest the
        // board offers opens to coins.
        DRDataRequest::sharedRequest().getChest().setChestTables({ table, table, table });
    }
    void TearDown() override
    {
        // The shared sprite is reset before the base teardown clears the scene, and the world is
        // dropped last.
        DRFreeWeaponSprite::sharedSprite().reset();
        AdCarouselTest::TearDown();
        world.reset();
    }

    static engine2d::CCPoint onScreen(engine2d::CCNode* node)
    {
        // The node's position converted through its parent, which is the point a tap must hit.
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    static DRLayer* boardIn(GameSceneBase* scene)
    {
        // Null once the board has been removed from the scene.
        return dynamic_cast<DRLayer*>(scene->getCCScene()->getChildByTag(GameSceneBase::kPendingBoardTag));
    }

    std::unique_ptr<DailyRewardWorld> world;
    OnlineServices online;
};

TEST_F(AdCarouselOverBoardTest, TheBoardClosesAndPlayPausesUnderTheCarouselWhichStepsAsideForThem)
{
    endpoints.serve({ carouselAd("coral", 1), carouselAd("kelp", 2) });
    game->startGame(1);
    ASSERT_TRUE(framesUntil([&] { return dynamic_cast<GameSceneBase*>(game->getScene()) != nullptr; }));
    auto* scene = dynamic_cast<GameSceneBase*>(game->getScene());
    DRLayer* board = boardIn(scene);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(framesUntil([&] { return carousel() && carousel()->model()->availableCells().size() == 2; }));
    ASSERT_TRUE(framesUntil([&] { return board->isShown(); }));
    EXPECT_TRUE(scene->isPaused());
    EXPECT_FALSE(carousel()->isShown()) << "not while the board is up";

    // The board's chest and its close button, by touches.
    finger::tap(onScreen(static_cast<DRChestSprite*>(board->getChests()->objectAtIndex(0))));
    // Four seconds at 60 frames a second, for the chest to open before the close button is
    // pressed.
    frames(4 * 60);
    finger::tap(onScreen(board->getCloseButton()));
    ASSERT_TRUE(framesUntil([&] { return boardIn(scene) == nullptr; }));
    EXPECT_FALSE(scene->isPaused());
    ASSERT_TRUE(framesUntil([&] { return carouselOver(scene); })) << "back once play goes on";
    frames(30);
    // The carousel stays below the board's z order, so a later board still drops in over it.
    EXPECT_LT(carousel()->backgroundView()->getZOrder(), GameSceneBase::kPendingBoardZ);

    // The pause button lies under the carousel's frame: its touch is the
    // button's, and the carousel steps aside for the pause menu.
    const engine2d::CCPoint pause = scene->getScoreBar()->memberInScene(ScoreBarLayer::kMenuItemPause);
    // The pause button's y is above the carousel's lower edge, which proves the tap lands inside
    // the carousel's frame.
    ASSERT_GT(pause.y, 320 - AdCarouselBridge::kCarouselHeight);
    finger::tap(pause);
    frames(1);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_NE(scene->getCCScene()->getChildByTag(GameSceneBase::kPauseMenuTag), nullptr);
    frames(30);
    EXPECT_FALSE(carousel()->isShown());

    // Play going on brings it back, also when it goes on before the slide
    // away has ended. The pause's own changes move it, before any frame
    // runs; frames alone never do.
    velorin_test::CarouselNotices moves;
    // With 30 frames the slide away finishes; with 2 it is cut short, and closing the pause menu
    // must still bring the carousel back.
    for (int slideFrames : { 30, 2 }) {
        SCOPED_TRACE(slideFrames);
        scene->closePauseMenu();
        // The counts are cleared at the end of each pass, so one show here comes from this close
        // alone.
        EXPECT_EQ(moves.shows, 1);
        ASSERT_TRUE(framesUntil([&] { return carouselOver(scene); }));
        frames(10);
        scene->pauseGameWithMenu(engine2d::CCPoint(240, 160));
        ASSERT_TRUE(scene->isPaused());
        EXPECT_EQ(moves.hides, 1);
        frames(slideFrames);
        // The frames of the slide add no notices beyond the one hide and the one show.
        EXPECT_EQ(moves.shows + moves.hides, 2);
        moves.shows = moves.hides = 0;
    }
    scene->closePauseMenu();
    frames(30);
    EXPECT_TRUE(carouselOver(scene));
}

} // namespace
