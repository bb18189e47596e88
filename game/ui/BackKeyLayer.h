// A layer that draws nothing of its own and answers the back key by calling
// its target: it lets a view that is not a layer, or whose own layer cannot
// hold the key (the start menu hides under its promotion panel; the
// tutorial's instruction bar is a sprite), take the key while it is shown.
// Whatever hangs on the layer is on screen exactly while the layer is.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "game/ui/BackKeyPanel.h"
#include "game/ui/CallbackTarget.h"

class BackKeyLayer : public BackKeyPanel<engine2d::CCLayer> {
public:
    // Autoreleased, or null. The handler hears the layer as its sender, and
    // only while the layer is in the scene.
    static BackKeyLayer* create(engine2d::CCObject* target, engine2d::SEL_MenuHandler onBackKey);

    void keyBackClicked() override;
    void onEnter() override;
    void onExit() override;

private:
    CallbackTarget m_target;
    engine2d::SEL_MenuHandler m_onBackKey = nullptr;
};
