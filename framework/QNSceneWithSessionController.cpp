/*
 * Keeps three lazily made arrays: the running controllers, those queued to leave and those queued
 * to join. Starting and stopping only touch the two queues, and updateSessionControllers applies
 * them after every running controller has been ticked, removals before additions. Touch dispatch
 * and unbinding walk the same arrays; unbinding unschedules every controller in any of the three
 * before the base scene unbinds.
 */
#include "framework/QNSceneWithSessionController.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/cocoa/CCArray.h"

using namespace engine2d;

QNSceneWithSessionController::~QNSceneWithSessionController()
{
    if (m_runningControllers) {
        m_runningControllers->release();
    }
    if (m_removedControllers) {
        m_removedControllers->release();
    }
    if (m_addedControllers) {
        m_addedControllers->release();
    }
}

QNSceneWithSessionController* QNSceneWithSessionController::create(const std::string& sceneName)
{
    auto* scene = new QNSceneWithSessionController();
    if (!scene->init(sceneName)) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// Makes an owned array on first use, so the getters work in any call order; the destructor
// releases it.
CCArray* QNSceneWithSessionController::ensure(CCArray*& array)
{
    if (!array) {
        array = new CCArray();
    }
    return array;
}

CCArray* QNSceneWithSessionController::getRunningControllers() { return ensure(m_runningControllers); }

CCArray* QNSceneWithSessionController::getRemovedControllers() { return ensure(m_removedControllers); }

CCArray* QNSceneWithSessionController::getAddedControllers() { return ensure(m_addedControllers); }

bool QNSceneWithSessionController::init(const std::string& sceneName)
{
    if (!QNScene::init(sceneName)) {
        return false;
    }
    setRetained(m_removedControllers, CCArray::create());
    setRetained(m_addedControllers, CCArray::create());
    setRetained(m_runningControllers, CCArray::create());
    return true;
}

void QNSceneWithSessionController::update(float dt) { updateSessionControllers(dt); }

// The controller is started at once but is ticked only from the next update, when the added queue
// is merged into the running list.
void QNSceneWithSessionController::runSessionController(CCSessionController* controller)
{
    if (!controller) {
        return;
    }
    getAddedControllers()->addObject(controller);
    controller->prepareToRun();
    didRunSessionController(controller);
    controller->start();
}

void QNSceneWithSessionController::removeSessionController(CCSessionController* controller)
{
    if (!controller || !getRunningControllers()->containsObject(controller)) {
        return;
    }
    controller->stop();
    // A second removal in the same frame queues nothing more.
    if (!getRemovedControllers()->containsObject(controller)) {
        getRemovedControllers()->addObject(controller);
    }
}

void QNSceneWithSessionController::updateSessionControllers(float dt)
{
    CCArray* running = getRunningControllers();
    // Stops and new runs only fill the other two arrays, so the walk sees
    // the same array throughout; the scene itself may be let go of by a
    // controller that switches scenes.
    retain();
    running->retain();
    for (unsigned i = 0; i < running->count(); ++i) {
        running->objectAtIndex(i)->update(dt);
    }
    running->release();

    // Removals go first, so a controller that is stopped and run again in the same frame is
    // removed, then added back, and stays running.
    CCArray* removed = getRemovedControllers();
    if (removed->count() > 0) {
        for (unsigned i = 0; i < removed->count(); ++i) {
            getRunningControllers()->removeObject(removed->objectAtIndex(i));
        }
        removed->removeAllObjects();
    }
    CCArray* added = getAddedControllers();
    if (added->count() > 0) {
        for (unsigned i = 0; i < added->count(); ++i) {
            getRunningControllers()->addObject(added->objectAtIndex(i));
        }
        added->removeAllObjects();
    }
    // Balances the retain above; the scene may be destroyed here if a controller let go of it.
    release();
}

void QNSceneWithSessionController::unbindControl()
{
    // Unscheduling covers the queued controllers too, so one stopped or started this frame gets no
    // later selector call.
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    for (CCArray* array : { getRunningControllers(), getRemovedControllers(), getAddedControllers() }) {
        for (unsigned i = 0; i < array->count(); ++i) {
            scheduler->unscheduleAllSelectorsForTarget(array->objectAtIndex(i));
        }
    }
    QNScene::unbindControl();
}

// A controller that stops on its own is dropped at the end of the frame, like one removed through
// removeSessionController.
void QNSceneWithSessionController::sessionControllerDidStop(CCSessionController* controller)
{
    removeSessionController(controller);
}

void QNSceneWithSessionController::dispatchTouchEvent(QNControl* control, const CCPoint& point)
{
    CCArray* running = getRunningControllers();
    // The array is retained for the walk, and entries that are not session controllers are
    // skipped.
    running->retain();
    for (unsigned i = 0; i < running->count(); ++i) {
        if (auto* controller = dynamic_cast<CCSessionController*>(running->objectAtIndex(i))) {
            controller->onTouchEvent(control, point);
        }
    }
    running->release();
}
