#include "game/scenes/GameSceneFishServices.h"

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/particle_nodes/CCParticleSystem.h"
#include "game/actors/FishNetActorBase.h"
#include "game/fish/FishGroup.h"
#include "game/scenes/GameCtrlBase.h"
#include "game/scenes/GameSceneBase.h"
#include "game/weapons/CreateGameObject.h"

using namespace engine2d;

namespace {

// The poison net opens as a level-1 net and catches as the strongest one.
constexpr int kPoisonNetOpeningLevel = 1;
constexpr int kPoisonNetLevel = 7;

} // namespace

CCNode* GameSceneFishServices::lowerLayer()
{
    GameSceneBase* scene = GameSceneBase::sharedGameScene();
    return scene ? scene->getLowerHudLayer() : nullptr;
}

bool GameSceneFishServices::isSceneFormationPhase()
{
    GameSceneBase* scene = GameSceneBase::sharedGameScene();
    return scene && scene->isFormation();
}

FishNetActorBase* GameSceneFishServices::createFishNet(
    const CCPoint& at, int level, int shellKind, int seat, int visible, int active)
{
    return CreateGameObject::sharedCreateGameObject()->createFishNet(
        at, level, shellKind, seat, visible != 0, active != 0);
}

CCNode* GameSceneFishServices::createNetParticle(FishNetActorBase* net)
{
    return CreateGameObject::sharedCreateGameObject()->createNetParticle(net);
}

FishNetActorBase* GameSceneFishServices::spawnPoisonNet(const CCPoint& at)
{
    CreateGameObject* factory = CreateGameObject::sharedCreateGameObject();
    FishNetActorBase* net = factory->createFishNet(at, kPoisonNetOpeningLevel, 0, 4, false, true);
    GameSceneBase* scene = GameSceneBase::sharedGameScene();
    if (!net || !scene) {
        return net;
    }
    net->activate();
    net->setLevel(kPoisonNetLevel);
    net->setNetKind(FishNetActorBase::kPoisonNet);
    if (CCParticleSystem* particle = factory->createNetParticle(net)) {
        net->setParticle(particle);
        particle->setPosition(at);
        if (scene->getLowerHudLayer()) {
            scene->getLowerHudLayer()->addChild(particle, CreateGameObject::kNetParticleZ);
        }
    }
    scene->addObject(net);
    return net;
}

void GameSceneFishServices::fishLeftPlay(BaseFishActorBase* fish) { FishGroup::fishLeftPlay(fish); }

int GameSceneFishServices::gameControllerMark()
{
    GameCtrlBase* game = GameCtrlBase::sharedGameCtrl();
    return game ? game->getPlayState() : GameCtrlBase::kInMenu;
}
