// What the tip bubbles share: their font and colour, and their panel, merged
// from the tip tiles; and the plate the HUD lays under a row of its marks.
#pragma once

#include "engine2d/base_nodes/ccTypes.h"

class CCSpriteMerger;

namespace tip_panels {

inline constexpr const char* kFont = "Arial Rounded MT Bold";
inline constexpr engine2d::ccColor3B kTextColour = { 220, 210, 108 };
inline constexpr const char* kCorner = "tips_bg_02.png";
inline constexpr const char* kEdge = "tips_bg_01.png";
inline constexpr const char* kCentre = "tips_bg_03.png";

// A panel of (columns + 2) x (rows + 2) tiles, autoreleased.
CCSpriteMerger* panel(int columns, int rows);

// A plate one tile high: its rounded left end, the middle tile repeated,
// the centre tile, and the left end turned about as its right end.
// Autoreleased, or null when a tile is missing.
CCSpriteMerger* plate(int middles);

} // namespace tip_panels
