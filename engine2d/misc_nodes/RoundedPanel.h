// Rounded rectangles drawn at run time, for the panels and buttons that have
// no picture in the bundle (alerts, overlays, ad panels): a fill, an optional
// outline, smooth edges, at the screen's pixel density.
#pragma once

#include "engine2d/base_nodes/ccTypes.h"

namespace engine2d {
class CCSprite;
}

namespace RoundedPanel {

// An autoreleased sprite of the size in points; an outline of width 0 has
// none. Null (reported) when the size is empty.
engine2d::CCSprite* create(float width, float height, float radius, const engine2d::ccColor4B& fill,
    const engine2d::ccColor4B& outline = { 0, 0, 0, 0 }, float outlineWidth = 0.0f);

} // namespace RoundedPanel
