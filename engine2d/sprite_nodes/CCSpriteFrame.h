// A named piece of a texture as a sheet packer left it: its rectangle,
// whether it is stored turned by 90 degrees, and the offset and untrimmed size
// of the transparent border that was cut away. Kept in pixels and in points
// (pixels divided by the director's content scale factor).
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

#include <string>

namespace engine2d {

class CCTexture2D;

class CCSpriteFrame : public CCObject {
public:
    ~CCSpriteFrame() override;

    // rect in points: not rotated, no offset, untrimmed size = the rect's size.
    static CCSpriteFrame* frameWithTexture(CCTexture2D* texture, const CCRect& rect);
    // Everything in pixels.
    static CCSpriteFrame* frameWithTexture(CCTexture2D* texture, const CCRect& rectInPixels, bool rotated,
        const CCPoint& offsetInPixels, const CCSize& originalSizeInPixels);

    bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    bool initWithTexture(CCTexture2D* texture, const CCRect& rectInPixels, bool rotated,
        const CCPoint& offsetInPixels, const CCSize& originalSizeInPixels);
    // The texture is fetched from the texture cache by name when asked for.
    bool initWithTextureFilename(const char* filename, const CCRect& rectInPixels, bool rotated,
        const CCPoint& offsetInPixels, const CCSize& originalSizeInPixels);

    // A new frame owned by the caller, sharing the texture.
    CCObject* copyWithZone(CCZone* zone) override;

    const CCRect& getRect() const { return m_rect; }
    const CCRect& getRectInPixels() const { return m_rectInPixels; }
    bool isRotated() const { return m_rotated; }
    // The distance of the trimmed rectangle's centre from the untrimmed
    // image's centre.
    const CCPoint& getOffset() const { return m_offset; }
    const CCPoint& getOffsetInPixels() const { return m_offsetInPixels; }
    const CCSize& getOriginalSize() const { return m_originalSize; }
    const CCSize& getOriginalSizeInPixels() const { return m_originalSizeInPixels; }
    const std::string& getTextureFilename() const { return m_textureFilename; }

    // The texture, or the texture cache's one for the file name, or null.
    CCTexture2D* getTexture();
    void setTexture(CCTexture2D* texture);

private:
    void setPixelValues(const CCRect& rectInPixels, bool rotated, const CCPoint& offsetInPixels,
        const CCSize& originalSizeInPixels);

    CCPoint m_offset;
    CCSize m_originalSize;
    CCRect m_rectInPixels;
    bool m_rotated = false;
    CCRect m_rect;
    CCPoint m_offsetInPixels;
    CCSize m_originalSizeInPixels;
    CCTexture2D* m_texture = nullptr;
    std::string m_textureFilename;
};

} // namespace engine2d
