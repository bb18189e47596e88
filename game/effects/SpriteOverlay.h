// One picture centred on another: the second becomes a child of the first,
// anchored at its centre on the first's centre plus an offset.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {
class CCSprite;
}

// Where the two pictures come from.
enum OverlayKind {
    kOverlayFrameOnFrame = 0, // both sprite frames
    kOverlayFileOnFrame = 1, // first a frame, second an image file
    kOverlayFrameOnFile = 2, // first an image file, second a frame
    kOverlayFileOnFile = 3, // both image files
};

// The first sprite, autoreleased, or null when it is missing; a missing
// second picture leaves the first alone.
engine2d::CCSprite* createSpriteWithOverlay(const char* first, const char* second, int kind,
    const engine2d::CCPoint& offset, float secondScale, float firstScale);
// No offset, both at scale 1.
engine2d::CCSprite* createSpriteWithOverlaySimple(const char* first, const char* second, int kind);
// The second raised by dy, both at scale 1.
engine2d::CCSprite* createSpriteWithOverlayRaised(const char* first, const char* second, int kind, float dy);
