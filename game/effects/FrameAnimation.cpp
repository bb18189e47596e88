#include "game/effects/FrameAnimation.h"

#include <cstdio>

#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"

using namespace engine2d;

CCAnimate* frameAnimation(const char* pattern, int first, int last, float delay)
{
    CCArray* frames = CCArray::create();
    for (int i = first; i <= last; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, i);
        if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name)) {
            frames->addObject(frame);
        }
    }
    if (frames->count() == 0) {
        report("no frames '%s' are loaded; they do not animate", pattern);
        return nullptr;
    }
    return CCAnimate::create(CCAnimation::animationWithSpriteFrames(frames, delay));
}
