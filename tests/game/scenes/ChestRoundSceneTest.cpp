// The chest round and the backpack inside a stage-1 game scene on the built
// bundle: the UI manager keeps both, a caught chest's drop reaches the
// round, the round takes the touch on a small chest before the cannon does,
// and the scene's hooks lead the chests to the round's steps.
#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "framework/PlaySessionServices.h"
#include "game/ActorGroups.h"
#include "game/actors/ChestActorBase.h"
#include "game/actors/MaxChestActorBase.h"
#include "game/fish/FishServices.h"
#include "game/ports/HudPort.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/ui/CPlayerBackpack.h"
#include "game/ui/ChestGameLayer.h"
#include "tests/game/scenes/SceneFixture.h"

using namespace engine2d;

namespace {

class ChestRoundSceneTest : public velorin_test::SceneTest { };

TEST_F(ChestRoundSceneTest, TheRoundTakesTheTouchOnASmallChestBeforeTheCannon)
{
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    ChestGameLayer* round = scene->getUIMgr()->getChestGameLayer();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->getGameScene(), scene);
    EXPECT_EQ(PlaySessionServices::shared().chestGameLayer(), round);

    // A chest fish caught at the corner drops its chest inside the margins.
    FishServices::shared().setChestOrigin(0, CCPoint(0, 0));
    ASSERT_EQ(scene->getChestDrops().size(), 1u);
    EXPECT_EQ(scene->getChestDrops()[0].x, 30);
    EXPECT_EQ(scene->getChestDrops()[0].y, 30);
    scene->queueChestDrop(CCPoint(240, 200));
    scene->releaseChestDrops();
    CCArray* dropped = scene->objectsInGroup(ActorGroups::kChest);
    ASSERT_EQ(dropped->count(), 2u);
    for (unsigned i = 0; i < dropped->count(); ++i) {
        EXPECT_TRUE(dynamic_cast<ChestActorBase*>(dropped->objectAtIndex(i))->getNode()->isVisible())
            << "a dropped chest stays hidden";
    }

    scene->setFireReady(true);
    scene->onTouchBegan(nullptr, CCPoint(245, 205), 40);
    EXPECT_EQ(round->getState(), ChestGameLayerBase::kPresenting);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_EQ(scene->getShotQueue()->count(), 0u) << "the touch on the chest also fired";

    for (int i = 0; i < 70; ++i) {
        tick();
    }
    EXPECT_EQ(scene->objectsInGroup(ActorGroups::kMaxChest)->count(), 5u);
    EXPECT_EQ(scene->objectsInGroup(ActorGroups::kChest)->count(), 1u);
}

TEST_F(ChestRoundSceneTest, TheBackpackAnswersTheHudBesideTheScoreBar)
{
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    CPlayerBackpack* backpack = scene->getUIMgr()->getBackpack();
    ASSERT_NE(backpack, nullptr);
    EXPECT_EQ(backpack->getParent(), scene->getHudLayer());
    HudPort::shared().setLaserNumber(0);
    EXPECT_TRUE(backpack->getNoLaserMark()->isVisible());
    HudPort::shared().setLaserNumber(2);
    EXPECT_FALSE(backpack->getNoLaserMark()->isVisible());
    EXPECT_NE(HudPort::shared().shellTipOrigin().x, 0);
}

} // namespace
