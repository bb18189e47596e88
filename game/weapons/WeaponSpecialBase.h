// What the two special weapons, the laser and the lightning storm, share: a
// charge that each shot uses up, a firing flag that holds from the tap to
// the end of the shot, the seat the weapon shoots for, and the two arrow
// buttons that offer to change the special weapon. After a shot the finish
// check either readies the weapon again or, with its charge used up, asks
// the listener to retire it.
#pragma once

#include "game/weapons/WeaponBase.h"

namespace engine2d {
class CCLayer;
class CCObject;
}

class QNScene;

class WeaponSpecialBase : public WeaponBase {
public:
    // The main player's seat; 0 and 1 are the two-player seats.
    static constexpr int kMainSeat = 4;
    // The beam effect of a seat's laser is the child seat + this of the
    // framework scene's root node (two players) or main layer (main game).
    static constexpr int kBeamEffectTagBase = 456;
    static constexpr int kArrowEffectTag = 100;
    static constexpr int kArrowMenuZ = 10;
    static constexpr const char* kArrowEffectPrefix = "ui_prop_jiantou01_";

    WeaponSpecialBase() = default;

    // The weapon's frames and recoil, then the selector arrows; the charge
    // and what one shot costs of it. False when a frame or an arrow's
    // picture is missing.
    virtual bool initWithFrames(const char* firstFrame, const char* secondFrame,
        const engine2d::CCPoint& position, float delay, int charge, int shotCost);
    virtual int getCharge() { return m_charge; }
    virtual void setCharge(int charge) { m_charge = charge; }
    virtual int getShotCost() { return m_shotCost; }
    virtual void setShotCost(int cost) { m_shotCost = cost; }
    virtual bool isFiring() { return m_firing; }
    virtual void setFiring(bool firing) { m_firing = firing; }
    virtual int getSeat() { return m_seat; }
    virtual void setSeat(int seat) { m_seat = seat; }

    // A shot under way holds its aim.
    void aimAt(const engine2d::CCPoint& target) override;
    // The two-player laser's beam effect goes with the weapon.
    void setWeaponVisible(bool visible) override;

    // The selector; both do nothing in the two-player mode. The left arrow
    // asks for the special weapon chosen on the score bar; the right one
    // only shows the tip and its arrow.
    void onLeftArrow(engine2d::CCObject* sender);
    void onRightArrow(engine2d::CCObject* sender);
    void playArrowEffect(const char* prefix, int right);
    void removeArrowEffect();
    // The shot's cost; a charge left below one more shot makes the weapon
    // not ready.
    void consumeCharge();
    void onReadyAgain();
    // The storm's shake, when the game scene is the running scene.
    void shakeScene();
    // A full laser charge while no teaching runs makes the laser kept aside
    // ("OldLaserNum") worthless: the charge in hand replaces it.
    void clearOldLaserWhenCharged();
    // Scheduled after a shot: ends the firing and retires a used-up weapon.
    void checkFinished(float dt);

protected:
    // Runs the finish check once, the seconds from now.
    void scheduleFinishCheck(float seconds);
    // "UseLaser" 2, a laser from the player's stock is up, turns to 3 on
    // its first shot, which takes one laser from the stock.
    static void takeArmedLaser();
    // Whether the game controller shows play (not a menu, not the pause).
    static bool isPlaying();
    // The running framework scene, its root node and its main layer; null
    // when there is none.
    static QNScene* frameworkScene();
    static engine2d::CCNode* sceneRoot();
    static engine2d::CCLayer* mainLayer();
    // The angle in degrees of a direction, clockwise from straight up.
    static float directionAngle(const engine2d::CCPoint& direction);

private:
    static bool isTwoPlayerMode();
    void showSelectorTip(bool right);

    int m_charge = 0;
    int m_shotCost = 0;
    bool m_firing = false;
    int m_seat = kMainSeat;
};
