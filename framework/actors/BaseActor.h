// The base of every concrete actor class.
#pragma once

#include "framework/actors/BaseActorBatchNodeBase.h"

class BaseActor : public BaseActorBatchNodeBase {
public:
    // initWithSpriteName at the centre of the phone screen, (240, 160).
    virtual bool initWithSprite(const std::string& spriteName, const std::string& imageFile);
};
