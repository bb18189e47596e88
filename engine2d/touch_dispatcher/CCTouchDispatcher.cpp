/*
 * Implements the dispatcher with two priority-sorted handler arrays and a lock flag that is set
 * for the length of each event. Calls that change registrations check the flag. Unlocked, they
 * edit the arrays at once through the force methods; locked, they fill m_handlersToAdd,
 * m_handlersToRemove or m_toQuit, which touches drains after dispatch. Each event goes first to
 * targeted handlers one touch at a time, then to standard handlers as one set. That set is a copy
 * when both kinds exist, so swallowed touches can be taken out of it without changing the caller's
 * set.
 */
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"

#include <algorithm>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCSet.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDelegateProtocol.h"
#include "engine2d/touch_dispatcher/CCTouchHandler.h"

namespace engine2d {

// The capacities are starting sizes only.
CCTouchDispatcher::CCTouchDispatcher()
    : m_targetedHandlers(new CCArray(8))
    , m_standardHandlers(new CCArray(4))
    , m_handlersToAdd(new CCArray(8))
{
    m_handlersToRemove.reserve(8);
}

CCTouchDispatcher::~CCTouchDispatcher()
{
    m_targetedHandlers->release();
    m_standardHandlers->release();
    m_handlersToAdd->release();
}

// Clears live and queued registrations and the lock, returning the dispatcher to its starting
// state.
bool CCTouchDispatcher::init()
{
    forceRemoveAllDelegates();
    m_handlersToAdd->removeAllObjects();
    m_handlersToRemove.clear();
    m_locked = false;
    m_toAdd = false;
    m_toRemove = false;
    m_toQuit = false;
    m_dispatchEvents = true;
    return true;
}

void CCTouchDispatcher::addDelegate(CCTouchHandler* handler, CCArray* handlers)
{
    // A null handler, as the handlerWithDelegate factories return for an unusable receiver, is
    // ignored.
    if (!handler) {
        return;
    }
    if (!m_locked) {
        forceAddHandler(handler, handlers);
        return;
    }
    // Re-adding a receiver whose removal is still queued keeps its present
    // registration, with its old priority and claimed touches.
    auto queued = std::find(m_handlersToRemove.begin(), m_handlersToRemove.end(), handler->getDelegate());
    if (queued != m_handlersToRemove.end()) {
        m_handlersToRemove.erase(queued);
        return;
    }
    // Queued handlers are sorted into their list later by type, which touches finds again with
    // dynamic_cast.
    m_handlersToAdd->addObject(handler);
    m_toAdd = true;
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* delegate, int priority)
{
    addDelegate(CCStandardTouchHandler::handlerWithDelegate(delegate, priority), m_standardHandlers);
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches)
{
    addDelegate(
        CCTargetedTouchHandler::handlerWithDelegate(delegate, priority, swallowsTouches), m_targetedHandlers);
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* delegate)
{
    if (!delegate) {
        return;
    }
    if (!m_locked) {
        forceRemoveDelegate(delegate);
        return;
    }
    // A removal cancels an addition queued in the same event.
    CCTouchHandler* pending = findHandler(m_handlersToAdd, delegate);
    if (pending) {
        m_handlersToAdd->removeObject(pending);
        return;
    }
    // Queued by receiver, not by handler, so the removal reaches whichever list holds it once the
    // event ends.
    m_handlersToRemove.push_back(delegate);
    m_toRemove = true;
}

void CCTouchDispatcher::removeAllDelegates()
{
    if (m_locked) {
        // Applied last after the event, so it also drops handlers queued for addition during the
        // same event.
        m_toQuit = true;
    } else {
        forceRemoveAllDelegates();
    }
}

CCTouchHandler* CCTouchDispatcher::findHandler(CCArray* handlers, CCTouchDelegate* delegate)
{
    if (!CCAssert(handlers && delegate, "null handler list or receiver")) {
        return nullptr;
    }
    // Linear scan; a receiver appears at most once per list, as forceAddHandler asserts.
    for (unsigned i = 0; i < handlers->count(); ++i) {
        auto* handler = static_cast<CCTouchHandler*>(handlers->objectAtIndex(i));
        if (handler && handler->getDelegate() == delegate) {
            return handler;
        }
    }
    return nullptr;
}

void CCTouchDispatcher::forceAddHandler(CCTouchHandler* handler, CCArray* handlers)
{
    // position counts handlers with strictly lower priority, so the new one goes before every
    // equal one: with priorities 1, 3, 3, 5 a new 3 lands at index 1.
    unsigned position = 0;
    for (unsigned i = 0; i < handlers->count(); ++i) {
        auto* other = static_cast<CCTouchHandler*>(handlers->objectAtIndex(i));
        if (!other) {
            continue;
        }
        if (other->getPriority() < handler->getPriority()) {
            ++position;
        }
        // A receiver already in this list stops the insert, and the first registration stays.
        if (!CCAssert(other->getDelegate() != handler->getDelegate(), "receiver registered twice")) {
            return;
        }
    }
    handlers->insertObject(handler, position);
}

void CCTouchDispatcher::forceRemoveDelegate(CCTouchDelegate* delegate)
{
    // A receiver may sit in both lists, so both are searched.
    CCTouchHandler* handler = findHandler(m_standardHandlers, delegate);
    if (handler) {
        m_standardHandlers->removeObject(handler);
    }
    handler = findHandler(m_targetedHandlers, delegate);
    if (handler) {
        m_targetedHandlers->removeObject(handler);
    }
}

void CCTouchDispatcher::forceRemoveAllDelegates()
{
    m_standardHandlers->removeAllObjects();
    m_targetedHandlers->removeAllObjects();
}

// unswallowed is null when no standard handler will see the set; swallowing then only ends the
// search for that touch.
void CCTouchDispatcher::dispatchTargeted(CCSet* touches, CCSet* unswallowed, void* event, unsigned kind)
{
    for (CCSet::const_iterator it = touches->begin(); it != touches->end(); ++it) {
        auto* touch = static_cast<CCTouch*>(*it);
        // Handlers are tried in list order, lowest priority first, until a swallowing one hears
        // the touch.
        for (unsigned i = 0; i < m_targetedHandlers->count(); ++i) {
            auto* handler = static_cast<CCTargetedTouchHandler*>(m_targetedHandlers->objectAtIndex(i));
            if (!handler) {
                break;
            }
            CCTouchDelegate* delegate = handler->getDelegate();
            CCSet* claimed = handler->getClaimedTouches();
            bool heard = false;
            // Only a began event can claim; later events reach a handler only for touches it
            // claimed.
            if (kind == kTouchBegan) {
                heard = delegate->ccTouchBegan(touch, event);
                if (heard) {
                    claimed->addObject(touch);
                }
            } else if (claimed->containsObject(touch)) {
                heard = true;
                if (kind == kTouchMoved) {
                    delegate->ccTouchMoved(touch, event);
                } else {
                    if (kind == kTouchEnded) {
                        delegate->ccTouchEnded(touch, event);
                    } else {
                        delegate->ccTouchCancelled(touch, event);
                    }
                    // An ended or cancelled touch leaves the claimed set, so the handler hears
                    // nothing more of it.
                    claimed->removeObject(touch);
                }
            }
            // A swallowing handler hides the touch from every handler after it, targeted and
            // standard alike.
            if (heard && handler->isSwallowsTouches()) {
                if (unswallowed) {
                    unswallowed->removeObject(touch);
                }
                break;
            }
        }
    }
}

void CCTouchDispatcher::touches(CCSet* touches, void* event, unsigned kind)
{
    if (!CCAssert(kind < kTouchKindCount, "unknown touch kind") || !touches) {
        return;
    }
    // Locked before any callback, so receivers that register or unregister during it only queue
    // the change.
    m_locked = true;

    // Swallowing only needs a set of its own when standard handlers will see it.
    const bool needsMutableSet = m_targetedHandlers->count() > 0 && m_standardHandlers->count() > 0;
    // With only one kind present, the caller's set is used directly and never changed.
    CCSet* mutableTouches = needsMutableSet ? touches->mutableCopy() : touches;

    if (m_targetedHandlers->count() > 0) {
        dispatchTargeted(touches, needsMutableSet ? mutableTouches : nullptr, event, kind);
    }

    // A set emptied by swallowing reaches no standard handler.
    if (m_standardHandlers->count() > 0 && mutableTouches->count() > 0) {
        for (unsigned i = 0; i < m_standardHandlers->count(); ++i) {
            auto* handler = static_cast<CCTouchHandler*>(m_standardHandlers->objectAtIndex(i));
            if (!handler) {
                break;
            }
            CCTouchDelegate* delegate = handler->getDelegate();
            switch (kind) {
            case kTouchBegan:
                delegate->ccTouchesBegan(mutableTouches, event);
                break;
            case kTouchMoved:
                delegate->ccTouchesMoved(mutableTouches, event);
                break;
            case kTouchEnded:
                delegate->ccTouchesEnded(mutableTouches, event);
                break;
            // kind was checked against kTouchKindCount above, so the default is the cancelled
            // case.
            default:
                delegate->ccTouchesCancelled(mutableTouches, event);
                break;
            }
        }
    }

    // Only the copy is released; the caller's set is left as given.
    if (needsMutableSet) {
        mutableTouches->release();
    }

    // Unlocked first, so the force methods below change the arrays directly instead of queueing
    // again.
    m_locked = false;
    if (m_toRemove) {
        m_toRemove = false;
        for (CCTouchDelegate* delegate : m_handlersToRemove) {
            forceRemoveDelegate(delegate);
        }
        m_handlersToRemove.clear();
    }
    if (m_toAdd) {
        m_toAdd = false;
        // Each queued handler goes to the list of its own kind, told apart by dynamic type.
        for (unsigned i = 0; i < m_handlersToAdd->count(); ++i) {
            auto* handler = static_cast<CCTouchHandler*>(m_handlersToAdd->objectAtIndex(i));
            if (dynamic_cast<CCTargetedTouchHandler*>(handler)) {
                forceAddHandler(handler, m_targetedHandlers);
            } else {
                forceAddHandler(handler, m_standardHandlers);
            }
        }
        m_handlersToAdd->removeAllObjects();
    }
    if (m_toQuit) {
        m_toQuit = false;
        forceRemoveAllDelegates();
    }
}

void CCTouchDispatcher::touchesBegan(CCSet* touches, void* event)
{
    // Dropped before anything is locked when dispatch is off.
    if (m_dispatchEvents) {
        this->touches(touches, event, kTouchBegan);
    }
}

void CCTouchDispatcher::touchesMoved(CCSet* touches, void* event)
{
    if (m_dispatchEvents) {
        this->touches(touches, event, kTouchMoved);
    }
}

void CCTouchDispatcher::touchesEnded(CCSet* touches, void* event)
{
    if (m_dispatchEvents) {
        this->touches(touches, event, kTouchEnded);
    }
}

void CCTouchDispatcher::touchesCancelled(CCSet* touches, void* event)
{
    if (m_dispatchEvents) {
        this->touches(touches, event, kTouchCancelled);
    }
}

} // namespace engine2d
