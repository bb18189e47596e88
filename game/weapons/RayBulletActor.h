// The laser's ray: the laser places it and ends it; it never moves. Its
// level (8) counts once as spent when it ends, like any bullet's.
#pragma once

#include "game/weapons/BulletActor.h"

class RayBulletActor : public BulletActor {
public:
    bool init(const std::string& definitionName) override
    {
        return initBullet(definitionName, "Item-chaojiwuqi", "Item-chaojiwuqi.png", 8, 21);
    }
    void update(float) override { }
    int getBulletKind() override { return kRayBullet; }
};
