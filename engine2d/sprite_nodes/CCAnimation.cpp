/*
 * Implements animation frames and animations. An animation holds a retained array of animation
 * frames, and each frame retains its sprite frame and an optional user dictionary. The animation
 * keeps m_fTotalDelayUnits as the sum of its frames' delay units, so the duration is delay per
 * unit times that total. Frames come in either as sprite frames, each wrapped at one unit, or as
 * ready-made animation frames, which are shared rather than copied. Only the init and add methods
 * update the total; setFrames replaces the array without recomputing it.
 */
#include "engine2d/sprite_nodes/CCAnimation.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"

namespace engine2d {

// Releases the references the setters took through setRetained.
CCAnimationFrame::~CCAnimationFrame()
{
    if (m_pSpriteFrame) {
        m_pSpriteFrame->release();
    }
    if (m_pUserInfo) {
        m_pUserInfo->release();
    }
}

bool CCAnimationFrame::initWithSpriteFrame(
    CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo)
{
    // Going through the setters makes the frame retain the sprite frame and the dictionary.
    setSpriteFrame(spriteFrame);
    setDelayUnits(delayUnits);
    setUserInfo(userInfo);
    return true;
}

void CCAnimationFrame::setSpriteFrame(CCSpriteFrame* spriteFrame)
{
    setRetained(m_pSpriteFrame, spriteFrame);
}

void CCAnimationFrame::setUserInfo(CCDictionary* userInfo) { setRetained(m_pUserInfo, userInfo); }

CCObject* CCAnimationFrame::copyWithZone(CCZone*)
{
    // The copies are autoreleased because initWithSpriteFrame retains them again through the
    // setters. The frame returned carries the single reference from new, owned by the caller.
    auto* copy = new CCAnimationFrame();
    CCSpriteFrame* spriteFrame = nullptr;
    if (m_pSpriteFrame) {
        spriteFrame = static_cast<CCSpriteFrame*>(m_pSpriteFrame->copy());
        spriteFrame->autorelease();
    }
    CCDictionary* userInfo = nullptr;
    if (m_pUserInfo) {
        userInfo = static_cast<CCDictionary*>(m_pUserInfo->copy());
        userInfo->autorelease();
    }
    copy->initWithSpriteFrame(spriteFrame, m_fDelayUnits, userInfo);
    return copy;
}

CCAnimation::~CCAnimation()
{
    if (m_pFrames) {
        m_pFrames->release();
    }
}

CCAnimation* CCAnimation::animation()
{
    auto* animation = new CCAnimation();
    // With null frames the loop is skipped, leaving an empty array, a total of zero and one loop.
    animation->initWithSpriteFrames(nullptr, 0);
    animation->autorelease();
    return animation;
}

CCAnimation* CCAnimation::animationWithSpriteFrames(CCArray* spriteFrames, float delay)
{
    auto* animation = new CCAnimation();
    animation->initWithSpriteFrames(spriteFrames, delay);
    animation->autorelease();
    return animation;
}

CCAnimation* CCAnimation::animationWithAnimationFrames(
    CCArray* animationFrames, float delayPerUnit, unsigned int loops)
{
    auto* animation = new CCAnimation();
    animation->initWithAnimationFrames(animationFrames, delayPerUnit, loops);
    animation->autorelease();
    return animation;
}

// Each sprite frame counts as one unit: three frames at a delay of 0.1 give 3 units and a duration
// of 0.3 seconds.
bool CCAnimation::initWithSpriteFrames(CCArray* spriteFrames, float delay)
{
    m_uLoops = 1;
    m_fDelayPerUnit = delay;
    m_fTotalDelayUnits = 0;
    // A fresh array is installed before the loop because addSpriteFrame appends to m_pFrames.
    setFrames(CCArray::create());
    if (spriteFrames) {
        for (unsigned int i = 0; i < spriteFrames->count(); ++i) {
            addSpriteFrame(static_cast<CCSpriteFrame*>(spriteFrames->objectAtIndex(i)));
        }
    }
    return true;
}

bool CCAnimation::initWithAnimationFrames(CCArray* animationFrames, float delayPerUnit, unsigned int loops)
{
    m_fDelayPerUnit = delayPerUnit;
    m_uLoops = loops;
    m_fTotalDelayUnits = 0;
    // The same frame objects in an array of this animation's own.
    CCArray* frames = CCArray::createWithCapacity(animationFrames ? animationFrames->count() : 0);
    if (animationFrames) {
        for (unsigned int i = 0; i < animationFrames->count(); ++i) {
            auto* frame = static_cast<CCAnimationFrame*>(animationFrames->objectAtIndex(i));
            if (!frame) {
                continue;
            }
            frames->addObject(frame);
            m_fTotalDelayUnits += frame->getDelayUnits();
        }
    }
    setFrames(frames);
    return true;
}

void CCAnimation::addSpriteFrame(CCSpriteFrame* spriteFrame)
{
    auto* frame = new CCAnimationFrame();
    frame->initWithSpriteFrame(spriteFrame, 1.0f, nullptr);
    m_pFrames->addObject(frame);
    // The array now holds its own reference, so dropping the one from new leaves the array as the
    // only owner.
    frame->release();
    m_fTotalDelayUnits += 1;
}

void CCAnimation::addFrameWithFileName(const char* path)
{
    // The cache returns null when the image cannot be loaded. Nothing is then appended and the
    // total is unchanged.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path);
    if (!texture) {
        return;
    }
    const CCSize size = texture->getContentSize();
    addSpriteFrame(CCSpriteFrame::frameWithTexture(texture, CCRect(0, 0, size.width, size.height)));
}

void CCAnimation::setFrames(CCArray* frames) { setRetained(m_pFrames, frames); }

CCObject* CCAnimation::copyWithZone(CCZone*)
{
    auto* copy = new CCAnimation();
    // The copy gets the same frame objects, and initWithAnimationFrames recomputes the total from
    // them. The restore flag is copied separately because that initialiser does not set it.
    copy->initWithAnimationFrames(m_pFrames, m_fDelayPerUnit, m_uLoops);
    copy->setRestoreFrame(m_bRestoreFrame);
    return copy;
}

} // namespace engine2d
