// The main game's weapon manager: it changes cannons (the current one
// scales out, the new one scales in), brings up a special weapon (the
// laser, level 8, or the lightning storm, level 9) while the cannon in use
// waits hidden below, and brings that same cannon back when the special
// weapon is used up. The weapons' notifications drive each step.
//
// A change to level 1 or 10 is taken even while a switch runs: it replaces
// the new weapon still waiting hidden, and the weapon already on its way
// out does not leave twice.
#pragma once

#include "game/weapons/WeaponCannonExtBase.h"
#include "game/weapons/WeaponManagerBase.h"

class WeaponManager : public WeaponManagerBase {
public:
    // A special weapon comes with one shot's charge.
    static constexpr int kSpecialCharge = 1500;

    // An autoreleased manager with its level-1 cannon placed, or null.
    static WeaponManager* create(const engine2d::CCPoint& position, float angle, PlaySession* scene);

    bool init(const engine2d::CCPoint& position, float angle, PlaySession* scene) override;
    // Levels 1 to 7 and 10; 2 to 7 only while no switch runs.
    void changeCannon(int level) override;
    // Kind 8 or 9, while no switch runs and no special weapon is up.
    void switchToSpecialWeapon(int kind) override;
    void setLevelButtonsEnabled(bool enabled) override;
    void setWeaponVisible(bool visible) override;
    // Fires only a ready weapon, and stamps the shot with the frame clock.
    void fire(const engine2d::CCPoint& point) override;
    int getCannonLevel() override;
    // The laser is up and its shot is under way.
    bool isLaserFiring();
    void onWeaponSwitchedIn() override;
    void onWeaponSwitchedOut() override;
    void retireSpecialWeapon() override;
    void requestCannonLevel(int level) override;

    // Drops every weapon and puts up a fresh level-1 cannon, ready.
    virtual void resetWeapon();
    // A ready weapon fires for the seat; one still switching only aims.
    virtual void fireFromSeat(const engine2d::CCPoint& point, int seat);

    void weaponSwitchedIn(WeaponBase* weapon) override;
    void weaponSwitchedOut(WeaponBase* weapon) override;
    void specialWeaponFinished(WeaponBase* weapon) override;
    void cannonLevelRequested(int level) override;

protected:
    // A cannon of the level for the manager's seat, placed in the HUD
    // layer, or null (reported).
    WeaponBase* buildCannon(int level);
    // The laser (8, its rainbow shown) or the storm (9), set up at the
    // manager's position and not yet placed; null (reported) when its
    // pictures are missing.
    virtual WeaponBase* buildSpecial(int kind);
    // The seat the manager's cannons shoot for.
    virtual int weaponSeat() { return WeaponCannonExtBase::kMainSeat; }
    // How long the cannon kept under a used-up special weapon takes to rise.
    virtual float restoreRiseSeconds() { return 1.0f; }
    // The cannon of the level replaces the weapon on its way in, or sends
    // the current one out; no check of the level.
    void startCannonChange(int level);
    // At the manager's position and angle, told to the manager, in the
    // HUD layer.
    void place(WeaponBase* weapon);
    // A weapon that will not be shown again leaves its layer.
    static void discard(WeaponBase* weapon);

private:
    // A special weapon dropped for a cannon before it went back down: the
    // backpack's laser and the stored super weapon stay unspent.
    void giveUpSpecialWeapon();
    // "UseLaser" cleared, and the charge set aside while a special weapon
    // was up added back to the player's.
    static void returnSetAsideCharge();
};
