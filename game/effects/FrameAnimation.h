// A frame animation of a numbered series of sheet frames: frames first to
// last of the printf pattern, each shown for the delay. Missing frames are
// left out; null (with one line) when the cache holds none of them.
#pragma once

namespace engine2d {
class CCAnimate;
}

engine2d::CCAnimate* frameAnimation(const char* pattern, int first, int last, float delay);
