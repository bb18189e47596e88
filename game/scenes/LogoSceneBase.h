// The first scene of a launch: the launch image while the main menu's
// pictures and frames go into the caches, then, on the scene's first action
// step, the game controller's main menu, which covers the switch with a
// fade of the same image.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"

class LogoSceneBase : public engine2d::CCScene {
public:
    // Autoreleased; null when the initialiser fails.
    static LogoSceneBase* create();

    // True, also when the scene's own init failed (nothing is built then).
    virtual bool init();

private:
    void preloadMenuResources();
    // The step of the scene's one action.
    void showMainMenu();
};
