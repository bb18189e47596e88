/*
 * Holds one frame's rectangle, rotation, trim offset and untrimmed size, storing each value in
 * pixels and in points. The points are the pixels divided by the director's content scale factor.
 * Every factory and init path ends in setPixelValues, so the pixel values are the source and the
 * point values are always derived from them. A frame either holds a texture, released in the
 * destructor, or only a file name, in which case getTexture asks the texture cache on each call.
 * Copies carry the file name and pixel values and share the texture.
 */
#include "engine2d/sprite_nodes/CCSpriteFrame.h"

#include "engine2d/CCDirector.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"

namespace engine2d {

namespace {

    // Read afresh at every init, so a frame takes the factor current when it is built; its stored
    // point values do not follow a later change.
    float contentScale() { return CCDirector::sharedDirector()->getContentScaleFactor(); }

} // namespace

CCSpriteFrame::~CCSpriteFrame()
{
    // Null for a frame made by file name or given a null texture.
    if (m_texture) {
        m_texture->release();
    }
}

CCSpriteFrame* CCSpriteFrame::frameWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    // The returned frame is autoreleased, so a caller that keeps it past the pool's drain must
    // retain it; init's result is not checked because it always returns true.
    auto* frame = new CCSpriteFrame();
    frame->initWithTexture(texture, rect);
    frame->autorelease();
    return frame;
}

CCSpriteFrame* CCSpriteFrame::frameWithTexture(CCTexture2D* texture, const CCRect& rectInPixels, bool rotated,
    const CCPoint& offsetInPixels, const CCSize& originalSizeInPixels)
{
    auto* frame = new CCSpriteFrame();
    frame->initWithTexture(texture, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    frame->autorelease();
    return frame;
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    float scale = contentScale();
    // Pixels are the points times the scale: at scale 2, the point rect (10,20,30,40) becomes the
    // pixel rect (20,40,60,80), and setPixelValues divides it back to the same points.
    CCRect rectInPixels(
        rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale);
    // Zero offset and an untrimmed size equal to the rect's size describe a frame that was never
    // trimmed.
    return initWithTexture(texture, rectInPixels, false, CCPoint(), rectInPixels.size);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rectInPixels, bool rotated,
    const CCPoint& offsetInPixels, const CCSize& originalSizeInPixels)
{
    setTexture(texture);
    setPixelValues(rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    return true;
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rectInPixels, bool rotated,
    const CCPoint& offsetInPixels, const CCSize& originalSizeInPixels)
{
    // Drops any texture held before, so a re-initialised frame relies on the name alone and
    // getTexture falls back to the cache.
    setTexture(nullptr);
    // A null name is stored as empty text, which getTexture reads as no file.
    m_textureFilename = filename ? filename : "";
    setPixelValues(rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    return true;
}

void CCSpriteFrame::setPixelValues(const CCRect& rectInPixels, bool rotated, const CCPoint& offsetInPixels,
    const CCSize& originalSizeInPixels)
{
    float scale = contentScale();
    m_rectInPixels = rectInPixels;
    m_rect = CCRect(rectInPixels.origin.x / scale, rectInPixels.origin.y / scale,
        rectInPixels.size.width / scale, rectInPixels.size.height / scale);
    m_rotated = rotated;
    m_offsetInPixels = offsetInPixels;
    // At scale 2, a pixel offset of (3,-5) gives a point offset of (1.5,-2.5).
    m_offset = CCPoint(offsetInPixels.x / scale, offsetInPixels.y / scale);
    m_originalSizeInPixels = originalSizeInPixels;
    m_originalSize = CCSize(originalSizeInPixels.width / scale, originalSizeInPixels.height / scale);
}

CCObject* CCSpriteFrame::copyWithZone(CCZone*)
{
    auto* copy = new CCSpriteFrame();
    copy->initWithTextureFilename(
        m_textureFilename.c_str(), m_rectInPixels, m_rotated, m_offsetInPixels, m_originalSizeInPixels);
    // initWithTextureFilename cleared the copy's texture; attaching this frame's texture
    // afterwards lets both frames hold it, while the copy keeps the name for the case where there
    // is none.
    copy->setTexture(m_texture);
    return copy;
}

CCTexture2D* CCSpriteFrame::getTexture()
{
    if (m_texture) {
        return m_texture;
    }
    if (!m_textureFilename.empty()) {
        // The cache's texture is not stored in m_texture, so this frame holds no reference to it
        // and each call goes back to the cache.
        return CCTextureCache::sharedTextureCache()->addImage(m_textureFilename.c_str());
    }
    return nullptr;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture) { setRetained(m_texture, texture); }

} // namespace engine2d
