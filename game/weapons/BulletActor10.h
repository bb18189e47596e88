// The level-10 cannon's bullet: an ordinary bullet drawn from "bullet10".
#pragma once

#include "game/weapons/BulletActor.h"

class BulletActor10 : public BulletActor {
public:
    bool init(const std::string& definitionName) override
    {
        return initBullet(definitionName, "bullet10", "bullet10.png", 10, 1);
    }
};
