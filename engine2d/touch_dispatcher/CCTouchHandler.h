// A registration with the touch dispatcher: the receiver and its priority.
// A targeted handler also remembers the touches its receiver claimed and
// whether it hides them from later receivers.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCSet;
class CCTouchDelegate;

class CCTouchHandler : public CCObject {
public:
    ~CCTouchHandler() override;

    CCTouchDelegate* getDelegate() const { return m_delegate; }
    int getPriority() const { return m_priority; }

    // Fails for a null receiver or one that is not a CCObject.
    virtual bool initWithDelegate(CCTouchDelegate* delegate, int priority);

protected:
    CCTouchDelegate* m_delegate = nullptr;
    // The receiver's object side, which this handler retains.
    CCObject* m_delegateObject = nullptr;
    int m_priority = 0;
};

class CCStandardTouchHandler : public CCTouchHandler {
public:
    // Autoreleased; null when the receiver is unusable.
    static CCStandardTouchHandler* handlerWithDelegate(CCTouchDelegate* delegate, int priority);
};

class CCTargetedTouchHandler : public CCTouchHandler {
public:
    ~CCTargetedTouchHandler() override;

    // Autoreleased; null when the receiver is unusable.
    static CCTargetedTouchHandler* handlerWithDelegate(
        CCTouchDelegate* delegate, int priority, bool swallowsTouches);

    bool initWithDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches);

    bool isSwallowsTouches() const { return m_swallowsTouches; }
    // The claimed touches that have not ended or been cancelled yet.
    CCSet* getClaimedTouches() const { return m_claimedTouches; }

private:
    using CCTouchHandler::initWithDelegate;

    bool m_swallowsTouches = false;
    CCSet* m_claimedTouches = nullptr;
};

} // namespace engine2d
