/*
 * Lays out a fixed-cell bitmap label in which each byte of the text becomes one quad of the atlas
 * node's texture atlas. initWithString sizes the atlas to the text's byte length, stores the map's
 * first character and hands the text to setString. setString grows the atlas when the text is
 * longer, stores the text and has updateAtlasValues rewrite one quad per byte; it then sets the
 * content size and the number of quads to draw.
 */
#include "engine2d/label_nodes/CCLabelAtlas.h"

#include "engine2d/CCDirector.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureAtlas.h"

#include <cstring>

namespace engine2d {

CCLabelAtlas* CCLabelAtlas::labelWithString(const char* text, const char* charMapFile, unsigned int itemWidth,
    unsigned int itemHeight, unsigned char startCharMap)
{
    auto* label = new CCLabelAtlas();
    // A failed init already released the label, so it is neither autoreleased nor returned.
    if (!label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap)) {
        return nullptr; // the label has released itself
    }
    label->autorelease();
    return label;
}

bool CCLabelAtlas::initWithString(const char* text, const char* charMapFile, unsigned int itemWidth,
    unsigned int itemHeight, unsigned char startCharMap)
{
    if (!CCAssert(text, "null text")) {
        release();
        return false;
    }
    // The atlas starts with one quad per byte of the text; setString grows it later when needed.
    const auto length = static_cast<unsigned int>(std::strlen(text));
    if (!initWithTileFile(charMapFile, itemWidth, itemHeight, length)) {
        return false;
    }
    m_cMapStartChar = startCharMap;
    setString(text);
    return true;
}

void CCLabelAtlas::updateAtlasValues()
{
    CCTexture2D* texture = m_textureAtlas->getTexture();
    const float textureWide = static_cast<float>(texture->getPixelsWide());
    const float textureHigh = static_cast<float>(texture->getPixelsHigh());
    // Texture coordinates are in pixels of the image, so the cell size in points is scaled by the
    // content scale factor before it is divided by the texture size.
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    const float cellWide = static_cast<float>(m_itemWidth) * scale;
    const float cellHigh = static_cast<float>(m_itemHeight) * scale;
    const ccColor4B color { m_color.r, m_color.g, m_color.b, m_opacity };

    for (unsigned int i = 0; i < m_sString.size(); ++i) {
        // The cell number wraps within an unsigned char. With start '0' and text '7', index = 55 -
        // 48 = 7; with 10 items per row that is row 0, column 7, and with 16-pixel cells on a
        // 256-pixel texture left = 112/256 = 0.4375 and right = 0.5.
        const auto index
            = static_cast<unsigned char>(static_cast<unsigned char>(m_sString[i]) - m_cMapStartChar);
        // An image narrower than one cell gives zero items per row, and every character then takes
        // the first cell instead of dividing by zero.
        const unsigned int row = m_itemsPerRow ? index / m_itemsPerRow : 0;
        const unsigned int column = m_itemsPerRow ? index % m_itemsPerRow : 0;

        const float left = cellWide * static_cast<float>(column) / textureWide;
        const float right = left + cellWide / textureWide;
        const float top = cellHigh * static_cast<float>(row) / textureHigh;
        const float bottom = top + cellHigh / textureHigh;

        // Vertex positions are in points, one item width per character from the label's origin, so
        // byte i spans i*itemWidth to (i+1)*itemWidth.
        const auto x1 = static_cast<float>(i * m_itemWidth);
        const auto x2 = static_cast<float>(i * m_itemWidth + m_itemWidth);
        const auto y2 = static_cast<float>(m_itemHeight);

        ccQuad quad;
        quad.tl = { { x1, y2, 0 }, color, { left, top } };
        quad.bl = { { x1, 0, 0 }, color, { left, bottom } };
        quad.tr = { { x2, y2, 0 }, color, { right, top } };
        quad.br = { { x2, 0, 0 }, color, { right, bottom } };
        m_textureAtlas->updateQuad(&quad, i);
    }
}

void CCLabelAtlas::setString(const char* text)
{
    // A null text is treated as the empty string.
    const std::string value = text ? text : "";
    const auto length = static_cast<unsigned int>(value.size());
    // The atlas only grows. If it cannot grow, the call returns early and the label keeps its
    // previous text and quads.
    if (length > m_textureAtlas->getTotalQuads() && !m_textureAtlas->resizeCapacity(length)) {
        return;
    }
    m_sString = value;
    updateAtlasValues();
    setContentSize(CCSize(static_cast<float>(length * m_itemWidth), static_cast<float>(m_itemHeight)));
    // Quads left from a longer earlier text stay in the atlas but are not drawn.
    m_quadsToDraw = length;
}

const char* CCLabelAtlas::getString() { return m_sString.c_str(); }

} // namespace engine2d
