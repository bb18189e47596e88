// Pictures for the screens by name: an image file of the bundle or a sprite
// frame of the frame cache. A picture that is not there is reported on one
// line, naming what wanted it, and comes back null, so that the caller goes on
// without that piece.
#pragma once

namespace engine2d {
class CCSprite;
}

// An autoreleased sprite, or null.
engine2d::CCSprite* screenPicture(const char* name, bool fromFrame, const char* user);
