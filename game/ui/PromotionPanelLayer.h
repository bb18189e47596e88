// The layer the start menu's promotion panel hangs on, over the main menu.
// The start menu hides while a panel is open, so the panel itself must
// take the back key: the key closes the panel as its close button does,
// and nothing under it hears the key meanwhile.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "game/ui/CallbackTarget.h"

class PromotionPanelLayer : public engine2d::CCLayer {
public:
    // Autoreleased, keypad enabled; the back key calls the close handler
    // on the target while the layer is on the screen. Null on failure.
    static PromotionPanelLayer* create(engine2d::CCObject* target, engine2d::SEL_MenuHandler close);

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;

private:
    CallbackTarget m_target;
    engine2d::SEL_MenuHandler m_close = nullptr;
};
