// The laser, weapon level 8: a beam weapon whose shot lays a ray across the
// screen in the aimed direction. While it is up, its rainbow beam effect
// glows beside it in the main layer.
#pragma once

#include "game/weapons/WeaponSpecialBase.h"

class QNSprite;

class WeaponSpecialRayBase : public WeaponSpecialBase {
public:
    static constexpr int kRayZ = 200;
    static constexpr float kRiseSeconds = 1.0f;
    // The plain laser's ray: its animation in "Item-chaojiwuqi", the wait
    // from the tap, and from the ray to the finish check.
    static constexpr int kPlainRayAnimation = 14;
    static constexpr float kRayDelay = 2.0f;
    static constexpr float kFinishDelay = 3.0f;
    static constexpr float kShakeHold = 1.7f;
    // What lies on the weapon's sprite until the ray goes.
    static constexpr int kSpriteMarkTag = 999;

    WeaponSpecialRayBase() = default;
    // The rainbow's frames leave the cache; the ray effect stops and goes;
    // the timers stop.
    ~WeaponSpecialRayBase() override;

    // The laser's frames, level 8, its selector; false when a frame or an
    // arrow's picture is missing.
    bool initSpecial(const engine2d::CCPoint& position, int charge, int shotCost) override;
    // Rises from below over a second as the main player's level-8 weapon.
    void switchIn() override;
    // A laser that leaves its layer takes its rainbow along.
    void cleanup() override;
    // The plain laser's shot: aims, takes a laser armed from the stock, and
    // unless a shot is under way spends one shot of the charge, recoils,
    // puts out the rainbow and lays the ray 2 s later.
    void fire(const engine2d::CCPoint& target) override;
    // Scheduled by fire: the ray along the sprite's aim from beside the
    // weapon, the shake, and 3 s later the finish check. Outside play no
    // ray is laid and no charge is taken; the finish check still follows,
    // so the laser does not stay firing.
    void fireDelayedRay(float dt);

    // The rainbow beam effect at the weapon's position plus the offset, once.
    void showRayEffect(const engine2d::CCPoint& offset);
    void removeRayEffect();

    // A framework sprite the laser may carry as its ray effect; retained.
    virtual QNSprite* getRayEffect() const { return m_rayEffect; }
    virtual void setRayEffect(QNSprite* effect);

protected:
    // Lays a "RayBulletActor" playing the animation for the seat: from the
    // point toward the target, placed muzzle points along that direction
    // and then offset from the point.
    void layRay(const engine2d::CCPoint& from, const engine2d::CCPoint& target, float muzzle,
        const engine2d::CCPoint& offset, int seat, int animation);
    // The point 100 points from this one along the sprite's rotation.
    engine2d::CCPoint alongSpriteAim(const engine2d::CCPoint& from);

private:
    QNSprite* m_rayEffect = nullptr;
};
