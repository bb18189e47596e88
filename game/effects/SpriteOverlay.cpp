/*
 * Builds a two-layer sprite: the kind decides whether each picture is a frame or a file, both come
 * through screenPicture, and the second picture is added as a centred child of the first. The two
 * short forms only fix the offset and scales.
 */
#include "game/effects/SpriteOverlay.h"

#include "engine2d/sprite_nodes/CCSprite.h"
#include "game/effects/ScreenPictures.h"

using namespace engine2d;

CCSprite* createSpriteWithOverlay(const char* first, const char* second, int kind, const CCPoint& offset,
    float secondScale, float firstScale)
{
    // Kinds 0 and 1 take the first picture from a frame; kinds 0 and 2 take the second from a
    // frame. Kind 3, or any other value, uses files for both.
    const bool firstFromFrame = kind == kOverlayFrameOnFrame || kind == kOverlayFileOnFrame;
    const bool secondFromFrame = kind == kOverlayFrameOnFrame || kind == kOverlayFrameOnFile;
    CCSprite* base = screenPicture(first, firstFromFrame, "createSpriteWithOverlay");
    if (!base) {
        return nullptr;
    }
    base->setScale(firstScale);
    if (CCSprite* top = screenPicture(second, secondFromFrame, "createSpriteWithOverlay")) {
        // The content size is unscaled, so the child is placed in the base's own space and the
        // base's scale also applies to it; a 100x60 base with offset (0,10) centres the child at
        // (50,40).
        const CCSize size = base->getContentSize();
        top->setAnchorPoint(CCPoint(0.5f, 0.5f));
        top->setPosition(CCPoint(offset.x + size.width / 2, offset.y + size.height / 2));
        top->setScale(secondScale);
        base->addChild(top);
    }
    return base;
}

CCSprite* createSpriteWithOverlaySimple(const char* first, const char* second, int kind)
{
    return createSpriteWithOverlay(first, second, kind, CCPoint(0, 0), 1, 1);
}

CCSprite* createSpriteWithOverlayRaised(const char* first, const char* second, int kind, float dy)
{
    return createSpriteWithOverlay(first, second, kind, CCPoint(0, dy), 1, 1);
}
