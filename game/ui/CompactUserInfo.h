// The small player panel in the HUD's top-left corner. It holds nothing of
// its own: the player's level, title and experience are on the player info
// panel.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

class CompactUserInfo : public engine2d::CCLayer {
public:
    // Autoreleased, initialised and set up.
    static CompactUserInfo* create();

    void setup() { }
};
