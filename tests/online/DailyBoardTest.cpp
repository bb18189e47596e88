// The daily-reward board in a game scene of the built bundle, on the fixed
// clock in a fixed time zone: offered when a stage starts, shown over paused
// play when the scene takes input, its chests opened by injected touches,
// every prize paid the moment its chest opens, the closed chests revealed
// with one prize of the third list, and closing it letting play go on. The
// free-cannon button stands on the score bar while a free cannon is
// equipped.
#include "online/DRLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/VisibleRect.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/ui/UserInfoLayerBase.h"
#include "game/weapons/EquippedShell.h"
#include "online/DRChestSprite.h"
#include "online/DRFreeWeaponSprite.h"
#include "online/DRRewardModel.h"
#include "online/DailyRewardController.h"
#include "online/OnlineServices.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/ui/FitCheck.h"
#include "tests/game/ui/ScreenDevices.h"
#include "tests/online/DailyRewardFixture.h"

using namespace engine2d;

namespace {

// A scene that counts the starfish fans the board releases.
class StarfishScene : public GameScene {
public:
    void launchStarfishFan() override { ++fans; }
    int fans = 0;
};

// Two prizes to an entry, so that a second draw of it is not the spent
// marker.
DRPrizeList listOf(DRPrize prize) { return { { 1, { prize, prize } } }; }

class DailyBoardTest : public velorin_test::SceneTest {
protected:
    DailyBoardTest() = default;
    // A world on a surface of another size in points (a tablet's screen).
    DailyBoardTest(int width, int height)
        : SceneTest(width, height)
    {
    }

    void SetUp() override
    {
        SceneTest::SetUp();
        // The phone's high-density art at its density, as the game shows
        // it: the board has its size in points and taps land where a
        // player's do.
        velorin_test::showScreenOf({ "phone at scale 2", false, 2 }, director);
        world = std::make_unique<velorin_test::DailyRewardWorld>();
        OnlinePort::install(&online);
    }

    void TearDown() override
    {
        DRFreeWeaponSprite::sharedSprite().reset();
        SceneTest::TearDown();
        world.reset();
        velorin_test::showStandardScreen(director);
    }

    // Every tier's first list holds this prize, the second gems, the third
    // fog shells: a prize tells the list it came from.
    static void useFirstPrize(DRPrize first)
    {
        DRChestTable table;
        table.lists = { listOf(first), listOf(kSecond), listOf(kThird) };
        DRDataRequest::sharedRequest().getChest().setChestTables({ table, table, table });
    }

    static DRLayer* boardIn(GameSceneBase* scene)
    {
        return dynamic_cast<DRLayer*>(scene->getCCScene()->getChildByTag(GameSceneBase::kPendingBoardTag));
    }

    // The scene's board once it has dropped in, or null.
    DRLayer* settledBoard(GameSceneBase* scene)
    {
        DRLayer* board = boardIn(scene);
        for (int i = 0; board && !board->isShown() && i < 120; ++i) {
            tick();
        }
        return board && board->isShown() ? board : nullptr;
    }

    void seconds(float span)
    {
        for (int i = 0; i < static_cast<int>(span * 60); ++i) {
            tick();
        }
    }

    // A touch through the GL view at a point of the scene.
    static void tap(const CCPoint& at)
    {
        int id = 0;
        float x = at.x, y = 320 - at.y;
        CCEGLView::sharedOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
        CCEGLView::sharedOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    }

    static CCPoint onScreen(CCNode* node)
    {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    static DRChestSprite* chest(DRLayer* board, unsigned i)
    {
        return static_cast<DRChestSprite*>(board->getChests()->objectAtIndex(i));
    }

    static std::string labelText(CCLabelAtlas* label) { return label ? label->getString() : "none"; }

    // The board of the sixth day of a row of days played (June 5 to 10),
    // its bar full; null when a day offered none.
    DRLayer* boardAfterSixDaysInARow()
    {
        DRLayer* board = nullptr;
        for (int day = 5; day <= 10; ++day) {
            world->setNow(2026, 6, day, 12);
            DRDBManager::resetCurrentRewardDate();
            board = DailyRewardController::sharedController().createRewardLayerIfDue();
            EXPECT_NE(board, nullptr) << "June " << day;
            if (!board) {
                return nullptr;
            }
        }
        return board;
    }

    // Offers the day's board to the running scene, as the return to the
    // foreground does, and shows it as the scene's next input does.
    static DRLayer* offerBoard(GameSceneBase* scene)
    {
        scene->showDailyReward();
        scene->showPendingBoard();
        return boardIn(scene);
    }

    static inline const DRPrize kSecond { DRPrize::kGems, 5 };
    static inline const DRPrize kThird { DRPrize::kFogShells, 77 };

    std::unique_ptr<velorin_test::DailyRewardWorld> world;
    OnlineServices online;
};

TEST_F(DailyBoardTest, AStageStartedOnANewDayShowsTheBoardOverPausedPlay)
{
    useFirstPrize({ DRPrize::kCoins, 10 });
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    DRLayer* board = boardIn(scene);
    ASSERT_NE(board, nullptr) << "the board is in the scene as play starts";
    EXPECT_EQ(board->getZOrder(), GameSceneBase::kPendingBoardZ);
    EXPECT_EQ(scene->getPendingBoard(), nullptr);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_EQ(DRDBManager::getRewardDaysAndChestOpened(), (DRDBManager::DaysAndProgress { 1, 0, 1 }))
        << "the day's chest count is saved before any chest is opened";
    int opened = 0;
    for (const auto& [name, parameters] : playerServices.events) {
        opened += name == "每日登入领奖" && parameters.count("playerGemNum");
    }
    EXPECT_EQ(opened, 1);

    ASSERT_NE(settledBoard(scene), nullptr);
    EXPECT_EQ(board->getChests()->count(), 9u);
    EXPECT_EQ(labelText(board->getChestsLeftLabel()), "1");
    EXPECT_EQ(labelText(board->getChestCountLabel()), "1");
    ASSERT_NE(board->getBarFill(), nullptr);
    EXPECT_EQ(board->getBarFill()->getContentSize().height, 24) << "the first day's step";
    // A tap on the open sea falls to the board, not to play.
    const int coins = PlayerActorBase::sharedPlayerActor()->money().intValue();
    tap(CCPoint(240, 300));
    seconds(1);
    EXPECT_EQ(scene->liveBullets()->count(), 0u);
    EXPECT_EQ(PlayerActorBase::sharedPlayerActor()->money().intValue(), coins);
}

// The bar grows a step a day up to six days.
TEST_F(DailyBoardTest, TheDayBarGrowsAStepADay)
{
    const std::map<int, int> steps
        = { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 3 }, { 5, 4 }, { 6, 5 }, { 9, 5 } };
    for (const auto& [days, step] : steps) {
        EXPECT_EQ(DRLayer::barStep(days), step) << days << " days";
    }
    // Six days in a row: the gold tier, and the whole fill shows.
    DRLayer* board = boardAfterSixDaysInARow();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getModel()->getRewardDays(), 6);
    EXPECT_EQ(board->getModel()->getChestType(), DRRewardModel::kGold);
    ASSERT_NE(board->getBarFill(), nullptr);
    EXPECT_EQ(board->getBarFill()->getContentSize().height, 248);
}

TEST_F(DailyBoardTest, TouchesOpenTheChestAndTheRevealShowsOneThirdListPrize)
{
    useFirstPrize({ DRPrize::kCoins, 10 });
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    DRLayer* board = settledBoard(scene);
    ASSERT_NE(board, nullptr);
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    const int coins = player->money().intValue();

    tap(onScreen(chest(board, 4)));
    EXPECT_EQ(player->money().intValue(), coins + 10) << "paid the moment the chest opens";
    EXPECT_EQ(board->getModel()->getChestLeft(), 0);
    EXPECT_EQ(DRDBManager::getRewardDaysAndChestOpened()[1], 1);
    // No chest is left: another touch opens nothing.
    tap(onScreen(chest(board, 0)));
    EXPECT_FALSE(chest(board, 0)->isOpened());
    EXPECT_EQ(player->money().intValue(), coins + 10);

    seconds(1);
    EXPECT_FALSE(board->isRevealed()) << "the coins are still flying";
    seconds(3);
    ASSERT_TRUE(board->isRevealed());
    EXPECT_EQ(labelText(board->getChestsLeftLabel()), "0");
    int third = 0, second = 0;
    for (unsigned i = 0; i < 9; ++i) {
        DRChestSprite* one = chest(board, i);
        SCOPED_TRACE("chest " + std::to_string(i));
        if (i == 4) {
            EXPECT_TRUE(one->isOpened());
            EXPECT_EQ(one->getPrize(), (DRPrize { DRPrize::kCoins, 10 }));
            continue;
        }
        EXPECT_TRUE(one->isRevealed());
        EXPECT_EQ(one->getButton(), nullptr);
        EXPECT_NE(one->getIcon(), nullptr) << "what it held is shown";
        third += one->getPrize() == kThird;
        second += one->getPrize() == kSecond;
    }
    EXPECT_EQ(third, 1);
    EXPECT_EQ(second, 7);
    EXPECT_EQ(player->toxicFogShells().intValue(), 0) << "a revealed prize is not paid";
}

// Each kind of prize is the player's as its chest opens (a try-again's
// chests too, saved at once); a free cannon is
// equipped when its icon reaches the cannon, with its button on the score
// bar; starfish come when the board closes.
TEST_F(DailyBoardTest, EveryPrizeIsPaidAtOnce)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    struct Case {
        DRPrize prize;
        std::function<int()> held;
    } cases[] = {
        { { DRPrize::kCoins, 25 }, [player] { return player->money().intValue(); } },
        { { DRPrize::kGems, 3 }, [player] { return player->gems().intValue(); } },
        { { DRPrize::kEnhancedShells, 4 }, [player] { return player->strengthenShells().intValue(); } },
        { { DRPrize::kFogShells, 6 }, [player] { return player->toxicFogShells().intValue(); } },
        // The chest comes back and one more is added: two to open.
        { { DRPrize::kTryAgain, 1 }, [] { return DRRewardModel::sharedModel()->getChestLeft(); } },
        { { 100, 7 }, [] { return DRFreeWeaponModel::sharedModel().getUses(3); } },
    };
    StarfishScene* scene = play<StarfishScene>(1);
    ASSERT_NE(scene, nullptr);
    int day = 10;
    scene->getCCScene()->removeChildByTag(GameSceneBase::kPendingBoardTag, true);
    scene->setPauseFlag(false);
    for (const Case& c : cases) {
        SCOPED_TRACE("prize kind " + std::to_string(c.prize.rewardType));
        world->setNow(2026, 6, ++day, 12);
        DRDBManager::resetCurrentRewardDate();
        useFirstPrize(c.prize);
        DRLayer* board = offerBoard(scene);
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(settledBoard(scene), board);
        const int before = c.held();
        tap(onScreen(chest(board, 0)));
        EXPECT_EQ(c.held(), before + c.prize.rewardNum);
        const DRDBManager::DaysAndProgress saved = DRDBManager::getRewardDaysAndChestOpened();
        EXPECT_EQ(saved[2] - saved[1], board->getModel()->getChestLeft()) << "the chests left are saved";
        seconds(4);
        tap(onScreen(board->getCloseButton()));
        seconds(1.5f);
        EXPECT_EQ(boardIn(scene), nullptr) << "closed";
        EXPECT_FALSE(scene->isPaused());
    }
    EXPECT_EQ(player->getCannonLevel(), 3) << "the free cannon reached the cannon";
    EXPECT_TRUE(online.isUsingFreeWeapon());
    DRFreeWeaponSprite& button = DRFreeWeaponSprite::sharedSprite();
    ASSERT_TRUE(button.isShown());
    ASSERT_NE(button.getButton(), nullptr);
    EXPECT_EQ(button.getButton()->getParent(), scene->getHudLayer());
    EXPECT_EQ(labelText(button.getLabel()), "7");

    // Starfish: none while the board is up, all of them once it closes.
    world->setNow(2026, 6, ++day, 12);
    DRDBManager::resetCurrentRewardDate();
    useFirstPrize({ DRPrize::kStarfish, 3 });
    DRLayer* board = offerBoard(scene);
    ASSERT_EQ(settledBoard(scene), board);
    tap(onScreen(chest(board, 0)));
    seconds(4);
    EXPECT_EQ(scene->fans, 0);
    tap(onScreen(board->getCloseButton()));
    seconds(1.5f);
    EXPECT_EQ(scene->fans, 3);
    int closings = 0;
    for (const auto& [name, parameters] : playerServices.events) {
        closings += name == "每日登入领奖界面关闭";
    }
    EXPECT_EQ(closings, 7);
}

// A board offered while play does not take input (the return to the
// foreground pauses with the menu) waits, and shows when the menu closes.
TEST_F(DailyBoardTest, APendingBoardShowsWhenPlayNextTakesInput)
{
    useFirstPrize({ DRPrize::kCoins, 10 });
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    scene->getCCScene()->removeChildByTag(GameSceneBase::kPendingBoardTag, true);
    scene->setPauseFlag(false);

    world->setNow(2026, 6, 11, 9);
    DRDBManager::resetCurrentRewardDate();
    scene->showDailyReward();
    scene->pauseGameWithMenu(CCPoint(240, 160));
    ASSERT_NE(scene->getPendingBoard(), nullptr);
    EXPECT_EQ(boardIn(scene), nullptr) << "not while the menu is up";
    scene->closePauseMenu();
    EXPECT_NE(boardIn(scene), nullptr);
    EXPECT_EQ(scene->getPendingBoard(), nullptr);
    EXPECT_TRUE(scene->isPaused());

    // The day's chest opened, the next stage of the day has no board and
    // equips the free cannon instead.
    DRLayer* board = settledBoard(scene);
    ASSERT_NE(board, nullptr);
    tap(onScreen(chest(board, 0)));
    DRFreeWeaponController::sharedController().grantFreeWeapon(5, 4);
    GameScene* next = play(1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(boardIn(next), nullptr);
    EXPECT_FALSE(next->isPaused());
    EXPECT_EQ(PlayerActorBase::sharedPlayerActor()->getCannonLevel(), 5);
    EXPECT_TRUE(online.isUsingFreeWeapon());
}

// The free-cannon button: shells are put aside while it shows and come back
// when the last free shot takes it down; a shot costs nothing meanwhile.
TEST_F(DailyBoardTest, TheFreeCannonButtonCountsTheShotsAndGivesTheShellsBack)
{
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    scene->getCCScene()->removeChildByTag(GameSceneBase::kPendingBoardTag, true);
    scene->setPauseFlag(false);
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->addStrengthen(5);
    equipShellType(sharedShellType(), 2);
    DRFreeWeaponController::sharedController().grantFreeWeapon(2, 2);

    ASSERT_TRUE(DRFreeWeaponController::sharedController().equipAvailableFreeWeapon());
    DRFreeWeaponSprite& button = DRFreeWeaponSprite::sharedSprite();
    ASSERT_TRUE(button.isShown());
    EXPECT_EQ(player->getCannonLevel(), 2);
    EXPECT_EQ(sharedShellType(), 0) << "the shells are put aside";
    EXPECT_EQ(labelText(button.getLabel()), "2");

    const int coins = player->money().intValue();
    player->payForShot(2);
    EXPECT_EQ(player->money().intValue(), coins);
    EXPECT_EQ(labelText(button.getLabel()), "1");
    player->payForShot(2);
    EXPECT_FALSE(button.isShown()) << "the last free shot takes the button down";
    EXPECT_FALSE(online.isUsingFreeWeapon());
    EXPECT_EQ(sharedShellType(), 2) << "the shells come back";
    EXPECT_EQ(player->money().intValue(), coins);
    equipShellType(sharedShellType(), 0);
}

// The board as the phone and the tablet show it at both densities, the
// bar full: its chests and close button lie on the screen where they are
// drawn, none on another, and the day bar stands inside the board.
class DailyBoardFitTest : public DailyBoardTest,
                          public ::testing::WithParamInterface<velorin_test::ScreenDevice> {
protected:
    DailyBoardFitTest()
        : DailyBoardTest(GetParam().width(), GetParam().height())
    {
    }

    void SetUp() override
    {
        DailyBoardTest::SetUp();
        velorin_test::showScreenOf(GetParam(), director);
    }
};

TEST_P(DailyBoardFitTest, TheChestsAndCloseButtonFitTheScreenAndTheDayBarTheBoard)
{
    // Six days in a row: the fullest bar. The board alone on the screen,
    // as it drops in over a stage.
    DRLayer* board = boardAfterSixDaysInARow();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->getModel()->getRewardDays(), 6);
    CCScene* screen = CCScene::create();
    screen->addChild(board, GameSceneBase::kPendingBoardZ);
    director->runWithScene(screen);
    director->mainLoop();
    for (int i = 0; i < 120 && !board->isShown(); ++i) {
        tick();
    }
    ASSERT_TRUE(board->isShown());

    std::ostringstream faults;
    for (const std::string& fault : velorin_test::misfits(board, "daily board")) {
        faults << "\n  " << fault;
    }
    EXPECT_TRUE(faults.str().empty()) << GetParam().name << ":" << faults.str();
    EXPECT_EQ(board->getChests()->count(), 9u);

    ASSERT_NE(board->getBackground(), nullptr);
    ASSERT_NE(board->getBarFill(), nullptr);
    const velorin_test::Edges panel = velorin_test::fit::worldEdges(board->getBackground());
    for (CCNode* part : { board->getBarFill()->getParent(), static_cast<CCNode*>(board->getBarFill()) }) {
        const velorin_test::Edges drawn = velorin_test::fit::worldEdges(part);
        EXPECT_TRUE(drawn.left >= panel.left && drawn.right <= panel.right && drawn.bottom >= panel.bottom
            && drawn.top <= panel.top)
            << GetParam().name << ": the day bar's " << (part == board->getBarFill() ? "fill " : "trough ")
            << velorin_test::describe(drawn) << " is not inside the board " << velorin_test::describe(panel);
    }
}

// Over a stage the board's two chains hang whole on the screen, clear of
// the HUD's top row: the player's level bar and the notice button.
TEST_P(DailyBoardFitTest, TheChainsHangOnTheScreenClearOfTheLevelBarAndNoticeButton)
{
    useFirstPrize({ DRPrize::kCoins, 10 });
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    DRLayer* board = settledBoard(scene);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->getBackground(), nullptr);
    std::vector<velorin_test::Edges> chains;
    velorin_test::fit::forEachChild(board->getBackground(), [&](CCNode* child) {
        if (child->getZOrder() < 0 && dynamic_cast<CCSprite*>(child)) {
            chains.push_back(velorin_test::fit::worldEdges(child));
        }
    });
    ASSERT_EQ(chains.size(), 2u) << GetParam().name;
    ASSERT_NE(scene->getUIMgr()->getUserInfo(), nullptr);
    ASSERT_NE(scene->getNoticeButton(), nullptr);
    // Where the HUD draws them: the level bar's pictures, and the notice
    // button's place (offline it waits there unlit).
    velorin_test::Edges levelBar;
    bool drawn = false;
    velorin_test::fit::addPicture(scene->getUIMgr()->getUserInfo(), levelBar, drawn);
    ASSERT_TRUE(drawn);
    ASSERT_NE(scene->getNoticeButton()->getChildren(), nullptr);
    ASSERT_GT(scene->getNoticeButton()->getChildren()->count(), 0u);
    const struct {
        const char* name;
        velorin_test::Edges drawn;
    } hud[] = { { "the level bar", levelBar },
        { "the notice button",
            velorin_test::fit::worldEdges(
                static_cast<CCNode*>(scene->getNoticeButton()->getChildren()->objectAtIndex(0))) } };
    const CCRect visible = VisibleRect::getVisibleRect();
    const velorin_test::Edges screen { visible.getMinX() - 1, visible.getMinY() - 1, visible.getMaxX() + 1,
        visible.getMaxY() + 1 };
    for (const velorin_test::Edges& chain : chains) {
        EXPECT_TRUE(velorin_test::inside(chain, screen))
            << GetParam().name << ": a chain " << velorin_test::describe(chain)
            << " is cut by the screen's edge";
        for (const auto& part : hud) {
            EXPECT_TRUE(velorin_test::common(chain, part.drawn).empty())
                << GetParam().name << ": a chain " << velorin_test::describe(chain) << " stands over "
                << part.name << " " << velorin_test::describe(part.drawn);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DailyBoardFitTest, velorin_test::everyScreenDevice(), velorin_test::screenDeviceName);

} // namespace
