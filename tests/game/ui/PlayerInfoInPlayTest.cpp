// The player info, the banner tip and the achievement cards in a running
// game scene: cards stack down from 600 by 120 points of the tablet's
// screen (250 by 50 on the phone's) and go after their time, the info panel follows the player every frame, its achievements
// button waits while play is held, the rank plate is filled from the
// stage's start, and the round's end sends the banner.
#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/support/VisibleRect.h"
#include "game/player/GameCenterManager.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/ui/AchievementShareLayer.h"
#include "game/ui/CompactUserInfo.h"
#include "game/ui/GameSceneTipLayer.h"
#include "game/ui/UserInfoLayerBase.h"
#include "tests/game/scenes/SceneFixture.h"

using namespace engine2d;

namespace {

class PlayerInfoInPlayTest : public velorin_test::SceneTest {
protected:
    void TearDown() override
    {
        wrapper::GameCenterManager::sharedManager()->clear();
        velorin_test::SceneTest::TearDown();
    }

    void seconds(float total)
    {
        for (int i = 0; i < static_cast<int>(total * 60) + 1; ++i) {
            tick();
        }
    }

    static std::vector<float> cardHeights(GameSceneBase* scene)
    {
        std::vector<float> heights;
        CCArray* children = scene->getCCScene()->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            auto* card = dynamic_cast<AchievementShareLayer*>(children->objectAtIndex(i));
            if (card) {
                EXPECT_EQ(card->getTag(), GameScene::kAchievementCardTag);
                EXPECT_FLOAT_EQ(card->getPositionX(), VisibleRect::center().x);
                heights.push_back(card->getPositionY());
            }
        }
        return heights;
    }

    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
};

TEST_F(PlayerInfoInPlayTest, CardsStackDownTheScreenAndGoAfterTheirTime)
{
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    for (int index : { 0, 23, 46 }) {
        scene->playGetAchievement(index);
    }
    // 600, 480 and 360 of the tablet's 768 points, on the phone's 320.
    ASSERT_EQ(VisibleRect::getVisibleRect().size.height, 320);
    EXPECT_EQ(cardHeights(scene), (std::vector<float> { 250, 200, 150 }));
    EXPECT_EQ(scene->getAchievementPopups(), 3);
    seconds(6.5f);
    EXPECT_TRUE(cardHeights(scene).empty());
    EXPECT_EQ(scene->getAchievementPopups(), 0);
    scene->playGetAchievement(5);
    EXPECT_EQ(cardHeights(scene), (std::vector<float> { 250 })) << "an empty screen starts at the top again";
    leave(scene);
}

TEST_F(PlayerInfoInPlayTest, TheManagerPlacesThePanelsAndThePlayRefreshesTheInfo)
{
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    GameSceneUIMgr* ui = scene->getUIMgr();
    UserInfoLayerBase* info = ui->getUserInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(scene->getCCScene()->getChildByTag(GameSceneUIMgr::kUserInfoTag), info);
    EXPECT_EQ(info->getGameScene(), scene);
    ASSERT_NE(ui->getTipLayer(), nullptr);
    EXPECT_EQ(scene->getCCScene()->getChildByTag(GameSceneUIMgr::kTipLayerTag), ui->getTipLayer());
    ASSERT_NE(ui->getCompactUserInfo(), nullptr);
    EXPECT_EQ(ui->getCompactUserInfo()->getParent(), scene->getHudLayer());

    player->setLevel(6);
    seconds(0.1f);
    EXPECT_EQ(info->getShownLevel(), 6);
    EXPECT_NE(info->getTitleSprite(), nullptr);

    scene->showRoundEndTip();
    ASSERT_NE(ui->getTipLayer()->getBanner(), nullptr);
    leave(scene);
}

// A stage that opens under the daily board holds play before its first
// step: the rank plate shows the player's title all the same.
TEST_F(PlayerInfoInPlayTest, TheRankPlateShowsTheTitleUnderTheDailyBoard)
{
    sceneServices.board = CCNode::create();
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    seconds(0.5f);
    ASSERT_TRUE(scene->isPaused());
    UserInfoLayerBase* info = scene->getUIMgr()->getUserInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->getTitleSprite(), nullptr);
    scene->setPauseFlag(false);
    leave(scene);
}

TEST_F(PlayerInfoInPlayTest, TheAchievementsButtonWaitsWhilePlayIsHeld)
{
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    UserInfoLayerBase* info = scene->getUIMgr()->getUserInfo();
    ASSERT_NE(info, nullptr);
    CCNode* button = info->member(UserInfoLayerBase::kAchievementsButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), UserInfoLayerBase::kAchievementsButtonTag);
    wrapper::GameCenterManager* centre = wrapper::GameCenterManager::sharedManager();
    struct Case {
        const char* name;
        bool paused, notice, tutorial;
        bool opens;
    };
    const Case cases[] = {
        { "paused", true, false, false, false },
        { "the notice open", false, true, false, false },
        { "teaching", false, false, true, false },
        { "playing", false, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        centre->clear();
        scene->setPauseFlag(c.paused);
        scene->setNoticeOpen(c.notice);
        scene->setTutorial(c.tutorial);
        info->onMenuItemClicked(button);
        EXPECT_EQ(centre->viewsAsked().size(), c.opens ? 1u : 0u);
    }
    leave(scene);
}

} // namespace
