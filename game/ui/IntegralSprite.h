// A sprite that fades as one piece: its opacity is handed on to every child,
// so a banner and the picture laid on it fade together.
#pragma once

#include "engine2d/sprite_nodes/CCSprite.h"

class IntegralSprite : public engine2d::CCSprite {
public:
    // Autoreleased; null when the picture cannot be read.
    static IntegralSprite* create(const char* file);

    void setOpacity(GLubyte opacity) override;
};
