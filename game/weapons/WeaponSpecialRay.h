// The main game's laser. Each shot lays a ray 0.8 s before the screen
// shakes and takes the player's laser charge; 3 s after the tap the laser
// is done, unless the shot came from the super-weapon store and stored
// shots are left, when it stays up for the next one.
#pragma once

#include <string>

#include "game/weapons/WeaponSpecialRayBase.h"

class WeaponSpecialRay : public WeaponSpecialRayBase {
public:
    // The ray's animation in "Item-chaojiwuqi".
    static constexpr int kRayAnimation = 21;
    static constexpr float kShakeDelay = 0.8f;
    static constexpr float kShotEndDelay = 2.2f;

    // Turns toward the target and shoots when neither firing, busy nor used up.
    void fire(const engine2d::CCPoint& target) override;
    void fireFromSeat(const engine2d::CCPoint& target, int seat) override;

    // The ray from the sprite toward its aim; outside play only the end of
    // the shot follows. The text is the caller's record of the target.
    virtual void shootLaser(const std::string& target);
    // In play, a ray for the seat from beside the weapon toward the point
    // the text gives ("{x,y}"; text that does not read as one aims at the
    // origin), the seat's laser charge taken and the finish check 3 s on;
    // outside play nothing.
    virtual void shootLaserAt(const std::string& target, int seat);
    virtual void shootAtLastTarget();

    // "{x,y}" of the last shot.
    const std::string& getLastTarget() const { return m_lastTarget; }

protected:
    // The ray for the weapon's seat from the muzzle, this far from the
    // sprite along its aim.
    void placeRay(float muzzle);
    void setLastTarget(const std::string& target) { m_lastTarget = target; }

private:
    // One stored super weapon spent; the charge saved beyond the stored
    // ones comes back to the player.
    void spendStoredSuperWeapon();
    // The shot's end: ready again for the next stored shot, or the finish
    // check, with the rainbow and the armed store given up.
    void endShot();

    std::string m_lastTarget;
};
