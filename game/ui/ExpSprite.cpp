#include "game/ui/ExpSprite.h"

#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/ui/ClippedVisit.h"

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
    if (!sprite->initWithSpriteFrame(frame)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void ExpSprite::visit()
{
    visitClipped(*this, m_clipRect, [this] { CCSprite::visit(); });
}
