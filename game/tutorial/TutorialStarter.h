// What runs the first game's tutorial in a game scene: the scene's UI
// manager asks the player whether to play it. The application installs it
// at start-up.
#pragma once

#include "game/scenes/GameSceneServices.h"

class TutorialStarter : public GameSceneServices {
public:
    bool startTutorial(GameSceneBase& scene) override;
};
