/*
 * Runs the game's display: one process-wide director owns the scene stack, the scheduler, the
 * action manager, the touch and keypad dispatchers and the accelerometer, sets up GL state and the
 * projection for its view, and draws every frame. Each mainLoop call either purges the director,
 * when end() asked for it, or drains the main-thread queue, runs drawScene and drains the
 * autorelease pool. drawScene works out the time step, updates the scheduler unless paused,
 * clears, swaps in any requested scene, visits the running scene, the overlay and the statistics,
 * flushes the quad queue and swaps buffers. pushScene and replaceScene only record the next scene:
 * it goes on stage at the start of the next frame's drawing.
 */
#include "engine2d/CCDirector.h"

#include "engine2d/CCScheduler.h"
#include "engine2d/actions/CCActionManager.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/label_nodes/CCLabelBMFont.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/CCAccelerometer.h"
#include "engine2d/platform/CCApplication.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCConfiguration.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/shaders/ccQuadQueue.h"
#include "engine2d/sprite_nodes/CCAnimationCache.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/CCNotificationCenter.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/support/MatrixStack.h"
#include "engine2d/support/user_default/CCUserDefault.h"
#include "engine2d/textures/CCTextureCache.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"

#include <algorithm>
#include <initializer_list>
#include <cstdio>

namespace engine2d {

namespace {

// A node the director shows by itself (the running scene, the overlay) enters
// and leaves the stage the way a child does when added to or taken from a
// parent that is already showing.
void putOnStage(CCNode* node)
{
    node->onEnter();
    node->onEnterTransitionDidFinish();
}

// Releases the director's hold too; cleanup stops the node's actions and
// timers, which a scene kept on the stack for later skips.
void takeOffStage(CCNode* node, bool cleanup)
{
    node->onExit();
    if (cleanup) {
        node->cleanup();
    }
    // Balances the retain taken by setNextScene or setOverlayNode; the node may be freed here, so
    // callers clear or overwrite their pointer to it.
    node->release();
}

} // namespace

// Counts draw calls across frames; only showStats sets it back to zero, so without statistics it
// keeps counting and readers take differences.
unsigned int g_drawCount = 0;

CCDirector* CCDirector::sharedDirector()
{
    static CCDisplayLinkDirector director;
    // init runs once, on the first call, not in the constructor; the director lives until static
    // destruction at exit, when its destructor runs.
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
    // Held until the destructor releases it with the other parts.
    m_scenesStack->retain();
    m_scheduler = new CCScheduler();
    m_actionManager = new CCActionManager();
    // The action manager is updated by the scheduler each frame, so actions advance inside
    // drawScene's scheduler update.
    m_scheduler->scheduleUpdateForTarget(m_actionManager, 0, false);
    m_touchDispatcher = new CCTouchDispatcher();
    m_touchDispatcher->init();
    m_keypadDispatcher = new CCKeypadDispatcher();
    m_accelerometer = new CCAccelerometer();
    // A pool for the director's lifetime, popped again in the destructor.
    CCPoolManager::sharedPoolManager()->push();
    return true;
}

CCDirector::~CCDirector()
{
    // A program that stops without ending the director still has its scene
    // on the stage: the scene leaves it first, while the dispatchers and the
    // scheduler its nodes unregister from are there.
    takeScenesOffStage();
    releaseStatsLabels();
    for (CCObject* part : std::initializer_list<CCObject*> {
             m_scenesStack, m_scheduler, m_actionManager, m_touchDispatcher, m_keypadDispatcher }) {
        if (part) {
            part->release();
        }
    }
    // The accelerometer is not reference-counted: it is owned outright, as setAccelerometer also
    // shows.
    delete m_accelerometer;
    // Pops the pool pushed in init, then drops the pool manager, so this runs after every release
    // above.
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::purgePoolManager();
}

// The setters keep their objects through setRetained; the destructor releases whatever is held at
// exit.
void CCDirector::setScheduler(CCScheduler* scheduler) { setRetained(m_scheduler, scheduler); }

void CCDirector::setActionManager(CCActionManager* actionManager)
{
    setRetained(m_actionManager, actionManager);
}

void CCDirector::setTouchDispatcher(CCTouchDispatcher* touchDispatcher)
{
    setRetained(m_touchDispatcher, touchDispatcher);
}

void CCDirector::setKeypadDispatcher(CCKeypadDispatcher* keypadDispatcher)
{
    setRetained(m_keypadDispatcher, keypadDispatcher);
}

void CCDirector::setAccelerometer(CCAccelerometer* accelerometer)
{
    // Without this check the accelerometer being installed would be deleted; otherwise the old one
    // goes and the new one is owned from here on.
    if (accelerometer == m_accelerometer) {
        return;
    }
    delete m_accelerometer;
    m_accelerometer = accelerometer;
}

void CCDirector::setOpenGLView(CCEGLView* view)
{
    if (!CCAssert(view, "opengl view should not be null")) {
        return;
    }
    // The view is a process-wide object that outlives the director: it is
    // replaced here, never destroyed.
    if (view == m_openGLView) {
        return;
    }
    m_openGLView = view;
    m_winSizeInPoints = view->getSize();
    // Pixels are points times the content scale: a 480x320 view at 2.0 gives 960x640.
    m_winSizeInPixels = CCSize(
        m_winSizeInPoints.width * m_contentScaleFactor, m_winSizeInPoints.height * m_contentScaleFactor);
    createStatsLabel();
    // Needs m_openGLView set above, since setGLDefaultValues asserts it.
    setGLDefaultValues();
    if (m_contentScaleFactor != 1.0f) {
        updateContentScaleFactor();
    }
    view->setTouchDelegate(m_touchDispatcher);
    m_touchDispatcher->setDispatchEvents(true);
}

void CCDirector::setGLDefaultValues()
{
    if (!CCAssert(m_openGLView, "opengl view should not be null")) {
        return;
    }
    ccGLEnable(GLServerStateBlend);
    // Premultiplied-alpha blending: colours arrive already multiplied by their alpha.
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    setDepthTest(true);
    // Re-applies the stored projection with the new window sizes.
    setProjection(m_projection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void CCDirector::setDepthTest(bool on)
{
    if (!m_openGLView) {
        return;
    }
    m_depthTest = on;
    if (on) {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        // With LEQUAL, something drawn later at the same depth still passes and shows over what is
        // there.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void CCDirector::setProjection(ccDirectorProjection projection)
{
    // Quads queued so far are drawn with the matrices they were queued under, before these change.
    ccQuadQueueFlush();
    const float width = m_winSizeInPoints.width;
    const float height = m_winSizeInPoints.height;
    const float widthInPixels = m_winSizeInPixels.width;
    const float heightInPixels = m_winSizeInPixels.height;
    const float scale = m_contentScaleFactor;

    if (m_openGLView) {
        m_openGLView->setViewPortInPoints(0, 0, widthInPixels, heightInPixels);
        if (scale != 1.0f) {
            glViewport(static_cast<int>(-widthInPixels) / 2, static_cast<int>(-heightInPixels) / 2,
                static_cast<int>(widthInPixels * scale), static_cast<int>(heightInPixels * scale));
        }
    }

    // The eye's distance grows with the pixel height: 640 pixels give about 553.4.
    const float zEye = heightInPixels / 1.1566f;
    float zNear = 0.5f;
    float zFar = 1500.0f;
    // Here near and far hug the z = 0 plane: at 640 pixels high, about 233.4 and 873.4.
    if (m_openGLView && m_openGLView->isIpad() && m_openGLView->getMainScreenScale() > 1.0f) {
        zNear = zEye - heightInPixels / 2;
        zFar = zEye + heightInPixels / 2;
    }

    matrixStackMode(GL_PROJECTION);
    matrixStackLoadIdentity();
    Matrix4 perspective;
    mat4Perspective(&perspective, 60, widthInPixels / heightInPixels, zNear, zFar);
    matrixStackMultiply(&perspective);

    matrixStackMode(GL_MODELVIEW);
    matrixStackLoadIdentity();
    Vector3 eye;
    Vector3 centre;
    Vector3 up;
    // The eye sits over the middle of the window in points, looking straight down at z = 0 with y
    // up.
    vec3Fill(&eye, width / 2, height / 2, zEye);
    vec3Fill(&centre, width / 2, height / 2, 0.0f);
    vec3Fill(&up, 0.0f, 1.0f, 0.0f);
    Matrix4 lookAt;
    mat4LookAt(&lookAt, &eye, &centre, &up);
    matrixStackMultiply(&lookAt);

    // Every projection value yields the same matrices here; it is recorded so reshapeProjection
    // and setContentScaleFactor can apply it again.
    m_projection = projection;
}

void CCDirector::reshapeProjection()
{
    if (!m_openGLView) {
        return;
    }
    m_winSizeInPoints = m_openGLView->getSize();
    m_winSizeInPixels = CCSize(
        m_winSizeInPoints.width * m_contentScaleFactor, m_winSizeInPoints.height * m_contentScaleFactor);
    setProjection(m_projection);
}

void CCDirector::setContentScaleFactor(float factor)
{
    // An unchanged factor leaves the projection as it is.
    if (factor == m_contentScaleFactor) {
        return;
    }
    m_contentScaleFactor = factor;
    m_winSizeInPixels = CCSize(m_winSizeInPoints.width * factor, m_winSizeInPoints.height * factor);
    // Without a view the factor is still stored; setOpenGLView applies it once a view arrives.
    if (m_openGLView) {
        updateContentScaleFactor();
    }
    setProjection(m_projection);
}

void CCDirector::updateContentScaleFactor()
{
    if (m_openGLView->canSetContentScaleFactor()) {
        m_openGLView->setContentScaleFactor(m_contentScaleFactor);
        // Only ever set true here, never back to false.
        m_contentScaleSupported = true;
    }
}

bool CCDirector::enableRetinaDisplay(bool enabled)
{
    const float target = enabled ? 2.0f : 1.0f;
    if (m_contentScaleFactor == target) {
        // Already at the wanted scale: true when turning on what is on, false when turning off
        // what is off.
        return enabled;
    }
    if (!m_openGLView || !m_openGLView->canSetContentScaleFactor()) {
        return false;
    }
    if (m_openGLView->getMainScreenScale() == 1.0f) {
        return false;
    }
    setContentScaleFactor(target);
    // The statistics labels are remade for the new scale.
    createStatsLabel();
    m_retinaDisplay = m_contentScaleFactor == 2.0f;
    return true;
}

CCPoint CCDirector::convertToGL(const CCPoint& point) const
{
    // Flips y against the window height: in a window 320 points high, (10, 300) becomes (10, 20).
    return CCPoint(point.x, m_winSizeInPoints.height - point.y);
}

void CCDirector::runWithScene(CCScene* scene)
{
    if (!CCAssert(scene, "the scene should not be null")) {
        return;
    }
    // Only for the first scene; later changes go through pushScene or replaceScene.
    if (!CCAssert(!m_runningScene, "m_pRunningScene should be null")) {
        return;
    }
    pushScene(scene);
    startAnimation();
}

void CCDirector::pushScene(CCScene* scene)
{
    if (!CCAssert(scene, "the scene should not be null")) {
        return;
    }
    // The scene below stays on the stack without cleanup, so it can be shown again with its
    // actions.
    m_sendCleanupToScene = false;
    m_scenesStack->addObject(scene);
    m_nextScene = scene;
}

void CCDirector::replaceScene(CCScene* scene)
{
    if (!CCAssert(scene, "the scene should not be null")) {
        return;
    }
    // With nothing to replace, the scene goes onto the empty stack.
    const unsigned int count = m_scenesStack->count();
    // The replaced scene is cleaned when it leaves the stage in setNextScene.
    m_sendCleanupToScene = true;
    if (count == 0) {
        m_scenesStack->addObject(scene);
    } else {
        m_scenesStack->replaceObjectAtIndex(count - 1, scene);
    }
    m_nextScene = scene;
}

// Deferred to the next mainLoop, so the frame under way finishes before the purge.
void CCDirector::end() { m_purgeDirectorInNextLoop = true; }

void CCDirector::endNow()
{
    // Cleared so a later mainLoop does not purge a second time.
    m_purgeDirectorInNextLoop = false;
    purgeDirector();
}

void CCDirector::pause()
{
    if (m_paused) {
        return;
    }
    // Four frames a second while paused; the guard above keeps a second pause from saving 0.25 as
    // the interval to return to.
    m_oldAnimationInterval = m_animationInterval;
    setAnimationInterval(0.25);
    m_paused = true;
}

void CCDirector::resume()
{
    if (!m_paused) {
        return;
    }
    setAnimationInterval(m_oldAnimationInterval);
    // Time spent paused is not counted in the next step.
    FrameClock::now(m_lastUpdate);
    m_paused = false;
    m_deltaTime = 0;
    // The first tick after the pause must not advance time at all.
    m_nextDeltaTimeZero = true;
}

void CCDirector::calculateDeltaTime()
{
    double now = 0;
    // When the clock fails the step is zero and the last update time stays as it was.
    if (!FrameClock::now(now)) {
        m_deltaTime = 0;
        return;
    }
    if (m_nextDeltaTimeZero) {
        m_deltaTime = 0;
        m_nextDeltaTimeZero = false;
    } else {
        // Never negative: if the clock reads 0.5 after 0.6, the step is 0.
        m_deltaTime = static_cast<float>(std::max(0.0, now - m_lastUpdate));
    }
    m_lastUpdate = now;
}

void CCDirector::setOverlayNode(CCNode* node)
{
    if (node == m_overlayNode) {
        return;
    }
    // The new overlay enters before the old one leaves; null just removes the current one.
    if (node) {
        node->retain();
        putOnStage(node);
    }
    if (m_overlayNode) {
        takeOffStage(m_overlayNode, true);
    }
    m_overlayNode = node;
}

void CCDirector::drawScene()
{
    calculateDeltaTime();
    // A paused director keeps drawing but freezes the scheduler, and with it every action.
    if (!m_paused) {
        m_scheduler->update(m_deltaTime);
    }

    if (m_openGLView) {
        // Without the depth test nothing reads the depth buffer: clearing it
        // would be a second full-screen pass for nothing.
        glClear(m_depthTest ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    }

    // After the scheduler update, before drawing, so a new scene is drawn in the frame it becomes
    // running.
    if (m_nextScene) {
        setNextScene();
    }

    if (m_openGLView) {
        // Keeps scenes' transforms from changing the modelview matrix that setProjection built.
        matrixStackPush();
        if (m_runningScene) {
            m_runningScene->visit();
        }
        if (m_overlayNode) {
            m_overlayNode->visit();
        }
        if (m_displayStats) {
            showStats();
        }
        matrixStackPop();
    }

    // Counted even without a view.
    ++m_totalFrames;

    if (m_openGLView) {
        // Quads still queued must reach this frame before the swap.
        ccQuadQueueFlush();
        m_openGLView->swapBuffers();
        if (m_displayStats) {
            double now = 0;
            if (FrameClock::now(now)) {
                // Time from this frame's start to after the swap: the cost of the frame, not the
                // interval between frames.
                m_secondsPerFrame = static_cast<float>(now - m_lastUpdate);
            }
        }
    }
}

void CCDirector::setNextScene()
{
    if (m_runningScene) {
        // The old scene's onExit runs before the new scene's onEnter.
        takeOffStage(m_runningScene, m_sendCleanupToScene);
    }
    m_runningScene = m_nextScene;
    // Balanced by the release in takeOffStage when this scene leaves.
    m_runningScene->retain();
    m_nextScene = nullptr;
    putOnStage(m_runningScene);
}

void CCDirector::purgeCachedData()
{
    CCLabelBMFont::purgeCachedData();
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

void CCDirector::showStats()
{
    ++m_frames;
    m_accumDt += m_deltaTime;
    if (m_FPSLabel && m_SPFLabel && m_drawsLabel) {
        // About ten refreshes a second: at 60 fps, 7 frames add up to about 0.117 s, giving 7 /
        // 0.117 = 60.0.
        if (m_accumDt > 0.1f) {
            // Each figure fits the statistics text of 10 bytes.
            char text[10];
            std::snprintf(text, sizeof text, "%.3f", m_secondsPerFrame);
            m_SPFLabel->setString(text);
            m_frameRate = m_frames / m_accumDt;
            m_frames = 0;
            m_accumDt = 0;
            std::snprintf(text, sizeof text, "%.1f", m_frameRate);
            m_FPSLabel->setString(text);
            std::snprintf(text, sizeof text, "%4d", static_cast<int>(g_drawCount));
            m_drawsLabel->setString(text);
        }
        m_drawsLabel->visit();
        m_FPSLabel->visit();
        m_SPFLabel->visit();
    }
    // The draw figure shows the count of the current frame up to this point, taken when the labels
    // refresh.
    g_drawCount = 0;
}

void CCDirector::releaseStatsLabels()
{
    for (CCLabelTTF** label : { &m_FPSLabel, &m_SPFLabel, &m_drawsLabel }) {
        if (*label) {
            (*label)->release();
        }
        *label = nullptr;
    }
}

void CCDirector::createStatsLabel()
{
    // Old labels go first, so creating them again does not keep the previous ones.
    releaseStatsLabels();
    struct Spec {
        CCLabelTTF** label;
        const char* text;
        CCPoint position;
    };
    const Spec labels[] = {
        { &m_FPSLabel, "00.0", CCPoint(20, 10) },
        { &m_SPFLabel, "0.000", CCPoint(25, 30) },
        { &m_drawsLabel, "000", CCPoint(20, 50) },
    };
    for (const Spec& spec : labels) {
        CCLabelTTF* label = CCLabelTTF::labelWithString(spec.text, "Arial", 16);
        if (!label) {
            // A label that cannot be made stays null, and showStats then draws no statistics at
            // all.
            continue;
        }
        // Kept until releaseStatsLabels.
        label->retain();
        label->setPosition(spec.position);
        *spec.label = label;
    }
}

void CCDirector::takeScenesOffStage()
{
    if (m_touchDispatcher) {
        // Touches stop reaching scene nodes before those nodes leave.
        m_touchDispatcher->removeAllDelegates();
    }
    CCScene* running = m_runningScene;
    if (running) {
        // Cleared first so the field never points at a scene that takeOffStage may free.
        m_runningScene = nullptr;
        takeOffStage(running, true);
    }
    // A scene requested but never shown (the run ended before its first
    // frame) holds the actions it started, which hold it: cleaned, it can go
    // with the stack.
    if (m_nextScene && m_nextScene != running) {
        m_nextScene->cleanup();
    }
    m_nextScene = nullptr;
    if (m_scenesStack) {
        m_scenesStack->removeAllObjects();
    }
    // The overlay leaves last, with cleanup.
    setOverlayNode(nullptr);
}

void CCDirector::purgeDirector()
{
    takeScenesOffStage();
    // Marks the director invalid, so mainLoop draws nothing from here on.
    stopAnimation();

    releaseStatsLabels();

    CCLabelBMFont::purgeCachedData();
    CCAnimationCache::purgeSharedAnimationCache();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    CCConfiguration::purgeConfiguration();
    CClassFactory::purge();
    CCUserDefault::purgeSharedUserDefault();
    CCNotificationCenter::purgeNotificationCenter();
    // The cached GL state no longer matches after the purges, so the next use sets each state
    // afresh.
    ccGLInvalidateStateCache();

    if (m_openGLView) {
        m_openGLView->end();
    }
    // The view is ended and forgotten, not destroyed.
    m_openGLView = nullptr;
}

void CCDisplayLinkDirector::startAnimation()
{
    // The next step is measured from now, not from before the stop.
    FrameClock::now(m_lastUpdate);
    m_invalid = false;
    CCApplication::setAnimationInterval(m_animationInterval);
}

void CCDisplayLinkDirector::stopAnimation() { m_invalid = true; }

void CCDisplayLinkDirector::setAnimationInterval(double seconds)
{
    m_animationInterval = seconds;
    // While running, the new interval takes effect at once; while stopped it is only stored for
    // the next startAnimation.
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
        // A purge frame draws nothing.
        return;
    }
    if (m_invalid) {
        return;
    }
    // Work finished on other threads (network replies) reaches the game
    // inside a frame, before the scheduler runs.
    MainThreadQueue::drain();
    drawScene();
    // Drains what was autoreleased during the frame.
    CCPoolManager::sharedPoolManager()->pop();
}

} // namespace engine2d
