/*
 * Looks a picture up by name, either as a sprite frame of the frame cache or as an image file, and
 * reports a miss on one line that names the caller and the kind of picture.
 */
#include "game/effects/ScreenPictures.h"

#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"

using namespace engine2d;

CCSprite* screenPicture(const char* name, bool fromFrame, const char* user)
{
    CCSprite* sprite = nullptr;
    // A null name is never looked up; it is reported as missing with an empty name.
    if (name && fromFrame) {
        // Asked first, so that a missing frame is not also an assertion.
        if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name)) {
            sprite = CCSprite::spriteWithSpriteFrame(frame);
        }
    } else if (name) {
        sprite = CCSprite::spriteWithFile(name);
    }
    if (!sprite) {
        report("%s: the %s '%s' is missing; it is left out", user, fromFrame ? "sprite frame" : "picture",
            name ? name : "");
    }
    return sprite;
}
