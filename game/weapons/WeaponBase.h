// Every weapon: a sprite that turns toward the aim point, a two-frame
// recoil, an invisible muzzle marker on the sprite, and the animations of
// coming in and going out, whose ends the listener learns. A weapon is built
// hidden and not ready; the end of its switch-in makes it ready. Busy runs
// from the start of any switch animation to its end.
#pragma once

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {
class CCAnimate;
class CCFiniteTimeAction;
class CCSprite;
} // namespace engine2d

class WeaponNotification;

class WeaponBase : public engine2d::CCNode {
public:
    static constexpr int kFireAnimationTag = 444;
    static constexpr int kMuzzleTag = 9982;
    static constexpr int kSpriteZ = 300;
    static constexpr int kSwitchInTag = 111;
    static constexpr int kSwitchInFromBelowTag = 1111;
    static constexpr int kSwitchOutTag = 777;
    static constexpr int kSwitchOutDownwardTag = 7777;
    static constexpr const char* kSwitchInFinished = "WEAPON_SwitchIn_Finished";
    static constexpr const char* kSwitchOutFinished = "WEAPON_SwitchOut_Finished";
    static constexpr const char* kSwitchOut2Finished = "WEAPON_SwitchOut2_Finished";

    WeaponBase() = default;
    ~WeaponBase() override;

    virtual bool init() { return true; }
    virtual bool initCannon(const engine2d::CCPoint& /*position*/, int /*seat*/) { return true; }
    // The special weapons' set-up: their charge and what one shot costs.
    virtual bool initSpecial(const engine2d::CCPoint& /*position*/, int /*charge*/, int /*shotCost*/)
    {
        return true;
    }
    virtual void switchIn();
    virtual void switchInFromBelow(float duration);
    // Aims only; the cannons fire.
    virtual void fire(const engine2d::CCPoint& target) { aimAt(target); }
    virtual void fireFromSeat(const engine2d::CCPoint& /*target*/, int /*seat*/) { }
    virtual void aimAt(const engine2d::CCPoint& target);
    virtual void setButtonsEnabled(bool /*enabled*/) { }
    virtual void setWeaponVisible(bool visible);

    virtual engine2d::CCPoint getAimPoint() { return m_aimPoint; }
    virtual void setAimPoint(const engine2d::CCPoint& point) { m_aimPoint = point; }
    virtual bool isReady() { return m_ready; }
    virtual void setReady(bool ready) { m_ready = ready; }
    virtual bool isBusy() { return m_busy; }
    virtual void setBusy(bool busy) { m_busy = busy; }
    virtual int getLevel() { return m_level; }
    virtual void setLevel(int level) { m_level = level; }
    virtual engine2d::CCPoint getMuzzlePoint() { return m_muzzlePoint; }
    virtual void setMuzzlePoint(const engine2d::CCPoint& point) { m_muzzlePoint = point; }
    virtual engine2d::CCNode* getMuzzleNode() { return m_muzzleNode; }
    virtual void setMuzzleNode(engine2d::CCNode* node) { m_muzzleNode = node; }
    virtual engine2d::CCPoint getHomePosition() { return m_homePosition; }
    virtual void setHomePosition(const engine2d::CCPoint& point) { m_homePosition = point; }
    virtual WeaponNotification* getListener() { return m_listener; }
    virtual void setListener(WeaponNotification* listener) { m_listener = listener; }
    virtual engine2d::CCSprite* getSprite() { return m_sprite; }
    virtual void setSprite(engine2d::CCSprite* sprite);
    virtual engine2d::CCAnimate* getFireAnimation() { return m_fireAnimation; }
    virtual void setFireAnimation(engine2d::CCAnimate* animation);
    virtual double getLastFireTime() { return m_lastFireTime; }
    virtual void setLastFireTime(double time) { m_lastFireTime = time; }

    // The sprite from the first frame, the recoil [first, second, first] at
    // the delay per frame, the muzzle marker; hidden at the position.
    bool initWithFrames(
        const char* firstFrame, const char* secondFrame, const engine2d::CCPoint& position, float delay);
    void onSwitchActionFinished(const char* name);
    void switchOut();
    void switchOutDownward(float duration);
    void stopSpriteActions();

protected:
    // The callback that ends each switch sequence; data is the action's name.
    void switchActionEnded(engine2d::CCNode* node, void* name);
    // A sprite action followed by the named end, tagged.
    void runSwitchAction(engine2d::CCFiniteTimeAction* action, const char* name, int tag);

private:
    engine2d::CCPoint m_aimPoint;
    bool m_ready = true;
    bool m_busy = false;
    int m_level = 0;
    engine2d::CCPoint m_muzzlePoint;
    engine2d::CCNode* m_muzzleNode = nullptr; // not retained: a child of the sprite
    engine2d::CCPoint m_homePosition;
    WeaponNotification* m_listener = nullptr;
    engine2d::CCSprite* m_sprite = nullptr; // retained
    engine2d::CCAnimate* m_fireAnimation = nullptr; // retained
    double m_lastFireTime = 0;
};
