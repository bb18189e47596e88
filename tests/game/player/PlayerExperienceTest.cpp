/*
 * Checks how experience maps to levels and refill intervals, and how total play time maps to
 * titles and their achievement flags 34 to 44. It also checks the reverse conversion from title
 * flags to play time, the catch score with its jackpot counter kept in settings, and the three
 * leaderboard scores. The level and title values come from tables in the player code, so the cases
 * sit on table boundaries. Where a test needs a given set of flags, it writes them straight into
 * the achievement array with replaceArrayNumber.
 */
#include "tests/game/player/PlayerFixture.h"

#include "engine2d/cocoa/CCString.h"

#include <cstring>

using namespace velorin_test;

namespace {

class PlayerExperience : public PlayerTest { };

// Marks each listed achievement as reached by writing 1 at its index.
void setFlags(PlayerActorBase* player, std::initializer_list<int> numbers)
{
    for (int number : numbers) {
        PlayerActorBase::replaceArrayNumber(player->getAchievements(), number, 1);
    }
}

} // namespace

TEST_F(PlayerExperience, LevelTableBoundaries)
{
    struct Case {
        int experience;
        int level;
        int start;
        int next;
    };
    // Experience, then the expected level, that level's start and the next level's threshold. 399
    // and 400 straddle level 2, and from 43526000 on the level holds at 50 with a next threshold
    // of 0, even at 2000000000.
    const Case cases[] = {
        { 0, 1, 0, 400 },
        { 399, 1, 0, 400 },
        { 400, 2, 400, 1400 },
        { 43525999, 49, 38874700, 43526000 },
        { 43526000, 50, 43526000, 0 },
        { 2000000000, 50, 43526000, 0 },
    };
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    for (const Case& c : cases) {
        player->setExperience(c.experience);
        player->updateLevelFromExp();
        EXPECT_EQ(player->getLevel(), c.level) << c.experience;
        EXPECT_EQ(player->getLevelStartExp(), c.start) << c.experience;
        EXPECT_EQ(player->getNextLevelExp(), c.next) << c.experience;
        // The refill interval reads 60 after every row here, while setLevel in the next test
        // changes it.
        EXPECT_EQ(player->getRefillInterval(), 60);
    }
    EXPECT_FALSE(player->isLevelUpReached()) << "no level after 50";
}

TEST_F(PlayerExperience, LevelUpMovesOneLevelPerCatchAndShortensTheRefill)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    EXPECT_EQ(player->getLevelStartExp(), 0) << "an unloaded record (level 0) reads the first level";
    player->setExperience(1400);
    player->setLevel(1);
    // isLevelUpReached only reports, and the test raises the level itself one step per check. 1400
    // experience reaches the thresholds of levels 1 (400) and 2 (1400), but not the one needed to
    // leave level 3.
    ASSERT_TRUE(player->isLevelUpReached());
    player->setLevel(player->getLevel() + 1);
    EXPECT_EQ(player->getLevel(), 2);
    ASSERT_TRUE(player->isLevelUpReached());
    player->setLevel(player->getLevel() + 1);
    EXPECT_EQ(player->getLevel(), 3);
    // Raising the level shortens the interval: 57 s at level 3 and 24 s at level 47.
    EXPECT_EQ(player->getRefillInterval(), 57);
    EXPECT_FALSE(player->isLevelUpReached());
    player->setLevel(47);
    EXPECT_EQ(player->getRefillInterval(), 24);
}

TEST_F(PlayerExperience, TitlesByPlayTimeAndTheirAchievements)
{
    PlayerActorBase* player = playingPlayer();
    player->setTotalGameTime(5999.9f);
    // Just under 6000 s gives the first title. In these checks getTitleIndex is one higher than
    // titleIndex, and flag 34 is set but 35 is not.
    EXPECT_STREQ(player->updateTitle(), "ui_text_30.png");
    EXPECT_EQ(player->titleIndex(), 0);
    EXPECT_EQ(player->getTitleIndex(), 1);
    EXPECT_EQ(PlayerActorBase::flagAt(player->getAchievements(), 34), 1);
    EXPECT_EQ(PlayerActorBase::flagAt(player->getAchievements(), 35), 0);

    player->setTotalGameTime(40500);
    scene().panels.clear();
    // Jumping to 40500 s sets flags 35, 36 and 37 in one call; with the panels cleared first, the
    // lone panel 37 shows the two titles passed over were flagged without one.
    EXPECT_STREQ(player->updateTitle(), "ui_text_33.png");
    EXPECT_EQ(player->titleIndex(), 3);
    EXPECT_EQ(player->getTitleIndex(), 4);
    for (int number : { 35, 36, 37 }) {
        EXPECT_EQ(PlayerActorBase::flagAt(player->getAchievements(), number), 1) << number;
    }
    EXPECT_EQ(scene().panels, std::vector<int> { 37 }) << "only the title reached gets a panel";

    player->setTotalGameTime(1e7f);
    EXPECT_STREQ(player->updateTitle(), "ui_text_40.png");
    EXPECT_EQ(player->getTitleIndex(), 11);
}

TEST_F(PlayerExperience, ConvertedPlayTimeFollowsTheTitlesReached)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    EXPECT_EQ(player->getTitleByAchievements(), 0) << "no title achievement: no play time";
    // The converted time follows the unbroken run of flags from 34. Flag 34 alone gives 0 and
    // adding 35 gives 6000; 37 counts for nothing while 36 is missing, and the full run to 44
    // gives 382320 s.
    setFlags(player, { 34 });
    EXPECT_EQ(player->getTitleByAchievements(), 0);
    setFlags(player, { 35, 37 });
    EXPECT_EQ(player->getTitleByAchievements(), 6000) << "the run stops at the first title not reached";
    setFlags(player, { 36 });
    EXPECT_EQ(player->getTitleByAchievements(), 40500);
    setFlags(player, { 38, 39, 40, 41, 42, 43, 44 });
    EXPECT_EQ(player->getTitleByAchievements(), 382320);

    player->setTotalGameTime(static_cast<float>(player->getTitleByAchievements()));
    player->setTutorialPlayed(true);
    player->updateTitle();
    EXPECT_EQ(player->titleIndex(), 10) << "the converted time gives back exactly the highest title";
}

TEST_F(PlayerExperience, CatchScoreAndJackpot)
{
    struct Case {
        int counter;
        int score;
        int stored;
        int bubble; // 0: none
    };
    // Jackpot counter before, score added, counter after and bubble shown. 9850 + 60 = 9910 shows
    // a 100 bubble, 9800 + 99 = 9899 shows none, and 19899 + 1 = 19900 shows 200; the counter
    // stops at 490000.
    const Case cases[] = {
        { 9850, 60, 9910, 100 },
        { 9800, 99, 9899, 0 },
        { 19899, 1, 19900, 200 },
        { 489990, 50, 490000, 0 },
        { 490000, 5000, 490000, 0 },
    };
    PlayerActorBase* player = playingPlayer();
    for (const Case& c : cases) {
        services.jackpots.clear();
        setIntegerSetting("JackPotExperienceCount", c.counter);
        player->addCatchScore(c.score, 0, 1, 1);
        EXPECT_EQ(getIntegerSetting("JackPotExperienceCount", -1), c.stored) << c.counter;
        if (c.bubble) {
            EXPECT_EQ(services.jackpots, std::vector<int> { c.bubble }) << c.counter;
        } else {
            EXPECT_TRUE(services.jackpots.empty()) << c.counter;
        }
    }

    player->resetSessionScore();
    player->setExperience(0);
    player->laserCharge() = 0;
    player->setGainCount(0);
    // With these arguments the 30 points go only to the gain count; swapping the second and third
    // sends them to score, experience and laser charge instead.
    player->addCatchScore(30, 1, 0, 0);
    EXPECT_EQ(player->getGameScore(), 0);
    EXPECT_EQ(player->getGainCount(), 30);
    EXPECT_EQ(player->getExperience(), 0);
    player->addCatchScore(30, 0, 1, 0);
    EXPECT_EQ(player->getGameScore(), 30);
    EXPECT_EQ(player->getExperience(), 30);
    EXPECT_EQ(player->laserCharge().intValue(), 30);
}

TEST_F(PlayerExperience, LeaderboardsPostMoneyCatchesAndExperience)
{
    PlayerActorBase* player = playingPlayer();
    player->money() = 1234;
    player->setExperience(777);
    player->countCatchedFish("SharkActor");
    player->countCatchedFish("SharkActor");
    // The three boards receive the coins, the catch count (two sharks) and the experience, in that
    // order.
    player->reportLeaderboards();
    std::vector<std::pair<std::string, int>> expected = {
        { "com.tessimo.velorin.Highscore_01", 1234 },
        { "com.tessimo.velorin.Highscore_02", 2 },
        { "com.tessimo.velorin.Highscore_03", 777 },
    };
    EXPECT_EQ(wrapper::GameCenterManager::sharedManager()->scores(), expected);
}
