// Timed actions. CCActionInterval turns the time since its start into a
// progress from 0 to 1 and hands it to update; the first step after a start
// counts as time 0. A duration of 0 becomes the single-precision epsilon, so
// that progress is always defined.
//
// Composition actions (sequence, spawn, repeat, repeat forever) start, update
// and stop their inner actions themselves; inner actions never go through
// the action manager. Property actions change their target only while one is
// set.
#pragma once

#include "engine2d/actions/CCAction.h"
#include "engine2d/cocoa/CCGeometry.h"

#include <GLES2/gl2.h>

#include <vector>

namespace engine2d {

class CCAnimation;
class CCSpriteFrame;

class CCActionInterval : public CCFiniteTimeAction {
public:
    bool initWithDuration(float duration);

    CCObject* copyWithZone(CCZone* zone) override;
    bool isDone() override;
    void step(float dt) override;
    void startWithTarget(CCNode* target) override;
    CCActionInterval* reverse() override;

    float getElapsed() const { return m_elapsed; }

protected:
    float m_elapsed = 0;
    bool m_bFirstTick = true;
};

class CCSequence : public CCActionInterval {
public:
    ~CCSequence() override;

    static CCSequence* createWithTwoActions(CCFiniteTimeAction* first, CCFiniteTimeAction* second);
    // A null-terminated list folded from the left: sequence(sequence(a, b), c).
    // A single action comes back unwrapped; a null first one gives null.
    static CCFiniteTimeAction* create(CCFiniteTimeAction* first, ...) __attribute__((sentinel));

    bool initOneTwo(CCFiniteTimeAction* first, CCFiniteTimeAction* second);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;

private:
    CCFiniteTimeAction* m_pActions[2] = { nullptr, nullptr };
    float m_split = 0;
    int m_last = -1;
};

class CCSpawn : public CCActionInterval {
public:
    ~CCSpawn() override;

    // The shorter of the two is padded with a delay to the longer's duration.
    static CCSpawn* createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    static CCFiniteTimeAction* create(CCFiniteTimeAction* first, ...) __attribute__((sentinel));

    bool initOneTwo(CCFiniteTimeAction* one, CCFiniteTimeAction* two);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;

private:
    CCFiniteTimeAction* m_pOne = nullptr;
    CCFiniteTimeAction* m_pTwo = nullptr;
    // An instant part does its work once per start, however often a
    // zero-length spawn is updated before the clock passes it.
    bool m_oneRan = false;
    bool m_twoRan = false;
};

// Runs the inner action a number of times. An instant inner action runs one
// time fewer than the count, all in the step after the first.
class CCRepeat : public CCActionInterval {
public:
    ~CCRepeat() override;

    static CCRepeat* create(CCFiniteTimeAction* action, unsigned int times);

    bool initWithAction(CCFiniteTimeAction* action, unsigned int times);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    // Done when every repetition has run, whatever the elapsed time.
    bool isDone() override;
    CCActionInterval* reverse() override;

private:
    // The count the repeat was made with, before an instant action's
    // lowering, so that copies and reverses run as often as this one.
    unsigned int requestedTimes() const;

    unsigned int m_uTimes = 0;
    unsigned int m_uTotal = 0;
    float m_fNextDt = 0;
    bool m_bActionInstant = false;
    CCFiniteTimeAction* m_pInnerAction = nullptr;
};

// Runs the inner action again and again, carrying each cycle's overshoot into
// the next, until it is removed.
class CCRepeatForever : public CCActionInterval {
public:
    ~CCRepeatForever() override;

    static CCRepeatForever* create(CCActionInterval* action);

    bool initWithAction(CCActionInterval* action);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void step(float dt) override;
    bool isDone() override;
    CCActionInterval* reverse() override;

private:
    CCActionInterval* m_pInnerAction = nullptr;
};

class CCDelayTime : public CCActionInterval {
public:
    static CCDelayTime* create(float duration);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float time) override;
    CCActionInterval* reverse() override;
};

class CCRotateBy : public CCActionInterval {
public:
    // Degrees, clockwise.
    static CCRotateBy* create(float duration, float deltaAngle);

    bool initWithDuration(float duration, float deltaAngle);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCActionInterval* reverse() override;

private:
    float m_fAngle = 0;
    float m_fStartAngle = 0;
};

class CCMoveTo : public CCActionInterval {
public:
    static CCMoveTo* create(float duration, const CCPoint& position);

    bool initWithDuration(float duration, const CCPoint& position);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

protected:
    CCPoint m_endPosition;
    CCPoint m_startPosition;
    CCPoint m_delta;
};

class CCMoveBy : public CCMoveTo {
public:
    static CCMoveBy* create(float duration, const CCPoint& delta);

    bool initWithDuration(float duration, const CCPoint& delta);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    CCActionInterval* reverse() override;
};

// Jumps arcs of the given height on the way, each rising above the straight
// line from the start to the end.
class CCJumpBy : public CCActionInterval {
public:
    static CCJumpBy* create(float duration, const CCPoint& delta, float height, unsigned int jumps);

    bool initWithDuration(float duration, const CCPoint& delta, float height, unsigned int jumps);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCActionInterval* reverse() override;

protected:
    CCPoint m_startPosition;
    CCPoint m_delta;
    float m_height = 0;
    unsigned int m_nJumps = 0;
};

class CCJumpTo : public CCJumpBy {
public:
    static CCJumpTo* create(float duration, const CCPoint& position, float height, unsigned int jumps);

    bool initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps);

    CCObject* copyWithZone(CCZone* zone) override;
    // Each start jumps from where the node is to the destination.
    void startWithTarget(CCNode* target) override;

private:
    CCPoint m_destination;
};

class CCScaleTo : public CCActionInterval {
public:
    static CCScaleTo* create(float duration, float scale);
    static CCScaleTo* create(float duration, float scaleX, float scaleY);

    bool initWithDuration(float duration, float scaleX, float scaleY);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

protected:
    float m_fStartScaleX = 0;
    float m_fStartScaleY = 0;
    float m_fEndScaleX = 0;
    float m_fEndScaleY = 0;
    float m_fDeltaX = 0;
    float m_fDeltaY = 0;
};

class CCScaleBy : public CCScaleTo {
public:
    static CCScaleBy* create(float duration, float scale);
    static CCScaleBy* create(float duration, float scaleX, float scaleY);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    CCActionInterval* reverse() override;
};

// Hidden in the first half and visible in the second half of each blink.
class CCBlink : public CCActionInterval {
public:
    static CCBlink* create(float duration, unsigned int blinks);

    bool initWithDuration(float duration, unsigned int blinks);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float time) override;
    CCActionInterval* reverse() override;

private:
    unsigned int m_nTimes = 0;
};

// The fades change nodes with colour and opacity and leave others alone.
class CCFadeIn : public CCActionInterval {
public:
    static CCFadeIn* create(float duration);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float time) override;
    CCActionInterval* reverse() override;
};

class CCFadeOut : public CCActionInterval {
public:
    static CCFadeOut* create(float duration);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float time) override;
    CCActionInterval* reverse() override;
};

class CCFadeTo : public CCActionInterval {
public:
    static CCFadeTo* create(float duration, GLubyte opacity);

    bool initWithDuration(float duration, GLubyte opacity);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

private:
    GLubyte m_toOpacity = 0;
    GLubyte m_fromOpacity = 0;
};

// Shows the frames of an animation on a sprite, at most one new frame per
// update; restores the sprite's earlier frame on stop when the animation
// asks for it.
class CCAnimate : public CCActionInterval {
public:
    ~CCAnimate() override;

    static CCAnimate* create(CCAnimation* animation);

    bool initWithAnimation(CCAnimation* animation);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;

    virtual CCAnimation* getAnimation() { return m_pAnimation; }
    virtual void setAnimation(CCAnimation* animation);

    // Where each frame starts, as a fraction of one loop.
    const std::vector<float>& getSplitTimes() const { return m_splitTimes; }

private:
    CCAnimation* m_pAnimation = nullptr;
    std::vector<float> m_splitTimes;
    int m_nNextFrame = 0;
    CCSpriteFrame* m_pOrigFrame = nullptr;
    unsigned int m_uExecutedLoops = 0;
};

} // namespace engine2d
