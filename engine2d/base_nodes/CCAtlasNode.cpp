#include "engine2d/base_nodes/CCAtlasNode.h"

#include "engine2d/platform/CCCommon.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureAtlas.h"

namespace engine2d {

CCAtlasNode::CCAtlasNode() = default;

CCAtlasNode::~CCAtlasNode()
{
    if (m_pTextureAtlas)
        m_pTextureAtlas->release();
}

CCAtlasNode* CCAtlasNode::create(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
    unsigned int itemsToRender)
{
    auto* node = new CCAtlasNode();
    if (!node->initWithTileFile(tile, tileWidth, tileHeight, itemsToRender))
        return nullptr;
    node->autorelease();
    return node;
}

bool CCAtlasNode::initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
    unsigned int itemsToRender)
{
    if (!CCAssert(tile, "no tile image")) {
        release();
        return false;
    }
    m_uItemWidth = tileWidth;
    m_uItemHeight = tileHeight;
    m_cOpacity = 255;
    m_tColor = m_tColorUnmodified = ccWHITE;
    m_bIsOpacityModifyRGB = true;
    m_tBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};

    auto* atlas = new CCTextureAtlas();
    if (!atlas->initWithFile(tile, itemsToRender)) {
        // The atlas has released itself.
        release();
        return false;
    }
    setTextureAtlas(atlas);
    atlas->release();

    updateBlendFunc();
    m_bIsOpacityModifyRGB = m_pTextureAtlas->getTexture()->hasPremultipliedAlpha();
    calculateMaxItems();
    m_uQuadsToDraw = itemsToRender;

    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor);
    setShaderProgram(program);
    m_nUniformColor = program ? glGetUniformLocation(program->getProgram(), kCCUniformColor) : -1;
    return true;
}

void CCAtlasNode::calculateMaxItems()
{
    CCTexture2D* texture = getTexture();
    if (!texture || m_uItemWidth == 0 || m_uItemHeight == 0) {
        m_uItemsPerRow = m_uItemsPerColumn = 0;
        return;
    }
    CCSize size = texture->getContentSize();
    m_uItemsPerColumn = static_cast<unsigned int>(size.height / static_cast<float>(m_uItemHeight));
    m_uItemsPerRow = static_cast<unsigned int>(size.width / static_cast<float>(m_uItemWidth));
}

void CCAtlasNode::updateBlendFunc()
{
    CCTexture2D* texture = getTexture();
    if (texture && !texture->hasPremultipliedAlpha())
        m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

void CCAtlasNode::updateAtlasValues()
{
    CCAssert(false, "CCAtlasNode: updateAtlasValues belongs to subclasses");
}

ccColor4F CCAtlasNode::getUniformColor() const
{
    return {m_tColor.r / 255.0f, m_tColor.g / 255.0f, m_tColor.b / 255.0f, m_cOpacity / 255.0f};
}

void CCAtlasNode::draw()
{
    if (!m_pTextureAtlas || !m_shaderProgram)
        return;
    ccGLEnable(m_glServerState);
    m_shaderProgram->use();
    m_shaderProgram->setUniformForModelViewProjectionMatrix();
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    ccColor4F color = getUniformColor();
    m_shaderProgram->setUniformLocationWith4fv(m_nUniformColor, &color.r, 1);
    m_pTextureAtlas->drawNumberOfQuads(m_uQuadsToDraw, 0);
}

CCTextureAtlas* CCAtlasNode::getTextureAtlas()
{
    return m_pTextureAtlas;
}

void CCAtlasNode::setTextureAtlas(CCTextureAtlas* atlas)
{
    if (atlas)
        atlas->retain();
    if (m_pTextureAtlas)
        m_pTextureAtlas->release();
    m_pTextureAtlas = atlas;
}

bool CCAtlasNode::getIsOpacityModifyRGB()
{
    return m_bIsOpacityModifyRGB;
}

void CCAtlasNode::setIsOpacityModifyRGB(bool value)
{
    m_bIsOpacityModifyRGB = value;
}

ccBlendFunc CCAtlasNode::getBlendFunc()
{
    return m_tBlendFunc;
}

void CCAtlasNode::setBlendFunc(ccBlendFunc blendFunc)
{
    m_tBlendFunc = blendFunc;
}

GLubyte CCAtlasNode::getOpacity()
{
    return m_cOpacity;
}

void CCAtlasNode::setOpacity(GLubyte opacity)
{
    m_cOpacity = opacity;
    if (m_bIsOpacityModifyRGB)
        setColor(m_tColorUnmodified);
}

const ccColor3B& CCAtlasNode::getColor()
{
    return m_bIsOpacityModifyRGB ? m_tColorUnmodified : m_tColor;
}

void CCAtlasNode::setColor(const ccColor3B& color)
{
    m_tColor = m_tColorUnmodified = color;
    if (m_bIsOpacityModifyRGB) {
        m_tColor.r = static_cast<GLubyte>(color.r * m_cOpacity / 255);
        m_tColor.g = static_cast<GLubyte>(color.g * m_cOpacity / 255);
        m_tColor.b = static_cast<GLubyte>(color.b * m_cOpacity / 255);
    }
}

unsigned int CCAtlasNode::getQuadsToDraw()
{
    return m_uQuadsToDraw;
}

void CCAtlasNode::setQuadsToDraw(unsigned int count)
{
    m_uQuadsToDraw = count;
}

CCTexture2D* CCAtlasNode::getTexture()
{
    return m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr;
}

void CCAtlasNode::setTexture(CCTexture2D* texture)
{
    if (!m_pTextureAtlas)
        return;
    m_pTextureAtlas->setTexture(texture);
    updateBlendFunc();
    m_bIsOpacityModifyRGB = texture && texture->hasPremultipliedAlpha();
}

} // namespace engine2d
