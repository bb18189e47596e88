/*
 * Draws a progress fill built from a ProcessDef. initWithDef retains the definition, loads the
 * glow sheet, makes three detached sprites of its picture and adds an additively blended fill
 * child that loops a glow animation. updateFill clips that fill to a height in proportion to value
 * over maximum. It reads the definition only when called, so callers call it again after changing
 * the value. The destructor releases the pictures and the definition.
 */
#include "game/ui/ProcessSpriteBase.h"

#include <algorithm>
#include <cstdio>

#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "game/effects/FrameAnimation.h"
#include "game/ui/ExpSprite.h"
#include "game/ui/ProcessDef.h"

using namespace engine2d;

namespace {

constexpr const char* kGlowSheet = "texiao_exp.plist";
constexpr int kGlowFrames = 5;
constexpr float kGlowFrameSeconds = 0.2f;

// Frames texiao_exp_1 to texiao_exp_5 at 0.2 s each give a 1 s loop; null when none of them is
// found, in which case the fill stays still.
CCAction* glowAnimation()
{
    CCArray* frames = numberedFrames("texiao_exp_%d.png", 1, kGlowFrames);
    if (frames->count() == 0) {
        return nullptr;
    }
    return CCRepeatForever::create(
        CCAnimate::create(CCAnimation::animationWithSpriteFrames(frames, kGlowFrameSeconds)));
}

} // namespace

ProcessSpriteBase::~ProcessSpriteBase()
{
    // Passing null releases all three pictures and leaves the slots null.
    setPictures(nullptr);
    if (m_def) {
        m_def->release();
    }
}

ExpSprite* ProcessSpriteBase::getFill() const { return dynamic_cast<ExpSprite*>(getChildByTag(kFillTag)); }

CCSprite* ProcessSpriteBase::getPicture(int index) const
{
    return index >= 0 && index < kPictureCount ? m_pictures[index] : nullptr;
}

void ProcessSpriteBase::setPictures(const char* image)
{
    // A missing picture is told once, by the fill made of it.
    CCSpriteFrame* frame = image ? CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(image) : nullptr;
    // Each slot gets its own sprite made from the one frame; the old sprite is released first, so
    // calling this again does not keep stale sprites.
    for (CCSprite*& picture : m_pictures) {
        if (picture) {
            picture->release();
        }
        picture = frame ? CCSprite::spriteWithSpriteFrame(frame) : nullptr;
        if (picture) {
            picture->retain();
        }
    }
}

bool ProcessSpriteBase::initWithDef(ProcessDef* def)
{
    if (!def || !CCSprite::init()) {
        return false;
    }
    m_flag = false;
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kGlowSheet);
    // The new definition is retained before the old one is released, so passing the same
    // definition twice does not free it.
    def->retain();
    if (m_def) {
        m_def->release();
    }
    m_def = def;
    // The pointer stays valid while m_def holds the string unchanged, which covers both uses
    // below.
    const char* image = m_def->getImage().c_str();
    setPictures(image);
    ExpSprite* fill = ExpSprite::spriteWithSpriteFrameName(image);
    if (fill) {
        // The (ONE, ONE) blend adds the fill's colour to what lies under it.
        fill->setBlendFunc(ccBlendFunc { GL_ONE, GL_ONE });
        if (CCAction* glow = glowAnimation()) {
            fill->runAction(glow);
        }
        fill->setPosition(CCPoint(0, 0));
        addChild(fill, kFillZ, kFillTag);
        // The size is kept for updateFill; without a fill there is nothing to clip, and updateFill
        // returns early.
        m_fillSize = fill->getContentSize();
    }
    updateFill();
    return true;
}

void ProcessSpriteBase::updateFill()
{
    ExpSprite* fill = getFill();
    if (!fill || !m_def) {
        return;
    }
    // A maximum of 0 or less has nothing to measure against.
    const int max = m_def->getMax();
    // For example, 30 of 100 gives 0.3, 150 of 100 is clamped to 1 and -5 of 100 is clamped to 0.
    const float ratio = max > 0
        ? std::clamp(static_cast<float>(m_def->getValue()) / static_cast<float>(max), 0.0f, 1.0f)
        : 0.0f;
    // At most 60 % of the fill's height shows: a fill 200 high at a ratio of 0.5 shows 0.6 × 200 ×
    // 0.5 = 60.
    const float height = 0.6f * m_fillSize.height * ratio;
    fill->setClipRect(CCRect(0, isPad() ? 691 : 277, VisibleRect::getVisibleRect().size.width, height));
    // A clip rectangle without a height would show the whole fill (it
    // stands for the sprite's own rectangle then): an empty fill shows
    // nothing instead.
    fill->setVisible(height > 0);
}
