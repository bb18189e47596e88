/*
 * Sets up the level net classes: the base init runs, then the sprite loads, and the level, the net
 * group and the first animation are set.
 */
#include "game/weapons/FishNetActor.h"

#include "game/ActorGroups.h"

bool FishNetActor::initNet(const std::string& definitionName, const char* spriteName, const char* imageFile,
    int level, int animation)
{
    QNGameObject::init(definitionName);
    if (!initWithSprite(spriteName, imageFile)) {
        return false;
    }
    setLevel(level);
    setGroup(ActorGroups::kFishNet);
    setAnimationIndex(animation);
    return true;
}
