/*
 * Builds labels whose text a platform font renders into a fresh texture, shown whole as the
 * sprite's image. Both initialisers convert point sizes to pixels with the director's content
 * scale factor and then call setString, which does the rendering. The create functions wrap them,
 * returning an autoreleased label or null.
 */
#include "engine2d/label_nodes/CCLabelTTF.h"

#include "engine2d/CCDirector.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/shaders/CCShaderCache.h"

namespace engine2d {

namespace {

    // Takes over the reference from new: releases it and returns null when init failed, otherwise
    // hands it to the autorelease pool.
    CCLabelTTF* autoreleasedOrNull(CCLabelTTF* label, bool initialised)
    {
        if (!initialised) {
            label->release();
            return nullptr;
        }
        label->autorelease();
        return label;
    }

} // namespace

CCLabelTTF* CCLabelTTF::labelWithString(const char* text, const CCSize& dimensions, CCTextAlignment alignment,
    const char* fontName, float fontSize)
{
    auto* label = new CCLabelTTF();
    return autoreleasedOrNull(label, label->initWithString(text, dimensions, alignment, fontName, fontSize));
}

CCLabelTTF* CCLabelTTF::labelWithString(const char* text, const char* fontName, float fontSize)
{
    auto* label = new CCLabelTTF();
    return autoreleasedOrNull(label, label->initWithString(text, fontName, fontSize));
}

bool CCLabelTTF::initWithString(const char* text, const CCSize& dimensions, CCTextAlignment alignment,
    const char* fontName, float fontSize)
{
    // Fails when the assertion on the text does not hold or the sprite cannot init.
    if (!CCAssert(text, "null text") || !CCSprite::init()) {
        return false;
    }
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    // Stored in pixels: with a scale factor of 2, dimensions of 100 by 40 points become 200 by 80,
    // and a size of 12 becomes 24.
    m_tDimensions = CCSize(dimensions.width * scale, dimensions.height * scale);
    m_eAlignment = alignment;
    m_pFontName = fontName ? fontName : "";
    m_fFontSize = fontSize * scale;
    setString(text);
    return true;
}

bool CCLabelTTF::initWithString(const char* text, const char* fontName, float fontSize)
{
    if (!CCAssert(text, "null text") || !CCSprite::init()) {
        return false;
    }
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    // Zero dimensions select the fitted-to-text rendering in setString.
    m_tDimensions = CCSizeZero;
    m_pFontName = fontName ? fontName : "";
    m_fFontSize = fontSize * scale;
    setString(text);
    return true;
}

bool CCLabelTTF::init() { return initWithString("", "Helvetica", 12); }

void CCLabelTTF::setString(const char* text)
{
    m_pString = text ? text : "";
    // A new texture is made on every call, even when the text is unchanged.
    auto* texture = new CCTexture2D();
    // A text the platform cannot render leaves an empty texture; the label
    // then shows nothing.
    if (m_tDimensions.equals(CCSizeZero)) {
        texture->initWithString(m_pString.c_str(), m_pFontName.c_str(), m_fFontSize);
    } else {
        texture->initWithString(
            m_pString.c_str(), m_tDimensions, m_eAlignment, m_pFontName.c_str(), m_fFontSize);
    }
    const CCSize size = texture->getContentSize();
    setTexture(texture);
    // Drops the reference from new once the sprite has been given the texture.
    texture->release();
    // The rect covers the whole rendered image, so the sprite's size follows the text.
    setTextureRect(CCRect(0, 0, size.width, size.height));
}

const char* CCLabelTTF::getString() { return m_pString.c_str(); }

} // namespace engine2d
