#include "sdk/ads/TMRequestGate.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"

TMRequestGate::~TMRequestGate() = default;

void TMRequestGate::close()
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    m_secondsLeft = kClosedSeconds;
    engine2d::CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, 0, false);
}

void TMRequestGate::setShouldRequest()
{
    if (m_closed) {
        engine2d::CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
    }
    m_closed = false;
    m_secondsLeft = 0;
}

void TMRequestGate::update(float dt)
{
    m_secondsLeft -= dt;
    if (m_secondsLeft <= 0) {
        setShouldRequest();
    }
}
