/*
 * Runs a session controller's life cycle: init clears the started flag, initWithDelegate also
 * keeps the delegate and owning scene, and start and stop wrap each state change in will and did
 * notifications to the delegate.
 */
#include "framework/CCSessionController.h"

using namespace engine2d;

void CCSessionController::update(float) { }

bool CCSessionController::init()
{
    m_started = false;
    return true;
}

bool CCSessionController::initWithDelegate(CCSesstionControllerDelegate* delegate, QNScene* owner)
{
    if (!init()) {
        return false;
    }
    m_owner = owner;
    m_delegate = delegate;
    return true;
}

void CCSessionController::onTouchEvent(QNControl*, CCPoint) { }

void CCSessionController::start()
{
    if (m_started) {
        return;
    }
    // The will notification runs while isStarted still reports the old state, and the did
    // notification runs after the change; a repeated start or stop sends nothing.
    notifyWillStart();
    m_started = true;
    notifyDidStart();
}

void CCSessionController::stop()
{
    if (!m_started) {
        return;
    }
    notifyWillStop();
    m_started = false;
    notifyDidStop();
}

void CCSessionController::notifyWillStart()
{
    if (m_delegate) {
        m_delegate->sessionControllerWillStart(this);
    }
}

void CCSessionController::notifyDidStart()
{
    if (m_delegate) {
        m_delegate->sessionControllerDidStart(this);
    }
}

void CCSessionController::notifyWillStop()
{
    if (m_delegate) {
        m_delegate->sessionControllerWillStop(this);
    }
}

void CCSessionController::notifyDidStop()
{
    if (m_delegate) {
        m_delegate->sessionControllerDidStop(this);
    }
}
