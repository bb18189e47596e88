#include "game/weapons/FishNetActor.h"

bool FishNetActor::initNet(const std::string& definitionName, const char* spriteName, const char* imageFile,
    int level, int animation)
{
    QNGameObject::init(definitionName);
    if (!initWithSprite(spriteName, imageFile)) {
        return false;
    }
    setLevel(level);
    setGroup("GroupFishNetActor");
    setAnimationIndex(animation);
    return true;
}
