// A bullet: a pooled actor of the group "GroupHeroBullet" that a weapon
// fires toward a point. The ordinary bullet flies until it has flown its
// range, where it opens a net of its level, or until it leaves the screen,
// where it just goes; a fish it hits turns it into a net. The play session
// ticks it and tests it against the fish; the other kinds change how it
// flies, ends and collides.
#pragma once

#include <string>

#include "engine2d/cocoa/CCGeometry.h"
#include "framework/actors/BaseActor.h"

namespace engine2d {
class CCParticleSystem;
}

class BulletActor : public BaseActor {
public:
    static constexpr int kActorType = 2;
    // Special shells.
    enum ShellKind { kNoShell = 0, kConfusionShell = 1, kEnhancedShell = 2 };
    // What the hit fish and the play session tell apart.
    enum BulletKind {
        kOrdinaryBullet = 0,
        kRayBullet = 1,
        kStormBullet = 2,
        kHarpoonBullet = 3,
        kSwirlBullet = 4
    };

    BulletActor() = default;
    ~BulletActor() override;

    bool init(const std::string& definitionName) override;
    // Flies toward the range: a net there, nothing off screen.
    void update(float dt) override;
    int getActorType() override { return kActorType; }
    // Both alive and the collision boxes meet.
    virtual bool collidesWith(BaseActorBase* other) { return isCollidingWith(other); }
    // Alive for the main seat, nothing flown, no trail.
    void activate() override;
    // Range and speed of the bullet's level from the game settings.
    virtual void loadLevelSettings();
    // The shell's burst, the trail taken away, the level counted as spent,
    // then back to the pool.
    void deactivate() override;

    virtual bool acceptsHit() { return true; }
    virtual int getBulletKind() { return kOrdinaryBullet; }
    // A fish the bullet hit has made its net.
    virtual void onHitFish() { deactivate(); }
    virtual bool isFinished() { return false; }

    virtual engine2d::CCParticleSystem* getParticle() { return m_particle; }
    virtual void setParticle(engine2d::CCParticleSystem* particle);
    virtual int getLevel() { return m_level; }
    virtual void setLevel(int level) { m_level = level; }
    virtual int getSeat() { return m_seat; }
    virtual void setSeat(int seat) { m_seat = seat; }
    virtual float getSpeed() { return m_speed; }
    virtual void setSpeed(float speed) { m_speed = speed; }
    virtual int getShellKind() { return m_shellKind; }
    virtual void setShellKind(int kind) { m_shellKind = kind; }
    virtual engine2d::CCPoint getTarget() { return m_target; }
    virtual void setTarget(const engine2d::CCPoint& target) { m_target = target; }
    virtual engine2d::CCPoint getDirection() { return m_direction; }
    virtual void setDirection(const engine2d::CCPoint& direction) { m_direction = direction; }
    virtual double getFireStamp() { return m_fireStamp; }
    virtual void setFireStamp(double stamp) { m_fireStamp = stamp; }
    float getDistance() const { return m_distance; }
    float getRange() const { return m_range; }

protected:
    // The kinds' set-up: sprite and sheet, group, level and, unless it is
    // negative, the first animation.
    bool initBullet(const std::string& definitionName, const char* spriteName, const char* imageFile,
        int level, int animation);
    // One frame of flight; the distance flown grows only when counted.
    void fly(float dt, bool countDistance);
    // The net at the end of the range, with its particle in the lower HUD layer.
    void openNet();
    // Stops the trail and takes it out of its layer.
    void removeParticle();

    engine2d::CCParticleSystem* m_particle = nullptr; // retained
    int m_level = 1;
    int m_seat = 4;
    float m_speed = 0;
    int m_shellKind = kNoShell;
    engine2d::CCPoint m_target;
    engine2d::CCPoint m_direction;
    double m_fireStamp = 0;
    float m_distance = 0;
    float m_range = 0;
};
