// A bubble that sizes itself around a text of a given width: a tip panel of
// as many tiles as the text needs, the text centred on it, the bubble's
// content size and anchor those of the panel.
#pragma once

#include "engine2d/sprite_nodes/CCSprite.h"

class CTipBase : public engine2d::CCSprite {
public:
    // Autoreleased, or null when the sprite cannot initialise.
    static CTipBase* createWithText(float width, const char* text, float fontSize);

    // A height of 0 lets the text take the lines it needs. The tile counts
    // are the text's size in corner tiles, rounded to the nearest integer.
    bool initWithText(const engine2d::CCSize& size, const char* text, float fontSize);
};
