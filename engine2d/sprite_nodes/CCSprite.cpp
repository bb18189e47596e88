/*
 * Implements the sprite: one textured quad held in m_quad, drawn either on its own or as a slot in
 * a batch node's texture atlas. A stand-alone sprite keeps local vertices in the quad, and draw
 * hands the quad to the shared quad queue when the program is accepted, or issues its own GL draw.
 * For a batched sprite, the transform setters only mark it dirty; updateTransform then computes
 * the quad in batch space, writes it into the atlas at m_atlasIndex and recurses into child
 * sprites. Changes to the rect, offset or flips go through setTextureRect, which rewrites the
 * quad's positions and texture coordinates. Colour and opacity changes rewrite the corner colours.
 */
#include "engine2d/sprite_nodes/CCSprite.h"

#include <cstddef>
#include <utility>

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/shaders/ccQuadQueue.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCAnimationCache.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureAtlas.h"
#include "engine2d/textures/CCTextureCache.h"

namespace engine2d {

namespace {

    // Autoreleases a sprite whose initialiser succeeded; deletes it otherwise.
    CCSprite* created(CCSprite* sprite, bool initialised)
    {
        // Deleted directly rather than released, since the sprite was never autoreleased and has
        // no other owner.
        if (!initialised) {
            delete sprite;
            return nullptr;
        }
        sprite->autorelease();
        return sprite;
    }

    CCRect rectToPixels(const CCRect& rect)
    {
        // Converts points to pixels: at a content scale of 2, the rect (10, 20, 30, 40) becomes
        // (20, 40, 60, 80).
        const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
        return CCRect(
            rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale);
    }

    // Compares GL names, not pointers, so two texture objects with the same GL name count as the
    // same; a null on either side never matches.
    bool sameTextureName(CCTexture2D* a, CCTexture2D* b) { return a && b && a->getName() == b->getName(); }

} // namespace

CCSprite::CCSprite() = default;

CCSprite::~CCSprite()
{
    if (m_texture) {
        m_texture->release();
    }
}

CCSprite* CCSprite::spriteWithTexture(CCTexture2D* texture)
{
    CCSprite* sprite = new CCSprite();
    return created(sprite, sprite->initWithTexture(texture));
}

CCSprite* CCSprite::spriteWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    CCSprite* sprite = new CCSprite();
    return created(sprite, sprite->initWithTexture(texture, rect));
}

CCSprite* CCSprite::spriteWithFile(const char* path)
{
    CCSprite* sprite = new CCSprite();
    return created(sprite, sprite->initWithFile(path));
}

CCSprite* CCSprite::spriteWithSpriteFrame(CCSpriteFrame* frame)
{
    CCSprite* sprite = new CCSprite();
    return created(sprite, sprite->initWithSpriteFrame(frame));
}

CCSprite* CCSprite::spriteWithSpriteFrameName(const char* name)
{
    CCSpriteFrame* frame
        = name ? CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name) : nullptr;
    // A null name skips the cache lookup and fails here in the same way as an unknown name.
    if (!CCAssert(frame, "no sprite frame of that name")) {
        return nullptr;
    }
    return spriteWithSpriteFrame(frame);
}

CCSprite* CCSprite::emptySprite()
{
    CCSprite* sprite = new CCSprite();
    return created(sprite, sprite->init());
}

// An empty sprite: with a null texture and a zero rect, setTextureCoords returns early and the
// quad has no area.
bool CCSprite::init() { return initWithTexture(nullptr, CCRectZero); }

bool CCSprite::initWithTexture(CCTexture2D* texture)
{
    if (!CCAssert(texture, "null texture")) {
        return false;
    }
    const CCSize size = texture->getContentSize();
    return initWithTexture(texture, CCRect(0, 0, size.width, size.height));
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    return initWithTexture(texture, rect, false);
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated)
{
    // Resets every field before the texture is set. setTexture may then overwrite the blend
    // function and m_opacityModifyRGB to suit the texture's alpha type. With a null texture,
    // setTexture returns early because it equals the null member, so the premultiplied blend set
    // here stays.
    m_batchNode = nullptr;
    // The shared position-texture-colour program, which the quad queue can accept.
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    m_recursiveDirty = false;
    setDirty(false);
    m_opacityModifyRGB = true;
    m_opacity = 255;
    m_color = m_colorUnmodified = ccWHITE;
    m_blendFunc = ccBlendFunc { GL_ONE, GL_ONE_MINUS_SRC_ALPHA };
    m_flipX = m_flipY = false;
    // Calls the base setter directly, skipping this class's dirty marking, since the sprite is not
    // batched at this point.
    CCNode::setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_offsetPosition = CCPointZero;
    m_hasChildren = false;

    m_quad = ccQuad();
    const ccColor4B white { 255, 255, 255, 255 };
    // Opaque white corners make the position-texture-colour shader return the texel unchanged
    // until a colour or opacity is set.
    m_quad.tl.colors = m_quad.bl.colors = m_quad.tr.colors = m_quad.br.colors = white;

    setTexture(texture);
    // The content size equals the rect, so the sprite has no trimmed border.
    setTextureRect(rect, rotated, rect.size);
    // Clears the batch state and writes the local quad positions from the rect just set.
    setBatchNode(nullptr);
    return true;
}

bool CCSprite::initWithFile(const char* path)
{
    if (!CCAssert(path, "null path")) {
        return false;
    }
    // Loads the image or reuses the texture already cached under the path; null means it could not
    // be loaded.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path);
    if (!texture) {
        return false;
    }
    const CCSize size = texture->getContentSize();
    return initWithTexture(texture, CCRect(0, 0, size.width, size.height));
}

bool CCSprite::initWithFile(const char* path, const CCRect& rect)
{
    if (!CCAssert(path, "null path")) {
        return false;
    }
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path);
    if (!texture) {
        return false;
    }
    return initWithTexture(texture, rect);
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame)
{
    if (!CCAssert(frame, "null sprite frame")) {
        return false;
    }
    // The frame's texture and rect give the first quad. setDisplayFrame then applies the frame's
    // offset, rotation and original size, replacing the rect set just before.
    const bool initialised = initWithTexture(frame->getTexture(), frame->getRect());
    setDisplayFrame(frame);
    return initialised;
}

bool CCSprite::initWithSpriteFrameName(const char* name)
{
    if (!CCAssert(name, "null frame name")) {
        return false;
    }
    // A name unknown to the cache gives null, which fails the check in initWithSpriteFrame.
    return initWithSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name));
}

// Texture and blend

void CCSprite::setTexture(CCTexture2D* texture)
{
    CCAssert(!m_batchNode, "a batched sprite takes its batch node's texture");
    // Returns when the texture is unchanged, so a blend function set by hand survives setting the
    // same texture again.
    if (texture == m_texture) {
        return;
    }
    setRetained(m_texture, texture);
    updateBlendFunc();
}

CCTexture2D* CCSprite::getTexture() { return m_texture; }

void CCSprite::updateBlendFunc()
{
    CCAssert(!m_batchNode, "a batched sprite blends as its batch node does");
    // Premultiplied texels already carry alpha in their colour, so the source factor is one and
    // opacity must also scale RGB. Straight-alpha texels use source alpha as the factor, and the
    // colour is left as given.
    if (m_texture && m_texture->hasPremultipliedAlpha()) {
        m_blendFunc = ccBlendFunc { GL_ONE, GL_ONE_MINUS_SRC_ALPHA };
        m_opacityModifyRGB = true;
    } else {
        m_blendFunc = ccBlendFunc { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA };
        m_opacityModifyRGB = false;
    }
}

ccBlendFunc CCSprite::getBlendFunc() { return m_blendFunc; }
void CCSprite::setBlendFunc(ccBlendFunc blendFunc) { m_blendFunc = blendFunc; }

// Rectangle, frames and flips

void CCSprite::setTextureRect(const CCRect& rect) { setTextureRect(rect, false, rect.size); }

void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize)
{
    // The order matters: the rotation flag, content size and rect must be stored before the
    // texture coordinates and offset are derived from them.
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    // The frame offset is kept unflipped and mirrored here, so flipping twice returns to the
    // original placement.
    CCPoint relativeOffset = m_unflippedOffsetPositionFromCenter;
    if (m_flipX) {
        relativeOffset.x = -relativeOffset.x;
    }
    if (m_flipY) {
        relativeOffset.y = -relativeOffset.y;
    }
    // Centres the trimmed rect inside the untrimmed size, then adds the offset. Example: a 100x80
    // content size, a 60x40 rect and an offset of (5, 0) with flipX give (-5 + 20, 0 + 20) = (15,
    // 20), the bottom-left corner of the quad.
    m_offsetPosition.x = relativeOffset.x + (m_contentSize.width - m_rect.size.width) / 2;
    m_offsetPosition.y = relativeOffset.y + (m_contentSize.height - m_rect.size.height) / 2;

    // A batched sprite writes its quad in updateTransform; a stand-alone one updates its local
    // vertices now.
    if (m_batchNode) {
        setDirty(true);
    } else {
        setQuadPositions();
    }
}

void CCSprite::setQuadPositions()
{
    // Local coordinates from the node's origin, with z at 0; for a stand-alone sprite the
    // model-view transform is applied later.
    const float x1 = m_offsetPosition.x;
    const float y1 = m_offsetPosition.y;
    const float x2 = x1 + m_rect.size.width;
    const float y2 = y1 + m_rect.size.height;
    m_quad.bl.vertices = ccVertex3F { x1, y1, 0 };
    m_quad.br.vertices = ccVertex3F { x2, y1, 0 };
    m_quad.tl.vertices = ccVertex3F { x1, y2, 0 };
    m_quad.tr.vertices = ccVertex3F { x2, y2, 0 };
}

void CCSprite::setVertexRect(const CCRect& rect) { m_rect = rect; }

void CCSprite::setTextureCoords(const CCRect& rect)
{
    const CCRect pixels = rectToPixels(rect);
    // A batched sprite samples its batch node's atlas texture, not its own.
    CCTexture2D* texture = m_batchNode ? m_textureAtlas->getTexture() : m_texture;
    if (!texture) {
        return;
    }
    // Dividing by the texture's pixel size maps the rect into the 0..1 range. A rect 32 pixels
    // wide at x 64 in a 256-pixel texture spans 0.25 to 0.375.
    const float wide = static_cast<float>(texture->getPixelsWide());
    const float high = static_cast<float>(texture->getPixelsHigh());

    float left = pixels.origin.x / wide;
    float top = pixels.origin.y / high;
    float right, bottom;
    if (m_rectRotated) {
        // Stored turned by 90 degrees: the width runs down the texture.
        right = left + pixels.size.height / wide;
        bottom = top + pixels.size.width / high;
        // In the rotated layout the sprite's x axis runs along the texture's v, so a horizontal
        // flip swaps top and bottom, and a vertical flip swaps left and right.
        if (m_flipX) {
            std::swap(top, bottom);
        }
        if (m_flipY) {
            std::swap(left, right);
        }
        m_quad.bl.texCoords = ccTex2F { left, top };
        m_quad.br.texCoords = ccTex2F { left, bottom };
        m_quad.tl.texCoords = ccTex2F { right, top };
        m_quad.tr.texCoords = ccTex2F { right, bottom };
    } else {
        right = left + pixels.size.width / wide;
        bottom = top + pixels.size.height / high;
        if (m_flipX) {
            std::swap(left, right);
        }
        if (m_flipY) {
            std::swap(top, bottom);
        }
        // v grows downward from the rect's top, so the quad's bottom corners take the larger v.
        m_quad.bl.texCoords = ccTex2F { left, bottom };
        m_quad.br.texCoords = ccTex2F { right, bottom };
        m_quad.tl.texCoords = ccTex2F { left, top };
        m_quad.tr.texCoords = ccTex2F { right, top };
    }
}

void CCSprite::setDisplayFrame(CCSpriteFrame* frame)
{
    if (!CCAssert(frame, "null sprite frame")) {
        return;
    }
    // Stored before setTextureRect, which derives m_offsetPosition from it.
    m_unflippedOffsetPositionFromCenter = frame->getOffset();
    CCTexture2D* texture = frame->getTexture();
    if (texture != m_texture) {
        setTexture(texture);
    }
    m_rectRotated = frame->isRotated();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame)
{
    if (!frame) {
        return false;
    }
    // Matches on rect, texture GL name and offset only; rotation and original size are not
    // compared.
    return frame->getRect().equals(m_rect) && sameTextureName(frame->getTexture(), m_texture)
        && frame->getOffset().equals(m_unflippedOffsetPositionFromCenter);
}

void CCSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex)
{
    if (!CCAssert(animationName, "null animation name")) {
        return;
    }
    CCAnimation* animation = CCAnimationCache::sharedAnimationCache()->animationByName(animationName);
    if (!CCAssert(animation, "no animation of that name")) {
        return;
    }
    CCArray* frames = animation->getFrames();
    // Bounds-checks before the unsigned cast, so a negative index cannot wrap around to a large
    // one.
    if (!CCAssert(
            frameIndex >= 0 && static_cast<unsigned>(frameIndex) < frames->count(), "index out of range")) {
        return;
    }
    auto* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex(static_cast<unsigned>(frameIndex)));
    if (!CCAssert(frame, "no such animation frame")) {
        return;
    }
    setDisplayFrame(frame->getSpriteFrame());
}

CCSpriteFrame* CCSprite::displayFrame()
{
    // A new sprite frame built from the current rect, offset and content size, each multiplied by
    // the content scale factor back into pixels.
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    const CCPoint offset(
        m_unflippedOffsetPositionFromCenter.x * scale, m_unflippedOffsetPositionFromCenter.y * scale);
    const CCSize size(m_contentSize.width * scale, m_contentSize.height * scale);
    return CCSpriteFrame::frameWithTexture(m_texture, rectToPixels(m_rect), m_rectRotated, offset, size);
}

void CCSprite::setFlipX(bool flip)
{
    if (flip != m_flipX) {
        // The flag is set first; then the current rect is reapplied, so both the texture
        // coordinates and the offset are mirrored.
        m_flipX = flip;
        setTextureRect(m_rect, m_rectRotated, m_contentSize);
    }
}

void CCSprite::setFlipY(bool flip)
{
    if (flip != m_flipY) {
        m_flipY = flip;
        setTextureRect(m_rect, m_rectRotated, m_contentSize);
    }
}

// Colour and opacity

GLubyte CCSprite::getOpacity() { return m_opacity; }

void CCSprite::setOpacity(GLubyte opacity)
{
    m_opacity = opacity;
    // With premultiplied blending, the stored colour is rescaled from the unmodified colour at the
    // new opacity.
    if (m_opacityModifyRGB) {
        setColor(m_colorUnmodified);
    }
    updateColor();
}

// Callers get the colour as it was set, not the copy scaled by opacity.
const ccColor3B& CCSprite::getColor() { return m_opacityModifyRGB ? m_colorUnmodified : m_color; }

void CCSprite::setColor(const ccColor3B& color)
{
    m_color = m_colorUnmodified = color;
    if (m_opacityModifyRGB) {
        // Scales each channel by the opacity: red 200 at opacity 128 gives 200 * 128 / 255 =
        // 100.39, truncated to 100.
        m_color.r = static_cast<GLubyte>(color.r * m_opacity / 255.0);
        m_color.g = static_cast<GLubyte>(color.g * m_opacity / 255.0);
        m_color.b = static_cast<GLubyte>(color.b * m_opacity / 255.0);
    }
    updateColor();
}

void CCSprite::setIsOpacityModifyRGB(bool modify) { m_opacityModifyRGB = modify; }
bool CCSprite::getIsOpacityModifyRGB() { return m_opacityModifyRGB; }

void CCSprite::updateColor()
{
    const ccColor4B color { m_color.r, m_color.g, m_color.b, m_opacity };
    m_quad.bl.colors = m_quad.br.colors = m_quad.tl.colors = m_quad.tr.colors = color;
    // A batched sprite that already has an atlas slot rewrites it now; one without an index yet is
    // marked dirty for later.
    if (m_batchNode) {
        if (m_atlasIndex != CCSpriteIndexNotInitialized) {
            m_textureAtlas->updateQuad(&m_quad, m_atlasIndex);
        } else {
            setDirty(true);
        }
    }
}

// Batch mode

bool CCSprite::isDirty() const { return m_dirty; }
void CCSprite::setDirty(bool dirty) { m_dirty = dirty; }

CCSpriteBatchNode* CCSprite::getBatchNode() { return m_batchNode; }

void CCSprite::setBatchNode(CCSpriteBatchNode* batchNode)
{
    // Joining a batch resets the batch transform and takes the atlas. Leaving clears the index and
    // flags and restores local vertices, because the quad may hold batch-space ones.
    m_batchNode = batchNode;
    if (batchNode) {
        m_transformToBatch = CCAffineTransformIdentity;
        m_textureAtlas = batchNode->getTextureAtlas();
    } else {
        m_textureAtlas = nullptr;
        m_atlasIndex = CCSpriteIndexNotInitialized;
        m_recursiveDirty = false;
        setDirty(false);
        setQuadPositions();
    }
}

void CCSprite::setDirtyRecursively(bool dirty)
{
    m_recursiveDirty = dirty;
    setDirty(dirty);
    // Children are always marked dirty, even when this call clears the flag on this sprite.
    if (m_hasChildren) {
        forEachSprite(m_children, [](CCSprite* child) { child->setDirtyRecursively(true); });
    }
}

void CCSprite::markTransformDirty()
{
    // Only batched sprites need marking. m_recursiveDirty stops further setters from walking the
    // children again until updateTransform clears it.
    if (m_batchNode && !m_recursiveDirty) {
        m_recursiveDirty = true;
        setDirty(true);
        if (m_hasChildren) {
            setDirtyRecursively(true);
        }
    }
}

void CCSprite::setVertexZ(float vertexZ)
{
    CCNode::setVertexZ(vertexZ);
    markTransformDirty();
}

void CCSprite::setRotation(float rotation)
{
    CCNode::setRotation(rotation);
    markTransformDirty();
}

void CCSprite::setScaleX(float scaleX)
{
    CCNode::setScaleX(scaleX);
    markTransformDirty();
}

void CCSprite::setScaleY(float scaleY)
{
    CCNode::setScaleY(scaleY);
    markTransformDirty();
}

void CCSprite::setScale(float scale)
{
    CCNode::setScale(scale);
    markTransformDirty();
}

void CCSprite::setPosition(const CCPoint& position)
{
    CCNode::setPosition(position);
    markTransformDirty();
}

void CCSprite::setSkewX(float skewX)
{
    CCNode::setSkewX(skewX);
    markTransformDirty();
}

void CCSprite::setSkewY(float skewY)
{
    CCNode::setSkewY(skewY);
    markTransformDirty();
}

void CCSprite::setVisible(bool visible)
{
    CCNode::setVisible(visible);
    markTransformDirty();
}

void CCSprite::setAnchorPoint(const CCPoint& anchorPoint)
{
    CCNode::setAnchorPoint(anchorPoint);
    markTransformDirty();
}

void CCSprite::setIsRelativeAnchorPoint(bool relative)
{
    // Only asserts; the base setter still runs even for a batched sprite.
    CCAssert(!m_batchNode, "a batched sprite keeps a relative anchor point");
    CCNode::setIsRelativeAnchorPoint(relative);
}

void CCSprite::updateTransform()
{
    if (!CCAssert(m_batchNode, "only a batched sprite writes its quad into an atlas")) {
        return;
    }
    if (m_dirty) {
        CCSprite* parentSprite = nullptr;
        bool parentHidden = false;
        // A sprite with no parent, or whose parent is the batch node itself, has no sprite above
        // it to inherit hiding or a transform from.
        if (m_parent && m_parent != m_batchNode) {
            parentSprite = dynamic_cast<CCSprite*>(m_parent);
            parentHidden = parentSprite && parentSprite->m_shouldBeHidden;
        }
        // A hidden sprite keeps its atlas slot but gets all-zero vertices, so its quad draws
        // nothing. m_shouldBeHidden passes the hiding on to child sprites, which read it when they
        // update after this one.
        if (!m_visible || parentHidden) {
            m_quad.bl.vertices = m_quad.br.vertices = m_quad.tl.vertices = m_quad.tr.vertices = ccVertex3F();
            m_shouldBeHidden = true;
        } else {
            m_shouldBeHidden = false;
            if (!m_parent || m_parent == m_batchNode) {
                m_transformToBatch = nodeToParentTransform();
            } else {
                if (!CCAssert(parentSprite, "the parent of a batched sprite is a sprite")) {
                    return;
                }
                // Composes this node's transform with the parent's batch transform, so the parent
                // must be updated before its children, as the recursion below does.
                m_transformToBatch
                    = CCAffineTransformConcat(nodeToParentTransform(), parentSprite->m_transformToBatch);
            }
            const CCAffineTransform& t = m_transformToBatch;
            const float x1 = m_offsetPosition.x;
            const float y1 = m_offsetPosition.y;
            const float x2 = x1 + m_rect.size.width;
            const float y2 = y1 + m_rect.size.height;
            const float z = m_vertexZ;
            // Each corner is the local corner mapped by the matrix (a c; b d) plus (tx, ty). With
            // a pure translation of (50, 30), the local corner (-16, -16) lands at (34, 14).
            m_quad.bl.vertices = ccVertex3F { t.a * x1 + t.c * y1 + t.tx, t.b * x1 + t.d * y1 + t.ty, z };
            m_quad.br.vertices = ccVertex3F { t.a * x2 + t.c * y1 + t.tx, t.b * x2 + t.d * y1 + t.ty, z };
            m_quad.tr.vertices = ccVertex3F { t.a * x2 + t.c * y2 + t.tx, t.b * x2 + t.d * y2 + t.ty, z };
            m_quad.tl.vertices = ccVertex3F { t.a * x1 + t.c * y2 + t.tx, t.b * x1 + t.d * y2 + t.ty, z };
        }
        m_textureAtlas->updateQuad(&m_quad, m_atlasIndex);
        m_recursiveDirty = false;
        setDirty(false);
    }
    // Children are visited even when this sprite was clean, since they may be dirty on their own.
    if (m_hasChildren) {
        forEachSprite(m_children, [](CCSprite* child) { child->updateTransform(); });
    }
}

// Children

void CCSprite::addChild(CCNode* child, int zOrder, int tag)
{
    if (!CCAssert(child, "null child")) {
        return;
    }
    CCSprite* sprite = nullptr;
    if (m_batchNode) {
        sprite = dynamic_cast<CCSprite*>(child);
        if (!CCAssert(sprite, "a batched sprite takes only sprites as children")) {
            return;
        }
        if (!CCAssert(sameTextureName(sprite->getTexture(), m_textureAtlas->getTexture()),
                "a batched sprite's children use its batch node's texture")) {
            return;
        }
        // Room in the atlas is secured before the node is attached, so a refusal leaves the tree
        // unchanged.
        if (!m_batchNode->makeRoomFor(sprite)) {
            return;
        }
    }
    // The node's add sets the flag; the walk up must see it as it was.
    const bool reorderPending = m_reorderChildDirty;
    CCNode::addChild(child, zOrder, tag);
    if (child->getParent() != this) {
        return; // the node refused it (it has another parent)
    }
    if (sprite) {
        m_batchNode->appendChild(sprite);
        // When no reorder was pending, the flag set by the node's add is cleared.
        // setReorderChildDirtyRecursively returns at once on a set flag, so clearing it lets the
        // call flag this sprite and its parent sprites.
        if (!reorderPending) {
            m_reorderChildDirty = false;
            setReorderChildDirtyRecursively();
        }
    }
    // Lets the dirty marking, transform updates and sorting recurse into children.
    m_hasChildren = true;
}

void CCSprite::reorderChild(CCNode* child, int zOrder)
{
    if (!CCAssert(child, "null child")) {
        return;
    }
    if (!CCAssert(m_children && m_children->containsObject(child), "not a child of this sprite")) {
        return;
    }
    // An unchanged z order needs no sort and no batch reorder.
    if (zOrder == child->getZOrder()) {
        return;
    }
    // Flags the sprite chain and asks the batch node to reorder once; an already-set flag means
    // both were done.
    if (m_batchNode && !m_reorderChildDirty) {
        setReorderChildDirtyRecursively();
        m_batchNode->reorderBatch(true);
    }
    CCNode::reorderChild(child, zOrder);
}

void CCSprite::removeChild(CCNode* child, bool cleanup)
{
    if (!child || !m_children || !m_children->containsObject(child)) {
        return;
    }
    // The atlas slot is freed before the node drops the child.
    if (m_batchNode) {
        if (CCSprite* sprite = dynamic_cast<CCSprite*>(child)) {
            m_batchNode->removeSpriteFromAtlas(sprite);
        }
    }
    CCNode::removeChild(child, cleanup);
}

void CCSprite::removeAllChildrenWithCleanup(bool cleanup)
{
    if (m_batchNode) {
        CCSpriteBatchNode* batchNode = m_batchNode;
        // Frees the atlas slots of all sprite children before the node removes them.
        forEachSprite(m_children, [batchNode](CCSprite* child) { batchNode->removeSpriteFromAtlas(child); });
    }
    CCNode::removeAllChildrenWithCleanup(cleanup);
    m_hasChildren = false;
}

void CCSprite::sortAllChildren()
{
    // Sorts only when a reorder is flagged.
    if (!m_reorderChildDirty) {
        return;
    }
    CCNode::sortAllChildren();
    if (m_batchNode) {
        // In a batch, child sprites also sort their own children.
        forEachSprite(m_children, [](CCSprite* child) { child->sortAllChildren(); });
    }
}

void CCSprite::setReorderChildDirtyRecursively()
{
    // A flag already set ends the walk, so each level is flagged once. Otherwise the walk goes up
    // through parent sprites and stops at the batch node or at the first parent that is not a
    // sprite.
    if (m_reorderChildDirty) {
        return;
    }
    m_reorderChildDirty = true;
    for (CCNode* node = m_parent; node && node != m_batchNode; node = node->getParent()) {
        CCSprite* sprite = dynamic_cast<CCSprite*>(node);
        if (!sprite) {
            break;
        }
        sprite->setReorderChildDirtyRecursively();
    }
}

// Drawing

// An opaque texture at full opacity under "over" blending (premultiplied or
// not) replaces what lies beneath: the same pixels come out without the
// blend, and a software rasterizer then fills them for much less and drops
// whatever it had queued under them.
bool CCSprite::drawsOpaque() const
{
    const bool over = m_blendFunc.dst == GL_ONE_MINUS_SRC_ALPHA
        && (m_blendFunc.src == GL_ONE || m_blendFunc.src == GL_SRC_ALPHA);
    // Every corner's alpha is checked as well as the texture: any corner below 255 blends with
    // what lies beneath, so blending stays on.
    return over && m_texture && m_texture->isOpaque() && m_quad.tl.colors.a == 255 && m_quad.tr.colors.a == 255
        && m_quad.bl.colors.a == 255 && m_quad.br.colors.a == 255;
}

void CCSprite::draw()
{
    if (!CCAssert(!m_batchNode, "a batched sprite is drawn by its batch node")) {
        return;
    }
    // Clearing the blend bit changes the queue key, so an opaque sprite between translucent ones
    // that share its texture starts a new queued draw.
    const unsigned int serverState = drawsOpaque() ? m_glServerState & ~GLServerStateBlend : m_glServerState;
    if (ccQuadQueueAccepts(m_shaderProgram)) {
        // Queued draws keep the local quad; the queue applies the model-view matrix on the CPU.
        ccQuadQueueAdd(m_shaderProgram, m_texture ? m_texture->getName() : 0, serverState, m_blendFunc, &m_quad, 1);
        return;
    }
    // A program the queue does not accept draws at once with its own GL state.
    ccGLEnable(serverState);
    if (m_shaderProgram) {
        m_shaderProgram->use();
        m_shaderProgram->setUniformForModelViewProjectionMatrix();
    }
    ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    ccGLBindTexture2D(m_texture ? m_texture->getName() : 0);
    ccGLEnableVertexAttribs(AttribFlagPosColorTex);

    constexpr GLsizei stride = sizeof(ccQuadVertex);
    // The vertices are interleaved in m_quad starting at tl. Each attribute reads from its field
    // offset, with the vertex size as stride.
    const char* base = reinterpret_cast<const char*>(&m_quad.tl);
    glVertexAttribPointer(
        AttribPosition, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(ccQuadVertex, vertices));
    glVertexAttribPointer(
        AttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(ccQuadVertex, texCoords));
    // Colours are normalized bytes, so 255 reads as 1.0 in the shader.
    glVertexAttribPointer(
        AttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(ccQuadVertex, colors));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // One GL draw per sprite on this path.
    ++g_drawCount;
}

} // namespace engine2d
