// The information button area of the goods shop's cells: a layout node
// holding the "i" button, whose tap goes to the cell (the layout's root).
// It takes no touches of its own.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CObject.h"

class EBEventInfoButton : public engine2d::CObject {
public:
    // Its side in interface points.
    static constexpr float kSide = 56.0f;

    // Registered as "EBEventInfoButton".
    static engine2d::CCObject* create();
    static void registerClasses();
};
