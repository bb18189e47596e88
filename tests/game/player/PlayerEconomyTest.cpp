/*
 * Tests the main player's coin economy against the recorded services and scene from the fixture.
 * It covers the shot fee and its tallies, affording a cannon, the timed online refill and autosave
 * driven by update, coins granted on return from time away, and the money report. It also covers
 * the single coin writer changeCoins, which takes a CoinSource and an amount: fees subtract,
 * credits add, and the tables pin which sources move the credited and highest counts and which
 * reach the store at once. Relaunch checks purge the entity, player and database singletons and
 * then reload the record, and a ReportLog captures log lines so that refused moves can be counted.
 */
#include "tests/game/player/PlayerFixture.h"

#include "engine2d/cocoa/CCString.h"
#include "game/player/CountLimits.h"
#include "tests/support/ReportLog.h"

#include <ctime>
#include <limits>

using namespace velorin_test;
using engine2d::CCDate;

namespace {

class PlayerEconomy : public PlayerTest {
protected:
    void SetUp() override
    {
        // The base setup installs the services first; the relaunch steps further down call
        // initDataBase again after purging the database manager.
        PlayerTest::SetUp();
        initDataBase();
    }

    // The player left `seconds` ago.
    static void leftAgo(PlayerActorBase* player, int seconds)
    {
        CCDate* then = CCDate::create();
        // A negative `seconds` puts the last logout in the future; the offline refill and money
        // report cases use this to check that nothing is granted or reported.
        then->setTime(then->getTime() - seconds);
        player->setLastLogout(then);
    }

    static int shotsOf(PlayerActorBase* player, const char* level)
    {
        // The per-cannon shot tally is a dictionary keyed by the cannon level written as a decimal
        // string, so level 3 is looked up as "3".
        return player->getShotsByCannon()->valueForKey(level)->intValue();
    }
};

} // namespace

TEST_F(PlayerEconomy, ShotCostsLevelTimesMultiplierAndNeverLeavesMoneyNegative)
{
    PlayerActorBase* player = playingPlayer();
    // At multiplier 2 a level-3 shot costs 3 × 2 = 6. With only 5 coins the fee leaves 0 instead
    // of -1, yet analytics still receives the full 6 and the total consumed is expected to rise by
    // 3 plus 6.
    scene().multiplier = 2;
    player->money() = 5;
    player->payForShot(3);
    EXPECT_EQ(player->money().intValue(), 0);
    EXPECT_EQ(player->getTotalConsume(), 3 + 6);
    EXPECT_EQ(player->getShotLevelTotal(), 3);
    EXPECT_EQ(shotsOf(player, "3"), 1);
    EXPECT_EQ(services.coinsReported, std::vector<int> { 6 });
    EXPECT_EQ(player->getLevelFactorSpend(), 3);
    // No level-8 shot was fired, so that key is absent rather than holding zero.
    EXPECT_EQ(player->getShotsByCannon()->objectForKey("8"), nullptr);
}

TEST_F(PlayerEconomy, FreeCannonShotIsFreeButCounted)
{
    PlayerActorBase* player = playingPlayer();
    player->money() = 100;
    player->setCannonLevel(4);
    // With the free weapon in use, both shots leave the coins untouched. Each still adds its level
    // to the consume, shot and level-factor totals, takes one free use, and is tallied per level
    // in the free-shot map.
    services.usingFree = true;
    player->payForShot(4);
    player->payForShot(4);
    EXPECT_EQ(player->money().intValue(), 100);
    EXPECT_EQ(player->getTotalConsume(), 8);
    EXPECT_EQ(player->getShotLevelTotal(), 8);
    EXPECT_EQ(shotsOf(player, "4"), 2);
    EXPECT_EQ(player->getLevelFactorSpend(), 8);
    EXPECT_EQ(services.freeUsesTaken, 2);
    EXPECT_EQ(player->getFreeCannonShots(), (PlayerActorBase::FreeCannonShots { { 4, 2 } }));

    // The fight player shares the scene while the free weapon is still on, yet it pays 4 × 1
    // coins, going from 500 to 496.
    PlayerActor* fighter = PlayerActor::sharedFightPlayer1();
    fighter->setPlaySession(&scene());
    fighter->money() = 500;
    fighter->payForShot(4);
    EXPECT_EQ(fighter->money().intValue(), 496) << "free cannons are the main player's only";
}

TEST_F(PlayerEconomy, LevelFactorPhaseMovesWhenTheSpendExceedsTheThreshold)
{
    PlayerActorBase* player = playingPlayer();
    player->money() = 100000;
    // From phase 30 with 195 spent, a level-5 shot brings the spend to exactly 200 and the phase
    // stays. One more coin makes 201, past the threshold, so the phase steps to 31, wraps to 1,
    // and the spend resets to 0.
    player->setLevelFactorPhase(30);
    player->setLevelFactorSpend(195);
    player->payForShot(5);
    EXPECT_EQ(player->getLevelFactorPhase(), 30) << "reaching 200 is not enough";
    EXPECT_EQ(player->getLevelFactorSpend(), 200);
    player->payForShot(1);
    EXPECT_EQ(player->getLevelFactorPhase(), 1) << "31 wraps to 1";
    EXPECT_EQ(player->getLevelFactorSpend(), 0);
}

TEST_F(PlayerEconomy, Affording)
{
    PlayerActorBase* player = playingPlayer();
    services.shown = &scene();
    player->money() = 0;
    player->setCannonLevel(9);
    // Level 9 with no coins is expected to be affordable. Level 10 needs level × multiplier coins:
    // 9 coins fail, 10 pass, and at multiplier 2 the same 10 coins fall short of 20.
    EXPECT_TRUE(player->canAffordCannon());
    player->money() = 9;
    player->setCannonLevel(10);
    EXPECT_FALSE(player->canAffordCannon());
    player->money() = 10;
    EXPECT_TRUE(player->canAffordCannon());
    scene().multiplier = 2;
    EXPECT_FALSE(player->canAffordCannon());
}

TEST_F(PlayerEconomy, OnlineRefillUpToTheCapWhileNotPaused)
{
    PlayerActorBase* player = playingPlayer();
    player->loadPlayer();
    // After loadPlayer the interval reads 60 s; before it, the interval is 0 or less (see
    // NoRefillIntervalPaysNothing).
    ASSERT_EQ(player->getRefillInterval(), 60);
    player->money() = 198;
    // 59 s is one second short of the interval, so nothing is paid yet.
    player->update(59.0f);
    EXPECT_EQ(player->money().intValue(), 198);
    scene().paused = true;
    player->update(30.0f);
    EXPECT_EQ(player->money().intValue(), 198) << "the refill timer stands while paused";
    scene().paused = false;
    player->update(1.0f);
    // The paused 30 s did not count. The extra second completes the 60 s and adds 5 coins, taking
    // 198 to 203, past 200.
    EXPECT_EQ(player->money().intValue(), 203);
    EXPECT_TRUE(player->getRefilled());
    player->update(60.0f);
    EXPECT_EQ(player->money().intValue(), 203) << "nothing at or above the cap";

    player->setMoneyLowMark(402);
    // At multiplier 2 the low mark is compared with the 203 coins held: a mark of 402 is 199 above
    // them and stays, while 403 is 200 above and drops to 203.
    scene().multiplier = 2;
    player->update(0.1f);
    EXPECT_EQ(player->getMoneyLowMark(), 402) << "199 below the mark";
    player->setMoneyLowMark(403);
    player->update(0.1f);
    EXPECT_EQ(player->getMoneyLowMark(), 203);
}

TEST_F(PlayerEconomy, NothingBeforeTheTutorialAndAutosaveRestartsFromZero)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->setPlaySession(&scene());
    player->loadPlayer();
    player->money() = 0;
    // The tutorial flag is not set here, so update neither counts play time nor refills, even over
    // 100 s with no coins.
    player->update(100.0f);
    EXPECT_EQ(player->getTotalGameTime(), 0.0f);
    EXPECT_EQ(player->money().intValue(), 0);

    player->setTutorialPlayed(true);
    player->money() = 777;
    // 4.9 s is just under the 5 s autosave period, so the record read back after purging the
    // shared entity does not yet hold 777.
    player->update(4.9f);
    PlayerEntity_Wrapper::purgeSharedPlayerEntity();
    EXPECT_NE(PlayerEntity_Wrapper::sharedPlayerEntity()->record().integer("playerMoney"), 777)
        << "no save before 5 s";
    // Another 0.2 s brings the timer to 5.1 s, the save writes 777 and the timer restarts from 0,
    // so the following 4.9 s does not save 778.
    player->update(0.2f);
    PlayerEntity_Wrapper::purgeSharedPlayerEntity();
    EXPECT_EQ(PlayerEntity_Wrapper::sharedPlayerEntity()->record().integer("playerMoney"), 777);
    player->money() = 778;
    player->update(4.9f);
    PlayerEntity_Wrapper::purgeSharedPlayerEntity();
    EXPECT_EQ(PlayerEntity_Wrapper::sharedPlayerEntity()->record().integer("playerMoney"), 777)
        << "the timer restarted from 0";
}

TEST_F(PlayerEconomy, OfflineRefillBySteps)
{
    struct Case {
        int level;
        int money;
        int away;
        int expected;
    };
    // Level, starting coins, seconds away and expected coins. A negative time away grants nothing,
    // 190 coins stop at 200, and 250 coins are left as they are.
    const Case cases[] = {
        { 1, 0, 3599, 15 },
        { 1, 0, 899, 0 },
        { 5, 0, 870, 5 },
        { 50, 0, 1080, 10 },
        { 1, 190, 9000, 200 },
        { 1, 250, 9000, 250 },
        { 1, 0, -100, 0 },
    };
    PlayerActorBase* player = playingPlayer();
    for (const Case& c : cases) {
        player->setLevel(c.level);
        // The cases sit on step boundaries: a case that straddles a tick of
        // the seconds clock is run again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // The expected coins depend on whole seconds away. If std::time moves on during the
            // call, the elapsed time can be one second off, so the case runs up to three times and
            // the last result is checked.
            std::time_t start = std::time(nullptr);
            player->money() = c.money;
            leftAgo(player, c.away);
            player->grantOfflineCoins();
            if (std::time(nullptr) == start) {
                break;
            }
        }
        EXPECT_EQ(player->money().intValue(), c.expected) << c.level << " " << c.away;
    }
}

TEST_F(PlayerEconomy, OfflineAlertTellsTheGrantUpToTheCap)
{
    setBoolSetting("colseLocalPush", true);
    PlayerActorBase* player = playingPlayer();
    player->setLevel(1);
    player->money() = 190;
    player->setCreditedCoins(0);
    leftAgo(player, 9000);
    player->grantOfflineCoins();
    ASSERT_EQ(services.alerts.size(), 1u);
    // The services join title and message with a bar; the message carries the 10 coins actually
    // granted up to 200, not what the full 9000 s would give.
    EXPECT_EQ(services.alerts[0], "title|offlineget 10 extergain");
    EXPECT_EQ(player->getCreditedCoins(), 10);
    EXPECT_EQ(player->money().intValue(), 200);
    // The grant also moves the low mark to the new total of 200.
    EXPECT_EQ(player->getMoneyLowMark(), 200);
}

TEST_F(PlayerEconomy, MoneyReportBucketsAndSaves)
{
    PlayerActorBase* player = playingPlayer();
    player->loadPlayer();
    player->setLevel(7);
    player->money() = 2000;
    player->setHighestMoney(500000);
    player->gems() = 12;
    leftAgo(player, 10);
    // The event sends bucketed values rather than raw amounts: 2000 coins are expected as "5" and
    // a highest of 500000 as "10", while level and gems go as their own numbers. The record is
    // saved in the same call.
    player->logMoneyAndSave();
    ASSERT_EQ(services.events.size(), 1u);
    EXPECT_EQ(services.events[0].first, "playerMoney");
    std::map<std::string, std::string> expected = { { "playerLevel", "7" }, { "playerCurMoney", "5" },
        { "hightestPlayerMoney", "10" }, { "playerGemNum", "12" } };
    EXPECT_EQ(services.events[0].second, expected);
    PlayerEntity_Wrapper::purgeSharedPlayerEntity();
    EXPECT_EQ(PlayerEntity_Wrapper::sharedPlayerEntity()->record().integer("playerMoney"), 2000);

    // With the last logout 100 s ahead, logMoneyAndSave sends no event and leaves the logout date
    // object as it was.
    leftAgo(player, -100);
    CCDate* future = player->getLastLogout();
    player->logMoneyAndSave();
    EXPECT_EQ(services.events.size(), 1u) << "no report unless the last leave is in the past";
    EXPECT_EQ(player->getLastLogout(), future);
}

TEST_F(PlayerEconomy, NoRefillIntervalPaysNothing)
{
    // Before the record is loaded the interval is 0: the refill must not pay
    // on every frame.
    PlayerActorBase* player = playingPlayer();
    ASSERT_LE(player->getRefillInterval(), 0);
    player->money() = 100;
    for (int frame = 0; frame < 10; ++frame) {
        player->update(1.0f / 60);
    }
    EXPECT_EQ(player->money().intValue(), 100);
    EXPECT_FALSE(player->getRefilled());
}

// Every source through the one writer, from the same start: the coins move
// once, the credited coins and the highest coins follow the source, and only
// the sources the player is told of at once reach the store before the
// autosave.
TEST_F(PlayerEconomy, EachCoinSourceMovesTheCoinsOnce)
{
    using Source = PlayerActorBase::CoinSource;
    // Each row starts from 100 coins, 7 credited and 100 highest, and moves 5. Fees leave 95.
    // Catch, purchase, grant and redeem raise both credited and highest, chest and video award
    // raise only credited, and refill raises neither. `saved` marks the sources written to the
    // store at once.
    struct Case {
        const char* what;
        Source source;
        int money, credited, highest;
        bool saved;
    } cases[] = {
        { "shot fee", Source::Shot, 95, 7, 100, false },
        { "catch", Source::Catch, 105, 12, 105, false },
        { "chest", Source::Chest, 105, 12, 100, false },
        { "refill", Source::Refill, 105, 7, 100, false },
        { "purchase", Source::Purchase, 105, 12, 105, true },
        { "grant", Source::Grant, 105, 12, 105, true },
        { "redeem", Source::Redeem, 105, 12, 105, true },
        { "video award", Source::Reward, 105, 12, 100, true },
        { "stage unlock", Source::StageUnlock, 95, 7, 100, false },
        { "goods shop", Source::GoodsShop, 95, 7, 100, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerActorBase* player = playingPlayer();
        player->money() = 100;
        player->setCreditedCoins(7);
        player->setHighestMoney(100);
        // Writing the record first puts 100 in the store, so a relaunch that reads anything else
        // shows the move itself was saved.
        ASSERT_TRUE(player->writePlayerRecord());
        // Log lines are captured from here on; an allowed move is expected to write none.
        velorin_test::ReportLog log;
        EXPECT_EQ(player->changeCoins(c.source, 5), 5);
        EXPECT_EQ(player->money().intValue(), c.money);
        EXPECT_EQ(player->getCreditedCoins(), c.credited);
        EXPECT_EQ(player->getHighestMoney(), c.highest);
        EXPECT_TRUE(log.lines().empty()) << log.text();

        // What a new launch reads from the store.
        player->setPlaySession(nullptr);
        // The shared entity, players and database manager are all purged and the database is
        // opened again, so the reload sees only what reached the store.
        PlayerEntity_Wrapper::purgeSharedPlayerEntity();
        PlayerActorBase::purgeSharedPlayers();
        CorrinDBManager::purgeSharedManager();
        initDataBase();
        PlayerActorBase* relaunched = PlayerActorBase::sharedPlayerActor();
        relaunched->loadPlayer();
        EXPECT_EQ(relaunched->money().intValue(), c.saved ? c.money : 100);
    }
}

TEST_F(PlayerEconomy, NegativeOrOverflowingAmountsAreRefusedWithOneLine)
{
    using Source = PlayerActorBase::CoinSource;
    // kMaxCount is the largest count the game holds; from 200 coins, a reward of kMax - 199 would
    // land one past it.
    const long long kMax = CountLimits::kMaxCount;
    // Every row is refused whole. The call returns 0, the coins, credited and highest stay as set,
    // and exactly one log line names the source, with the amount in the first two rows.
    struct Case {
        const char* what;
        Source source;
        long long amount;
        const char* logged;
    } cases[] = {
        { "negative catch credit", Source::Catch, -300, "catch of -300" },
        { "negative shot fee", Source::Shot, -5, "shot fee of -5" },
        { "negative refill", Source::Refill, -1, "refill" },
        { "catch past the largest count", Source::Catch, kMax, "catch" },
        { "reward one past the largest count", Source::Reward, kMax - 199, "reward" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerActorBase* player = playingPlayer();
        player->money() = 200;
        player->setCreditedCoins(7);
        player->setHighestMoney(200);
        velorin_test::ReportLog log;
        EXPECT_EQ(player->changeCoins(c.source, c.amount), 0);
        EXPECT_EQ(player->money().intValue(), 200);
        EXPECT_EQ(player->getCreditedCoins(), 7);
        EXPECT_EQ(player->getHighestMoney(), 200);
        ASSERT_EQ(log.lines().size(), 1u) << log.text();
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.text();
    }
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    // From 200 coins, kMax - 200 lands exactly on the bound and is accepted in full.
    EXPECT_EQ(player->changeCoins(Source::Reward, kMax - 200), kMax - 200) << "up to the largest count";
    EXPECT_EQ(player->money().intValue(), kMax);
}

// The credited coins outgrow the coins held (they only ever rise): near the
// largest count a credit stops there instead of wrapping round, and the
// coins themselves still move by the whole credit.
TEST_F(PlayerEconomy, CreditedCoinsStopAtTheLargestCount)
{
    using Source = PlayerActorBase::CoinSource;
    // The bound here is the largest int, where the credited counter stops, not
    // CountLimits::kMaxCount.
    const int kMax = std::numeric_limits<int>::max();
    // From kMax - 3, a credit of 5 would pass the int limit by 2, so the counter stops at kMax;
    // the coins, starting at 200, still rise by the full amount.
    struct Case {
        const char* what;
        Source source;
        int credited;
        long long amount;
        int expected;
    } cases[] = {
        { "catch just past it", Source::Catch, kMax - 3, 5, kMax },
        { "catch up to it", Source::Catch, kMax - 5, 5, kMax },
        { "chest at it", Source::Chest, kMax, 1, kMax },
        { "purchase far past it", Source::Purchase, kMax - 100, CountLimits::kMaxCount - 300, kMax },
        { "grant below it", Source::Grant, 100, 5, 105 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerActorBase* player = playingPlayer();
        player->money() = 200;
        player->setCreditedCoins(c.credited);
        EXPECT_EQ(player->changeCoins(c.source, c.amount), c.amount);
        EXPECT_EQ(player->money().intValue(), 200 + c.amount);
        EXPECT_EQ(player->getCreditedCoins(), c.expected);
    }

    // The offline coins the player is told of count the same way.
    setBoolSetting("colseLocalPush", true);
    PlayerActorBase* player = playingPlayer();
    player->setLevel(1);
    player->money() = 190;
    // From 190 coins at level 1 the return grants 10, and the credited count, starting 4 below the
    // largest int, stops there instead of passing it by 6.
    player->setCreditedCoins(kMax - 4);
    leftAgo(player, 9000);
    player->grantOfflineCoins();
    EXPECT_EQ(player->money().intValue(), 200);
    EXPECT_EQ(player->getCreditedCoins(), kMax);
}

// A price is taken whole or not at all: coins short of it stay as they are.
TEST_F(PlayerEconomy, PricesAreTakenOnlyWhenTheCoinsCoverThem)
{
    using Source = PlayerActorBase::CoinSource;
    // A price is taken when the coins are at least the price: 500 of 500 leaves 0, 499 of 500
    // moves nothing, and with no coins even a price of 1 is refused.
    struct Case {
        Source source;
        int money, price, moved, left;
    } cases[] = {
        { Source::StageUnlock, 500, 500, 500, 0 },
        { Source::StageUnlock, 499, 500, 0, 499 },
        { Source::GoodsShop, 501, 500, 500, 1 },
        { Source::GoodsShop, 499, 500, 0, 499 },
        { Source::GoodsShop, 0, 1, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.source) << ": " << c.price << " of " << c.money);
        PlayerActorBase* player = playingPlayer();
        player->money() = c.money;
        // coinsMovedBy is a running tally per source, so the difference between before and after
        // isolates this one call.
        const long long movedBefore = player->coinsMovedBy(c.source);
        velorin_test::ReportLog log;
        EXPECT_EQ(player->changeCoins(c.source, c.price), c.moved);
        EXPECT_EQ(player->money().intValue(), c.left);
        EXPECT_EQ(player->coinsMovedBy(c.source) - movedBefore, c.moved);
        // A refused price writes one log line; a price that is taken writes none.
        EXPECT_EQ(log.lines().size(), c.moved == 0 ? 1u : 0u) << log.text();
    }
}

// The coins are the start less the fees plus the credits, whatever the
// order, as the writer reports each move.
TEST_F(PlayerEconomy, CoinsAreTheStartLessFeesPlusCredits)
{
    using Source = PlayerActorBase::CoinSource;
    PlayerActorBase* player = playingPlayer();
    player->money() = 30;
    // Traced from 30: -8 leaves 22, +12 gives 34, a fee of 50 takes only the 34 there is, +9 gives
    // 9, +20 gives 29, and -3 leaves 26. Fees total 45 and credits 41, and 30 - 45 + 41 = 26.
    const std::pair<Source, int> moves[]
        = { { Source::Shot, 8 }, { Source::Catch, 12 }, { Source::Shot, 50 }, { Source::Chest, 9 },
              { Source::Refill, 20 }, { Source::Shot, 3 } };
    long long fees = 0, credits = 0;
    for (const auto& [source, amount] : moves) {
        int moved = player->changeCoins(source, amount);
        (source == Source::Shot ? fees : credits) += moved;
    }
    EXPECT_EQ(fees, 8 + 34 + 3) << "a fee takes no more than there is";
    EXPECT_EQ(credits, 12 + 9 + 20);
    EXPECT_EQ(player->money().intValue(), 30 - fees + credits);
}
