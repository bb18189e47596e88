// The harpoon: flies like a bullet but counts no distance, so it ends only
// off the screen or in a fish. Its level counts once as spent.
#pragma once

#include "game/weapons/BulletActor.h"

class HarpoonBulletActor : public BulletActor {
public:
    bool init(const std::string& definitionName) override
    {
        return initBullet(definitionName, "weapon_harpoon", "weapon_harpoon.png", 1, 0);
    }
    void update(float dt) override { fly(dt, false); }
    int getBulletKind() override { return kHarpoonBullet; }
};
