/*
 * Keeps one shared CameraAnimation, made on first use and freed by purgeSharedCameraAnimation.
 * startShake stores the amplitude and interval and queues a delayed resetShake. update, called
 * from outside, moves the root camera to a new random offset each time more than the interval has
 * passed. resetShake zeroes the state and puts the camera back at the origin.
 */
#include "game/effects/CameraAnimation.h"

#include <cstdlib>

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/base_nodes/CCCamera.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "framework/QNGameController.h"
#include "framework/QNScene.h"

using namespace engine2d;

namespace {
CameraAnimation* sharedCamera = nullptr;
}

CameraAnimation::~CameraAnimation() { setColorLayer(nullptr); }

CameraAnimation* CameraAnimation::sharedCameraAnimation()
{
    if (!sharedCamera) {
        sharedCamera = new CameraAnimation();
        sharedCamera->initCamera();
    }
    return sharedCamera;
}

void CameraAnimation::purgeSharedCameraAnimation()
{
    if (!sharedCamera) {
        return;
    }
    // Stopping the node and its actions first keeps a pending reset from firing on a released
    // node.
    sharedCamera->onExit();
    sharedCamera->cleanup();
    sharedCamera->release();
    sharedCamera = nullptr;
}

void CameraAnimation::setColorLayer(CCLayerColor* layer)
{
    // Retaining before releasing keeps a layer passed in again from being freed in between.
    if (layer) {
        layer->retain();
    }
    if (m_colorLayer) {
        m_colorLayer->release();
    }
    m_colorLayer = layer;
}

CCNode* CameraAnimation::currentRoot()
{
    QNGameController* game = QNGameController::sharedGame();
    QNScene* scene = game ? game->getScene() : nullptr;
    return scene ? scene->getCCScene() : nullptr;
}

void CameraAnimation::placeCamera(float x, float y)
{
    if (CCNode* root = currentRoot()) {
        // With the eye one unit above the centre at the same x and y, the camera looks straight
        // down, so the view only slides by the offset.
        root->getCamera()->setEyeXYZ(x, y, 1);
        root->getCamera()->setCenterXYZ(x, y, 0);
    }
}

void CameraAnimation::initCamera()
{
    setColorLayer(CCLayerColor::create(ccColor4B { 255, 255, 255, 0 }));
    if (CCNode* root = currentRoot(); root && m_colorLayer) {
        root->addChild(m_colorLayer);
    }
    resetShake();
    m_flashing = false;
    m_fadeStep = 0;
    // Marks the node as running even though it is in no scene, so the delay queued by startShake
    // counts down.
    onEnter();
}

void CameraAnimation::startShake(int amplitude, float interval, float duration)
{
    // Offsets are drawn modulo the amplitude.
    if (amplitude < 1) {
        return;
    }
    m_shaking = true;
    m_interval = interval;
    m_amplitude = amplitude;
    // Each call queues its own reset, so a reset left over from an earlier shake also ends a later
    // one when it fires.
    runAction(CCSequence::createWithTwoActions(CCDelayTime::create(duration),
        CCCallFunc::create(this, callfunc_selector(CameraAnimation::resetShake))));
}

void CameraAnimation::resetShake()
{
    m_elapsed = 0;
    m_amplitude = 0;
    m_spare = 0;
    m_interval = 0;
    m_shaking = false;
    placeCamera(0, 0);
}

void CameraAnimation::update(float dt)
{
    if (!m_shaking || m_amplitude < 1) {
        return;
    }
    m_elapsed += dt;
    if (m_elapsed <= m_interval) {
        return;
    }
    m_elapsed = 0;
    // With amplitude 5, x and y each run from 0 to 4, so the picture only ever moves one way from
    // rest.
    const int x = std::rand() % m_amplitude;
    const int y = std::rand() % m_amplitude;
    placeCamera(static_cast<float>(x), static_cast<float>(y));
}
