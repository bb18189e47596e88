/*
 * Makes an autoreleased layer with the keypad on, whose back key sends its scene to the main menu.
 */
#include "game/scenes/KeypadLayer.h"

#include "game/scenes/FightScene.h"

KeypadLayer* KeypadLayer::create()
{
    auto* layer = new KeypadLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->setKeypadEnabled(true);
    layer->autorelease();
    return layer;
}

void KeypadLayer::keyBackClicked()
{
    // Without a scene set, the key does nothing.
    if (m_scene && !m_scene->isPaused()) {
        m_scene->leaveToMainMenu();
    }
}
