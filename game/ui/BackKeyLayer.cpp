/*
 * Builds a layer that answers the back key by calling its member handler on the target. The target
 * is kept in a CallbackTarget, which onEnter and onExit tell when the layer joins and leaves the
 * scene.
 */
#include "game/ui/BackKeyLayer.h"

using namespace engine2d;

BackKeyLayer* BackKeyLayer::create(CCObject* target, SEL_MenuHandler onBackKey)
{
    auto* layer = new BackKeyLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    // A layer just built is not yet in a scene, so this passes false and onEnter is left to tell
    // the target.
    layer->m_target.set(target, layer->isRunning());
    layer->m_onBackKey = onBackKey;
    layer->autorelease();
    return layer;
}

void BackKeyLayer::keyBackClicked()
{
    if (CCObject* target = m_target.held(); target && m_onBackKey) {
        (target->*m_onBackKey)(this);
    }
}

void BackKeyLayer::onEnter()
{
    CCLayer::onEnter();
    m_target.enter();
}

void BackKeyLayer::onExit()
{
    m_target.exit();
    CCLayer::onExit();
}
