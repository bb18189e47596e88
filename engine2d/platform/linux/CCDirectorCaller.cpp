#include "engine2d/platform/CCDirectorCaller.h"

#include "engine2d/CCDirector.h"
#include "engine2d/platform/linux/FrameDriver.h"

namespace engine2d {

namespace {

    CCDirectorCaller* g_sharedCaller = nullptr;

} // namespace

CCDirectorCaller* CCDirectorCaller::sharedDirectorCaller()
{
    if (!g_sharedCaller) {
        g_sharedCaller = new CCDirectorCaller();
    }
    return g_sharedCaller;
}

void CCDirectorCaller::destroy()
{
    delete g_sharedCaller;
    g_sharedCaller = nullptr;
}

CCDirectorCaller::~CCDirectorCaller()
{
    // A link left scheduled would go on calling a destroyed object (or, next
    // to a new caller's link, step the director twice per refresh).
    invalidateDisplayLink();
}

void CCDirectorCaller::invalidateDisplayLink()
{
    if (m_displayLink) {
        m_displayLink->invalidate();
    }
    m_displayLink.reset();
}

void CCDirectorCaller::startMainLoop()
{
    invalidateDisplayLink();
    m_displayLink = std::make_shared<DisplayLink>(this);
    m_displayLink->setFrameInterval(m_interval);
    m_displayLink->addToRunLoop();
}

void CCDirectorCaller::setAnimationInterval(double seconds)
{
    m_interval = static_cast<int>(seconds * 60.0);
    startMainLoop();
}

void CCDirectorCaller::doCaller(DisplayLink*) { CCDirector::sharedDirector()->mainLoop(); }

} // namespace engine2d
