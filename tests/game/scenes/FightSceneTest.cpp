// The two-player scene on the built bundle: the round's clock and end, the
// countdown that starts it, shots per half, the waves and the final phase,
// the automatic laser, the score bars' time, pulse and end music (silent
// once the round is over), and the coins each bar draws.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/support/VisibleRect.h"
#include "game/fish/FishGroup.h"
#include "game/player/CountLimits.h"
#include "game/player/PlayerActor.h"
#include "game/scenes/FightScene.h"
#include "game/scenes/StageTracks.h"
#include "game/ui/NumberScrollLabel.h"
#include "game/ui/ScoreBarLayerFight.h"
#include "game/weapons/WeaponManagerFight.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/support/HeadlessGL.h"

using namespace engine2d;

namespace {

// Frames at 60 a second.
constexpr int kFightSecond = 60;

// Builds on SceneTest: start gives the fight scene on stage 1, countDown gets past the opening
// pause, ticks runs frames, touches builds the point list onTouchesEnded takes, and timeShown
// reads a bar's clock text.
class FightSceneTest : public velorin_test::SceneTest {
protected:
    // The scene on the tracks the loading scene gives it.
    FightScene* start()
    {
        loadStageTracks(1);
        return play<FightScene>(1);
    }

    // Through the 3, 2, 1, go countdown to the first frame of play.
    void countDown()
    {
        auto* scene = dynamic_cast<FightScene*>(GameSceneBase::sharedGameScene());
        // The loop stops once the scene is no longer paused, after 300 frames (5 s) if it never
        // unpauses so a stuck scene cannot hang the test, or at once if no fight scene is current.
        for (int i = 0; scene && scene->isPaused() && i < 5 * kFightSecond; ++i) {
            tick();
        }
        // One more frame so the caller starts on a frame actually played.
        tick();
    }

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            tick();
        }
    }

    static CCArray* touches(std::initializer_list<CCPoint> points)
    {
        CCArray* list = CCArray::create();
        for (const CCPoint& p : points) {
            // Each touch is stored as a "{x,y}" string, for example {140.000000,150.000000} for
            // the point (140, 150).
            list->addObject(CCString::createWithFormat("{%f,%f}", p.x, p.y));
        }
        return list;
    }

    static std::string timeShown(ScoreBarLayerFight* bar) { return bar->getTimeLabel()->getString(); }
};

TEST_F(FightSceneTest, ARoundRunsFromSixToTwoHundredAndSixSecondsAfterAFourSecondCountdown)
{
    FightScene* scene = start();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getSceneKind(), PlaySession::kTwoPlayerScene);
    // The round clock starts at 6 and the bars show 200; at 206 they show 000, which gives the 200
    // s of play.
    EXPECT_FLOAT_EQ(scene->getRoundClock(), 6.0f);
    EXPECT_EQ(PlayerActorBase::sharedPlayerActor()->getGameMode(), 3);
    tick();
    for (int seat = 0; seat < 2; ++seat) {
        ASSERT_NE(scene->getScoreBar(seat), nullptr);
        EXPECT_EQ(timeShown(scene->getScoreBar(seat)), "200");
        EXPECT_EQ(scene->seatPlayer(seat)->money().intValue(), FightScene::kStartCoins);
    }
    // The countdown holds the round for 4 s.
    ticks(4 * kFightSecond - 10);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_FLOAT_EQ(scene->getRoundClock(), 6.0f);
    ticks(15);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_GT(scene->getRoundClock(), 6.0f);

    // The end falls at exactly 206: 205.9 plays on for one more frame, 206 ends the round.
    scene->setRoundClock(205.9f);
    tick();
    EXPECT_FALSE(scene->isGameOver());
    scene->setRoundClock(206.0f);
    tick();
    EXPECT_TRUE(scene->isGameOver());
    EXPECT_EQ(timeShown(scene->getScoreBar(0)), "000");
    leave(scene);
}

TEST_F(FightSceneTest, TheRoundEndsWhenBothAreBrokeOrTheOneBrokeIsBehindWithoutALaserToCome)
{
    struct Case {
        const char* name;
        float clock;
        int coins1, coins2, score1, score2, charge1, charge2;
        bool over;
    };
    const Case cases[] = {
        { "both playing", 100, 10, 10, 0, 0, 0, 0, false },
        { "time up", 206, 10, 10, 0, 0, 0, 0, true },
        { "a moment before", 205.99f, 10, 10, 0, 0, 0, 0, false },
        { "both broke", 100, 0, 0, 50, 10, 1500, 1500, true },
        { "first broke and behind", 100, 0, 10, 10, 50, 0, 0, true },
        { "second broke and behind", 100, 10, 0, 50, 10, 0, 0, true },
        { "a leader at 0 plays on", 100, 0, 10, 50, 10, 0, 0, false },
        { "a tie at 0 plays on", 100, 0, 10, 30, 30, 0, 0, false },
        // The laser fires by itself at 600: that charge keeps a player in.
        { "broke with the laser coming", 100, 0, 10, 10, 50, 600, 0, false },
        { "broke just short of it", 100, 0, 10, 10, 50, 599, 0, true },
        { "second broke with the laser coming", 100, 10, 0, 50, 10, 0, 700, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // roundOver is a plain static check: time up at 206; both broke ends the round whatever
        // the charges, even 1500 each; a single broke player ends it only when behind with a
        // charge under 600; a broke leader or a tie plays on.
        EXPECT_EQ(FightScene::roundOver(c.clock, c.coins1, c.coins2, c.score1, c.score2, c.charge1, c.charge2),
            c.over);
    }

    // The scene applies it every frame of play.
    FightScene* scene = start();
    ASSERT_NE(scene, nullptr);
    countDown();
    // money() is assignable, so the test can empty a seat's coins directly.
    scene->seatPlayer(1)->money() = 0;
    scene->seatPlayer(1)->setFightScore(100);
    tick();
    EXPECT_FALSE(scene->isGameOver()) << "the leader at 0 plays on";
    scene->seatPlayer(0)->money() = 0;
    tick();
    EXPECT_TRUE(scene->isGameOver()) << "both broke";
    // The count is read after the end, so one more frame must leave it unchanged.
    const int games = PlayerActorBase::sharedPlayerActor()->getGameCount();
    tick();
    EXPECT_EQ(PlayerActorBase::sharedPlayerActor()->getGameCount(), games) << "the end is counted once";
    leave(scene);
}

// At the top of its range the count of rounds played stays there.
TEST_F(FightSceneTest, TheRoundCountStopsAtItsBound)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    // The count starts at its bound, so ending the round must not push it past kMaxCount.
    player->setGameCount(CountLimits::kMaxCount);
    FightScene* scene = start();
    ASSERT_NE(scene, nullptr);
    countDown();
    scene->seatPlayer(0)->money() = 0;
    scene->seatPlayer(1)->money() = 0;
    tick();
    ASSERT_TRUE(scene->isGameOver());
    EXPECT_EQ(player->getGameCount(), CountLimits::kMaxCount);
    leave(scene);
}

TEST_F(FightSceneTest, EachHalfQueuesOneShotPerShotInterval)
{
    FightScene* scene = start();
    ASSERT_NE(scene, nullptr);
    countDown();
    // Each point lies 100 points from the centre, one in each half, so each seat gets its own
    // touch.
    const float middle = VisibleRect::center().x;
    const CCPoint left(middle - 100, 150);
    const CCPoint right(middle + 100, 150);
    // While paused no touch queues anything.
    scene->pauseGame();
    scene->onTouchesEnded(touches({ left, right }));
    EXPECT_EQ(scene->getShotQueue(0)->count(), 0u);
    scene->resumeGame();

    // Shots are counted from here, so only those fired by this test's taps count.
    const int before = scene->getFightShotCount();
    // A tap in the left half every frame for a little under 0.38 s: one
    // shot. Both halves at once each get theirs.
    scene->onTouchesEnded(touches({ left, right }));
    EXPECT_EQ(scene->getShotQueue(0)->count(), 1u);
    EXPECT_EQ(scene->getShotQueue(1)->count(), 1u);
    EXPECT_FALSE(scene->isSeatReady(0));
    // One frame turns both queued shots into fired ones, adding 2 to the count.
    tick();
    EXPECT_EQ(scene->getShotQueue(0)->count(), 0u);
    EXPECT_EQ(scene->getShotQueue(1)->count(), 0u);
    EXPECT_EQ(scene->getFightShotCount() - before, 2);
    // These 20 frames bring the time since the first shot to 21 frames, about 0.35 s, so even
    // three taps a frame must add nothing.
    for (int i = 0; i < 20; ++i) {
        tick();
        scene->onTouchesEnded(touches({ left, left, left }));
    }
    EXPECT_EQ(scene->getFightShotCount() - before, 2);
    // A second of taps in one half: about three shots, never more.
    for (int i = 0; i < kFightSecond; ++i) {
        tick();
        scene->onTouchesEnded(touches({ left }));
    }
    // With an interval of about 23 frames, the next 60 frames leave room for two or three shots
    // depending on where the interval falls; the 2 shots from before are subtracted.
    const int shots = scene->getFightShotCount() - before - 2;
    EXPECT_GE(shots, 2);
    EXPECT_LE(shots, 3);
    leave(scene);
}

TEST_F(FightSceneTest, AWaveBringsSixGroupsWithinHalfASecond)
{
    FightScene* scene = start();
    ASSERT_NE(scene, nullptr);
    FishGroup* groups = FishGroup::sharedFishGroup();
    EXPECT_EQ(groups->getSpawnCounter(), 0) << "nothing before the countdown ends";
    countDown();
    // The first wave comes at once: one group now, five within 0.5 s.
    EXPECT_EQ(groups->getSpawnCounter(), 1);
    ticks(kFightSecond / 2 + 3);
    EXPECT_EQ(groups->getSpawnCounter(), 6);
    ticks(kFightSecond * 5);
    // After 5 more seconds the count must still be 6, because the next wave is 6 s away.
    EXPECT_EQ(groups->getSpawnCounter(), 6) << "the next wave waits 6 s";
    leave(scene);
}

TEST_F(FightSceneTest, TheFinalPhaseStopsTheWavesAndSpeedsTheFishUp)
{
    FightScene* scene = start();
    ASSERT_NE(scene, nullptr);
    countDown();
    ticks(kFightSecond);
    ASSERT_FALSE(scene->isFinalPhase());
    // The timer is set just short of kFinalPhaseStart, so a single frame crosses into the final
    // phase.
    scene->setFinalPhaseTimer(FightScene::kFinalPhaseStart - 0.001f);
    tick();
    EXPECT_TRUE(scene->isFinalPhase());
    // The speed is 3 on entry, 4 on the next frame, and 5 after 122 more frames (2 s plus two).
    EXPECT_FLOAT_EQ(scene->getFishSpeed(), 3.0f);
    const int spawned = FishGroup::sharedFishGroup()->getSpawnCounter();
    tick();
    EXPECT_FLOAT_EQ(scene->getFishSpeed(), 4.0f) << "one step at once";
    ticks(2 * kFightSecond + 2);
    EXPECT_FLOAT_EQ(scene->getFishSpeed(), 5.0f) << "and one every 2 s";
    ticks(7 * kFightSecond);
    // Seven seconds without a new group is longer than the 6 s gap between waves, so waves have
    // stopped.
    EXPECT_EQ(FishGroup::sharedFishGroup()->getSpawnCounter(), spawned) << "no new waves";
    leave(scene);
}

TEST_F(FightSceneTest, AChargeOf600BringsUpTheSeatsLaser)
{
    FightScene* scene = start();
    ASSERT_NE(scene, nullptr);
    countDown();
    // 599 and 600 bound the automatic laser: only a charge of 600 or more starts the switch, and
    // only for that seat.
    scene->seatPlayer(1)->setLaserCharge(599);
    tick();
    EXPECT_FALSE(scene->getWeaponManager(1)->isSwitchingToSpecial());
    scene->seatPlayer(1)->setLaserCharge(600);
    tick();
    EXPECT_TRUE(scene->getWeaponManager(1)->isSwitchingToSpecial());
    EXPECT_FALSE(scene->getWeaponManager(0)->isSwitchingToSpecial());
    // Clearing the charge must bring it back to 0, ready for the next 600.
    scene->clearLaserCharge(1);
    EXPECT_EQ(scene->seatPlayer(1)->laserCharge().intValue(), 0);
    leave(scene);
}

TEST_F(FightSceneTest, TheTimePulsesInTheLastThirtySecondsAndTheFirstBarPlaysTheEndMusic)
{
    FightScene* scene = start();
    ASSERT_NE(scene, nullptr);
    ScoreBarLayerFight* first = scene->getScoreBar(0);
    ScoreBarLayerFight* second = scene->getScoreBar(1);
    struct Step {
        int seconds;
        const char* shown;
        bool pulsing;
        bool music;
    };
    // The time pulses and the end music plays only from 29 down to 1; 30 does neither, and 0 or a
    // negative time shows 000 with both stopped.
    const Step steps[] = {
        { 31, "031", false, false },
        { 30, "030", false, false },
        { 29, "029", true, true },
        { 28, "028", true, true },
        { 1, "001", true, true },
        { 0, "000", false, false },
        { -4, "000", false, false },
    };
    // Holds the first music handle seen, so later steps can check the loop was not started again.
    unsigned int handle = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seconds);
        first->setRemainingTime(step.seconds);
        second->setRemainingTime(step.seconds);
        EXPECT_EQ(timeShown(first), step.shown);
        EXPECT_EQ(first->getTimeLabel()->numberOfRunningActions() > 0, step.pulsing);
        EXPECT_EQ(second->getTimeLabel()->numberOfRunningActions() > 0, step.pulsing);
        EXPECT_EQ(first->getEndMusicHandle() != 0, step.music);
        EXPECT_EQ(second->getEndMusicHandle(), 0u) << "only the first bar plays the music";
        if (step.music) {
            // One loop for the whole stretch.
            if (handle == 0) {
                handle = first->getEndMusicHandle();
            }
            EXPECT_EQ(first->getEndMusicHandle(), handle);
        }
        if (!step.pulsing) {
            // A bar that stops pulsing must be back at scale 1, not left in mid-pulse.
            EXPECT_FLOAT_EQ(first->getTimeLabel()->getScaleX(), 1.0f);
        }
    }
    leave(scene);
}

TEST_F(FightSceneTest, ARoundEndedEarlyInItsLastSecondsStaysSilentAtZero)
{
    FightScene* scene = start();
    ASSERT_NE(scene, nullptr);
    countDown();
    // At 190 on the clock, 16 s remain, inside the last 30, so the end music starts on the next
    // frame.
    scene->setRoundClock(190.0f);
    tick();
    ScoreBarLayerFight* first = scene->getScoreBar(0);
    ASSERT_NE(first->getEndMusicHandle(), 0u) << "the last seconds' music plays";
    scene->seatPlayer(0)->money() = 0;
    scene->seatPlayer(1)->money() = 0;
    // Both players broke ends the round early while the music is still playing.
    tick();
    ASSERT_TRUE(scene->isGameOver());
    // Through the results and the panel that follows them.
    ticks(6 * kFightSecond);
    for (int seat = 0; seat < 2; ++seat) {
        SCOPED_TRACE(seat);
        ScoreBarLayerFight* bar = scene->getScoreBar(seat);
        EXPECT_EQ(timeShown(bar), "000");
        EXPECT_EQ(bar->getEndMusicHandle(), 0u);
        EXPECT_EQ(bar->getTimeLabel()->numberOfRunningActions(), 0u);
    }
    leave(scene);
}

TEST_F(FightSceneTest, EachBarDrawsItsPlayersCoinsWhereTheCounterStands)
{
    FightScene* scene = start();
    ASSERT_NE(scene, nullptr);
    // The same frame twice, with and without a counter, the scheduler held.
    director->pause();
    // Converts points to pixels on a 480-point-wide design; a 960-pixel surface gives a factor of
    // 2.
    const float scale = gl.pixelWidth() / 480.0f;
    for (int seat = 0; seat < 2; ++seat) {
        SCOPED_TRACE(seat);
        NumberScrollLabel* counter = scene->getScoreBar(seat)->getMoneyCounter();
        ASSERT_NE(counter, nullptr);
        const CCSize size = counter->getContentSize();
        const CCPoint a = counter->convertToWorldSpace(CCPointZero);
        // Both opposite corners go to world space, and min and max order them whatever way the
        // transform turns them.
        const CCPoint b = counter->convertToWorldSpace(CCPoint(size.width, size.height));
        const int left = static_cast<int>(std::min(a.x, b.x) * scale);
        const int right = static_cast<int>(std::max(a.x, b.x) * scale);
        const int bottom = static_cast<int>(std::min(a.y, b.y) * scale);
        const int top = static_cast<int>(std::max(a.y, b.y) * scale);
        ASSERT_GE(left, 0);
        ASSERT_LE(right, gl.pixelWidth());
        ASSERT_GE(bottom, 0);
        ASSERT_LE(top, gl.pixelHeight());
        // Draws one frame with mainLoop and reads every pixel inside the counter's rectangle, row
        // by row.
        auto area = [&] {
            director->mainLoop();
            std::vector<velorin_test::Rgba> pixels;
            for (int y = bottom; y < top; ++y) {
                for (int x = left; x < right; ++x) {
                    pixels.push_back(gl.pixel(x, y));
                }
            }
            return pixels;
        };
        const std::vector<velorin_test::Rgba> shown = area();
        counter->setVisible(false);
        const std::vector<velorin_test::Rgba> hidden = area();
        counter->setVisible(true);
        int changed = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            changed += shown[i] == hidden[i] ? 0 : 1;
        }
        // More than a tenth of the pixels must change when the counter is hidden, so its digits
        // are really drawn there.
        EXPECT_GT(changed, static_cast<int>(shown.size() / 10)) << "the digits are drawn over their row";
    }
    director->resume();
    leave(scene);
}

TEST_F(FightSceneTest, EitherBarsPauseButtonPausesTheWholeRound)
{
    FightScene* scene = start();
    ASSERT_NE(scene, nullptr);
    countDown();
    ASSERT_FALSE(scene->isPaused());
    // The second seat's button pauses the whole scene, so the round clock must stay put over the
    // next 10 frames.
    scene->getScoreBar(1)->onPauseButton(nullptr);
    EXPECT_TRUE(scene->isPaused());
    const float clock = scene->getRoundClock();
    ticks(10);
    EXPECT_FLOAT_EQ(scene->getRoundClock(), clock);
    scene->resumeGame();
    EXPECT_FALSE(scene->isPaused());
    leave(scene);
}

} // namespace
