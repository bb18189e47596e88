/*
 * Builds the big prize on the nihongdeng sprite in the big-gold-prize group, failing when the
 * sprite cannot load.
 */
#include "game/actors/BigPrizeActor.h"

#include "game/ActorGroups.h"

bool BigPrizeActor::init(const std::string& definitionName)
{
    QNGameObject::init(definitionName);
    if (!initWithSprite("nihongdeng", "SmallItem.png")) {
        return false;
    }
    setAnimationIndex(0);
    setGroup(ActorGroups::kBigGoldPrize);
    return true;
}
