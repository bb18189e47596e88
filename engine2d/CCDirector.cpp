#include "engine2d/CCDirector.h"

#include "engine2d/CCScheduler.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/CCAccelerometer.h"
#include "engine2d/platform/CCApplication.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCConfiguration.h"
#include "engine2d/platform/linux/FrameDriver.h"
#include "engine2d/platform/linux/MainThreadQueue.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/support/CCNotificationCenter.h"
#include "engine2d/support/user_default/CCUserDefault.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"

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
    m_scenesStack = CCArray::createWithCapacity(1);
    m_scenesStack->retain();
    m_scheduler = new CCScheduler();
    m_touchDispatcher = new CCTouchDispatcher();
    m_touchDispatcher->init();
    m_keypadDispatcher = new CCKeypadDispatcher();
    m_accelerometer = new CCAccelerometer();
    CCPoolManager::sharedPoolManager()->push();
    return true;
}

CCDirector::~CCDirector()
{
    if (m_runningScene)
        m_runningScene->release();
    if (m_scenesStack)
        m_scenesStack->release();
    if (m_scheduler)
        m_scheduler->release();
    if (m_touchDispatcher)
        m_touchDispatcher->release();
    if (m_keypadDispatcher)
        m_keypadDispatcher->release();
    delete m_accelerometer;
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

void CCDirector::setTouchDispatcher(CCTouchDispatcher* touchDispatcher)
{
    if (touchDispatcher == m_touchDispatcher)
        return;
    if (touchDispatcher)
        touchDispatcher->retain();
    if (m_touchDispatcher)
        m_touchDispatcher->release();
    m_touchDispatcher = touchDispatcher;
}

void CCDirector::setKeypadDispatcher(CCKeypadDispatcher* keypadDispatcher)
{
    // Retained first, so that setting the current one again keeps it alive.
    if (keypadDispatcher)
        keypadDispatcher->retain();
    if (m_keypadDispatcher)
        m_keypadDispatcher->release();
    m_keypadDispatcher = keypadDispatcher;
}

void CCDirector::setAccelerometer(CCAccelerometer* accelerometer)
{
    if (accelerometer == m_accelerometer)
        return;
    delete m_accelerometer;
    m_accelerometer = accelerometer;
}

CCPoint CCDirector::convertToGL(const CCPoint& point) const
{
    return CCPoint(point.x, m_winSizeInPoints.height - point.y);
}

void CCDirector::runWithScene(CCScene* scene)
{
    if (!CCAssert(scene, "the scene should not be null"))
        return;
    if (!CCAssert(!m_runningScene, "m_pRunningScene should be null"))
        return;
    pushScene(scene);
    startAnimation();
}

void CCDirector::pushScene(CCScene* scene)
{
    if (!CCAssert(scene, "the scene should not be null"))
        return;
    m_sendCleanupToScene = false;
    m_scenesStack->addObject(scene);
    m_nextScene = scene;
}

void CCDirector::replaceScene(CCScene* scene)
{
    if (!CCAssert(scene, "the scene should not be null"))
        return;
    // With nothing to replace, the scene goes onto the empty stack.
    const unsigned int count = m_scenesStack->count();
    m_sendCleanupToScene = true;
    if (count == 0)
        m_scenesStack->addObject(scene);
    else
        m_scenesStack->replaceObjectAtIndex(count - 1, scene);
    m_nextScene = scene;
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

    if (m_nextScene)
        setNextScene();

    ++m_totalFrames;
}

void CCDirector::setNextScene()
{
    if (m_runningScene) {
        m_runningScene->onExit();
        if (m_sendCleanupToScene)
            m_runningScene->cleanup();
        m_runningScene->release();
    }
    m_runningScene = m_nextScene;
    m_runningScene->retain();
    m_nextScene = nullptr;
    m_runningScene->onEnter();
    m_runningScene->onEnterTransitionDidFinish();
}

void CCDirector::purgeDirector()
{
    if (m_touchDispatcher)
        m_touchDispatcher->removeAllDelegates();

    if (m_runningScene) {
        m_runningScene->onExit();
        m_runningScene->cleanup();
        m_runningScene->release();
    }
    m_runningScene = nullptr;
    m_nextScene = nullptr;
    m_scenesStack->removeAllObjects();

    stopAnimation();

    CCShaderCache::purgeSharedShaderCache();
    CCConfiguration::purgeConfiguration();
    CCUserDefault::purgeSharedUserDefault();
    CCNotificationCenter::purgeNotificationCenter();
    ccGLInvalidateStateCache();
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
