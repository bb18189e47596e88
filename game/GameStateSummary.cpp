#include "game/GameStateSummary.h"

#include <optional>
#include <vector>

#include "engine2d/cocoa/CCArray.h"
#include "framework/QNGameController.h"
#include "framework/QNScene.h"
#include "framework/pools/ActorPools.h"
#include "framework/pools/QNReusablePool.h"
#include "game/ActorGroups.h"
#include "game/fish/FishClasses.h"
#include "game/player/CorrinDBManager.h"
#include "game/player/PlayerActor.h"
#include "game/player/PlayerEntityManager.h"

namespace GameStateSummary {

namespace {

    // The scene's objects of a group (the array is autoreleased).
    unsigned int groupCount(QNScene* scene, const char* group)
    {
        engine2d::CCArray* objects = scene ? scene->objectsInGroup(group) : nullptr;
        return objects ? objects->count() : 0;
    }

    // Read from the store, not from the record the player last saved into:
    // a save that failed leaves that record ahead of the store.
    std::string savedCoins()
    {
        CorrinDBManager* manager = CorrinDBManager::sharedManager();
        const std::optional<int> money = manager->openStore()
            ? PlayerEntityManager::storedMoney(manager->store(), manager->deviceIdentifier())
            : std::nullopt;
        return money ? std::to_string(*money) : "none";
    }

} // namespace

std::string line() { return inPlay() + " " + saved(); }

std::string saved() { return "saved=" + savedCoins(); }

std::string inPlay()
{
    // A run without a game controller is a state worth printing too.
    QNScene* scene = QNGameController::hasSharedGame() ? QNGameController::sharedGame()->getScene() : nullptr;
    std::string fish;
    unsigned int total = 0;
    std::vector<const char*> names(kFishClassNames.begin(), kFishClassNames.end());
    names.insert(names.end(), kSpecialFishClassNames.begin(), kSpecialFishClassNames.end());
    for (const char* name : names) {
        QNReusablePool* pool = actorPool(name);
        const unsigned int inPlay = pool && pool->getUsedObjects() ? pool->getUsedObjects()->count() : 0;
        if (inPlay == 0) {
            continue;
        }
        total += inPlay;
        fish += " " + std::string(name) + "=" + std::to_string(inPlay);
    }
    return "state: scene=" + std::to_string(scene ? scene->getSceneKind() : 0)
        + " coins=" + std::to_string(PlayerActor::sharedPlayerActor()->money().intValue())
        + " fish=" + std::to_string(total) + fish
        + " bullets=" + std::to_string(groupCount(scene, ActorGroups::kHeroBullet))
        + " nets=" + std::to_string(groupCount(scene, ActorGroups::kFishNet));
}

} // namespace GameStateSummary
