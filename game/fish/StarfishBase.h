// The golden starfish of the game scene's fan: it flies in from the
// top-right corner of the screen to its resting point, and a plain shot
// that hits it catches it; half a second later it pays value x 10 coins
// to the main player, with a flying coin and a pop-up of the amount.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "framework/actors/BaseActor.h"

class StarfishBase : public BaseActor {
public:
    static constexpr float kPhoneSpeed = 400;
    static constexpr float kPadSpeed = 600;
    // The flight covers speed x this many points in a 60th of a second.
    static constexpr float kStepPerFrame = 0.017f;
    static constexpr float kFramePeriod = 1.0f / 60.0f;
    static constexpr float kPrizeDelay = 0.5f;
    static constexpr int kCoinsPerValue = 10;
    // Where the prize coin flies.
    static constexpr float kCoinTargetX = 384;
    static constexpr float kCoinTargetY = 0;

    void update(float dt) override;
    int getActorType() override { return 0; }
    // Not stopped, not caught, then the base's activation.
    void activate() override;
    // The pending prize is dropped with the starfish.
    void deactivate() override;

    // False for the laser's ray and the storm's bolt, else the base filter.
    virtual bool hitTest(BaseActorBase* actor);
    virtual void retainSelf() { retain(); }
    virtual void releaseSelf() { release(); }
    virtual bool isCaught() { return m_caught; }
    virtual void setCaught(bool caught) { m_caught = caught; }
    virtual engine2d::CCPoint getEndPoint() { return m_endPoint; }
    virtual void setEndPoint(const engine2d::CCPoint& point) { m_endPoint = point; }
    virtual int getIntPropertyA() { return m_intPropertyA; }
    virtual void setIntPropertyA(int value) { m_intPropertyA = value; }
    virtual engine2d::CCPoint getPointProperty() { return m_pointProperty; }
    virtual void setPointProperty(const engine2d::CCPoint& point) { m_pointProperty = point; }
    virtual int getIntPropertyB() { return m_intPropertyB; }
    virtual void setIntPropertyB(int value) { m_intPropertyB = value; }
    // The prize multiplier: the prize is value x 10 coins.
    virtual int getValue() { return m_value; }
    virtual void setValue(int value) { m_value = value; }

    // Stores the resting point and aims the flight at it from the top-right
    // corner of the visible rectangle, where the game scene places the
    // starfish itself.
    void setStartPosition(const engine2d::CCPoint& endPoint);
    // The flight of dt seconds; it stops on reaching the resting point.
    void moveStep(float dt);
    // Once per starfish: caught, its caught animation, and the prize
    // half a second later.
    void catchStarfish();
    // The prize step: the sound, the coin, the pop-up, the credit; then the
    // starfish goes back to its pool.
    void payPrize(float dt);
    // The amount's pop-up at the starfish.
    void showStarfishPrize(int amount);

    bool isStopped() const { return m_stopped; }
    float getSpeed() const { return m_speed; }
    engine2d::CCPoint getDirection() const { return m_direction; }

protected:
    bool m_caught = false;
    engine2d::CCPoint m_endPoint;
    int m_intPropertyA = 0;
    engine2d::CCPoint m_pointProperty;
    int m_intPropertyB = 0;
    int m_value = 1;
    bool m_stopped = false;
    float m_speed = kPhoneSpeed;
    engine2d::CCPoint m_direction;
};
