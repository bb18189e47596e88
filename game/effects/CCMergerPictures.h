// Sprites merged from pictures laid side by side, and resizable panels built
// from a corner, an edge and a centre picture.
//
// A row is made from items (CCSpriteAndNum): each item places its picture
// count times from left to right, each copy scaled, rotated and centred in a
// holder as big as the scaled picture, holders touching. A panel stacks such
// rows from the bottom up: the corners and edges mirrored around a grid of
// centre tiles.
#pragma once

#include <vector>

#include "engine2d/cocoa/CCObject.h"
#include "engine2d/sprite_nodes/CCSprite.h"

// One picture of a row and how often it repeats.
class CCSpriteAndNum : public engine2d::CCObject {
public:
    // Autoreleased. The name is not copied: it must outlive the merge.
    static CCSpriteAndNum* create(
        const char* name, float rotation, int count, float scaleX, float scaleY, bool fromFrame);
    static CCSpriteAndNum* create(const char* name, float rotation, int count, bool fromFrame);

    const char* name = nullptr;
    float rotation = 0; // degrees
    float scaleX = 1;
    float scaleY = 1;
    float offsetX = 0;
    float offsetY = 0;
    bool fromFrame = false; // a sprite-frame name, else an image file
    int count = 1;
};

// An empty sprite that holds merged pictures; its opacity reaches them all.
class CCSpriteMerger : public engine2d::CCSprite {
public:
    // Autoreleased; null on failure.
    static CCSpriteMerger* create();

    void setOpacity(GLubyte opacity) override;
};

class CCMergerPictures : public engine2d::CCObject {
public:
    // The items up to the null, merged into one row; autoreleased.
    static CCSpriteMerger* mergeSprites(CCSpriteAndNum* item, ...) __attribute__((sentinel));

    // A panel (columns + 2) x (rows + 2) tiles; autoreleased.
    static CCSpriteMerger* createBox(
        const char* corner, const char* edge, const char* centre, int columns, int rows, bool fromFrames);

private:
    static CCSpriteMerger* mergeItems(const std::vector<CCSpriteAndNum*>& items);

    CCMergerPictures();
    ~CCMergerPictures() override;

    // Places the item's copies after those placed so far. A picture that is
    // missing is reported and left out.
    void addToSprite(const CCSpriteAndNum& item);

    CCSpriteMerger* m_inner = nullptr; // retained
    float m_cursorX = 0;
    float m_cursorY = 0;
};
