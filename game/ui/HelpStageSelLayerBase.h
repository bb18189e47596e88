// One stage's panel on the stage map: the stage's image with its title and,
// when given, a picture.
#pragma once

#include "engine2d/sprite_nodes/CCSprite.h"

class HelpStageSelLayerBase : public engine2d::CCSprite {
public:
    static constexpr int kTitleTag = 998;
    static constexpr int kPictureTag = 997;

    // The title frame, if any, near the top; the picture (a sprite frame
    // when pictureIsFrame, else an image file), if any, in the middle.
    // False when the image cannot be loaded.
    virtual bool initWithTitle(const char* image, const char* titleFrame, const char* picture, bool pictureIsFrame);
};
