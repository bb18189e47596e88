// The life cycle every game actor shares: built once by a pool and
// initialised from a sprite name, activated when taken, ticked and tested
// for collisions while alive, and deactivated when done or off screen, which
// takes it out of the scene and gives it back to its pool. Its picture is a
// frame-animation sprite.
#pragma once

#include <string>

#include "engine2d/cocoa/CCGeometry.h"
#include "framework/QNActor.h"

class QNSprite;

class BaseActorBase : public QNActor {
public:
    BaseActorBase() = default;
    ~BaseActorBase() override;

    // The off-screen test: an alive actor beyond the visible rectangle,
    // grown by half its sprite's bounds on each side, is deactivated.
    void update(float dt) override;
    engine2d::CCPoint setPosition(const engine2d::CCPoint& position) override;
    void setRotation(float degrees) override;
    engine2d::CCPoint syncPosition() override;
    // The sprite's root node.
    engine2d::CCNode* getNode() override;

    // 0 here and for the starfish; 1 fish, 2 bullets, 3 nets, 4 coin prizes,
    // 6 the big prize, 7 chests.
    virtual int getActorType() { return 0; }
    virtual bool initWithSpriteName(
        const std::string& spriteName, const std::string& imageFile, const engine2d::CCPoint& position);
    // Both alive, and their sprites' current frames touch.
    virtual bool isCollidingWith(BaseActorBase* other);
    virtual bool canCollide(BaseActorBase*) { return true; }
    virtual void activate();
    virtual void refreshSettings() { }
    virtual void deactivate();
    virtual bool isPaused() { return m_paused; }
    // Stops the sprite's frame tick while paused.
    virtual void setPaused(bool paused);
    virtual bool isAlive() { return m_alive; }
    virtual void setAlive(bool alive) { m_alive = alive; }
    virtual engine2d::CCPoint getPointValue() { return m_pointValue; }
    virtual void setPointValue(const engine2d::CCPoint& value) { m_pointValue = value; }
    virtual bool isHittable() { return m_hittable; }
    virtual void setHittable(bool hittable) { m_hittable = hittable; }
    virtual QNSprite* getSprite() { return m_sprite; }
    virtual void setSprite(QNSprite* sprite);

    // Selects another animation and shows its first entry at once.
    void setAnimationIndex(int index);
    int getAnimationIndex() const { return m_animationIndex; }
    // The index of the other's collision box that this actor's sprite
    // touches, or -1.
    int hitTest(BaseActorBase* other);

protected:
    bool m_paused = false;
    bool m_alive = false;
    engine2d::CCPoint m_pointValue;
    bool m_hittable = false;
    QNSprite* m_sprite = nullptr; // retained
    int m_animationIndex = 0;
};
