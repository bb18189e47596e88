// Drawing a node's subtree only inside a rectangle, through the scissor test:
// rolling counters, progress fills and scrolling lists cut what passes their
// edges.
#pragma once

#include <functional>

#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {

class CCNode;

// Clips to a rectangle of the parent's space. A rectangle of no size first
// becomes the node's position and content size.
void visitClipped(CCNode& node, CCRect& clipRect, const std::function<void()>& visit);

// The world rectangle that visitClipped cuts to, for the same node and
// rectangle (a rectangle of no size becomes the node's position and size).
CCRect clippedWorldRect(CCNode& node, CCRect& clipRect);

// Clips to the node's own bounds (its content size from its origin).
void visitWithinBounds(CCNode& node, const std::function<void()>& visit);

} // namespace engine2d
