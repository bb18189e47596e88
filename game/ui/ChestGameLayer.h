// The chest round's layer as the game scene's UI manager makes it.
#pragma once

#include "game/ui/ChestGameLayerBase.h"

class ChestGameLayer : public ChestGameLayerBase {
public:
    // Autoreleased, or null when the layer cannot initialise.
    static ChestGameLayer* create();
};
