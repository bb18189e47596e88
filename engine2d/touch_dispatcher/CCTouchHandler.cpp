/*
 * Builds touch registrations: each handler ties a receiver to a priority and holds a retain on the
 * receiver's object side until the handler is destroyed. The static factories return autoreleased
 * handlers or null, and the targeted kind adds a set for the touches its receiver claims.
 */
#include "engine2d/touch_dispatcher/CCTouchHandler.h"

#include "engine2d/cocoa/CCSet.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/touch_dispatcher/CCTouchDelegateProtocol.h"

namespace engine2d {

CCTouchHandler::~CCTouchHandler()
{
    if (m_delegateObject) {
        m_delegateObject->release();
    }
}

bool CCTouchHandler::initWithDelegate(CCTouchDelegate* delegate, int priority)
{
    if (!CCAssert(delegate, "null touch receiver")) {
        return false;
    }
    // The receiver interface has no retain count of its own, so the object side found by
    // dynamic_cast is the one retained.
    CCObject* object = dynamic_cast<CCObject*>(delegate);
    if (!CCAssert(object, "touch receiver is not an object")) {
        return false;
    }
    object->retain();
    m_delegate = delegate;
    m_delegateObject = object;
    m_priority = priority;
    return true;
}

CCStandardTouchHandler* CCStandardTouchHandler::handlerWithDelegate(CCTouchDelegate* delegate, int priority)
{
    CCStandardTouchHandler* handler = new CCStandardTouchHandler();
    if (!handler->initWithDelegate(delegate, priority)) {
        // A failed init has retained nothing, so releasing the new handler is all the cleanup
        // needed.
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}

CCTargetedTouchHandler::~CCTargetedTouchHandler()
{
    // Null when the base init failed before the set was made.
    if (m_claimedTouches) {
        m_claimedTouches->release();
    }
}

CCTargetedTouchHandler* CCTargetedTouchHandler::handlerWithDelegate(
    CCTouchDelegate* delegate, int priority, bool swallowsTouches)
{
    CCTargetedTouchHandler* handler = new CCTargetedTouchHandler();
    if (!handler->initWithDelegate(delegate, priority, swallowsTouches)) {
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}

bool CCTargetedTouchHandler::initWithDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches)
{
    if (!CCTouchHandler::initWithDelegate(delegate, priority)) {
        return false;
    }
    m_claimedTouches = new CCSet();
    m_swallowsTouches = swallowsTouches;
    return true;
}

} // namespace engine2d
