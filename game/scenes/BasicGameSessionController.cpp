/*
 * Runs one interplay pass per frame for a started game-mode session. runInterplay fetches the
 * owner scene's fish once, then lets bullets step and hit fish, steps the coin prizes, lets nets
 * step and judge fish, fires the scene's queued shot, steps every fish and ends with the
 * afterUpdate hook. The actor groups and the game scene both come from the owner, so a controller
 * without an owner finds every group null and every pass does nothing. Nets are judged either by
 * the shared catch model or by each fish's own reaction, chosen once per pass from the handler's
 * switch. Their energy drain comes from netEnergyDrain.
 */
#include "game/scenes/BasicGameSessionController.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "framework/PlaySessionServices.h"
#include "game/ActorGroups.h"
#include "game/actors/FishNetActorBase.h"
#include "game/fish/BaseFishActor.h"
#include "game/fish/FishNetCollideHandler.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/GameSceneBase.h"
#include "game/settings/GameSetting.h"
#include "game/weapons/BulletActor.h"

#include <vector>

using namespace engine2d;

namespace {

// Played for each bullet hit except a storm bullet's.
constexpr const char* kNetSound = "bgm_net.mp3";

} // namespace

int BasicGameSessionController::netEnergyDrain(bool pad, int stage, bool catchModel)
{
    // Example: a pad on stage 2 drains 20 per fish and a phone 18. Stage 3 drains 15 only on a pad
    // with the catch model off, and any other stage drains 0.
    switch (stage) {
    case 1:
        return pad ? 15 : 13;
    case 2:
        return pad ? 20 : 18;
    case 3:
        return pad && !catchModel ? 15 : 0;
    default:
        return 0;
    }
}

GameSceneBase* BasicGameSessionController::gameScene() const
{
    // Null when the owner is missing or is not a game scene; the fire queue then does nothing and
    // the net pass takes stage 1.
    return dynamic_cast<GameSceneBase*>(getOwner());
}

CCArray* BasicGameSessionController::objectsInGroup(const char* group) const
{
    QNScene* owner = getOwner();
    return owner ? owner->objectsInGroup(group) : nullptr;
}

unsigned int BasicGameSessionController::fishCount() const
{
    CCArray* fish = objectsInGroup(ActorGroups::kFish);
    return fish ? fish->count() : 0;
}

void BasicGameSessionController::tickGroups(float dt)
{
    if (isStarted()) {
        updateGroups(dt);
    }
}

// Fish step by the same frame time as the rest; runInterplay takes a separate fish time for
// callers that want one.
void BasicGameSessionController::updateGroups(float dt) { runInterplay(dt, dt); }

void BasicGameSessionController::runInterplay(float dt, float fishDt)
{
    if (!isStarted()) {
        return;
    }
    // The store's busy node comes off on the first pass in which the shop is no longer busy.
    if (!GameSetting::sharedGameSetting()->isShopBusy() && getOwner()) {
        if (CCScene* root = getOwner()->getCCScene()) {
            root->removeChildByTag(kStoreBusyNodeTag, true);
        }
    }
    // The fish array is fetched once and shared by the bullet, net and fish steps below. The hit
    // tests run against the fish where the previous pass left them, since fish step only after
    // them.
    CCArray* fish = objectsInGroup(ActorGroups::kFish);
    checkBulletsAgainstFish(objectsInGroup(ActorGroups::kHeroBullet), fish, dt);
    updatePrizes(objectsInGroup(ActorGroups::kGoldPrize), dt);
    checkNetsAgainstFish(fish, objectsInGroup(ActorGroups::kFishNet), dt);
    updateFireQueue(dt);
    for (unsigned int i = 0; fish && i < fish->count(); ++i) {
        static_cast<QNActor*>(fish->objectAtIndex(i))->update(fishDt);
    }
    afterUpdate(dt);
}

void BasicGameSessionController::updateFireQueue(float dt)
{
    if (GameSceneBase* scene = gameScene()) {
        scene->stepShotQueue(dt);
    }
}

void BasicGameSessionController::checkBulletsAgainstFish(CCArray* bullets, CCArray* fish, float dt)
{
    // Every bullet steps before its tests, and a bullet is not stopped at its first hit: each fish
    // it touches in this pass is told of it.
    for (unsigned int i = 0; bullets && i < bullets->count(); ++i) {
        auto* bullet = dynamic_cast<BulletActor*>(bullets->objectAtIndex(i));
        if (!bullet) {
            continue;
        }
        bullet->update(dt);
        const int level = bullet->getLevel();
        for (unsigned int j = 0; fish && j < fish->count(); ++j) {
            auto* target = dynamic_cast<BaseFishActor*>(fish->objectAtIndex(j));
            if (!target) {
                continue;
            }
            // The storm and swirl bullets decide hits by their own shapes.
            bool hit = level == kStormBulletLevel || level == kSwirlBulletLevel
                ? bullet->collidesWith(target)
                : target->isCollidingWith(bullet);
            if (!hit) {
                continue;
            }
            target->collidesWith(bullet);
            if (level != kStormBulletLevel) {
                PlaySessionServices::shared().playSoundEffect(kNetSound);
            }
        }
    }
}

void BasicGameSessionController::updatePrizes(CCArray* prizes, float dt)
{
    for (unsigned int i = 0; prizes && i < prizes->count(); ++i) {
        static_cast<QNActor*>(prizes->objectAtIndex(i))->update(dt);
    }
}

void BasicGameSessionController::checkNetsAgainstFish(CCArray* fish, CCArray* nets, float dt)
{
    GameSceneBase* scene = gameScene();
    // Without a game scene the drain is that of stage 1.
    const int stage = scene ? scene->getStage() : 1;
    // The switch holds for the whole step.
    FishNetCollideHandler* model = FishNetCollideHandler::sharedFishNetCollideHandler();
    const bool modelOn = model->getCatchModelOn();
    const int drain = netEnergyDrain(isPad(), stage, modelOn);
    if (modelOn) {
        judgeNetsByModel(fish, nets, dt, drain, model);
    } else {
        judgeNetsByFishRoll(fish, nets, dt, drain);
    }
}

void BasicGameSessionController::judgeNetsByModel(
    CCArray* fish, CCArray* nets, float dt, int drain, FishNetCollideHandler* model)
{
    // The cannon level is the shared player's, read once for the pass; it is what each touched
    // chest fish loses in hit points.
    const int cannonLevel = PlayerActorBase::sharedPlayerActor()->getCannonLevel();
    for (unsigned int i = 0; nets && i < nets->count(); ++i) {
        auto* net = dynamic_cast<FishNetActorBase*>(nets->objectAtIndex(i));
        if (!net) {
            continue;
        }
        net->update(dt);
        // Only a net that is catching is judged here; the others just step.
        if (!net->isCatching()) {
            continue;
        }
        std::vector<BaseFishActor*> hit;
        // A null or non-fish actor, or a negative part, is refused. Example: a chest fish with 3
        // hit points under a level-5 cannon drops to -2 and is captured at once; with 5 it drops
        // to 0 and goes to the model with the rest.
        net->judgeFish(fish, drain, [&](BaseActorBase* actor, int part) {
            auto* target = dynamic_cast<BaseFishActor*>(actor);
            if (!target || part < 0) {
                return false;
            }
            target->setHitPart(part);
            if (target->isChestFish()) {
                target->setHitPoints(target->getHitPoints() - cannonLevel);
                if (target->getHitPoints() < 0) {
                    // Spent hit points take the fish at once, past the model.
                    target->capture(net);
                    return true;
                }
            }
            hit.push_back(target);
            return true;
        });
        // Candidates are built in the order of hit, so each index the model returns points back
        // into hit; an index past its end is ignored.
        std::vector<FishNetCollideHandler::CatchCandidate> candidates;
        for (BaseFishActor* target : hit) {
            candidates.push_back({ target->kindId(), target->getExpectation(), target->getScore() });
        }
        // An empty list is judged all the same.
        for (std::size_t index : model->judgeCatchFishes(net->getLevel(), candidates)) {
            if (index < hit.size()) {
                hit[index]->capture(net);
            }
        }
    }
}

void BasicGameSessionController::judgeNetsByFishRoll(CCArray* fish, CCArray* nets, float dt, int drain)
{
    const int cannonLevel = PlayerActorBase::sharedPlayerActor()->getCannonLevel();
    for (unsigned int i = 0; nets && i < nets->count(); ++i) {
        auto* net = dynamic_cast<FishNetActorBase*>(nets->objectAtIndex(i));
        if (!net) {
            continue;
        }
        net->update(dt);
        // Only an ordinary net, kind 0, wears down chest fish, but every net hands each touched
        // fish to the fish's own collision, which decides the catch.
        const bool ordinary = net->getNetKind() == 0;
        net->judgeFish(fish, drain, [&](BaseActorBase* actor, int part) {
            auto* target = dynamic_cast<BaseFishActor*>(actor);
            // A fish is not judged again by the net recorded as its poison net.
            if (!target || part < 0 || target->getPoisonNet() == net) {
                return false;
            }
            target->setHitPart(part);
            if (ordinary && target->isChestFish()) {
                target->setHitPoints(target->getHitPoints() - cannonLevel);
            }
            target->collidesWith(net);
            return true;
        });
    }
}
