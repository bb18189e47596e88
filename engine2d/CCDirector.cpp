#include "engine2d/CCDirector.h"

#include "engine2d/CCScheduler.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/platform/CCApplication.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/linux/FrameDriver.h"
#include "engine2d/platform/linux/MainThreadQueue.h"
#include "engine2d/support/CCNotificationCenter.h"

#include <algorithm>

namespace engine2d {

unsigned int g_drawCount = 0;

CCDirector* CCDirector::sharedDirector()
{
    static CCDisplayLinkDirector director;
    static bool initialised = false;
    if (!initialised) {
        initialised = true;
        director.init();
    }
    return &director;
}

bool CCDirector::init()
{
    m_scheduler = new CCScheduler();
    CCPoolManager::sharedPoolManager()->push();
    return true;
}

CCDirector::~CCDirector()
{
    if (m_scheduler)
        m_scheduler->release();
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::purgePoolManager();
}

void CCDirector::setScheduler(CCScheduler* scheduler)
{
    if (scheduler == m_scheduler)
        return;
    if (scheduler)
        scheduler->retain();
    if (m_scheduler)
        m_scheduler->release();
    m_scheduler = scheduler;
}

CCPoint CCDirector::convertToGL(const CCPoint& point) const
{
    return CCPoint(point.x, m_winSizeInPoints.height - point.y);
}

void CCDirector::end()
{
    m_purgeDirectorInNextLoop = true;
}

void CCDirector::pause()
{
    if (m_paused)
        return;
    m_oldAnimationInterval = m_animationInterval;
    setAnimationInterval(0.25);
    m_paused = true;
}

void CCDirector::resume()
{
    if (!m_paused)
        return;
    setAnimationInterval(m_oldAnimationInterval);
    FrameClock::now(m_lastUpdate);
    m_paused = false;
    m_deltaTime = 0;
    // The first tick after the pause must not advance time at all.
    m_nextDeltaTimeZero = true;
}

void CCDirector::calculateDeltaTime()
{
    double now = 0;
    if (!FrameClock::now(now)) {
        m_deltaTime = 0;
        return;
    }
    if (m_nextDeltaTimeZero) {
        m_deltaTime = 0;
        m_nextDeltaTimeZero = false;
    } else {
        m_deltaTime = static_cast<float>(std::max(0.0, now - m_lastUpdate));
    }
    m_lastUpdate = now;
}

void CCDirector::drawScene()
{
    calculateDeltaTime();
    if (!m_paused)
        m_scheduler->update(m_deltaTime);

    ++m_totalFrames;
}

void CCDirector::purgeDirector()
{
    stopAnimation();

    CCNotificationCenter::purgeNotificationCenter();
}

void CCDisplayLinkDirector::startAnimation()
{
    FrameClock::now(m_lastUpdate);
    m_invalid = false;
    CCApplication::setAnimationInterval(m_animationInterval);
}

void CCDisplayLinkDirector::stopAnimation()
{
    m_invalid = true;
}

void CCDisplayLinkDirector::setAnimationInterval(double seconds)
{
    m_animationInterval = seconds;
    if (!m_invalid) {
        stopAnimation();
        startAnimation();
    }
}

void CCDisplayLinkDirector::mainLoop()
{
    if (m_purgeDirectorInNextLoop) {
        m_purgeDirectorInNextLoop = false;
        purgeDirector();
        return;
    }
    if (m_invalid)
        return;
    // Work finished on other threads (network replies) reaches the game
    // inside a frame, before the scheduler runs.
    MainThreadQueue::drain();
    drawScene();
    CCPoolManager::sharedPoolManager()->pop();
}

} // namespace engine2d
