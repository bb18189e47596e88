/*
 * Builds a stage panel sprite from an image file and, when given, adds a title sprite frame and a
 * picture. Both are centred horizontally, at heights that differ between tablet and phone, under
 * fixed tags.
 */
#include "game/ui/HelpStageSelLayerBase.h"

#include "engine2d/platform/CCFileUitlAddtion.h"

using namespace engine2d;

bool HelpStageSelLayerBase::initWithTitle(
    const char* image, const char* titleFrame, const char* picture, bool pictureIsFrame)
{
    // A null image fails before anything loads. A title or picture that cannot be found only
    // leaves that child out, and init still succeeds.
    if (!image || !initWithFile(image)) {
        return false;
    }
    const CCSize size = getContentSize();
    const bool pad = isPad();
    if (titleFrame) {
        if (CCSprite* title = CCSprite::spriteWithSpriteFrameName(titleFrame)) {
            title->setPosition(CCPoint(size.width / 2, pad ? 440 : 210));
            addChild(title, 0, kTitleTag);
        }
    }
    if (picture) {
        CCSprite* sprite
            = pictureIsFrame ? CCSprite::spriteWithSpriteFrameName(picture) : CCSprite::spriteWithFile(picture);
        if (sprite) {
            sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
            sprite->setPosition(CCPoint(size.width / 2, pad ? 150 : 200));
            addChild(sprite, 0, kPictureTag);
        }
    }
    return true;
}
