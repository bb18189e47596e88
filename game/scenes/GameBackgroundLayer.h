// The stage backdrop the game scene shows; the scene's UI manager (and until
// then the stage harness) makes it with the stage number.
#pragma once

#include "game/scenes/GameBackgroundLayerBase.h"

class GameBackgroundLayer : public GameBackgroundLayerBase {
public:
    // Autoreleased and initialised with the stage; null when the layer
    // cannot initialise.
    static GameBackgroundLayer* create(int stage);
};
