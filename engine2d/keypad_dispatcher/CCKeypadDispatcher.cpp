#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/keypad_dispatcher/CCKeypadDelegate.h"

#include <vector>

namespace engine2d {

CCKeypadDispatcher::CCKeypadDispatcher()
    : m_delegates(new CCArray())
{
}

CCKeypadDispatcher::~CCKeypadDispatcher() { m_delegates->release(); }

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* delegate)
{
    if (!delegate) {
        return;
    }
    CCKeypadHandler* handler = CCKeypadHandler::handlerWithDelegate(delegate);
    if (handler) {
        m_delegates->addObject(handler);
    }
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* delegate)
{
    if (!delegate) {
        return;
    }
    for (unsigned i = 0; i < m_delegates->count(); ++i) {
        auto* handler = static_cast<CCKeypadHandler*>(m_delegates->objectAtIndex(i));
        if (handler && handler->getDelegate() == delegate) {
            m_delegates->removeObjectAtIndex(i);
            return;
        }
    }
}

bool CCKeypadDispatcher::dispatchBackKey()
{
    // A receiver may add or remove receivers while it answers: the ones
    // registered when the key came are called, each kept alive until then.
    std::vector<CCKeypadHandler*> handlers;
    for (unsigned i = 0; i < m_delegates->count(); ++i) {
        auto* handler = static_cast<CCKeypadHandler*>(m_delegates->objectAtIndex(i));
        handler->retain();
        handlers.push_back(handler);
    }
    for (CCKeypadHandler* handler : handlers) {
        handler->getDelegate()->keyBackClicked();
        handler->release();
    }
    return !handlers.empty();
}

} // namespace engine2d
