// The node that draws all its sprite descendants, at any depth, from one
// texture with one GL draw call.
//
// Every descendant's quad sits in the node's texture atlas; the descendants
// array lists the sprites in atlas order, so the sprite at position i has
// atlas index i. New and re-ordered sprites go to the end of the atlas (or
// stay where they were) until the next visit sorts the children and moves
// the quads into drawing order: a depth-first walk in which a sprite's
// children with negative z come before it and the others after it.
#pragma once

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/base_nodes/CCProtocols.h"
#include "engine2d/base_nodes/ccTypes.h"

namespace engine2d {

class CCArray;
class CCSprite;
class CCTexture2D;
class CCTextureAtlas;

// The atlas capacity the creators start with.
constexpr unsigned int kDefaultSpriteBatchCapacity = 29;

class CCSpriteBatchNode : public CCNode, public CCTextureProtocol {
public:
    CCSpriteBatchNode() = default;
    ~CCSpriteBatchNode() override;

    // Autoreleased, with the default capacity; null when initialisation fails.
    static CCSpriteBatchNode* batchNodeWithTexture(CCTexture2D* texture);
    static CCSpriteBatchNode* batchNodeWithFile(const char* path);

    // False without a texture or when the atlas cannot be made.
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);
    bool initWithFile(const char* path, unsigned int capacity);

    // Only sprites of the atlas's texture are taken.
    using CCNode::addChild;
    void addChild(CCNode* child, int zOrder, int tag) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(CCNode* child, int zOrder) override;
    // Sorts the children and moves the atlas quads into drawing order.
    void sortAllChildren() override;
    void draw() override;
    // Draws the whole subtree through draw(); children are not visited.
    void visit() override;

    // CCTextureProtocol
    CCTexture2D* getTexture() override;
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(ccBlendFunc blendFunc) override;
    ccBlendFunc getBlendFunc() override;

    CCTextureAtlas* getTextureAtlas() const { return m_textureAtlas; }
    // The sprites drawn by this node, in atlas order.
    CCArray* getDescendants() const { return m_descendants; }

    // Grows the atlas until it has room for the sprite and its sprite
    // descendants; false, after one report, when they would pass the atlas's
    // limit or the atlas cannot grow. A sprite refused so is not added.
    bool makeRoomFor(CCSprite* sprite);
    // Gives the sprite, and then its sprite descendants, a quad at the end
    // of the atlas. Callers make room for them first.
    void appendChild(CCSprite* sprite);
    // Takes the quads of the sprite and its sprite descendants out of the
    // atlas; the sprites leave batch mode.
    void removeSpriteFromAtlas(CCSprite* sprite);
    // A batched sprite calls this when one of its own children changes z.
    void reorderBatch(bool reorder) { m_reorderChildDirty = reorder; }
    // Grows the atlas by a third (29, 40, 54, 73, ...), the last step to the
    // atlas's limit; false, after one report, when it cannot grow.
    bool increaseAtlasCapacity();

private:
    void updateBlendFunc();
    // Gives the sprite and its subtree the atlas indexes from *index on.
    void updateAtlasIndex(CCSprite* sprite, unsigned int* index);
    // Puts the sprite at the index, exchanging quads with the one there.
    void placeSprite(CCSprite* sprite, unsigned int* index);
    void swap(unsigned int oldIndex, unsigned int newIndex);

    CCTextureAtlas* m_textureAtlas = nullptr;
    ccBlendFunc m_blendFunc;
    CCArray* m_descendants = nullptr;
};

} // namespace engine2d
