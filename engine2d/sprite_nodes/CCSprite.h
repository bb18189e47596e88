// The node that shows a rectangle of a texture as one textured quad.
//
// An unbatched sprite keeps its quad in its own space and draws it with one
// GL call. Under a CCSpriteBatchNode the quad lives in the batch node's atlas
// in the batch node's space: transform, colour, frame and flip changes only
// mark the sprite dirty, and the batch node's draw rewrites the quads of the
// dirty sprites before it draws all of them at once.
#pragma once

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/base_nodes/CCProtocols.h"
#include "engine2d/base_nodes/ccTypes.h"
#include "engine2d/cocoa/CCArray.h"

namespace engine2d {

class CCSpriteBatchNode;
class CCSpriteFrame;
class CCTexture2D;
class CCTextureAtlas;

// The atlas index of a sprite that is in no atlas.
constexpr unsigned int CCSpriteIndexNotInitialized = 0xffffffffu;

class CCSprite : public CCNode, public CCTextureProtocol, public CCRGBAProtocol {
public:
    CCSprite();
    ~CCSprite() override;

    // Each returns an autoreleased sprite, or null when its initialiser fails.
    static CCSprite* spriteWithTexture(CCTexture2D* texture);
    static CCSprite* spriteWithTexture(CCTexture2D* texture, const CCRect& rect);
    static CCSprite* spriteWithFile(const char* path);
    static CCSprite* spriteWithSpriteFrame(CCSpriteFrame* frame);
    static CCSprite* spriteWithSpriteFrameName(const char* name);
    // A sprite without a texture.
    static CCSprite* emptySprite();

    // Transform setters: a batched sprite marks itself (and its sprite
    // descendants) for a quad rewrite at the next batch draw.
    void setVertexZ(float vertexZ) override;
    void setRotation(float rotation) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    using CCNode::setPosition;
    void setPosition(const CCPoint& position) override;
    void setSkewX(float skewX) override;
    void setSkewY(float skewY) override;
    void setVisible(bool visible) override;
    void setAnchorPoint(const CCPoint& anchorPoint) override;
    void setIsRelativeAnchorPoint(bool relative) override;

    using CCNode::addChild;
    void addChild(CCNode* child, int zOrder, int tag) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(CCNode* child, int zOrder) override;
    void sortAllChildren() override;
    void draw() override;

    // CCRGBAProtocol
    GLubyte getOpacity() override;
    void setOpacity(GLubyte opacity) override;
    // The colour as set; the quad carries it scaled by the opacity when the
    // opacity modifies RGB.
    const ccColor3B& getColor() override;
    void setColor(const ccColor3B& color) override;

    virtual bool isDirty() const;
    virtual void setDirty(bool dirty);

    // CCBlendProtocol
    ccBlendFunc getBlendFunc() override;
    void setBlendFunc(ccBlendFunc blendFunc) override;

    virtual bool init();
    virtual void setDirtyRecursively(bool dirty);
    virtual void setScale(float scale);
    // Stores the flag only.
    void setIsOpacityModifyRGB(bool modify) override;
    bool getIsOpacityModifyRGB() override;

    // CCTextureProtocol; a batched sprite draws from its batch node's texture.
    void setTexture(CCTexture2D* texture) override;
    CCTexture2D* getTexture() override;

    virtual bool initWithTexture(CCTexture2D* texture);
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    // The initialiser every other one ends in; a null texture makes an
    // empty sprite.
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated);
    virtual bool initWithSpriteFrame(CCSpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const char* name);
    virtual bool initWithFile(const char* path);
    virtual bool initWithFile(const char* path, const CCRect& rect);

    // Writes the quad of a dirty batched sprite into the atlas in the batch
    // node's space, then does the same for its children.
    virtual void updateTransform();

    // The rectangle in points; untrimmed size is the content size, and the
    // rectangle sits inside it at the frame's offset.
    virtual void setTextureRect(const CCRect& rect);
    virtual void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    virtual void setVertexRect(const CCRect& rect);

    virtual void setDisplayFrame(CCSpriteFrame* frame);
    virtual bool isFrameDisplayed(CCSpriteFrame* frame);
    // A new autoreleased frame of what the sprite shows.
    virtual CCSpriteFrame* displayFrame();

    // Frame frameIndex of the animation cached under the name.
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);

    virtual CCSpriteBatchNode* getBatchNode();
    // Null takes the sprite out of batch mode: its quad returns to its own
    // space.
    virtual void setBatchNode(CCSpriteBatchNode* batchNode);

    virtual void setTextureCoords(const CCRect& rect);
    virtual void updateBlendFunc();
    virtual void setReorderChildDirtyRecursively();

    void setFlipX(bool flip);
    bool isFlipX() const { return m_flipX; }
    void setFlipY(bool flip);
    bool isFlipY() const { return m_flipY; }

    unsigned int getAtlasIndex() const { return m_atlasIndex; }
    void setAtlasIndex(unsigned int index) { m_atlasIndex = index; }
    CCTextureAtlas* getTextureAtlas() const { return m_textureAtlas; }
    const CCRect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    const CCPoint& getOffsetPosition() const { return m_offsetPosition; }
    const ccQuad& getQuad() const { return m_quad; }
    bool getShouldBeHidden() const { return m_shouldBeHidden; }

protected:
    void updateColor();

private:
    // After a transform setter: the batch draw recomputes the quad.
    void markTransformDirty();
    // The quad's corners from the offset position and the rectangle's size,
    // in the sprite's own space.
    void setQuadPositions();
    // Drawing without the blend gives the same pixels (see the .cpp).
    bool drawsOpaque() const;

    GLubyte m_opacity = 255;
    ccColor3B m_color = ccWHITE;
    CCTextureAtlas* m_textureAtlas = nullptr; // the batch node's; not retained
    unsigned int m_atlasIndex = CCSpriteIndexNotInitialized;
    CCSpriteBatchNode* m_batchNode = nullptr; // not retained
    bool m_dirty = false;
    bool m_recursiveDirty = false;
    bool m_hasChildren = false;
    bool m_shouldBeHidden = false;
    CCAffineTransform m_transformToBatch = CCAffineTransformIdentity;
    ccBlendFunc m_blendFunc;
    CCTexture2D* m_texture = nullptr;
    CCRect m_rect;
    bool m_rectRotated = false;
    CCPoint m_offsetPosition;
    CCPoint m_unflippedOffsetPositionFromCenter;
    ccQuad m_quad;
    ccColor3B m_colorUnmodified = ccWHITE;
    bool m_opacityModifyRGB = true;
    bool m_flipX = false;
    bool m_flipY = false;
};

// Calls visit on each sprite among the nodes (none for a null array), in
// order, skipping nodes of other kinds: a sprite holds any node until it is
// batched.
template <typename Visit> void forEachSprite(CCArray* nodes, Visit visit)
{
    for (unsigned int i = 0; nodes && i < nodes->count(); ++i) {
        if (CCSprite* sprite = dynamic_cast<CCSprite*>(nodes->objectAtIndex(i))) {
            visit(sprite);
        }
    }
}

} // namespace engine2d
