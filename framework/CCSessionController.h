// A unit of game flow that lives for a while inside a framework scene and is
// ticked once per frame (a play session, a timed bonus season, the
// tutorial). Starting and stopping are announced to a delegate.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

class CCSessionController;
class QNControl;
class QNScene;

// Receives a controller's start and stop notifications.
class CCSesstionControllerDelegate {
public:
    virtual ~CCSesstionControllerDelegate() = default;
    virtual void sessionControllerWillStart(CCSessionController* controller) = 0;
    virtual void sessionControllerDidStart(CCSessionController* controller) = 0;
    virtual void sessionControllerWillStop(CCSessionController* controller) = 0;
    virtual void sessionControllerDidStop(CCSessionController* controller) = 0;
};

class CCSessionController : public engine2d::CCObject {
public:
    void update(float dt) override;
    virtual void retainController() { retain(); }
    virtual void releaseController() { release(); }
    // 0 here; the game's controllers say which kind they are.
    virtual int getSessionKind() { return 0; }
    // Clears the started flag.
    virtual bool init();
    // init, then keeps the delegate and the owning scene (neither retained).
    virtual bool initWithDelegate(CCSesstionControllerDelegate* delegate, QNScene* owner);
    virtual void onTouchEvent(QNControl* control, engine2d::CCPoint point);
    // Announce and change the started state; the same state again does nothing.
    virtual void start();
    virtual void stop();
    virtual void notifyWillStart();
    virtual void notifyDidStart();
    virtual void notifyWillStop();
    virtual void notifyDidStop();
    // Called by the scene just before start.
    virtual void prepareToRun() { }

    bool isStarted() const { return m_started; }
    QNScene* getOwner() const { return m_owner; }
    CCSesstionControllerDelegate* getDelegate() const { return m_delegate; }

private:
    bool m_started = false;
    QNScene* m_owner = nullptr;
    CCSesstionControllerDelegate* m_delegate = nullptr;
};
