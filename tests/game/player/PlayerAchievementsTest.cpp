/*
 * Exercises the main player's achievement check. Flags live in an array read through flagAt, and
 * each newly set flag is shown as a panel on the game scene, which records the flag numbers in
 * panels. Most tests take a player whose tutorial is done and whose play session is that scene,
 * set counters such as level, money or play time, call checkAchievements, then compare the panels
 * and flags. Other tests cover the session and tutorial gates, a flag that depends on other flags,
 * the version match, the reported identifiers and the check driven by the scheduler.
 */
#include "tests/game/player/PlayerFixture.h"

using namespace velorin_test;

namespace {

class PlayerAchievements : public PlayerTest {
protected:
    // Reads achievement `number` from the player's achievement array; the tests expect 1 for a set
    // flag and 0 for a clear one.
    static int flag(PlayerActorBase* player, int number)
    {
        return PlayerActorBase::flagAt(player->getAchievements(), number);
    }
};

} // namespace

TEST_F(PlayerAchievements, LevelFiveGivesTwoPanelsAndUnlocksTheSecondStage)
{
    PlayerActorBase* player = playingPlayer();
    // Level 5 alone sets flags 4 and 33, and the same pass sets index 1 of the stage array, so the
    // second stage opens without a separate call.
    player->setLevel(5);
    player->checkAchievements();
    EXPECT_EQ(scene().panels, (std::vector<int> { 4, 33 }));
    EXPECT_EQ(flag(player, 4), 1);
    EXPECT_EQ(flag(player, 33), 1);
    EXPECT_EQ(PlayerActorBase::flagAt(player->getStageArray(), 1), 1);
    player->checkAchievements();
    EXPECT_EQ(scene().panels.size(), 2u) << "a flag once set is not shown again";
}

TEST_F(PlayerAchievements, ThresholdsAtTheirBoundaries)
{
    PlayerActorBase* player = playingPlayer();
    // One coin short of 100000 leaves flag 8 clear; the next check, at exactly 100000, sets it, so
    // this money threshold is inclusive.
    player->money() = 99999;
    player->checkAchievements();
    EXPECT_EQ(flag(player, 8), 0);
    player->money() = 100000;
    player->setTotalConsume(50000);
    player->setGameCount(10);
    player->setGameScore(1000);
    player->setBonusCount(10);
    player->setTotalGameTime(3600);
    player->setSpecialCatch(true);
    player->checkAchievements();
    // Every counter is set to its threshold value before one check, and the expected panels are
    // listed in ascending flag order, the order one pass shows them in.
    EXPECT_EQ(scene().panels, (std::vector<int> { 0, 8, 16, 20, 24, 25, 29, 30, 32 }));
}

TEST_F(PlayerAchievements, NothingOutsideAGameOrBeforeTheTutorial)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->setLevel(20);
    player->setTutorialPlayed(true);
    player->checkAchievements();
    EXPECT_EQ(flag(player, 4), 0) << "no game scene";
    // Attaching the scene is not enough on its own: with the tutorial unplayed, the check still
    // sets nothing.
    player->setPlaySession(&scene());
    player->setTutorialPlayed(false);
    player->checkAchievements();
    EXPECT_EQ(flag(player, 4), 0) << "tutorial not done";
    player->setTutorialPlayed(true);
    player->checkAchievements();
    // Level 20 with both gates open yields flags 4, 5 and 6 together with 33 in a single pass.
    EXPECT_EQ(scene().panels, (std::vector<int> { 4, 5, 6, 33 }));
}

TEST_F(PlayerAchievements, TheCollectorNeedsFlagEightAndFortyThreeFlags)
{
    PlayerActorBase* player = playingPlayer();
    // Sets every index from 0 to 46 except 8 and 23, which is 45 flags, so the only thing holding
    // back flag 23 is the missing flag 8.
    for (int i = 0; i < 47; ++i) {
        if (i != 8 && i != 23) {
            PlayerActorBase::replaceArrayNumber(player->getAchievements(), i, 1);
        }
    }
    player->checkAchievements();
    EXPECT_EQ(flag(player, 23), 0) << "45 flags without flag 8";
    player->money() = 100000;
    player->checkAchievements();
    // Raising money to 100000 lets one pass set flag 8 and then flag 23, so 23 is checked after 8
    // within the same call.
    EXPECT_EQ(scene().panels, (std::vector<int> { 8, 23 }));
}

TEST_F(PlayerAchievements, VersionAchievementComparesTheWholeVersion)
{
    PlayerActorBase* player = playingPlayer();
    player->setTutorialJustDone(true);
    // A version with an extra part does not match; the exact string "1.6" sets flag 45.
    services.version = "1.6.1";
    player->checkAchievements();
    EXPECT_EQ(flag(player, 45), 0);
    services.version = "1.6";
    player->checkAchievements();
    EXPECT_EQ(flag(player, 45), 1);
}

TEST_F(PlayerAchievements, ReportNamesFortySixIdentifiers)
{
    PlayerActorBase* player = playingPlayer();
    for (int i = 0; i < 47; ++i) {
        PlayerActorBase::replaceArrayNumber(player->getAchievements(), i, 1);
    }
    // With all 47 flags set, 46 identifiers are reported, the last numbered 46, and the 47th flag
    // is not reported.
    player->reportAchievements();
    const auto& reported = wrapper::GameCenterManager::sharedManager()->achievements();
    EXPECT_EQ(reported.size(), 46u);
    EXPECT_TRUE(reported.count("com.tessimo.velorin.Achievement_01"));
    EXPECT_TRUE(reported.count("com.tessimo.velorin.Achievement_46"));
    EXPECT_FALSE(reported.count("com.tessimo.velorin.Achievement_47"));
}

TEST_F(PlayerAchievements, TheTimerChecksEverySecond)
{
    PlayerActorBase* player = playingPlayer();
    player->setLevel(5);
    engine2d::CCScheduler* scheduler = engine2d::CCDirector::sharedDirector()->getScheduler();
    scheduler->update(0.1f); // the first tick starts the timer
    scheduler->update(0.5f);
    EXPECT_TRUE(scene().panels.empty());
    // The 0.5 s and 0.6 s after the starting tick add up to 1.1 s, which passes the one-second
    // period, so the check runs and shows panels 4 and 33.
    scheduler->update(0.6f);
    EXPECT_EQ(scene().panels, (std::vector<int> { 4, 33 }));
}
