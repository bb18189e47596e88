// A two-player seat's laser: one shot that lays a ray for its seat, takes
// that seat's laser charge and is retired 2 s later. Nothing of the main
// player's laser stock or stored super weapons is touched. Its rainbow
// glows beside the seat's cannon, turned toward the other player.
#pragma once

#include "game/weapons/WeaponSpecialRay.h"

class WeaponSpecialRayFight : public WeaponSpecialRay {
public:
    static constexpr float kFinishDelay = 2.0f;

    // Turns toward the target and shoots when neither firing nor used up.
    void fire(const engine2d::CCPoint& target) override;
    // Outside play no ray is laid and no charge is taken; the weapon is
    // still retired, so it does not stay up firing.
    void shootLaser(const std::string& target) override;
    // The rainbow at the weapon's position plus the offset, turned -90
    // degrees when flipped and 90 otherwise.
    virtual void showRayEffectForSeat(const engine2d::CCPoint& offset, bool flip);
};
