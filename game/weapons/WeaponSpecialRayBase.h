// The laser, weapon level 8: a beam weapon whose shot lays a ray across the
// screen in the aimed direction. While it is up, its rainbow beam effect
// glows beside it in the main layer.
#pragma once

#include "game/weapons/WeaponSpecialBase.h"

class WeaponSpecialRayBase : public WeaponSpecialBase {
public:
    static constexpr int kRayZ = 200;
    static constexpr float kRiseSeconds = 1.0f;

    WeaponSpecialRayBase() = default;
    // The rainbow's frames leave the cache; the timers stop.
    ~WeaponSpecialRayBase() override;

    // The laser's frames, level 8, its selector; false when a frame or an
    // arrow's picture is missing.
    bool initSpecial(const engine2d::CCPoint& position, int charge, int shotCost) override;
    // Rises from below over a second as the main player's level-8 weapon.
    void switchIn() override;
    // A laser that leaves its layer takes its rainbow along.
    void cleanup() override;

    // The rainbow beam effect at the weapon's position plus the offset, once.
    void showRayEffect(const engine2d::CCPoint& offset);
    void removeRayEffect();
};
