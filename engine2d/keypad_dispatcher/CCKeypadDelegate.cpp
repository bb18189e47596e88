/*
 * Makes keypad handlers that keep their receiver alive through its CCObject side: init checks and
 * retains it, the destructor releases it, and the factory returns an autoreleased handler or null.
 */
#include "engine2d/keypad_dispatcher/CCKeypadDelegate.h"

#include "engine2d/platform/CCCommon.h"

namespace engine2d {

CCKeypadHandler::~CCKeypadHandler()
{
    if (m_delegateObject) {
        m_delegateObject->release();
    }
}

CCKeypadHandler* CCKeypadHandler::handlerWithDelegate(CCKeypadDelegate* delegate)
{
    CCKeypadHandler* handler = new CCKeypadHandler();
    if (!handler->initWithDelegate(delegate)) {
        // A failed init retained nothing, so the destructor finds no object to release.
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}

bool CCKeypadHandler::initWithDelegate(CCKeypadDelegate* delegate)
{
    if (!CCAssert(delegate, "null keypad receiver")) {
        return false;
    }
    // A cross-cast: null unless the receiver is also a CCObject.
    CCObject* object = dynamic_cast<CCObject*>(delegate);
    if (!CCAssert(object, "keypad receiver is not an object")) {
        return false;
    }
    object->retain();
    m_delegate = delegate;
    m_delegateObject = object;
    return true;
}

} // namespace engine2d
