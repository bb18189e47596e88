/*
 * Keeps every batched sprite's quad in one texture atlas and draws them together. Adding a sprite
 * checks its kind and texture, grows the atlas for its whole sprite subtree, then appends the
 * sprite and its descendants at the end of both the atlas and the descendants array. Removal takes
 * quads out and shifts the later sprites' indexes down by one. A visit sorts only after an add or
 * reorder set the flag: a depth-first walk hands out indexes in drawing order, swapping descendant
 * slots and quads as it goes. Draw then has each child rewrite its dirty quads before the atlas is
 * drawn.
 */
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"

#include <algorithm>
#include <utility>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/misc_nodes/CCGridBase.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/shaders/ccQuadQueue.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/MatrixStack.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureAtlas.h"
#include "engine2d/textures/CCTextureCache.h"

namespace engine2d {

namespace {

    // A failed initialiser deletes the node and yields null; otherwise the node goes to the
    // autorelease pool.
    CCSpriteBatchNode* created(CCSpriteBatchNode* node, bool initialised)
    {
        if (!initialised) {
            delete node;
            return nullptr;
        }
        node->autorelease();
        return node;
    }

    // The sprite at an index of an array of nodes, or null for another kind
    // of node (see forEachSprite).
    CCSprite* spriteAt(CCArray* nodes, unsigned int index)
    {
        return dynamic_cast<CCSprite*>(nodes->objectAtIndex(index));
    }

    // The quads a sprite takes in an atlas: its own and its sprite descendants'.
    unsigned int quadsOf(CCSprite* sprite)
    {
        // Non-sprite children add nothing; a sprite with two sprite children, one of which has its
        // own sprite child, needs 1 + 1 + 2 = 4 quads.
        unsigned int quads = 1;
        forEachSprite(sprite->getChildren(), [&quads](CCSprite* child) { quads += quadsOf(child); });
        return quads;
    }

} // namespace

CCSpriteBatchNode::~CCSpriteBatchNode()
{
    // A sprite that outlives its batch node must not keep writing into the
    // atlas freed here.
    forEachSprite(m_descendants, [](CCSprite* sprite) { sprite->setBatchNode(nullptr); });
    // Both pointers stay null on a node whose initialiser failed early, hence the checks.
    if (m_descendants) {
        m_descendants->release();
    }
    if (m_textureAtlas) {
        m_textureAtlas->release();
    }
}

CCSpriteBatchNode* CCSpriteBatchNode::batchNodeWithTexture(CCTexture2D* texture)
{
    CCSpriteBatchNode* node = new CCSpriteBatchNode();
    return created(node, node->initWithTexture(texture, kDefaultSpriteBatchCapacity));
}

CCSpriteBatchNode* CCSpriteBatchNode::batchNodeWithFile(const char* path)
{
    CCSpriteBatchNode* node = new CCSpriteBatchNode();
    return created(node, node->initWithFile(path, kDefaultSpriteBatchCapacity));
}

bool CCSpriteBatchNode::initWithFile(const char* path, unsigned int capacity)
{
    if (!CCAssert(path, "null path")) {
        return false;
    }
    // A path the cache cannot load gives a null texture, which the texture check below refuses.
    return initWithTexture(CCTextureCache::sharedTextureCache()->addImage(path), capacity);
}

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* texture, unsigned int capacity)
{
    // Refusing a second call keeps the existing atlas and arrays from being replaced.
    if (!CCAssert(texture, "null texture") || !CCAssert(!m_textureAtlas, "initialised twice")) {
        return false;
    }
    // Premultiplied blending is the default; updateBlendFunc only switches it to straight alpha
    // for a texture without premultiplied alpha.
    m_blendFunc = ccBlendFunc { GL_ONE, GL_ONE_MINUS_SRC_ALPHA };
    m_textureAtlas = new CCTextureAtlas();
    // On failure the pointer is reset to null so the destructor does not release the atlas again
    // and addChild reports the node as uninitialised.
    if (!m_textureAtlas->initWithTexture(texture, capacity)) {
        m_textureAtlas->release();
        m_textureAtlas = nullptr;
        return false;
    }
    updateBlendFunc();
    // The arrays exist only after the atlas does; the destructor and forEachSprite accept them
    // null.
    m_children = new CCArray(capacity);
    m_descendants = new CCArray(capacity);
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

// Texture and blend

void CCSpriteBatchNode::updateBlendFunc()
{
    if (!m_textureAtlas->getTexture()->hasPremultipliedAlpha()) {
        m_blendFunc = ccBlendFunc { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA };
    }
}

CCTexture2D* CCSpriteBatchNode::getTexture()
{
    // Null before a successful initialiser.
    return m_textureAtlas ? m_textureAtlas->getTexture() : nullptr;
}

void CCSpriteBatchNode::setTexture(CCTexture2D* texture)
{
    if (!CCAssert(texture && m_textureAtlas, "null texture")) {
        return;
    }
    m_textureAtlas->setTexture(texture);
    updateBlendFunc();
}

// A function set here lasts until setTexture, which may replace it with straight alpha.
void CCSpriteBatchNode::setBlendFunc(ccBlendFunc blendFunc) { m_blendFunc = blendFunc; }
ccBlendFunc CCSpriteBatchNode::getBlendFunc() { return m_blendFunc; }

// Children

void CCSpriteBatchNode::addChild(CCNode* child, int zOrder, int tag)
{
    if (!CCAssert(child, "null child") || !CCAssert(m_textureAtlas, "batch node not initialised")) {
        return;
    }
    // Checks run in the order kind, texture, room, so a refused sprite never reaches the base
    // class's children.
    CCSprite* sprite = dynamic_cast<CCSprite*>(child);
    if (!CCAssert(sprite, "a batch node takes only sprites")) {
        return;
    }
    CCTexture2D* own = m_textureAtlas->getTexture();
    // Textures are matched by GL name, not by object.
    CCTexture2D* theirs = sprite->getTexture();
    if (!CCAssert(
            theirs && theirs->getName() == own->getName(), "the sprite's texture is not the batch node's")) {
        return;
    }
    if (!makeRoomFor(sprite)) {
        return;
    }
    CCNode::addChild(child, zOrder, tag);
    // Appends only when the base class really made this node the parent, so the atlas never lists
    // a sprite outside the tree.
    if (child->getParent() == this) {
        appendChild(sprite);
    }
}

bool CCSpriteBatchNode::makeRoomFor(CCSprite* sprite)
{
    // With 29 quads in a full atlas of 29, a sprite with two sprite children needs 32, which one
    // growth to 40 covers.
    const unsigned int needed = m_textureAtlas->getTotalQuads() + quadsOf(sprite);
    if (!CCAssert(needed <= CCTextureAtlas::kMaxQuads, "a batch node holds at most 16384 sprites")) {
        return false;
    }
    // Each growth adds only about a third, so several may be needed.
    while (m_textureAtlas->getCapacity() < needed) {
        if (!increaseAtlasCapacity()) {
            return false;
        }
    }
    return true;
}

void CCSpriteBatchNode::appendChild(CCSprite* sprite)
{
    // Callers make room for the whole subtree first, so this growth never
    // fails for them.
    if (m_textureAtlas->getTotalQuads() == m_textureAtlas->getCapacity() && !increaseAtlasCapacity()) {
        return;
    }
    // The new quads sit at the end, out of drawing order, until the next visit sorts them.
    m_reorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);

    // Appending to both the array and the atlas keeps position i at atlas index i.
    const unsigned int index = m_descendants->count();
    m_descendants->addObject(sprite);
    sprite->setAtlasIndex(index);
    // The quad inserted here is still in the sprite's own space; the dirty flag set above makes
    // the next draw rewrite it in batch space.
    m_textureAtlas->insertQuad(&sprite->getQuad(), index);

    CCArray* children = sprite->getChildren();
    // Parent before children, matching the count quadsOf gave makeRoomFor.
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        CCSprite* child = spriteAt(children, i);
        if (CCAssert(child, "a batched sprite has only sprites as children")) {
            appendChild(child);
        }
    }
}

bool CCSpriteBatchNode::increaseAtlasCapacity()
{
    const unsigned int capacity = m_textureAtlas->getCapacity();
    if (!CCAssert(capacity < CCTextureAtlas::kMaxQuads, "a batch node holds at most 16384 sprites")) {
        return false;
    }
    // The last step stops at the limit rather than past it.
    const unsigned int grown = std::min((capacity + 1) * 4 / 3, CCTextureAtlas::kMaxQuads);
    // The +1 keeps small capacities growing: 0 becomes 1, 1 becomes 2, 2 becomes 4; a resize that
    // fails is reported once and returns false.
    return CCAssert(m_textureAtlas->resizeCapacity(grown), "the atlas could not grow");
}

void CCSpriteBatchNode::removeSpriteFromAtlas(CCSprite* sprite)
{
    m_textureAtlas->removeQuadAtIndex(sprite->getAtlasIndex());
    sprite->setBatchNode(nullptr);

    const unsigned int position = m_descendants->indexOfObject(sprite);
    if (position != CC_INVALID_INDEX) {
        // The sprite's parent still holds it, so the release here is not the last.
        m_descendants->removeObjectAtIndex(position);
        // Every later sprite moved down one slot, so its index drops by one to keep position i at
        // index i.
        for (unsigned int i = position; i < m_descendants->count(); ++i) {
            if (CCSprite* moved = spriteAt(m_descendants, i)) {
                moved->setAtlasIndex(moved->getAtlasIndex() - 1);
            }
        }
    }

    // The children's indexes were already lowered by the loop above, so each removal reads the
    // slot its quad now has.
    forEachSprite(sprite->getChildren(), [this](CCSprite* child) { removeSpriteFromAtlas(child); });
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup)
{
    // A null child is ignored without a report.
    if (!child) {
        return;
    }
    if (!CCAssert(m_children && m_children->containsObject(child), "not a child of this batch node")) {
        return;
    }
    // Only sprites have quads; any other node still goes through the base removal.
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(child)) {
        removeSpriteFromAtlas(sprite);
    }
    CCNode::removeChild(child, cleanup);
}

void CCSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
    // Sprites are detached while the array still lists them, before the base class releases the
    // children.
    forEachSprite(m_descendants, [](CCSprite* sprite) { sprite->setBatchNode(nullptr); });
    CCNode::removeAllChildrenWithCleanup(cleanup);
    if (m_descendants) {
        m_descendants->removeAllObjects();
    }
    if (m_textureAtlas) {
        m_textureAtlas->removeAllQuads();
    }
}

void CCSpriteBatchNode::reorderChild(CCNode* child, int zOrder)
{
    if (!CCAssert(child, "null child")) {
        return;
    }
    if (!CCAssert(m_children && m_children->containsObject(child), "not a child of this batch node")) {
        return;
    }
    // An unchanged z does nothing, so no re-sort is requested.
    if (zOrder != child->getZOrder()) {
        CCNode::reorderChild(child, zOrder);
    }
}

// Ordering

void CCSpriteBatchNode::sortAllChildren()
{
    // Only appendChild and reorderBatch set the flag.
    if (!m_reorderChildDirty) {
        return;
    }
    CCNode::sortAllChildren();
    // Each sprite sorts its own children first so the index walk meets them in z order.
    forEachSprite(m_children, [](CCSprite* sprite) { sprite->sortAllChildren(); });
    // One counter runs through the whole tree: child A (z 0) with children a1 (z -1) and a2 (z 1),
    // then child B, get a1 = 0, A = 1, a2 = 2, B = 3.
    unsigned int index = 0;
    forEachSprite(m_children, [this, &index](CCSprite* sprite) { updateAtlasIndex(sprite, &index); });
    m_reorderChildDirty = false;
}

void CCSpriteBatchNode::placeSprite(CCSprite* sprite, unsigned int* index)
{
    const unsigned int oldIndex = sprite->getAtlasIndex();
    sprite->setAtlasIndex(*index);
    sprite->setOrderOfArrival(0);
    if (oldIndex != *index) {
        // The sprite that held the target slot takes the old one, so every sprite keeps exactly
        // one slot.
        swap(oldIndex, *index);
    }
    ++*index;
}

void CCSpriteBatchNode::updateAtlasIndex(CCSprite* sprite, unsigned int* index)
{
    bool placed = false;
    forEachSprite(sprite->getChildren(), [&](CCSprite* child) {
        // The sprite goes just before its first child with z of 0 or more; with no children, or
        // only negative ones, it goes after them all.
        if (!placed && child->getZOrder() >= 0) {
            placeSprite(sprite, index);
            placed = true;
        }
        updateAtlasIndex(child, index);
    });
    if (!placed) {
        placeSprite(sprite, index);
    }
}

void CCSpriteBatchNode::swap(unsigned int oldIndex, unsigned int newIndex)
{
    const unsigned int count = m_descendants->count();
    if (!CCAssert(oldIndex < count && newIndex < count, "atlas index out of range")) {
        return;
    }
    CCObject* moved = m_descendants->objectAtIndex(oldIndex);
    CCObject* displaced = m_descendants->objectAtIndex(newIndex);
    // The moving sprite's index was already set by placeSprite; only the displaced one needs
    // updating.
    if (CCSprite* sprite = spriteAt(m_descendants, newIndex)) {
        sprite->setAtlasIndex(oldIndex);
    }
    // Each slot holds one reference; the one taken here keeps the moving
    // sprite alive between the two replacements.
    moved->retain();
    m_descendants->replaceObjectAtIndex(oldIndex, displaced);
    m_descendants->replaceObjectAtIndex(newIndex, moved);
    moved->release();
    ccQuad* quads = m_textureAtlas->getQuads();
    // Swapping the quads in place keeps the atlas in the same order as the array.
    std::swap(quads[oldIndex], quads[newIndex]);
}

// Drawing

void CCSpriteBatchNode::visit()
{
    // The check only reports; drawing goes on without a parent.
    CCAssert(m_parent, "a batch node is drawn as part of a scene");
    if (!m_visible) {
        return;
    }
    matrixStackPush();
    // A grid projects the window afresh, so the ancestors' transforms are
    // applied again under it.
    CCGridBase* grid = getGrid() && getGrid()->isActive() ? getGrid() : nullptr;
    // The grid is retained so it survives until afterDraw.
    if (grid) {
        grid->retain();
        grid->beforeDraw();
        transformAncestors();
    }
    // Sorting first puts the quads in drawing order before draw sends them.
    sortAllChildren();
    transform();
    draw();
    if (grid) {
        grid->afterDraw(this);
        grid->release();
    }
    matrixStackPop();
    m_orderOfArrival = 0;
}

void CCSpriteBatchNode::draw()
{
    // An empty atlas touches no GL state.
    if (!m_textureAtlas || m_textureAtlas->getTotalQuads() == 0) {
        return;
    }
    ccGLEnable(m_glServerState);
    // Only direct children are called; each sprite's updateTransform goes on to its own children.
    forEachSprite(m_children, [](CCSprite* sprite) { sprite->updateTransform(); });
    CCGLProgram* program
        = ccQuadProgram(m_shaderProgram, m_textureAtlas->getQuads(), m_textureAtlas->getTotalQuads());
    // Without a program only the program setup is skipped; the quads are still drawn.
    if (program) {
        program->use();
        program->setUniformForModelViewProjectionMatrix();
    }
    // The blend function is set on every draw since other nodes may change it between frames.
    ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_textureAtlas->drawQuads();
}

} // namespace engine2d
