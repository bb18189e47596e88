/*
 * Tests the player's item stocks (toxic fog and strengthen shells, gems and laser), cannon level
 * cycling with the free cannon, catch tallies and the ranking between the two fight players. It
 * also tests the launch steps that adjust the teaching step and move an old gem count once. Stocks
 * change through add and use methods that return 1 when applied and 0 otherwise, and each change
 * is mirrored into a user setting that loadItemCounts reads back, bounded by
 * CountLimits::kMaxCount. Free cannon state lives in the installed services, which the player
 * switches on and off as the cannon level changes.
 */
#include "game/player/CountLimits.h"
#include "game/weapons/EquippedShell.h"
#include "tests/game/player/PlayerFixture.h"

#include <algorithm>
#include <climits>

using namespace velorin_test;

namespace {

class PlayerItems : public PlayerTest { };

} // namespace

TEST_F(PlayerItems, UsesBeyondTheStockAreRefused)
{
    PlayerActorBase* player = playingPlayer();
    player->setToxicFogNum(5);
    // Asking for 15 of 5 is refused whole, so the stock and its setting stay at 5; a use of
    // exactly 5 is accepted and empties both.
    EXPECT_EQ(player->useToxicFog(15), 0);
    EXPECT_EQ(player->toxicFogShells().intValue(), 5);
    EXPECT_EQ(getIntegerSetting("ToxicFogNum", -1), 5);
    EXPECT_EQ(player->useToxicFog(5), 1);
    EXPECT_EQ(player->useToxicFog(2), 0) << "nothing left";
    EXPECT_EQ(getIntegerSetting("ToxicFogNum", -1), 0);

    player->setStrengthenNum(1);
    EXPECT_EQ(player->useStrengthen(2), 0);
    // -1 is taken as a use of 1, which empties the single shell, while 2 exceeds the stock.
    EXPECT_EQ(player->useStrengthen(-1), 1) << "the amount counts by its size";
    EXPECT_EQ(player->strengthenShells().intValue(), 0);

    player->setGemNum(14);
    EXPECT_EQ(player->useGems(15), 0);
    EXPECT_EQ(player->gems().intValue(), 14);

    player->setLaserNum(3);
    EXPECT_EQ(player->useLaserNum(4), 0);
    EXPECT_EQ(player->useLaserNum(3), 1);
    EXPECT_EQ(getIntegerSetting("LaserNum", -1), 0);
}

TEST_F(PlayerItems, GemsAndShellsKeepTheSettingAndTheBackpackInStep)
{
    PlayerActorBase* player = playingPlayer();
    player->setGemNum(10);
    EXPECT_TRUE(services.gemsShown.empty()) << "no backpack outside a game scene";
    services.shown = &scene();
    // With a game scene shown, adding -3 gems counts by its size. The stock goes from 10 to 13 and
    // the setting and backpack show 13, while the gained tally keeps -3 as passed.
    EXPECT_EQ(player->addGems(-3), 1);
    EXPECT_EQ(player->gems().intValue(), 13);
    EXPECT_EQ(player->getGemsGained(), -3);
    EXPECT_EQ(getIntegerSetting("GemAllNum", -1), 13);
    EXPECT_EQ(services.gemsShown, std::vector<int> { 13 });
    // Zero gems changes nothing and returns 0, and a negative setGemNum leaves the stock alone.
    EXPECT_EQ(player->addGems(0), 0);
    player->setGemNum(-1);
    EXPECT_EQ(player->gems().intValue(), 13);
    // Adding shells refreshes the shell buttons once; adding laser shows the new laser count.
    player->addToxicFog(2);
    EXPECT_EQ(services.shellRefreshes, 1);
    player->addLaserNum(4);
    EXPECT_EQ(services.laserShown, std::vector<int> { 4 });

    setIntegerSetting("ToxicFogNum", 7);
    setIntegerSetting("StrengThenNum", 8);
    setIntegerSetting("GemAllNum", 9);
    // loadItemCounts replaces the held stocks with whatever the settings hold now.
    player->loadItemCounts();
    EXPECT_EQ(player->toxicFogShells().intValue(), 7);
    EXPECT_EQ(player->strengthenShells().intValue(), 8);
    EXPECT_EQ(player->gems().intValue(), 9);
}

TEST_F(PlayerItems, CannonCycling)
{
    struct Case {
        int from;
        bool forward;
        int to;
    };
    // Start level, direction and expected level. The cycle runs from 1 to 7 and wraps both ways,
    // and level 10, outside the cycle, goes to 1 forward and to 7 back.
    const Case cases[] = { { 7, true, 1 }, { 1, false, 7 }, { 10, true, 1 }, { 10, false, 7 }, { 3, true, 4 },
        { 3, false, 2 } };
    PlayerActorBase* player = playingPlayer();
    for (const Case& c : cases) {
        player->setCannonLevel(c.from);
        c.forward ? player->nextCannon() : player->previousCannon();
        EXPECT_EQ(player->getCannonLevel(), c.to) << c.from << (c.forward ? " next" : " previous");
    }
}

TEST_F(PlayerItems, FreeCannonsFollowTheCycleUnlessAShellIsEquipped)
{
    PlayerActorBase* player = playingPlayer();
    // Level 3 has two free uses, so stepping to it from 2 turns the free weapon on and shows it
    // for level 3; stepping on to 4, which has none, turns it off and hides it once.
    services.freeUses[3] = 2;
    player->setCannonLevel(2);
    player->nextCannon();
    EXPECT_TRUE(services.usingFree);
    EXPECT_EQ(services.freeShown, std::vector<int> { 3 });
    player->nextCannon();
    EXPECT_FALSE(services.usingFree);
    EXPECT_EQ(services.freeHidden, 1);

    player->setStrengthenNum(1);
    // With one strengthen shell in stock and shell type 2 equipped, the free cannon stays off on
    // the step forward.
    sharedShellType() = 2;
    player->setCannonLevel(2);
    player->nextCannon();
    EXPECT_FALSE(services.usingFree) << "an equipped strengthen shell keeps the free cannon off";
    player->setCannonLevel(4);
    player->previousCannon();
    EXPECT_TRUE(services.usingFree) << "cycling back does not look at the shell";
    // Restored so that later tests see no equipped shell.
    sharedShellType() = 0;
}

// Letting a level's free cannon go touches only the free cannon in hand:
// when another level's shots run out (yesterday's expire, say) the one in
// use stays.
TEST_F(PlayerItems, OnlyTheFreeCannonInHandIsLetGo)
{
    struct Case {
        int held;
        int released;
        bool stillInUse;
    };
    // Held level, level whose free cannon is let go, and whether the free weapon stays on:
    // releasing the level in hand turns it off, and any other level leaves it on.
    const Case cases[] = { { 5, 3, true }, { 5, 5, false }, { 3, 3, false }, { 5, 8, true } };
    PlayerActorBase* player = playingPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "holding " << c.held << ", letting " << c.released << " go");
        // Both levels get free uses and the hide counter starts at zero, so each row begins from
        // the same state.
        services.freeUses = { { 3, 4 }, { 5, 2 } };
        services.freeHidden = 0;
        player->setCannonLevel(c.held);
        player->applyFreeCannon();
        ASSERT_TRUE(services.usingFree);
        player->releaseFreeCannon(c.released);
        EXPECT_EQ(services.usingFree, c.stillInUse);
        EXPECT_EQ(services.freeHidden, c.stillInUse ? 0 : 1);
    }
}

TEST_F(PlayerItems, CatchTalliesAndRanking)
{
    PlayerActorBase* player = playingPlayer();
    player->countCatchedFish("SharkActor");
    // Tallies are kept as strings in two dictionaries, one for all time and one for the current
    // game.
    EXPECT_STREQ(player->getAllTimeCatches()->valueForKey("SharkActor")->getCString(), "1");
    EXPECT_STREQ(player->getGameCatches()->valueForKey("SharkActor")->getCString(), "1");
    player->countCatchedFish("SharkActor");
    EXPECT_STREQ(player->getAllTimeCatches()->valueForKey("SharkActor")->getCString(), "2");

    PlayerActor* one = PlayerActor::sharedFightPlayer1();
    PlayerActor* two = PlayerActor::sharedFightPlayer2();
    EXPECT_EQ(one->getSeat(), 0);
    EXPECT_EQ(two->getSeat(), 1);
    one->setTutorialPlayed(true);
    two->setTutorialPlayed(true);
    one->money() = 500;
    two->money() = 500;
    // Equal experience and catches compare as 0. One pomfret against one shark gives -1, and
    // lowering two's experience to -1 turns the result to 1 whatever the catches.
    EXPECT_EQ(one->compareRanking(two), 0);
    one->countCatchedFish("PomfretActor");
    two->countCatchedFish("SharkActor");
    EXPECT_EQ(one->compareRanking(two), -1) << "sharks rank before pomfrets";
    two->setExperience(-1);
    EXPECT_EQ(one->compareRanking(two), 1) << "experience decides first";
}

TEST_F(PlayerItems, TeachingStepAndGemMigration)
{
    setIntegerSetting("KSpecialCannonTeaching", 4);
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    // A stored teaching step of 4 comes back as 2 after resetPlayerData, while 6 is kept as it is.
    player->resetPlayerData();
    EXPECT_EQ(player->getSpecialCannonTeaching(), 2);
    setIntegerSetting("KSpecialCannonTeaching", 6);
    player->resetPlayerData();
    EXPECT_EQ(player->getSpecialCannonTeaching(), 6);

    setIntegerSetting("KSpecialCannonTeaching", 0);
    setIntegerSetting("GemNum", 30);
    // With step 0 and 30 old gems, prepareOnLaunch moves the gems to GemAllNum, zeroes GemNum and
    // stores 1 as the step setting, while the player's own step reads 0.
    player->prepareOnLaunch();
    EXPECT_EQ(getIntegerSetting("GemAllNum", 0), 30);
    EXPECT_EQ(getIntegerSetting("GemNum", -1), 0);
    EXPECT_EQ(getIntegerSetting("KSpecialCannonTeaching", 0), 1);
    EXPECT_EQ(player->getSpecialCannonTeaching(), 0);
    setIntegerSetting("GemNum", 5);
    player->prepareOnLaunch();
    EXPECT_EQ(getIntegerSetting("GemAllNum", 0), 30) << "the migration runs once";
}

TEST_F(PlayerItems, GemMigrationMovesTheOldCountOnce)
{
    struct Case {
        int update; // "GnumUpdate", -1 for none
        int oldGems;
        int gems; // "GemAllNum" before
        int expected;
    };
    // In every row where the migration runs, GemAllNum ends at the larger of the old and current
    // counts.
    const Case cases[] = {
        { -1, 12, 3, 12 }, // the old count replaces the current one
        { -1, 0, 3, 3 }, // no old count: the current one stays
        { -1, 5, 9, 9 }, // a larger current count is kept
        { 0, 12, 3, 12 }, { 1, 12, 3, 3 }, // any mark but 0 means it has run
    };
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    for (const Case& c : cases) {
        // Defaults are reset and a new home is made for each row, so no GnumUpdate mark carries
        // over from the row before.
        engine2d::UserDefaults::resetStandardUserDefaults();
        velorin_test::TempHome fresh;
        if (c.update >= 0) {
            setIntegerSetting("GnumUpdate", c.update);
        }
        setIntegerSetting("GemNum", c.oldGems);
        setIntegerSetting("GemAllNum", c.gems);
        player->prepareOnLaunch();
        SCOPED_TRACE(testing::Message() << c.update << " " << c.oldGems);
        EXPECT_EQ(getIntegerSetting("GemAllNum", -1), c.expected);
        // The migration runs when GnumUpdate is absent or 0. It then zeroes GemNum and writes 1111
        // as the mark; otherwise both stay as stored.
        bool ran = c.update <= 0;
        EXPECT_EQ(getIntegerSetting("GemNum", -1), ran ? 0 : c.oldGems);
        EXPECT_EQ(getIntegerSetting("GnumUpdate", -1), ran ? 1111 : c.update);
        engine2d::UserDefaults::resetStandardUserDefaults();
    }
}

// Stocks planted in the settings (an edited file, a recovered save) are held
// to what the game holds, and no addition (the special-shell teaching's five
// shells on entering a stage, a grant, a prize) runs past it.
TEST_F(PlayerItems, StoredStocksAreHeldAndAdditionsStopAtTheBound)
{
    constexpr int kMax = CountLimits::kMaxCount;
    struct Case {
        const char* what;
        int stored, held;
    } cases[] = {
        { "the largest int", INT_MAX, kMax },
        { "the bound", kMax, kMax },
        { "below 0", -5, 0 },
        { "a small count", 7, 7 },
    };
    PlayerActorBase* player = playingPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same stored value is planted in all four stock settings before the load.
        for (const char* key : { "GemAllNum", "ToxicFogNum", "StrengThenNum", "LaserNum" }) {
            setIntegerSetting(key, c.stored);
        }
        // Loading holds each value between 0 and kMaxCount: INT_MAX reads as kMax and -5 as 0.
        player->loadItemCounts();
        EXPECT_EQ(player->gems().intValue(), c.held);
        EXPECT_EQ(player->toxicFogShells().intValue(), c.held);
        EXPECT_EQ(player->strengthenShells().intValue(), c.held);

        // Five strengthen shells are added to the held stock and stop at kMax, and the setting
        // follows the same value.
        EXPECT_EQ(player->addStrengthen(5), 1);
        EXPECT_EQ(player->strengthenShells().intValue(), std::min(kMax, c.held + 5));
        EXPECT_EQ(getIntegerSetting("StrengThenNum", -1), std::min(kMax, c.held + 5));
        // INT_MIN is taken by its size, far past the bound, so the fog stock lands on kMax, and a
        // use of that size is refused.
        EXPECT_EQ(player->addToxicFog(INT_MIN), 1) << "counted by its size";
        EXPECT_EQ(player->toxicFogShells().intValue(), kMax);
        EXPECT_EQ(player->useToxicFog(INT_MIN), 0) << "more than the stock";
        // Adding INT_MAX gems or laser stops at kMax in both stock and setting, and a use of
        // INT_MAX laser is refused.
        EXPECT_EQ(player->addGems(INT_MAX), 1);
        EXPECT_EQ(player->gems().intValue(), kMax);
        EXPECT_EQ(getIntegerSetting("GemAllNum", -1), kMax);
        EXPECT_EQ(player->useLaserNum(INT_MAX), 0);
        player->addLaserNum(INT_MAX);
        EXPECT_EQ(getIntegerSetting("LaserNum", -1), kMax);
    }
    // The setters are bounded too: INT_MAX gems reads back as kMax, and -4 laser is stored as 0,
    // whereas setGemNum(-1) earlier left the gem stock as it was.
    player->setGemNum(INT_MAX);
    EXPECT_EQ(player->gems().intValue(), kMax);
    player->setLaserNum(-4);
    EXPECT_EQ(getIntegerSetting("LaserNum", -1), 0);
}
