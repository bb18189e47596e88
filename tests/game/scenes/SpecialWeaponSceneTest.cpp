// The game scene's answers to the special weapons: the storm's shake swells
// the stage backdrop and leaves it at its size, and a shot's clearing of the
// laser charge takes the main player's, whatever seat the weapon shot for.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "game/PlaySession.h"
#include "game/player/PlayerActor.h"
#include "game/scenes/GameBackgroundLayer.h"
#include "tests/game/scenes/SceneFixture.h"

using namespace engine2d;

namespace {

class SpecialWeaponSceneTest : public velorin_test::SceneTest {
protected:
    // The stage backdrop in the scene's root node; one is laid where the
    // scene has none of its own, as the game controller lays it.
    static GameBackgroundLayerBase* backdrop(GameScene* scene)
    {
        CCNode* root = scene->getCCScene();
        for (unsigned i = 0; root->getChildren() && i < root->getChildren()->count(); ++i) {
            if (auto* layer = dynamic_cast<GameBackgroundLayerBase*>(root->getChildren()->objectAtIndex(i))) {
                return layer;
            }
        }
        GameBackgroundLayer* layer = GameBackgroundLayer::create(scene->getStage());
        if (layer) {
            root->addChild(layer, -1, kBackdropTag);
        }
        return layer;
    }

    static constexpr int kBackdropTag = 127;
};

TEST_F(SpecialWeaponSceneTest, TheStormsShakeSwellsTheBackdropAndLeavesItAtItsSize)
{
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    GameBackgroundLayerBase* background = backdrop(scene);
    ASSERT_NE(background, nullptr);

    // The largest scale over the frames of a swell, which then ends.
    auto swell = [&](int frames) {
        float largest = 0;
        for (int i = 0; i < frames; ++i) {
            tick();
            largest = std::max(largest, background->getScaleX());
        }
        return largest;
    };
    PlaySession::current()->shakeForStorm();
    EXPECT_NEAR(swell(20), GameBackgroundLayerBase::kPulseScale, 2e-4);
    // A second storm while the swell runs starts it afresh; storms never
    // leave the sea grown.
    PlaySession::current()->shakeForStorm();
    EXPECT_LE(swell(60), GameBackgroundLayerBase::kPulseScale + 1e-6f);
    EXPECT_FLOAT_EQ(background->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(background->getScaleY(), 1.0f);
    leave(scene);
}

TEST_F(SpecialWeaponSceneTest, ClearingTheLaserChargeTakesTheMainPlayersWhateverTheSeat)
{
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    PlayerActorBase* main = PlayerActor::sharedPlayerActor();
    PlayerActorBase* first = PlayerActor::sharedFightPlayer1();
    PlayerActorBase* second = PlayerActor::sharedFightPlayer2();
    for (int seat : { 4, 0, 1, 7 }) {
        SCOPED_TRACE(seat);
        main->setLaserCharge(1500);
        first->setLaserCharge(600);
        second->setLaserCharge(700);
        PlaySession::current()->clearLaserCharge(seat);
        EXPECT_EQ(main->laserCharge().intValue(), 0);
        EXPECT_EQ(first->laserCharge().intValue(), 600);
        EXPECT_EQ(second->laserCharge().intValue(), 700);
    }
    leave(scene);
}

} // namespace
