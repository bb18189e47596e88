// A two-player seat's weapon manager: the seat's cannons shoot for it and
// its special weapon is always the seat's laser. Cannon changes are taken
// even while a switch runs (the newest replaces the one still waiting), the
// seat's player keeps the level in use, and the cannon kept under the laser
// rises back over 2 s once the laser is spent (a fresh level-1 cannon when
// none was kept).
#pragma once

#include "game/weapons/WeaponManager.h"

class WeaponManagerFight : public WeaponManager {
public:
    static constexpr float kRestoreRiseSeconds = 2.0f;

    // An autoreleased manager with the seat's level-1 cannon, or null.
    static WeaponManagerFight* create(const engine2d::CCPoint& position, float angle, PlaySession* scene, int seat);

    virtual bool initForSeat(const engine2d::CCPoint& position, float angle, PlaySession* scene, int seat);
    virtual int getSeat() { return m_seat; }
    virtual void setSeat(int seat) { m_seat = seat; }

    // Levels 1 to 7, other than the current one.
    void changeCannon(int level) override;
    // Kind 8 or 9 brings up the seat's laser, unless a switch runs or a
    // special weapon is up.
    void switchToSpecialWeapon(int kind) override;
    // Turns the weapon's sprite to the point itself, then aims it.
    void aimAt(const engine2d::CCPoint& point) override;
    void onWeaponSwitchedIn() override;
    void requestCannonLevel(int level) override { changeCannon(level); }
    void cannonLevelRequested(int level) override { changeCannon(level); }

protected:
    WeaponBase* buildSpecial(int kind) override;
    int weaponSeat() override { return m_seat; }
    float restoreRiseSeconds() override { return kRestoreRiseSeconds; }

private:
    int m_seat = 0;
};
