// Hands every touch event to the registered receivers. Targeted handlers come
// first, by priority: each may claim a touch as it begins and then hears its
// moves and its end, and a swallowing one hides its claimed touches from
// everyone after it. Standard handlers then get the touches nobody swallowed,
// as one set. Lower priorities come first; among equal priorities the latest
// registration comes first.
//
// While an event is dispatched the lists are locked: registrations, removals
// and a remove-all made from callbacks are queued and applied after the event,
// removals first, then additions, then the remove-all.
#pragma once

#include <vector>

#include "engine2d/cocoa/CCObject.h"
#include "engine2d/touch_dispatcher/EGLTouchDelegate.h"

namespace engine2d {

class CCArray;
class CCSet;
class CCTouchDelegate;
class CCTouchHandler;

class CCTouchDispatcher : public CCObject, public EGLTouchDelegate {
public:
    CCTouchDispatcher();
    ~CCTouchDispatcher() override;

    bool init();

    // While off, every event is dropped.
    bool isDispatchEvents() const { return m_dispatchEvents; }
    void setDispatchEvents(bool dispatchEvents) { m_dispatchEvents = dispatchEvents; }

    void addStandardDelegate(CCTouchDelegate* delegate, int priority);
    void addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(CCTouchDelegate* delegate);
    void removeAllDelegates();

    // The first handler of the list whose receiver is the given one, or null.
    CCTouchHandler* findHandler(CCArray* handlers, CCTouchDelegate* delegate);

    void touchesBegan(CCSet* touches, void* event) override;
    void touchesMoved(CCSet* touches, void* event) override;
    void touchesEnded(CCSet* touches, void* event) override;
    void touchesCancelled(CCSet* touches, void* event) override;

private:
    enum TouchKind { kTouchBegan = 0, kTouchMoved, kTouchEnded, kTouchCancelled, kTouchKindCount };

    void addDelegate(CCTouchHandler* handler, CCArray* handlers);
    void forceAddHandler(CCTouchHandler* handler, CCArray* handlers);
    void forceRemoveDelegate(CCTouchDelegate* delegate);
    void forceRemoveAllDelegates();
    void touches(CCSet* touches, void* event, unsigned kind);
    void dispatchTargeted(CCSet* touches, CCSet* unswallowed, void* event, unsigned kind);

    CCArray* m_targetedHandlers = nullptr;
    CCArray* m_standardHandlers = nullptr;
    bool m_locked = false;
    bool m_toAdd = false;
    bool m_toRemove = false;
    CCArray* m_handlersToAdd = nullptr;
    std::vector<CCTouchDelegate*> m_handlersToRemove;
    bool m_toQuit = false;
    bool m_dispatchEvents = true;
};

} // namespace engine2d
