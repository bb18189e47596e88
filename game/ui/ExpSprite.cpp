/*
 * Creates the clipped sprite from a cached frame. On each visit, a screen-space clip rectangle is
 * turned into the parent's space before the sprite is drawn through the scissored visit.
 */
#include "game/ui/ExpSprite.h"

#include "engine2d/cocoa/CCAffineTransform.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/misc_nodes/ClippedVisit.h"

using namespace engine2d;

ExpSprite* ExpSprite::spriteWithSpriteFrameName(const char* name)
{
    CCSpriteFrame* frame
        = name ? CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name) : nullptr;
    if (!frame) {
        report("Invalid spriteFrameName: %s", name ? name : "");
        return nullptr;
    }
    auto* sprite = new ExpSprite();
    // A failed init releases the new sprite, so nothing is left behind.
    if (!sprite->initWithSpriteFrame(frame)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void ExpSprite::visit()
{
    // The clipped visit takes a rectangle of the parent's space; an empty
    // one stands for the sprite's own rectangle there.
    CCRect clip = m_clipRect;
    CCNode* parent = getParent();
    if (parent && clip.size.width != 0 && clip.size.height != 0) {
        // With either side zero the rectangle is left as it is, so visitClipped substitutes the
        // sprite's own position and size in the parent's space.
        clip = CCRectApplyAffineTransform(clip, parent->worldToNodeTransform());
    }
    visitClipped(*this, clip, [this] { CCSprite::visit(); });
}
