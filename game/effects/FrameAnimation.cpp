/*
 * Turns a printf pattern and a number range into sprite frames from the shared cache.
 * frameAnimation builds on numberedFrames to make an animate action from those frames.
 */
#include "game/effects/FrameAnimation.h"

#include <cstdio>

#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"

using namespace engine2d;

CCArray* numberedFrames(const std::string& pattern, int first, int last)
{
    CCArray* frames = CCArray::create();
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int i = first; i <= last; ++i) {
        char name[96];
        // For the pattern "glow_%02d" and the range 1 to 3, the names are glow_01 to glow_03.
        // Names over 95 characters are cut short, and a first above last gives no names at all.
        std::snprintf(name, sizeof name, pattern.c_str(), i);
        if (CCSpriteFrame* frame = cache->spriteFrameByName(name)) {
            frames->addObject(frame);
        }
    }
    return frames;
}

CCAnimate* frameAnimation(const std::string& pattern, int first, int last, float delay)
{
    CCArray* frames = numberedFrames(pattern, first, last);
    if (frames->count() == 0) {
        report("no frames '%s' are loaded; they do not animate", pattern.c_str());
        return nullptr;
    }
    return CCAnimate::create(CCAnimation::animationWithSpriteFrames(frames, delay));
}
