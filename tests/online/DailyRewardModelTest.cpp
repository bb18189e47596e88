#include "online/DRRewardModel.h"

#include "game/GameRandom.h"
#include "game/player/PlayerActorBase.h"
#include "online/DRDBManager.h"
#include "online/DRFreeWeaponController.h"
#include "online/DRFreeWeaponModel.h"
#include "online/DRRewardController.h"
#include "tests/online/DailyRewardFixture.h"
#include "tests/support/KillPoints.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using velorin_test::DailyRewardTest;

// The value every draw of the game's random source gives.
int g_draw = 0;
int fixedDraw() { return g_draw; }

// Every table and list made of the same entries.
void useLists(const DRPrizeList& list)
{
    DRChestTable table;
    table.lists = { list, list, list };
    DRDataRequest::sharedRequest().getChest().setChestTables({ table, table, table });
}

// The online port as installed at launch for what a start does with the
// daily reward: a loaded player settles the prizes owed.
class SettlingServices : public velorin_test::FakeServices {
public:
    void settleDailyPrizes() override { DRRewardModel::settlePendingPrizes(); }
};

class RewardModelTest : public DailyRewardTest {
protected:
    void SetUp() override
    {
        DailyRewardTest::SetUp();
        OnlinePort::install(&settling);
        playingPlayer();
    }

    // Forgets everything in memory and starts again, as a new process
    // would, with the player's record loaded.
    PlayerActorBase* relaunch()
    {
        forgetAll();
        initDataBase();
        PlayerActorBase* player = playingPlayer();
        player->loadPlayer();
        return player;
    }

    static void forgetAll()
    {
        PlayerEntity_Wrapper::purgeSharedPlayerEntity();
        PlayerActorBase::purgeSharedPlayers();
        CorrinDBManager::purgeSharedManager();
        engine2d::UserDefaults::resetStandardUserDefaults();
    }

    SettlingServices settling;

    // A model of today with the days in a row and the stored progress.
    std::unique_ptr<DRRewardModel> model(int days, int opened, int storedCount)
    {
        auto made = std::make_unique<DRRewardModel>();
        made->setup(days, day(2026, 6, 10), opened, storedCount);
        return made;
    }
};

TEST_F(RewardModelTest, TiersAndCountsByStreak)
{
    struct Case {
        int days, opened, stored;
        int tier, count, left;
        const DRChestTable* table;
    };
    const DRChestTables& builtIn = DRDataRequest::sharedRequest().getChest().builtInTables();
    const Case cases[] = {
        { 1, 0, -1, 20, 1, 1, &builtIn[0] },
        { 2, 0, -1, 20, 1, 1, &builtIn[0] },
        { 3, 0, -1, 30, 2, 2, &builtIn[1] },
        { 5, 0, -1, 30, 2, 2, &builtIn[1] },
        { 6, 0, -1, 40, 3, 3, &builtIn[2] },
        { 30, 0, -1, 40, 3, 3, &builtIn[2] },
        { 1, 1, 3, 20, 3, 2, &builtIn[0] },
        { 7, 1, 3, 40, 3, 2, &builtIn[2] },
        // A stored count beyond the board's places offers the places.
        { 2, 0, 40, 20, 40, 9, &builtIn[0] },
        { 2, 5, 3, 20, 3, 0, &builtIn[0] },
        { 0, 0, -1, 0, 0, 0, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("days " + std::to_string(c.days) + ", stored " + std::to_string(c.stored));
        auto m = model(c.days, c.opened, c.stored);
        EXPECT_EQ(m->getChestType(), c.tier);
        EXPECT_EQ(m->getChestCount(), c.count);
        EXPECT_EQ(m->getChestLeft(), c.left);
        EXPECT_EQ(m->getBoxCount(), 9);
        EXPECT_EQ(m->getRewardDays(), c.days);
        if (c.table) {
            EXPECT_EQ(m->getPrizeLists(), *c.table);
        }
        EXPECT_EQ(DRRewardModel::sharedModel(), m.get()) << "the newest model is the current one";
    }
    EXPECT_EQ(DRRewardModel::sharedModel()->getBoxCount(), 9) << "without a model, a default one";
    EXPECT_EQ(DRRewardModel::sharedModel()->getChestLeft(), 0);
}

TEST_F(RewardModelTest, TheRewardOfTheDayFollowsTheRecords)
{
    // First day: one copper chest, saved as soon as it is opened.
    std::unique_ptr<DRRewardModel> first = DRRewardController::sharedController().getTodayReward();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getRewardDays(), 1);
    EXPECT_EQ(first->getChestLeft(), 1);
    first->openChest();
    EXPECT_EQ(DRRewardController::sharedController().getTodayReward(), nullptr) << "nothing left today";

    // The next two days carry the streak to the silver chests.
    for (int dayOfMonth : { 11, 12 }) {
        setNow(2026, 6, dayOfMonth, 8);
        std::unique_ptr<DRRewardModel> next = DRRewardController::sharedController().getTodayReward();
        ASSERT_NE(next, nullptr);
        while (next->getChestLeft() > 0) {
            next->openChest();
        }
    }
    std::optional<DRRecord> saved = DRDBManager::getRewardByDate(day(2026, 6, 12));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->continues, 3);
    EXPECT_EQ(saved->chestCount - saved->chestOpenedCount, 0);
}

TEST_F(RewardModelTest, AnEntrysLastPrizeIsGivenOnceThenMarkedSpent)
{
    GameRandom::setSource(fixedDraw);
    g_draw = 0;
    useLists({ { 10, { { 140, 30 }, { 80, 5 } } } });
    auto m = model(1, 0, -1);
    EXPECT_EQ(m->drawPrize(2), (DRPrize { 80, 5 }));
    EXPECT_EQ(m->getPrizeLists().lists[1][0].prizes.back(), (DRPrize { 900, 0 }));
    EXPECT_EQ(m->drawPrize(2), (DRPrize { 140, 30 }));
    EXPECT_EQ(m->drawPrize(2), (DRPrize { 140, 30 }));
    // The next model starts from the tables again.
    auto next = model(1, 0, -1);
    EXPECT_EQ(next->drawPrize(2), (DRPrize { 80, 5 }));
}

TEST_F(RewardModelTest, DrawsPickEntriesByWeight)
{
    GameRandom::setSource(fixedDraw);
    const DRPrizeList weighted = {
        { 0, { { 140, 1 } } },
        { 20, { { 140, 2 }, { 140, 3 }, { 900, 0 } } },
        { -5, { { 140, 4 } } },
        { 30, { { 10, 1 } } },
    };
    struct Case {
        const char* what;
        DRPrizeList list;
        int listNumber;
        int draw;
        DRPrize prize;
    } cases[] = {
        // Weights 0 and below are skipped; the entry whose last prize is
        // the marker gives one of the others, picked by the next draw.
        { "first positive weight", weighted, 1, 0, { 140, 2 } },
        { "its last value", weighted, 1, 19, { 140, 3 } },
        { "next entry", weighted, 1, 20, { 10, 1 } },
        { "the sum's last value", weighted, 1, 49, { 10, 1 } },
        { "wraps by the sum", weighted, 1, 50, { 140, 2 } },
        { "all weights 0", { { 0, { { 140, 9 } } } }, 2, 0, { 140, 0 } },
        { "empty list", {}, 3, 0, { 140, 0 } },
        { "only the marker", { { 5, { { 900, 0 } } } }, 1, 0, { 900, 0 } },
        { "no such list", weighted, 4, 0, { 140, 0 } },
        { "list 0", weighted, 0, 0, { 140, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useLists(c.list);
        auto m = model(1, 0, -1);
        g_draw = c.draw;
        EXPECT_EQ(m->drawPrize(c.listNumber), c.prize);
    }
}

TEST_F(RewardModelTest, SeededDrawsRepeatAndGiveEachLastPrizeOnce)
{
    auto drawAll = [&](unsigned seed) {
        GameRandom::seed(seed);
        auto m = model(6, 0, -1);
        std::vector<DRPrize> drawn;
        for (int i = 0; i < 40; ++i) {
            drawn.push_back(m->drawPrize(2));
        }
        return std::pair { drawn, m->getPrizeLists() };
    };
    auto [first, lists] = drawAll(1234);
    EXPECT_EQ(drawAll(1234).first, first);
    EXPECT_NE(drawAll(99).first, first);
    // Every entry drawn was marked spent, and its last prize came out once.
    const DRPrizeList& original = DRDataRequest::sharedRequest().getChest().builtInTables()[2].lists[1];
    for (std::size_t i = 0; i < original.size(); ++i) {
        const DRPrize last = original[i].prizes.back();
        const bool spent = lists.lists[1][i].prizes.back().rewardType == DRPrize::kSpent;
        int given = 0;
        for (const DRPrize& prize : first) {
            given += prize == last ? 1 : 0;
        }
        if (last.rewardType != DRPrize::kSpent && !spent) {
            EXPECT_EQ(given, 0) << "entry " << i;
        }
    }
    std::set<int> kinds;
    for (const DRPrize& prize : first) {
        kinds.insert(prize.rewardType);
    }
    EXPECT_GT(kinds.size(), 2u) << "forty draws from the gold list reach several kinds";
}

// A try-again on a board's last chest gives the chest back and the extra
// chests, as far as the board's nine places go, and the record holds them
// before the board can be closed.
TEST_F(RewardModelTest, TryAgainKeepsWithinTheBoardAndIsSaved)
{
    GameRandom::setSource(fixedDraw);
    // Draw 0: coins; draw 1: the try-again of the given amount.
    auto lists = [](int amount) {
        return DRPrizeList { { 1, { { 140, 5 }, { 140, 5 } } }, { 1, { { 20, amount }, { 20, amount } } } };
    };
    struct Case {
        const char* what;
        int storedCount;
        int coinChests; // opened before the try-again
        int amount;
        int count, left;
    } cases[] = {
        { "the one chest of the day", 1, 0, 1, 2, 2 },
        { "the third of three", 3, 2, 5, 8, 6 },
        { "the seventh of seven", 7, 6, 5, 8, 2 },
        { "the ninth place", 9, 8, 5, 9, 0 },
        { "a try-again of nothing", 2, 1, 0, 2, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useLists(lists(c.amount));
        auto m = model(1, 0, c.storedCount);
        g_draw = 0;
        for (int i = 0; i < c.coinChests; ++i) {
            m->openChest();
        }
        g_draw = 1;
        EXPECT_EQ(m->openChest().rewardType, DRPrize::kTryAgain);
        EXPECT_EQ(m->getChestCount(), c.count);
        EXPECT_EQ(m->getChestLeft(), c.left);
        EXPECT_LE(m->getChestLeft() + m->getBoardOpened(), 9);
        std::optional<DRRecord> saved = DRDBManager::getRewardByDate(day(2026, 6, 10));
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->chestCount, c.count);
        EXPECT_EQ(saved->chestCount - saved->chestOpenedCount, c.left);
    }
    // Nothing is drawn from a board with no chest left.
    auto empty = model(1, 1, 1);
    EXPECT_EQ(empty->openChest(), DRPrize {});
    EXPECT_EQ(empty->getOpenChestNum(), 0);
}

TEST_F(RewardModelTest, TheJackpotIsAClosedPlace)
{
    auto m = model(1, 0, -1);
    GameRandom::setSource(fixedDraw);
    struct Case {
        int opened, draw, place;
    } cases[] = { { 0, 0, 1 }, { 0, 8, 9 }, { 3, 7, 5 }, { 8, 12345, 9 }, { 9, 0, 0 }, { 12, 0, 0 }, { -1, 0, 0 } };
    for (const Case& c : cases) {
        g_draw = c.draw;
        EXPECT_EQ(m->pickJackpot(c.opened), c.place) << "opened " << c.opened;
    }
}

TEST_F(RewardModelTest, PrizesArePaidAndLogged)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->money().setInt(100);
    player->setHighestMoney(100);
    auto m = model(1, 0, -1);
    struct Case {
        DRPrize prize;
        const char* event;
    } cases[] = {
        { { 140, 500 }, "抽中金币" },
        { { 10, 3 }, "抽中宝石" },
        { { 150, 2 }, "抽中强化弹" },
        { { 160, 4 }, "抽中迷雾弹" },
        { { 50, 1 }, "抽中海星" },
        { { 50, 2 }, "抽中海星" },
        { { 100, 7 }, "抽中3级免费炮" },
        { { 130, 2 }, "抽中10级免费炮" },
        { { 170, 5 }, "" },
        { { 900, 0 }, "" },
    };
    const int gems = player->gems().intValue();
    const int credited = player->getCreditedCoins();
    for (const Case& c : cases) {
        const std::size_t before = services.events.size();
        m->applyPrize(c.prize);
        ASSERT_EQ(services.events.size(), before + 1);
        EXPECT_EQ(services.events.back().first, c.event);
        EXPECT_EQ(services.events.back().second.at("抽中的奖品个数"), std::to_string(c.prize.rewardNum));
        EXPECT_EQ(services.events.back().second.count("playerCurMoney"), 1u);
        EXPECT_EQ(services.events.back().second.count("playerLevel"), 1u);
    }
    EXPECT_EQ(player->money().intValue(), 600);
    EXPECT_EQ(player->getCreditedCoins(), credited + 500);
    EXPECT_EQ(player->getHighestMoney(), 100) << "the highest money is not a chest's business";
    EXPECT_EQ(player->gems().intValue(), gems + 3);
    EXPECT_EQ(m->getStarfishCount(), 2) << "the last starfish prize replaces the earlier";
    EXPECT_EQ(DRFreeWeaponModel::sharedModel().getUses(3), 7);
    EXPECT_EQ(DRFreeWeaponModel::sharedModel().getUses(10), 2);
    // The free cannons are in the store at once.
    DRFreeWeaponModel reread;
    DRFreeWeaponController::sharedController().loadFreeWeapons();
    EXPECT_EQ(reread.getUses(3), 7);
}

// The game killed just after a chest was opened, before any other save:
// the next start finds the opening and its prize both kept, so the chest is
// neither offered again nor its prize lost.
TEST_F(RewardModelTest, AKillRightAfterAnOpeningKeepsBothItsProgressAndItsPrize)
{
    GameRandom::setSource(fixedDraw);
    g_draw = 0;
    struct Case {
        const char* name;
        int dayOfMonth;
        DRPrize prize;
        int money, cannonUses, chestCount, opened;
    } cases[] = {
        { "coins", 10, { DRPrize::kCoins, 77 }, 277, 0, 1, 1 },
        { "a try-again", 20, { DRPrize::kTryAgain, 1 }, 200, 0, 2, 0 },
        { "a free cannon", 30, { 100, 7 }, 200, 7, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setNow(2026, 6, c.dayOfMonth, 12);
        useLists({ { 10, { c.prize } } });
        initDataBase();
        PlayerActorBase* player = playingPlayer();
        player->loadPlayer();
        player->money().setInt(200);
        ASSERT_TRUE(player->writePlayerRecord());

        int opened[2];
        ASSERT_EQ(pipe(opened), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(opened[0]);
            alarm(60);
            std::unique_ptr<DRRewardModel> today = DRRewardController::sharedController().getTodayReward();
            const bool done = today && today->openChest() == c.prize;
            (void)!write(opened[1], done ? "o" : "x", 1);
            for (;;) {
                pause();
            }
        }
        close(opened[1]);
        char signal = 0;
        const bool childOpened = read(opened[0], &signal, 1) == 1 && signal == 'o';
        close(opened[0]);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(childOpened) << "the child opened no chest";

        player = relaunch();
        EXPECT_EQ(player->money().intValue(), c.money);
        DRFreeWeaponModel reread;
        DRFreeWeaponController::sharedController().loadFreeWeapons();
        EXPECT_EQ(reread.getUses(3), c.cannonUses);
        std::optional<DRRecord> saved = DRDBManager::getRewardByDate(day(2026, 6, c.dayOfMonth));
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->chestCount, c.chestCount);
        EXPECT_EQ(saved->chestOpenedCount, c.opened);
    }
}

} // namespace

// Before the tutorial is played (the harness's `--stage N` in a fresh home)
// the player's record is not kept, so neither would a chest's coins be: the
// chest stays closed until they are, and then its opening and its coins
// are kept together.
TEST_F(RewardModelTest, AChestOpensOnlyOnceThePlayersRecordIsKept)
{
    GameRandom::setSource(fixedDraw);
    g_draw = 0;
    const DRPrize coins { DRPrize::kCoins, 77 };
    useLists({ { 10, { coins } } });
    PlayerActorBase* player = relaunch();
    player->setTutorialPlayed(false);
    std::unique_ptr<DRRewardModel> today = DRRewardController::sharedController().getTodayReward();
    ASSERT_NE(today, nullptr);
    EXPECT_FALSE(today->canOpenChest());
    EXPECT_EQ(today->openChest(), DRPrize {});
    EXPECT_EQ(today->getChestLeft(), 1);
    EXPECT_EQ(player->money().intValue(), 200);
    today.reset();

    player = relaunch();
    today = DRRewardController::sharedController().getTodayReward();
    ASSERT_NE(today, nullptr) << "the chest is still there at the next start";
    EXPECT_TRUE(today->canOpenChest());
    EXPECT_EQ(today->openChest(), coins);
    today.reset();

    player = relaunch();
    EXPECT_EQ(player->money().intValue(), 277);
    EXPECT_EQ(DRRewardController::sharedController().getTodayReward(), nullptr);
}

// A gem or shell prize lives in the settings file, the opening in the record
// store. Whatever moment of an opening a kill lands on (before any call that
// changes the store's files, or after the last), the next start finds either
// the chest closed and the stock as it was, or the chest opened and its prize
// in the stock, once, with nothing left owed to pay it again.
TEST_F(RewardModelTest, AKillAnywhereInAnOpeningPaysItsStockPrizeExactlyOnce)
{
    GameRandom::setSource(fixedDraw);
    g_draw = 0;
    struct Case {
        const char* name;
        int dayOfMonth;
        DRPrize prize;
        int (*stock)(PlayerActorBase&);
    } cases[] = {
        { "gems", 10, { DRPrize::kGems, 5 }, [](PlayerActorBase& p) { return p.gems().intValue(); } },
        { "enhanced shells", 11, { DRPrize::kEnhancedShells, 2 },
            [](PlayerActorBase& p) { return p.strengthenShells().intValue(); } },
        { "confusion shells", 12, { DRPrize::kFogShells, 3 },
            [](PlayerActorBase& p) { return p.toxicFogShells().intValue(); } },
    };
    const std::string copies = home.path() + ".kill-points";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setNow(2026, 6, c.dayOfMonth, 12);
        useLists({ { 10, { c.prize } } });
        PlayerActorBase* player = relaunch();
        player->setGemNum(4);
        player->setStrengthenNum(4);
        player->setToxicFogNum(4);
        ASSERT_TRUE(player->writePlayerRecord());
        forgetAll();

        velorin_test::KillPoints::wrapStores();
        relaunch();
        std::unique_ptr<DRRewardModel> today = DRRewardController::sharedController().getTodayReward();
        ASSERT_NE(today, nullptr);
        velorin_test::KillPoints::startRecording(copies);
        EXPECT_EQ(today->openChest(), c.prize);
        today.reset();
        velorin_test::KillPoints::take();
        forgetAll();
        const int moments = velorin_test::KillPoints::stopRecording();
        EXPECT_GT(moments, 5) << "the opening's calls were seen";

        int opened = 0;
        for (int n = 0; n < moments; ++n) {
            SCOPED_TRACE("the kill's moment " + std::to_string(n));
            velorin_test::KillPoints::restore(n);
            player = relaunch();
            std::optional<DRRecord> record = DRDBManager::getRewardByDate(day(2026, 6, c.dayOfMonth));
            const bool isOpened = record && record->chestOpenedCount == 1;
            opened += isOpened ? 1 : 0;
            EXPECT_EQ(c.stock(*player), isOpened ? 4 + c.prize.rewardNum : 4);
            EXPECT_TRUE(DRDBManager::pendingPrizes().empty()) << "nothing owed after a start";
            forgetAll();
        }
        EXPECT_GT(opened, 0);
        EXPECT_LT(opened, moments) << "some moments come before the opening is kept";
    }
    std::filesystem::remove_all(copies);
}
