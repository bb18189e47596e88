// The information button area of the goods shop's cells: a picture of an
// "i" that the cell's menu item wraps. It takes no touches of its own; the
// cell handles the tap.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CObject.h"

class EBEventInfoButton : public engine2d::CObject {
public:
    // Registered as "EBEventInfoButton".
    static engine2d::CCObject* create();
    static void registerClasses();
};
