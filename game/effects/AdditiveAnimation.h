// A frame animation of a numbered series of sheet frames drawn with
// additive blending, for glows and sparkles: frames first to last of the
// printf pattern, at the layer's origin. Missing frames are left out; null
// (with one line) when the series has none.
#pragma once

class CSpriteAnimationLayer;

// Loops until removed; with plays above 0 it plays so many passes and then
// removes itself. Autoreleased.
CSpriteAnimationLayer* createAdditiveAnimation(const char* pattern, int first, int last, float frameSeconds, int plays = 0);
