// The root node of a screen: the director runs one scene at a time. A scene
// fills the window, its position is its lower-left corner and it rotates and
// scales about its centre.
#pragma once

#include "engine2d/base_nodes/CCNode.h"

namespace engine2d {

class CCScene : public CCNode {
public:
    CCScene();

    // Autoreleased; null when init fails.
    static CCScene* create();

    // Takes the window size from the director.
    bool init();
};

} // namespace engine2d
