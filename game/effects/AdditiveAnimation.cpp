/*
 * Builds a frame animation whose frames add their colour to whatever lies beneath. It looks up the
 * numbered sheet frames, wraps each one in a sprite with additive blending, and hands those
 * sprites to a CSpriteAnimationLayer, which shows copies of them in turn.
 */
#include "game/effects/AdditiveAnimation.h"

#include <cstdio>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/effects/CSpriteAnimationLayer.h"
#include "game/effects/FrameAnimation.h"

using namespace engine2d;

CSpriteAnimationLayer* createAdditiveAnimation(const char* pattern, int first, int last, float frameSeconds, int plays)
{
    CCArray* frames = CCArray::create();
    CCArray* sheetFrames = numberedFrames(pattern, first, last);
    for (unsigned i = 0; i < sheetFrames->count(); ++i) {
        if (CCSprite* sprite = CCSprite::spriteWithSpriteFrame(static_cast<CCSpriteFrame*>(sheetFrames->objectAtIndex(i)))) {
            // Source and destination are summed at full weight, so black pixels leave the scene
            // unchanged and bright ones lighten it.
            sprite->setBlendFunc({ GL_ONE, GL_ONE });
            frames->addObject(sprite);
        }
    }
    if (frames->count() == 0) {
        report("the animation frames %s are missing; it is not shown", pattern);
        return nullptr;
    }
    auto* animation = new CSpriteAnimationLayer(frames, frameSeconds);
    // A plays of 0 or less leaves the layer looping until something removes it.
    if (plays > 0) {
        animation->initWithValue(plays);
    }
    animation->autorelease();
    return animation;
}
