// The weapon a seat shows and what changing it takes: the current weapon,
// a new one waiting hidden for the current one to leave, and the cannon kept
// aside while a special weapon is up. Every weapon is placed at the
// manager's position and angle in the play session's HUD layer. Here aiming
// and firing go to the current weapon and every change request is ignored;
// WeaponManager runs the switches.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"
#include "game/settings/SettingRanges.h"
#include "game/weapons/WeaponNotification.h"

namespace engine2d {
class CCNode;
}

class PlaySession;

class WeaponManagerBase : public engine2d::CCObject, public WeaponNotification {
public:
    // Weapon levels: 1 to 7 and 10 are cannons.
    static constexpr int kLaserLevel = SettingRanges::kLaserLevel;
    static constexpr int kStormLevel = SettingRanges::kStormLevel;
    static constexpr int kBigCannonLevel = 10;
    // The z-order of the weapons in the HUD layer.
    static constexpr int kWeaponZ = 3;

    WeaponManagerBase() = default;
    // The attached node leaves its parent, the cannons' frames leave the
    // cache with the last manager, and the weapons are let go of.
    ~WeaponManagerBase() override;

    static bool isCannonLevel(int level) { return (level >= 1 && level <= 7) || level == kBigCannonLevel; }

    // Loads the cannons' frames and keeps the position, the angle and the
    // session (not retained) whose HUD layer holds the weapons.
    virtual bool init(const engine2d::CCPoint& position, float angle, PlaySession* scene);
    virtual void changeCannon(int /*level*/) { }
    virtual void switchToSpecialWeapon(int /*kind*/) { }
    virtual void setLevelButtonsEnabled(bool /*enabled*/) { }
    virtual void setWeaponVisible(bool visible) { m_weaponVisible = visible; }
    virtual void aimAt(const engine2d::CCPoint& point);
    virtual void fire(const engine2d::CCPoint& point);
    virtual int getCannonLevel() { return 0; }
    virtual void onWeaponSwitchedIn() { }
    virtual void onWeaponSwitchedOut() { }
    virtual void retireSpecialWeapon() { }
    virtual void requestCannonLevel(int /*level*/) { }

    virtual bool isRestoringCannon() { return m_restoringCannon; }
    virtual void setRestoringCannon(bool restoring) { m_restoringCannon = restoring; }
    virtual WeaponBase* getCurrentWeapon() { return m_currentWeapon; }
    virtual void setCurrentWeapon(WeaponBase* weapon);
    virtual WeaponBase* getIncomingWeapon() { return m_incomingWeapon; }
    virtual void setIncomingWeapon(WeaponBase* weapon);
    virtual WeaponBase* getStoredCannon() { return m_storedCannon; }
    virtual void setStoredCannon(WeaponBase* weapon);
    virtual engine2d::CCPoint getPosition() { return m_position; }
    virtual void setPosition(const engine2d::CCPoint& position) { m_position = position; }
    virtual float getAngle() { return m_angle; }
    virtual void setAngle(float angle) { m_angle = angle; }
    virtual bool isSwitchingToSpecial() { return m_switchingToSpecial; }
    virtual void setSwitchingToSpecial(bool switching) { m_switchingToSpecial = switching; }
    virtual bool isInitialCannon() { return m_initialCannon; }
    virtual void setInitialCannon(bool initial) { m_initialCannon = initial; }
    virtual bool getIsWeaponVisible() { return m_weaponVisible; }
    virtual void setIsWeaponVisible(bool visible) { m_weaponVisible = visible; }
    virtual bool isSwitching() { return m_switching; }
    virtual void setSwitching(bool switching) { m_switching = switching; }
    virtual PlaySession* getScene() { return m_scene; }
    virtual void setScene(PlaySession* scene) { m_scene = scene; }
    virtual engine2d::CCNode* getAttachedNode() { return m_attachedNode; }
    virtual void setAttachedNode(engine2d::CCNode* node);

private:
    bool m_restoringCannon = false;
    WeaponBase* m_currentWeapon = nullptr; // retained
    WeaponBase* m_incomingWeapon = nullptr; // retained
    WeaponBase* m_storedCannon = nullptr; // retained
    engine2d::CCPoint m_position;
    float m_angle = 0;
    bool m_switchingToSpecial = false;
    bool m_initialCannon = true;
    bool m_weaponVisible = true;
    bool m_switching = false;
    PlaySession* m_scene = nullptr; // not retained
    engine2d::CCNode* m_attachedNode = nullptr; // retained
    bool m_usesSheet = false;
};
