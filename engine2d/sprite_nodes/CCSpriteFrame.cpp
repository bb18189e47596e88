#include "engine2d/sprite_nodes/CCSpriteFrame.h"

#include "engine2d/CCDirector.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"

namespace engine2d {

namespace {

float contentScale()
{
    return CCDirector::sharedDirector()->getContentScaleFactor();
}

} // namespace

CCSpriteFrame::~CCSpriteFrame()
{
    if (m_pTexture)
        m_pTexture->release();
}

CCSpriteFrame* CCSpriteFrame::frameWithTexture(CCTexture2D* texture, const CCRect& rect)
{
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
    CCRect rectInPixels(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
        rect.size.height * scale);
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
    setTexture(nullptr);
    m_strTextureFilename = filename ? filename : "";
    setPixelValues(rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    return true;
}

void CCSpriteFrame::setPixelValues(const CCRect& rectInPixels, bool rotated, const CCPoint& offsetInPixels,
    const CCSize& originalSizeInPixels)
{
    float scale = contentScale();
    m_obRectInPixels = rectInPixels;
    m_obRect = CCRect(rectInPixels.origin.x / scale, rectInPixels.origin.y / scale,
        rectInPixels.size.width / scale, rectInPixels.size.height / scale);
    m_bRotated = rotated;
    m_obOffsetInPixels = offsetInPixels;
    m_obOffset = CCPoint(offsetInPixels.x / scale, offsetInPixels.y / scale);
    m_obOriginalSizeInPixels = originalSizeInPixels;
    m_obOriginalSize = CCSize(originalSizeInPixels.width / scale, originalSizeInPixels.height / scale);
}

CCObject* CCSpriteFrame::copyWithZone(CCZone*)
{
    auto* copy = new CCSpriteFrame();
    copy->initWithTextureFilename(m_strTextureFilename.c_str(), m_obRectInPixels, m_bRotated,
        m_obOffsetInPixels, m_obOriginalSizeInPixels);
    copy->setTexture(m_pTexture);
    return copy;
}

CCTexture2D* CCSpriteFrame::getTexture()
{
    if (m_pTexture)
        return m_pTexture;
    if (!m_strTextureFilename.empty())
        return CCTextureCache::sharedTextureCache()->addImage(m_strTextureFilename.c_str());
    return nullptr;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture)
{
    if (texture == m_pTexture)
        return;
    if (texture)
        texture->retain();
    if (m_pTexture)
        m_pTexture->release();
    m_pTexture = texture;
}

} // namespace engine2d
