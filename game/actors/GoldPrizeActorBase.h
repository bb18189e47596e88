// A coin flying from where a prize was won towards the coin counter, with a
// particle trail. It is aimed once, flies in a straight line at the speed
// that takes it from start to end in 1.5 seconds, carries on past the end
// and leaves play off the screen. The coins of catches are pictures only:
// their spawner credits the catch. The last coin of a big chest's gold
// payout is different: when it leaves play, the chest's reward is paid.
#pragma once

#include "framework/actors/BaseActor.h"

namespace engine2d {
class CCParticleSystem;
}

class GoldPrizeActorBase : public BaseActor {
public:
    static constexpr int kActorType = 4;
    // Seconds from the start point to the end point.
    static constexpr float kFlightTime = 1.5f;

    GoldPrizeActorBase() = default;
    ~GoldPrizeActorBase() override;

    bool init(const std::string& definitionName) override;
    // Restarts a stopped sprite, or moves the coin with its trail; an alive
    // coin outside the visible rectangle leaves play.
    void update(float dt) override;
    // Takes the trail away and leaves play; the last chest coin first
    // finishes its chest's payout.
    void deactivate() override;
    int getActorType() override { return kActorType; }

    // Aims the coin from start through end, turning the trail (which must
    // be set first) against the flight.
    void setPath(const engine2d::CCPoint& start, const engine2d::CCPoint& end);

    virtual float getSpeed() { return m_speed; }
    virtual void setSpeed(float speed) { m_speed = speed; }
    virtual engine2d::CCPoint getDirection() { return m_direction; }
    virtual void setDirection(const engine2d::CCPoint& direction) { m_direction = direction; }
    virtual int getCoinValue() { return m_coinValue; }
    virtual void setCoinValue(int value) { m_coinValue = value; }
    virtual bool isLastChestCoin() { return m_lastChestCoin; }
    virtual void setLastChestCoin(bool last) { m_lastChestCoin = last; }
    virtual engine2d::CCParticleSystem* getTrail() { return m_trail; }
    virtual void setTrail(engine2d::CCParticleSystem* trail);

private:
    float m_speed = 100;
    engine2d::CCPoint m_direction;
    int m_coinValue = 0;
    bool m_lastChestCoin = false;
    engine2d::CCParticleSystem* m_trail = nullptr; // retained
};
