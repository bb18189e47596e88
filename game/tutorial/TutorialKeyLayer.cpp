/*
 * Forwards the back key to a handler on a target object, passing the layer as the sender. create
 * records the target and handler, and onEnter and onExit wrap the CallbackTarget's enter and exit
 * around the base layer's own calls.
 */
#include "game/tutorial/TutorialKeyLayer.h"

using namespace engine2d;

TutorialKeyLayer* TutorialKeyLayer::create(CCObject* target, SEL_MenuHandler onBackKey)
{
    auto* layer = new TutorialKeyLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->m_target.set(target, layer->isRunning());
    layer->m_onBackKey = onBackKey;
    layer->autorelease();
    return layer;
}

void TutorialKeyLayer::keyBackClicked()
{
    // Nothing is called when the target is no longer held or no handler was given.
    if (CCObject* target = m_target.held(); target && m_onBackKey) {
        (target->*m_onBackKey)(this);
    }
}

void TutorialKeyLayer::onEnter()
{
    CCLayer::onEnter();
    m_target.enter();
}

void TutorialKeyLayer::onExit()
{
    m_target.exit();
    CCLayer::onExit();
}
