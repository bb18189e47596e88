#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"

#include <utility>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/MatrixStack.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureAtlas.h"
#include "engine2d/textures/CCTextureCache.h"

namespace engine2d {

namespace {

    CCSpriteBatchNode* created(CCSpriteBatchNode* node, bool initialised)
    {
        if (!initialised) {
            delete node;
            return nullptr;
        }
        node->autorelease();
        return node;
    }

    CCSprite* spriteAt(CCArray* array, unsigned int index)
    {
        return static_cast<CCSprite*>(array->data->elements[index]);
    }

} // namespace

CCSpriteBatchNode::~CCSpriteBatchNode()
{
    // A sprite that outlives its batch node must not keep writing into the
    // atlas freed here.
    if (m_descendants) {
        for (unsigned int i = 0; i < m_descendants->count(); ++i) {
            spriteAt(m_descendants, i)->setBatchNode(nullptr);
        }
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
    return initWithTexture(CCTextureCache::sharedTextureCache()->addImage(path), capacity);
}

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* texture, unsigned int capacity)
{
    if (!CCAssert(texture, "null texture") || !CCAssert(!m_textureAtlas, "initialised twice")) {
        return false;
    }
    m_blendFunc = ccBlendFunc { GL_ONE, GL_ONE_MINUS_SRC_ALPHA };
    m_textureAtlas = new CCTextureAtlas();
    if (!m_textureAtlas->initWithTexture(texture, capacity)) {
        m_textureAtlas->release();
        m_textureAtlas = nullptr;
        return false;
    }
    updateBlendFunc();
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

CCTexture2D* CCSpriteBatchNode::getTexture() { return m_textureAtlas ? m_textureAtlas->getTexture() : nullptr; }

void CCSpriteBatchNode::setTexture(CCTexture2D* texture)
{
    if (!CCAssert(texture && m_textureAtlas, "null texture")) {
        return;
    }
    m_textureAtlas->setTexture(texture);
    updateBlendFunc();
}

void CCSpriteBatchNode::setBlendFunc(ccBlendFunc blendFunc) { m_blendFunc = blendFunc; }
ccBlendFunc CCSpriteBatchNode::getBlendFunc() { return m_blendFunc; }

// Children

void CCSpriteBatchNode::addChild(CCNode* child, int zOrder, int tag)
{
    if (!CCAssert(child, "null child") || !CCAssert(m_textureAtlas, "batch node not initialised")) {
        return;
    }
    CCSprite* sprite = dynamic_cast<CCSprite*>(child);
    if (!CCAssert(sprite, "a batch node takes only sprites")) {
        return;
    }
    CCTexture2D* own = m_textureAtlas->getTexture();
    CCTexture2D* theirs = sprite->getTexture();
    if (!CCAssert(theirs && theirs->getName() == own->getName(), "the sprite's texture is not the batch node's")) {
        return;
    }
    CCNode::addChild(child, zOrder, tag);
    if (child->getParent() == this) {
        appendChild(sprite);
    }
}

void CCSpriteBatchNode::appendChild(CCSprite* sprite)
{
    m_reorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);

    if (m_textureAtlas->getTotalQuads() == m_textureAtlas->getCapacity()) {
        increaseAtlasCapacity();
        if (m_textureAtlas->getTotalQuads() == m_textureAtlas->getCapacity()) {
            sprite->setBatchNode(nullptr); // no room: the sprite stays out of the atlas
            return;
        }
    }
    const unsigned int index = m_descendants->count();
    m_descendants->addObject(sprite);
    sprite->setAtlasIndex(index);
    m_textureAtlas->insertQuad(&sprite->getQuad(), index);

    CCArray* children = sprite->getChildren();
    if (children) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            CCSprite* child = dynamic_cast<CCSprite*>(children->data->elements[i]);
            if (CCAssert(child, "a batched sprite has only sprites as children")) {
                appendChild(child);
            }
        }
    }
}

void CCSpriteBatchNode::increaseAtlasCapacity()
{
    const unsigned int capacity = (m_textureAtlas->getCapacity() + 1) * 4 / 3;
    if (capacity > CCTextureAtlas::kMaxQuads) {
        CCAssert(false, "a batch node holds at most 16384 sprites");
        return;
    }
    CCAssert(m_textureAtlas->resizeCapacity(capacity), "the atlas could not grow");
}

void CCSpriteBatchNode::removeSpriteFromAtlas(CCSprite* sprite)
{
    m_textureAtlas->removeQuadAtIndex(sprite->getAtlasIndex());
    sprite->setBatchNode(nullptr);

    const unsigned int position = m_descendants->indexOfObject(sprite);
    if (position != CC_INVALID_INDEX) {
        // The sprite's parent still holds it, so the release here is not the last.
        m_descendants->removeObjectAtIndex(position);
        for (unsigned int i = position; i < m_descendants->count(); ++i) {
            CCSprite* moved = spriteAt(m_descendants, i);
            moved->setAtlasIndex(moved->getAtlasIndex() - 1);
        }
    }

    CCArray* children = sprite->getChildren();
    if (children) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (CCSprite* child = dynamic_cast<CCSprite*>(children->data->elements[i])) {
                removeSpriteFromAtlas(child);
            }
        }
    }
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup)
{
    if (!child) {
        return;
    }
    if (!CCAssert(m_children && m_children->containsObject(child), "not a child of this batch node")) {
        return;
    }
    // Every child was taken as a sprite by addChild.
    removeSpriteFromAtlas(static_cast<CCSprite*>(child));
    CCNode::removeChild(child, cleanup);
}

void CCSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
    if (m_descendants) {
        for (unsigned int i = 0; i < m_descendants->count(); ++i) {
            spriteAt(m_descendants, i)->setBatchNode(nullptr);
        }
    }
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
    if (zOrder != child->getZOrder()) {
        CCNode::reorderChild(child, zOrder);
    }
}

// Ordering

void CCSpriteBatchNode::sortAllChildren()
{
    if (!m_reorderChildDirty) {
        return;
    }
    CCNode::sortAllChildren();
    const unsigned int count = m_children ? m_children->count() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        spriteAt(m_children, i)->sortAllChildren();
    }
    unsigned int index = 0;
    for (unsigned int i = 0; i < count; ++i) {
        updateAtlasIndex(spriteAt(m_children, i), &index);
    }
    m_reorderChildDirty = false;
}

void CCSpriteBatchNode::placeSprite(CCSprite* sprite, unsigned int* index)
{
    const unsigned int oldIndex = sprite->getAtlasIndex();
    sprite->setAtlasIndex(*index);
    sprite->setOrderOfArrival(0);
    if (oldIndex != *index) {
        swap(oldIndex, *index);
    }
    ++*index;
}

void CCSpriteBatchNode::updateAtlasIndex(CCSprite* sprite, unsigned int* index)
{
    CCArray* children = sprite->getChildren();
    const unsigned int count = children ? children->count() : 0;
    if (count == 0) {
        placeSprite(sprite, index);
        return;
    }
    bool placed = false;
    for (unsigned int i = 0; i < count; ++i) {
        CCSprite* child = dynamic_cast<CCSprite*>(children->data->elements[i]);
        if (!child) {
            continue;
        }
        if (!placed && child->getZOrder() >= 0) {
            placeSprite(sprite, index);
            placed = true;
        }
        updateAtlasIndex(child, index);
    }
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
    CCObject** sprites = m_descendants->data->elements;
    ccQuad* quads = m_textureAtlas->getQuads();
    spriteAt(m_descendants, newIndex)->setAtlasIndex(oldIndex);
    std::swap(sprites[oldIndex], sprites[newIndex]);
    std::swap(quads[oldIndex], quads[newIndex]);
}

// Drawing

void CCSpriteBatchNode::visit()
{
    CCAssert(m_parent, "a batch node is drawn as part of a scene");
    if (!m_visible) {
        return;
    }
    matrixStackPush();
    sortAllChildren();
    transform();
    draw();
    matrixStackPop();
    m_orderOfArrival = 0;
}

void CCSpriteBatchNode::draw()
{
    if (!m_textureAtlas || m_textureAtlas->getTotalQuads() == 0) {
        return;
    }
    ccGLEnable(m_glServerState);
    if (m_shaderProgram) {
        m_shaderProgram->use();
        m_shaderProgram->setUniformForModelViewProjectionMatrix();
    }
    const unsigned int count = m_children ? m_children->count() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        spriteAt(m_children, i)->updateTransform();
    }
    ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_textureAtlas->drawQuads();
}

} // namespace engine2d
