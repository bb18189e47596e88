// Process-wide engine state put back where tests expect it, so that no test
// depends on what an earlier one in the same process left.
#pragma once

namespace velorin_test {

// A standard-density phone, the device most tests assume: the device profile
// that the resource resolver and the GL view read, and the director's content
// scale that sprites, frames and textures measure points by.
void useStandardDevice();

// A director bound to no view, so that setOpenGLView takes the view afresh
// (its size, the GL defaults) even when an earlier test bound it: a bound
// director is purged, which needs a temporary home (the purge saves the
// key-value store) and takes the shared surface out of its window (drawing
// offscreen does not mind).
void unbindDirector();

} // namespace velorin_test
