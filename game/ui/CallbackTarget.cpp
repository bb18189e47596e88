/*
 * Retains the target only between enter and exit, and m_held makes repeated enters or exits retain
 * or release it at most once.
 */
#include "game/ui/CallbackTarget.h"

#include "engine2d/cocoa/CCObject.h"

CallbackTarget::~CallbackTarget() { exit(); }

void CallbackTarget::set(engine2d::CCObject* target, bool running)
{
    exit();
    m_target = target;
    if (running) {
        enter();
    }
}

void CallbackTarget::enter()
{
    if (m_target && !m_held) {
        m_target->retain();
        m_held = true;
    }
}

void CallbackTarget::exit()
{
    if (m_held) {
        m_held = false;
        m_target->release();
    }
}
