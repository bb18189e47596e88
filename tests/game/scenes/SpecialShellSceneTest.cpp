#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "framework/PlaySessionServices.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/actors/FishNetActorBase.h"
#include "game/fish/FishServices.h"
#include "tests/game/scenes/SceneFixture.h"

using namespace engine2d;

namespace {

class SpecialShellSceneTest : public velorin_test::SceneTest {
protected:
    // The nets in play in the scene, by kind.
    static int netsOfKind(GameSceneBase* scene, int kind)
    {
        int count = 0;
        CCArray* nets = scene->objectsInGroup(ActorGroups::kFishNet);
        for (unsigned int i = 0; nets && i < nets->count(); ++i) {
            auto* net = dynamic_cast<FishNetActorBase*>(nets->objectAtIndex(i));
            count += net && net->isAlive() && net->getNetKind() == kind;
        }
        return count;
    }
};

TEST_F(SpecialShellSceneTest, ShellsBurstInTheGameSceneAndAVolleyLeavesWithIt)
{
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    GameRandom::seed(7);
    // What a bullet carrying an enhanced shell does when it bursts.
    PlaySessionServices::shared().playShellBurst(2, CCPoint(200, 150), 3);
    EXPECT_EQ(netsOfKind(scene, FishNetActorBase::kEnhancedNet), 1);
    ASSERT_NE(scene->getEffectLayer()->getChildren(), nullptr);
    EXPECT_GE(scene->getEffectLayer()->getChildren()->count(), 1u) << "the burst's particle";
    // What a poisoned fish asks for.
    FishNetActorBase* poison = FishServices::shared().spawnPoisonNet(CCPoint(100, 100));
    ASSERT_NE(poison, nullptr);
    EXPECT_EQ(poison->getLevel(), 7);
    EXPECT_EQ(netsOfKind(scene, FishNetActorBase::kPoisonNet), 1);

    // The volley's first net comes 0.2 s after the burst.
    for (int i = 0; i < 14; ++i) {
        tick();
    }
    EXPECT_GE(netsOfKind(scene, FishNetActorBase::kOrdinaryNet), 1);

    // Leaving with nets of the volley still to come: the next game scene
    // gets none of them.
    leave(scene);
    GameScene* next = play(1);
    ASSERT_NE(next, nullptr);
    for (int i = 0; i < 120; ++i) {
        tick();
        ASSERT_EQ(netsOfKind(next, FishNetActorBase::kOrdinaryNet), 0) << "frame " << i;
    }
    leave(next);
}

} // namespace
