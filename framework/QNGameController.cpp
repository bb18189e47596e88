/*
 * Holds the one installed game controller in a file-level pointer, and each controller holds its
 * retained current scene, which run hands to the director.
 */
#include "framework/QNGameController.h"

#include "engine2d/CCDirector.h"
#include "engine2d/platform/CCCommon.h"
#include "framework/QNScene.h"

using namespace engine2d;

namespace {

QNGameController* g_sharedGame = nullptr;

} // namespace

QNGameController::~QNGameController()
{
    if (m_scene) {
        m_scene->release();
    }
}

QNGameController* QNGameController::sharedGame()
{
    CCAssert(g_sharedGame, "no game controller installed");
    return g_sharedGame;
}

bool QNGameController::hasSharedGame() { return g_sharedGame != nullptr; }

void QNGameController::setSharedGame(QNGameController* controller)
{
    if (g_sharedGame == controller) {
        return;
    }
    // The old controller is deleted, not released; installing the same pointer again returns early
    // above, so the installed controller is never deleted.
    delete g_sharedGame;
    g_sharedGame = controller;
}

void QNGameController::run()
{
    CCDirector::sharedDirector()->runWithScene(m_scene ? m_scene->getCCScene() : nullptr);
}

void QNGameController::setScene(QNScene* scene)
{
    if (scene == m_scene) {
        return;
    }
    if (m_scene) {
        // The outgoing scene stops its schedules and lets go of the shared control before its
        // release may free it.
        m_scene->unbindControl();
        m_scene->release();
    }
    if (scene) {
        scene->retain();
    }
    m_scene = scene;
}
