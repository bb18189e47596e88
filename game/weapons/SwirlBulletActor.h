// The swirl: moves to its target at its level's speed, stays there and
// touches every actor until its lifetime is over, then shows its finished
// animation and stays finished until something takes it off the field.
#pragma once

#include "game/weapons/BulletActor.h"

class SwirlBulletActor : public BulletActor {
public:
    static constexpr float kLifetime = 5.0f;

    bool init(const std::string& definitionName) override;
    void update(float dt) override;
    void activate() override;
    // The speed of its level; the range is the way to its target.
    void loadLevelSettings() override;
    bool collidesWith(BaseActorBase* other) override;
    int getBulletKind() override { return kSwirlBullet; }
    void onHitFish() override { }
    bool isFinished() override { return m_finished; }

    virtual bool isArrived() { return m_arrived; }
    virtual void setArrived(bool arrived) { m_arrived = arrived; }
    virtual float getLifetime() { return m_lifetime; }
    virtual void setLifetime(float seconds) { m_lifetime = seconds; }
    virtual float getElapsed() { return m_elapsed; }
    virtual void setElapsed(float seconds) { m_elapsed = seconds; }

private:
    bool m_arrived = false;
    float m_lifetime = kLifetime;
    float m_elapsed = 0;
    bool m_finished = false;
};
