/*
 * Makes the back key close the promotion panel: the layer stores a target and a close handler, and
 * the back key calls the handler on the target. The target is held through CallbackTarget, which
 * the layer enters and exits together with itself.
 */
#include "game/ui/PromotionPanelLayer.h"

using namespace engine2d;

PromotionPanelLayer* PromotionPanelLayer::create(CCObject* target, SEL_MenuHandler close)
{
    auto* layer = new PromotionPanelLayer();
    if (!layer->init()) {
        // The layer is not yet autoreleased, so a failed init deletes it directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    layer->m_target.set(target, false);
    layer->m_close = close;
    layer->setKeypadEnabled(true);
    return layer;
}

void PromotionPanelLayer::onEnter()
{
    CCLayer::onEnter();
    // The target is entered after the base class, and exited before it in onExit.
    m_target.enter();
}

void PromotionPanelLayer::onExit()
{
    m_target.exit();
    CCLayer::onExit();
}

void PromotionPanelLayer::keyBackClicked()
{
    // The handler receives this layer as its sender.
    if (CCObject* target = m_target.held(); target && m_close) {
        (target->*m_close)(this);
    }
}
