/*
 * Plays a list of frame sprites by showing a copy of one at a time. The constructor shows frame 0
 * and schedules update. Each time the frame interval has passed, update swaps in a copy of the
 * next frame; at the end of a pass it either wraps around or, once the play count is spent,
 * removes the layer.
 */
#include "game/effects/CSpriteAnimationLayer.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/sprite_nodes/CCSprite.h"

using namespace engine2d;

CSpriteAnimationLayer::CSpriteAnimationLayer(CCArray* frames, float frameInterval)
    : m_frameInterval(frameInterval)
    , m_frames(frames)
{
    init();
    if (m_frames) {
        m_frames->retain();
        m_frameCount = m_frames->count();
    }
    if (m_frameCount > 0) {
        showFrame(dynamic_cast<CCSprite*>(m_frames->objectAtIndex(0)));
        m_nextIndex = 1;
    }
    // Without frames the first update removes the layer.
    scheduleUpdateWithPriority(0);
}

CSpriteAnimationLayer::~CSpriteAnimationLayer()
{
    if (m_frames) {
        m_frames->release();
    }
}

void CSpriteAnimationLayer::initWithValue(int n)
{
    m_loopForever = false;
    m_playsLeft = n;
}

void CSpriteAnimationLayer::setColorOpacity(unsigned int packed)
{
    // Example: 0x80FF0000 gives red 0, green 0, blue 255 and opacity 128.
    const ccColor3B colour = { static_cast<GLubyte>(packed & 0xff),
        static_cast<GLubyte>((packed >> 8) & 0xff), static_cast<GLubyte>((packed >> 16) & 0xff) };
    forEachSprite(m_frames, [&](CCSprite* frame) {
        frame->setColor(colour);
        frame->setOpacity(static_cast<GLubyte>(packed >> 24));
    });
}

void CSpriteAnimationLayer::showFrame(CCSprite* frame)
{
    if (!frame) {
        return;
    }
    // A fresh copy is added each time, so the frame sprites in the array never become children and
    // can be shown again on every pass.
    CCSprite* sprite = CCSprite::spriteWithTexture(frame->getTexture(), frame->getTextureRect());
    if (!sprite) {
        return;
    }
    sprite->setOpacity(frame->getOpacity());
    sprite->setPosition(frame->getPosition());
    sprite->setColor(frame->getColor());
    sprite->setScaleX(frame->getScaleX());
    sprite->setScaleY(frame->getScaleY());
    sprite->setAnchorPoint(frame->getAnchorPoint());
    sprite->setBlendFunc(frame->getBlendFunc());
    addChild(sprite);
    m_current = sprite;
}

void CSpriteAnimationLayer::removeSelf()
{
    // The parent may hold the last reference.
    retain();
    removeFromParentAndCleanup(true);
    // This release may free the layer, so every caller returns straight after.
    release();
}

void CSpriteAnimationLayer::update(float dt)
{
    if (m_frameCount == 0) {
        removeSelf();
        return;
    }
    m_elapsed += dt;
    if (m_elapsed < m_frameInterval) {
        return;
    }
    // The time past the interval is dropped rather than carried into the next frame.
    m_elapsed = 0;
    if (m_current) {
        removeChild(m_current, true);
        m_current = nullptr;
    }
    if (m_nextIndex >= m_frameCount) {
        // With plays 2 and three frames, frames 0, 1 and 2 show, the count falls to 1, and 0, 1
        // and 2 show again. The count then falls to 0 and the layer goes: two passes in all.
        if (!m_loopForever && --m_playsLeft <= 0) {
            removeSelf();
            return;
        }
        m_nextIndex = 0;
        ++m_passes;
    }
    showFrame(dynamic_cast<CCSprite*>(m_frames->objectAtIndex(m_nextIndex)));
    ++m_nextIndex;
}
