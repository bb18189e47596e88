// The action protocol: an object that changes a node over time. Actions are
// run on nodes through the shared action manager, which starts them, steps
// them once per frame with the frame's time step and stops and drops them
// when they are done. CCFiniteTimeAction adds a duration; the timed actions
// build on CCActionInterval (CCActionInterval.h).
//
// Copies follow the engine's copy protocol: copyWithZone with no zone makes a
// new object of the copied class; a zone holding an object of a derived class
// lets the base class fill its own fields of that object.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCNode;

constexpr int kCCActionTagInvalid = -1;

class CCAction : public CCObject {
public:
    CCAction() = default;

    CCObject* copyWithZone(CCZone* zone) override;

    // The action's progress, 0 to 1.
    void update(float time) override;
    virtual bool isDone();
    virtual void startWithTarget(CCNode* target);
    virtual void stop();
    // The frame's time step in seconds.
    virtual void step(float dt);

    CCNode* getTarget() const { return m_pTarget; }
    void setTarget(CCNode* target) { m_pTarget = target; }
    // The node of the last start; kept after stop.
    CCNode* getOriginalTarget() const { return m_pOriginalTarget; }
    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }

protected:
    CCNode* m_pOriginalTarget = nullptr; // not retained
    CCNode* m_pTarget = nullptr; // not retained
    int m_nTag = kCCActionTagInvalid;
};

class CCFiniteTimeAction : public CCAction {
public:
    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }

    // The action that undoes this one, autoreleased; reported and null where
    // there is none.
    virtual CCFiniteTimeAction* reverse();

protected:
    float m_fDuration = 0;
};

} // namespace engine2d
