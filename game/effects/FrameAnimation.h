// Frame animations of a numbered series of sheet frames: frames first to
// last of a printf pattern with one number in it. Frames the sprite-frame
// cache lacks are left out.
#pragma once

#include <string>

namespace engine2d {
class CCAnimate;
class CCArray;
}

// The series' sprite frames, in order; empty when none are loaded.
engine2d::CCArray* numberedFrames(const std::string& pattern, int first, int last);

// Each frame shown for the delay; null (with one line) when the cache holds
// none of them.
engine2d::CCAnimate* frameAnimation(const std::string& pattern, int first, int last, float delay);
