/*
 * Gives sprite-based initialisation a default position for concrete actors.
 */
#include "framework/actors/BaseActor.h"

bool BaseActor::initWithSprite(const std::string& spriteName, const std::string& imageFile)
{
    return initWithSpriteName(spriteName, imageFile, engine2d::CCPoint(240, 160));
}
