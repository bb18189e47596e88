// The panel at the end of a two-player round: the fight scene shows it five
// seconds after the end with both players' scores, its restart starts a new
// round and its main menu leaves; under any other scene its buttons do
// nothing. Drawn, the leader's score is gold.
#include <string>

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "engine2d/label_nodes/CCLabelTTF.h"
#include "game/scenes/FightScene.h"
#include "game/ui/GameOverLayerBase.h"
#include "tests/game/ui/PlayPanelFixture.h"
#include "tests/support/MenuItems.h"
#include "tests/support/DrawSupport.h"

using namespace engine2d;

namespace {

// Overrides the main-menu exit to only count its calls, so the test can see the button reached the
// scene while the scene stays open.
class CountingFightScene : public FightScene {
public:
    void leaveToMainMenu() override { ++leaves; }
    int leaves = 0;
};

class GameOverLayerTest : public velorin_test::PlayPanelTest {
protected:
    // Both players out of coins with these scores and experience (which
    // ranks them first): the round ends on the next frame.
    void endRound(FightScene* scene, int firstScore, int secondScore, int firstExperience = 0,
        int secondExperience = 0)
    {
        const int scores[2] = { firstScore, secondScore };
        const int experience[2] = { firstExperience, secondExperience };
        for (int seat = 0; seat < 2; ++seat) {
            scene->seatPlayer(seat)->money() = 0;
            scene->seatPlayer(seat)->setFightScore(scores[seat]);
            scene->seatPlayer(seat)->setExperience(experience[seat]);
        }
        tick();
    }
};

TEST_F(GameOverLayerTest, ThePanelShowsBothScoresFiveSecondsAfterTheEnd)
{
    // The gold goes to the leader of the result pictures, who is ranked by
    // experience before anything else, whatever the scores say.
    struct Case {
        int first, second;
        int firstExperience, secondExperience;
        bool firstGold, secondGold;
    };
    // The fourth row has the higher score in seat 0 but more experience in seat 1 (100 against
    // 300), so seat 1 gets the gold. The last row has equal experience (200 and 200), and the test
    // expects no leader and no gold, although the scores differ.
    const Case cases[] = {
        { 730, 240, 300, 100, true, false },
        { 90, 1200, 100, 300, false, true },
        { 500, 500, 200, 200, false, false },
        { 730, 240, 100, 300, false, true },
        { 240, 730, 300, 100, true, false },
        { 730, 240, 200, 200, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " against " + std::to_string(c.second) + ", experience "
            + std::to_string(c.firstExperience) + " against " + std::to_string(c.secondExperience));
        CountingFightScene* scene = start<CountingFightScene>();
        ASSERT_NE(scene, nullptr);
        endRound(scene, c.first, c.second, c.firstExperience, c.secondExperience);
        // The ranking is checked against the table before the panel is read, so a failure shows
        // whether the ranking or the colour is off.
        const int order = scene->seatPlayer(0)->compareRanking(scene->seatPlayer(1));
        EXPECT_EQ(order > 0, c.firstGold) << "the pictures' leader";
        EXPECT_EQ(order < 0, c.secondGold) << "the pictures' leader";
        ASSERT_TRUE(scene->isGameOver());
        GameOverLayerBase* panel = scene->getGameOverPanel();
        ASSERT_NE(panel, nullptr);
        // The panel is already in the scene as soon as the round ends, but it stays hidden until
        // the delay runs out.
        EXPECT_EQ(panel->getParent(), scene->getCCScene());
        EXPECT_FALSE(panel->isVisible());
        // At 4.8 seconds the panel is still hidden; the next 0.3 seconds take the total to 5.1 and
        // past the five-second mark.
        seconds(4.8f);
        EXPECT_FALSE(panel->isVisible());
        seconds(0.3f);
        EXPECT_TRUE(panel->isVisible());
        const int scores[2] = { c.first, c.second };
        const bool gold[2] = { c.firstGold, c.secondGold };
        for (int seat = 0; seat < 2; ++seat) {
            CCLabelTTF* label = panel->getResultLabel(seat);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(std::string(label->getString()),
                "Player " + std::to_string(seat + 1) + "\n" + std::to_string(scores[seat]));
            // A white label keeps full blue, so blue below 200 is read as gold.
            EXPECT_EQ(label->getColor().b < 200, gold[seat]) << "seat " << seat;
        }
        // Each case leaves its scene, so the next row starts a fresh round.
        leave(scene);
    }
}

TEST_F(GameOverLayerTest, RestartPlaysANewRoundAndMainMenuLeaves)
{
    CountingFightScene* scene = start<CountingFightScene>();
    ASSERT_NE(scene, nullptr);
    endRound(scene, 100, 50);
    seconds(5.1f);
    GameOverLayerBase* panel = scene->getGameOverPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    // Tag 3 is expected to match neither button: the panel must stay and the scene must not leave.
    velorin_test::pressItem(panel, 3);
    EXPECT_EQ(scene->getGameOverPanel(), panel) << "an unknown tag does nothing";
    EXPECT_EQ(scene->leaves, 0);

    // Restart detaches the panel. The extra reference keeps the pointer valid for the parent check
    // that follows, and the release balances it.
    panel->retain();
    velorin_test::pressItem(panel, GameOverLayerBase::kRestart);
    EXPECT_EQ(scene->getGameOverPanel(), nullptr);
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->release();
    EXPECT_FALSE(scene->isGameOver());
    // The new round starts paused for its countdown, with both players back at the starting coins
    // and a score of zero.
    EXPECT_TRUE(scene->isPaused()) << "the countdown holds the new round";
    for (int seat = 0; seat < 2; ++seat) {
        EXPECT_EQ(scene->seatPlayer(seat)->money().intValue(), FightScene::kStartCoins);
        EXPECT_EQ(scene->seatPlayer(seat)->getFightScore(), 0);
    }

    // Ticks for up to 300 frames until the countdown ends, so the second round is ended while it
    // is running.
    for (int i = 0; i < 300 && scene->isPaused(); ++i) {
        tick();
    }
    endRound(scene, 100, 50);
    seconds(5.1f);
    ASSERT_NE(scene->getGameOverPanel(), nullptr);
    velorin_test::pressItem(scene->getGameOverPanel(), GameOverLayerBase::kMainMenu);
    EXPECT_EQ(scene->leaves, 1);
    leave(scene);
}

TEST_F(GameOverLayerTest, UnderASinglePlayerSceneTheButtonsDoNothing)
{
    // A plain scene that is not a fight, with the panel built from its layout and attached by
    // hand.
    GameScene* scene = start<GameScene>();
    ASSERT_NE(scene, nullptr);
    GameOverLayerBase* panel = GameOverLayerBase::createFromLayout();
    ASSERT_NE(panel, nullptr);
    scene->getCCScene()->addChild(panel);
    // Tags 1 to 3 are all pressed. The panel must still be attached afterwards and the scene must
    // not be paused, so none of them acted.
    for (int tag : { 1, 2, 3 }) {
        velorin_test::pressItem(panel, tag);
    }
    EXPECT_EQ(panel->getParent(), scene->getCCScene());
    EXPECT_FALSE(scene->isPaused());
    leave(scene);
}

TEST_F(GameOverLayerTest, TheLeadersScoreIsDrawnInGold)
{
    CountingFightScene* scene = start<CountingFightScene>();
    ASSERT_NE(scene, nullptr);
    endRound(scene, 880, 20, 300, 100);
    seconds(5.1f);
    GameOverLayerBase* panel = scene->getGameOverPanel();
    ASSERT_NE(panel, nullptr);
    // The panel alone on a black surface of 480 x 320 points.
    glViewport(0, 0, 480, 320);
    velorin_test::setOrthoProjection(480, 320);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Draws only the panel into the cleared surface, so the label pixels come from nothing else.
    panel->visit();
    // Gold has far more red than blue; white has as much of both.
    int gold[2] = { 0, 0 };
    for (int seat = 0; seat < 2; ++seat) {
        CCLabelTTF* label = panel->getResultLabel(seat);
        ASSERT_NE(label, nullptr);
        const CCSize size = label->getContentSize();
        const CCPoint corner = label->convertToWorldSpace(CCPointZero);
        // Reads every pixel of each label's content box, measured from its lower-left corner in
        // world space, and counts those that are red-heavy, fairly green and low in blue.
        for (int y = 0; y < static_cast<int>(size.height); ++y) {
            for (int x = 0; x < static_cast<int>(size.width); ++x) {
                const velorin_test::Rgba p
                    = gl.pixel(static_cast<int>(corner.x) + x, static_cast<int>(corner.y) + y);
                gold[seat] += p.r > 200 && p.g > 150 && p.b < 140 ? 1 : 0;
            }
        }
    }
    // The 880 score belongs to the player with 300 experience, the leader. It must show more than
    // 20 gold pixels, and the other label must show none.
    EXPECT_GT(gold[0], 20) << "the leader's score";
    EXPECT_EQ(gold[1], 0);
    leave(scene);
}

} // namespace
