/*
 * Serves the fish by forwarding each request to the current game scene (found through
 * sharedGameScene), the net factory, the cannon buff, the fish groups or the game controller.
 * Calls that need the scene check for it first: with no current scene they return null or false,
 * or do nothing. The chest and fight calls act only when the chest layer is really a
 * ChestGameLayerBase and the scene really a FightScene.
 */
#include "game/scenes/GameSceneFishServices.h"

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/particle_nodes/CCParticleSystem.h"
#include "framework/PlaySessionServices.h"
#include "game/actors/FishNetActorBase.h"
#include "game/fish/FishGroup.h"
#include "game/scenes/FightScene.h"
#include "game/scenes/GameCtrlBase.h"
#include "game/scenes/GameSceneBase.h"
#include "game/ui/ChestGameLayerBase.h"
#include "game/weapons/CCannonBuff.h"
#include "game/weapons/CreateGameObject.h"

using namespace engine2d;

namespace {

// A poisoned fish's net catches as the strongest cannon's.
constexpr int kPoisonNetLevel = 7;

} // namespace

CCNode* GameSceneFishServices::lowerLayer()
{
    // With no current game scene the fish get no layer, so effects that follow them have nowhere
    // to go.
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
    // Visible and active arrive as ints; any nonzero value counts as true, so 2 is treated like 1.
    return CreateGameObject::sharedCreateGameObject()->createFishNet(
        at, level, shellKind, seat, visible != 0, active != 0);
}

CCNode* GameSceneFishServices::createNetParticle(FishNetActorBase* net)
{
    return CreateGameObject::sharedCreateGameObject()->createNetParticle(net);
}

FishNetActorBase* GameSceneFishServices::spawnPoisonNet(const CCPoint& at)
{
    return CCannonBuff::spawnPoisonNet(at, kPoisonNetLevel);
}

void GameSceneFishServices::fishLeftPlay(BaseFishActorBase* fish) { FishGroup::fishLeftPlay(fish); }

int GameSceneFishServices::gameControllerMark()
{
    GameCtrlBase* game = GameCtrlBase::sharedGameCtrl();
    // With no game controller the fish are told the game is in the menu.
    return game ? game->getPlayState() : GameCtrlBase::kInMenu;
}

void GameSceneFishServices::showLevelUpPrompt()
{
    if (GameSceneBase* scene = GameSceneBase::sharedGameScene()) {
        scene->showLevelUpPrompt();
    }
}

void GameSceneFishServices::showBigCatchBanner(const CCPoint& at)
{
    if (GameSceneBase* scene = GameSceneBase::sharedGameScene()) {
        scene->showBigCatchBanner(at);
    }
}

void GameSceneFishServices::setChestOrigin(int chestVariant, const CCPoint& at)
{
    // The chest layer comes from the play-session services. The dynamic_cast turns a null layer,
    // or a layer of any other class, into no call at all.
    if (auto* round = dynamic_cast<ChestGameLayerBase*>(PlaySessionServices::shared().chestGameLayer())) {
        round->setChestOrigin(chestVariant, at);
    }
}

void GameSceneFishServices::addFightPlayerCoins(int seat, int coins)
{
    // The cast fails in the single-player scene, so seat coins are credited only in the two-player
    // FightScene and are otherwise dropped.
    if (auto* fight = dynamic_cast<FightScene*>(GameSceneBase::sharedGameScene())) {
        fight->addPlayerCoins(seat, coins);
    }
}
