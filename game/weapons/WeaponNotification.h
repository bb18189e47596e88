// What a weapon tells its manager: the ends of its switch animations, a
// special weapon used up, and the level its level buttons ask for.
#pragma once

class WeaponBase;

class WeaponNotification {
public:
    virtual void weaponSwitchedIn(WeaponBase* weapon) = 0;
    virtual void weaponSwitchedOut(WeaponBase* weapon) = 0;
    virtual void specialWeaponFinished(WeaponBase* weapon) = 0;
    virtual void cannonLevelRequested(int level) = 0;

protected:
    ~WeaponNotification() = default;
};
