// The layer that holds the how-to-play pages: it draws them only inside a
// window in the middle of the screen, so the pages beside the current one do
// not show.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

class CHelpLayerBase : public engine2d::CCLayer {
public:
    static CHelpLayerBase* create();

    void visit() override;
    // The window, in the parent's space.
    engine2d::CCRect clipRect() const;
};
