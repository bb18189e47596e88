// The how-to-play screen the start menu opens.
#pragma once

#include "game/ui/HowToPlayLayerBase.h"

class HowToPlayLayer : public HowToPlayLayerBase {
public:
    // Initialised and autoreleased; null when the layer cannot be made.
    static HowToPlayLayer* create();
};
