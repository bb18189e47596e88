// The fan's starfish: its flight to the resting point, at any frame rate
// and wherever the point lies, and the one prize a catch pays half a second
// later.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/support/VisibleRect.h"
#include "game/ActorGroups.h"
#include "game/actors/GoldPrizeActorBase.h"
#include "game/fish/Starfish.h"
#include "tests/game/fish/SpecialFishFixture.h"

using namespace engine2d;

namespace {

class StarfishTest : public velorin_test::SpecialFishTest {
protected:
    // A starfish on the top-right corner, aimed at the resting point.
    StarfishBase* thrown(const CCPoint& end, int value = 1)
    {
        // The starfish starts on the top-right corner, and setStartPosition is given the point
        // where the flight should end.
        auto* star = spawn<StarfishBase>("Starfish", VisibleRect::rightTop());
        if (star) {
            star->setValue(value);
            star->setStartPosition(end);
        }
        return star;
    }

    // Seconds of flight in steps of dt until the starfish stops; -1 when it
    // has not stopped after a minute.
    static float flightTime(StarfishBase* star, float dt)
    {
        // The step limit 60/dt gives every frame rate the same one-minute cap. The result is the
        // step count times dt when isStopped first holds; for example, stopping on step 45 at 1/30
        // gives 1.5 s.
        for (int step = 1; step <= static_cast<int>(60 / dt); ++step) {
            star->update(dt);
            if (star->isStopped()) {
                return static_cast<float>(step) * dt;
            }
        }
        return -1;
    }
};

TEST_F(StarfishTest, TheFlightEndsOnTheRestingPointWhereverItLies)
{
    const CCPoint corner = VisibleRect::rightTop();
    struct Case {
        const char* where;
        CCPoint end;
    };
    // The cases cover every direction from the corner plus zero distance, where the starfish must
    // still report stopped.
    const Case cases[] = {
        { "below and left of the corner", CCPoint(100, 60) },
        { "straight below the corner", CCPoint(corner.x, 40) },
        { "right of the corner", CCPoint(corner.x + 60, corner.y - 100) },
        { "above the corner", CCPoint(corner.x - 100, corner.y + 40) },
        { "on the corner", corner },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        StarfishBase* star = thrown(c.end);
        ASSERT_NE(star, nullptr);
        EXPECT_GE(flightTime(star, 1.0f / 60), 0.0f);
        EXPECT_NEAR(star->getPosition().x, c.end.x, 0.01f);
        EXPECT_NEAR(star->getPosition().y, c.end.y, 0.01f);
        // One more update after stopping must not move the starfish off its resting point.
        star->update(1.0f / 60);
        EXPECT_NEAR(star->getPosition().x, c.end.x, 0.01f) << "a resting starfish stays";
        star->deactivate();
    }
}

TEST_F(StarfishTest, TheFlightTakesAsLongAtEveryFrameRate)
{
    const CCPoint end(60, 40);
    const CCPoint corner = VisibleRect::rightTop();
    const float distance = std::hypot(corner.x - end.x, corner.y - end.y);
    // 0.017 x speed points in each 60th of a second.
    const float expected = distance / (StarfishBase::kPhoneSpeed * StarfishBase::kStepPerFrame * 60);
    // The tolerance is one step, because flightTime can only return multiples of dt; at 1/20 it
    // may overshoot by up to 0.05 s.
    for (float dt : { 1.0f / 60, 1.0f / 30, 1.0f / 20 }) {
        SCOPED_TRACE(dt);
        StarfishBase* star = thrown(end);
        ASSERT_NE(star, nullptr);
        // Every frame rate flies at kPhoneSpeed, so only the step size differs.
        EXPECT_EQ(star->getSpeed(), StarfishBase::kPhoneSpeed);
        EXPECT_NEAR(flightTime(star, dt), expected, dt);
        star->deactivate();
    }
}

TEST_F(StarfishTest, ACatchPaysOnePrizeHalfASecondLater)
{
    PlayerActorBase* player = PlayerActor::sharedPlayerActor();
    player->money().setInt(100);
    StarfishBase* star = thrown(CCPoint(200, 150), 3);
    ASSERT_NE(star, nullptr);
    star->setPosition(CCPoint(200, 150));
    // A second catch while already caught changes nothing; the animation index 1 shows the caught
    // state.
    star->catchStarfish();
    star->catchStarfish();
    EXPECT_TRUE(star->isCaught());
    EXPECT_EQ(star->getAnimationIndex(), 1);
    ticks(25);
    EXPECT_EQ(player->money().intValue(), 100) << "nothing before half a second";
    ticks(10);
    // A catch after the payment is also ignored. Traced: 100 coins plus value 3 × 10 gives 130,
    // with one coin sound, one gold prize of 30 and one "30" label.
    star->catchStarfish();
    ticks(60);
    EXPECT_EQ(player->money().intValue(), 130) << "value 3 pays 30 coins, once";
    EXPECT_FALSE(star->isAlive()) << "the starfish goes back to its pool";
    EXPECT_EQ(std::count(session.sounds.begin(), session.sounds.end(), "bgm_coin_01.mp3"), 1);
    CCArray* coins = scene->objectsInGroup(ActorGroups::kGoldPrize);
    ASSERT_EQ(coins->count(), 1u);
    EXPECT_EQ(static_cast<GoldPrizeActorBase*>(coins->objectAtIndex(0))->getCoinValue(), 30);
    int popUps = 0;
    CCArray* children = scene->getMainLayer()->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        if (auto* label = dynamic_cast<CCLabelAtlas*>(children->objectAtIndex(i))) {
            popUps += std::string(label->getString()) == "30" ? 1 : 0;
        }
    }
    EXPECT_EQ(popUps, 1);
}

TEST_F(StarfishTest, AStarfishClearedBeforeItsPrizePaysNothing)
{
    PlayerActorBase* player = PlayerActor::sharedPlayerActor();
    player->money().setInt(100);
    StarfishBase* star = thrown(CCPoint(200, 150));
    ASSERT_NE(star, nullptr);
    // Deactivating a caught starfish before its delay ends cancels the pending prize, so money
    // stays at 100.
    star->catchStarfish();
    star->deactivate();
    ticks(60);
    EXPECT_EQ(player->money().intValue(), 100);
}

} // namespace
