// A sprite drawn only inside a clip rectangle in screen points (the fill is
// clipped where the level socket stands on the screen, wherever the sprite
// itself is placed): the experience fill, which shows as much of itself as
// the rectangle's height. An empty rectangle clips to the sprite's own.
#pragma once

#include "engine2d/sprite_nodes/CCSprite.h"

class ExpSprite : public engine2d::CCSprite {
public:
    // Autoreleased; null, reported, when the frame is not cached.
    static ExpSprite* spriteWithSpriteFrameName(const char* name);

    const engine2d::CCRect& getClipRect() const { return m_clipRect; }
    void setClipRect(const engine2d::CCRect& rect) { m_clipRect = rect; }

    void visit() override;

private:
    engine2d::CCRect m_clipRect;
};
