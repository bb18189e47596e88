// Drawing a node's subtree only inside a rectangle of its parent's space, as
// the rolling counter and the progress fill do, through the scissor test.
#pragma once

#include <functional>

#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {
class CCNode;
}

// A rectangle of no size first becomes the node's position and content size.
void visitClipped(engine2d::CCNode& node, engine2d::CCRect& clipRect, const std::function<void()>& visit);
