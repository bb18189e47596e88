/*
 * Draws a run of textured quads from a CCTextureAtlas, cut into tiles of a fixed item size and
 * tinted with one colour and opacity. initWithTileFile builds the atlas, picks the blend function
 * and the opacity handling from the texture's premultiplied alpha, and looks up the uniform-colour
 * program. draw either hands the quads to the shared quad queue with the tint on every corner, or
 * draws them itself through the colour uniform. The colour and opacity setters keep m_color as the
 * tint drawn, scaled by opacity when that modifies RGB, while m_colorUnmodified keeps the colour
 * as set.
 */
#include "engine2d/base_nodes/CCAtlasNode.h"

#include "engine2d/platform/CCCommon.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/shaders/ccQuadQueue.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureAtlas.h"

#include <algorithm>

namespace engine2d {

CCAtlasNode::CCAtlasNode() = default;

CCAtlasNode::~CCAtlasNode()
{
    if (m_textureAtlas) {
        m_textureAtlas->release();
    }
}

CCAtlasNode* CCAtlasNode::create(
    const char* tile, unsigned int tileWidth, unsigned int tileHeight, unsigned int itemsToRender)
{
    auto* node = new CCAtlasNode();
    // A failing init has already released the node, so null is returned without a further release.
    if (!node->initWithTileFile(tile, tileWidth, tileHeight, itemsToRender)) {
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CCAtlasNode::initWithTileFile(
    const char* tile, unsigned int tileWidth, unsigned int tileHeight, unsigned int itemsToRender)
{
    if (!CCAssert(tile, "no tile image")) {
        release();
        return false;
    }
    m_itemWidth = tileWidth;
    m_itemHeight = tileHeight;
    m_opacity = 255;
    m_color = m_colorUnmodified = ccWHITE;
    m_isOpacityModifyRGB = true;
    // Blend for premultiplied alpha; updateBlendFunc switches it when the texture is not
    // premultiplied.
    m_blendFunc = { GL_ONE, GL_ONE_MINUS_SRC_ALPHA };

    auto* atlas = new CCTextureAtlas();
    if (!atlas->initWithFile(tile, itemsToRender)) {
        // The atlas has released itself.
        release();
        return false;
    }
    setTextureAtlas(atlas);
    // setTextureAtlas took its own reference; this drops the one from new, leaving the node the
    // only owner.
    atlas->release();

    updateBlendFunc();
    m_isOpacityModifyRGB = m_textureAtlas->getTexture()->hasPremultipliedAlpha();
    calculateMaxItems();
    m_quadsToDraw = itemsToRender;

    CCGLProgram* program
        = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor);
    setShaderProgram(program);
    // -1 when there is no program; GL ignores uniform calls at location -1.
    m_uniformColor = program ? glGetUniformLocation(program->getProgram(), kCCUniformColor) : -1;
    return true;
}

void CCAtlasNode::calculateMaxItems()
{
    CCTexture2D* texture = getTexture();
    // A zero item size would divide by zero, so the counts become 0.
    if (!texture || m_itemWidth == 0 || m_itemHeight == 0) {
        m_itemsPerRow = m_itemsPerColumn = 0;
        return;
    }
    CCSize size = texture->getContentSize();
    // Truncated: a 100x64 texture with 24x16 items gives 4 per row (100/24 ≈ 4.17) and 4 per
    // column.
    m_itemsPerColumn = static_cast<unsigned int>(size.height / static_cast<float>(m_itemHeight));
    m_itemsPerRow = static_cast<unsigned int>(size.width / static_cast<float>(m_itemWidth));
}

void CCAtlasNode::updateBlendFunc()
{
    CCTexture2D* texture = getTexture();
    // Only a non-premultiplied texture changes the blend function; otherwise the current one is
    // kept.
    if (texture && !texture->hasPremultipliedAlpha()) {
        m_blendFunc = { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA };
    }
}

void CCAtlasNode::updateAtlasValues()
{
    CCAssert(false, "CCAtlasNode: updateAtlasValues belongs to subclasses");
}

ccColor4F CCAtlasNode::getUniformColor() const
{
    // Scales each byte to 0..1, for example opacity 128 gives about 0.502.
    return { m_color.r / 255.0f, m_color.g / 255.0f, m_color.b / 255.0f, m_opacity / 255.0f };
}

void CCAtlasNode::draw()
{
    if (!m_textureAtlas || !m_shaderProgram) {
        return;
    }
    // Its own program tints the tiles with one colour: the shared program
    // gives the same pixels with that colour on every corner, so the tiles
    // share a draw with what is drawn around them.
    CCShaderCache* shaders = CCShaderCache::sharedShaderCache();
    CCGLProgram* shared = shaders->programForKey(kCCShader_PositionTextureColor);
    // Batching only when the node still uses the uniform-colour program and the queue takes the
    // shared one; any other program goes to the direct draw below.
    if (m_shaderProgram == shaders->programForKey(kCCShader_PositionTexture_uColor) && ccQuadQueueAccepts(shared)) {
        const ccColor4B tint { m_color.r, m_color.g, m_color.b, m_opacity };
        CCTexture2D* texture = m_textureAtlas->getTexture();
        ccQuadQueueAdd(shared, texture ? texture->getName() : 0, m_glServerState, m_blendFunc,
            m_textureAtlas->getQuads(), std::min(m_quadsToDraw, m_textureAtlas->getCapacity()), &tint);
        return;
    }
    // Direct path: sets GL state, program, matrix, blend and colour uniform, then draws
    // m_quadsToDraw quads from index 0.
    ccGLEnable(m_glServerState);
    m_shaderProgram->use();
    m_shaderProgram->setUniformForModelViewProjectionMatrix();
    ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    ccColor4F color = getUniformColor();
    m_shaderProgram->setUniformLocationWith4fv(m_uniformColor, &color.r, 1);
    m_textureAtlas->drawNumberOfQuads(m_quadsToDraw, 0);
}

CCTextureAtlas* CCAtlasNode::getTextureAtlas() { return m_textureAtlas; }

void CCAtlasNode::setTextureAtlas(CCTextureAtlas* atlas) { setRetained(m_textureAtlas, atlas); }

bool CCAtlasNode::getIsOpacityModifyRGB() { return m_isOpacityModifyRGB; }

void CCAtlasNode::setIsOpacityModifyRGB(bool value) { m_isOpacityModifyRGB = value; }

ccBlendFunc CCAtlasNode::getBlendFunc() { return m_blendFunc; }

void CCAtlasNode::setBlendFunc(ccBlendFunc blendFunc) { m_blendFunc = blendFunc; }

GLubyte CCAtlasNode::getOpacity() { return m_opacity; }

void CCAtlasNode::setOpacity(GLubyte opacity)
{
    m_opacity = opacity;
    if (m_isOpacityModifyRGB) {
        // Reapplies the colour as set, so m_color is rescaled by the new opacity.
        setColor(m_colorUnmodified);
    }
}

// Gives back the colour as set, not the opacity-scaled one drawn.
const ccColor3B& CCAtlasNode::getColor() { return m_isOpacityModifyRGB ? m_colorUnmodified : m_color; }

void CCAtlasNode::setColor(const ccColor3B& color)
{
    m_color = m_colorUnmodified = color;
    if (m_isOpacityModifyRGB) {
        // The bytes are widened to int, so the product cannot overflow: red 200 at opacity 128
        // gives 25600 / 255 = 100.
        m_color.r = static_cast<GLubyte>(color.r * m_opacity / 255);
        m_color.g = static_cast<GLubyte>(color.g * m_opacity / 255);
        m_color.b = static_cast<GLubyte>(color.b * m_opacity / 255);
    }
}

unsigned int CCAtlasNode::getQuadsToDraw() { return m_quadsToDraw; }

void CCAtlasNode::setQuadsToDraw(unsigned int count) { m_quadsToDraw = count; }

CCTexture2D* CCAtlasNode::getTexture() { return m_textureAtlas ? m_textureAtlas->getTexture() : nullptr; }

void CCAtlasNode::setTexture(CCTexture2D* texture)
{
    if (!m_textureAtlas) {
        // Without an atlas the texture is ignored.
        return;
    }
    m_textureAtlas->setTexture(texture);
    updateBlendFunc();
    // A null texture turns off opacity scaling of the colour.
    m_isOpacityModifyRGB = texture && texture->hasPremultipliedAlpha();
}

} // namespace engine2d
