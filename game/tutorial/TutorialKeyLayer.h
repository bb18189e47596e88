// A layer of the tutorial that answers the back key by calling the tutorial
// back: the closing board, whose key is its close button, and the tutorial's
// own layer under its boxes and board, whose key offers to skip the
// tutorial. It draws nothing of its own.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "game/ui/BackKeyPanel.h"
#include "game/ui/CallbackTarget.h"

class TutorialKeyLayer : public BackKeyPanel<engine2d::CCLayer> {
public:
    // Autoreleased, or null. The handler hears the layer as its sender.
    static TutorialKeyLayer* create(engine2d::CCObject* target, engine2d::SEL_MenuHandler onBackKey);

    void keyBackClicked() override;
    void onEnter() override;
    void onExit() override;

private:
    CallbackTarget m_target;
    engine2d::SEL_MenuHandler m_onBackKey = nullptr;
};
