#include "game/actors/BigPrizeActor.h"

bool BigPrizeActor::init(const std::string& definitionName)
{
    QNGameObject::init(definitionName);
    if (!initWithSprite("nihongdeng", "SmallItem.png")) {
        return false;
    }
    setAnimationIndex(0);
    setGroup("GroupBigGoldPrizeActor");
    return true;
}
