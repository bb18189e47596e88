/*
 * Builds the menu that carries an ad view's buttons. Each button is a sprite of the bundle's
 * picture or, when the picture is missing, a text label of its name. It is scaled so that bundle
 * pixels show as points times the device factor. The menu registers for touches one step ahead of
 * the ad views and swallows them.
 */
#include "sdk/ads/TMAdButtons.h"

#include "engine2d/CCDirector.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"

using namespace engine2d;

TMAdButtons* TMAdButtons::create()
{
    auto* menu = new TMAdButtons();
    // A null array gives an empty menu. On failure the object is deleted directly, because it has
    // not been autoreleased yet.
    if (!menu->initWithArray(nullptr)) {
        delete menu;
        return nullptr;
    }
    menu->setPosition(CCPointZero);
    menu->autorelease();
    return menu;
}

std::string TMAdButtons::imageFile(const char* name)
{
    return std::string("TessimoAdRes.bundle/") + name + ".png";
}

float TMAdButtons::deviceFactor() { return isPad() ? 2.0f : 1.0f; }

// A texture of a plain picture is taken as drawn for the screen's density,
// which would halve these pictures on a high-density screen.
float TMAdButtons::pictureScale()
{
    // Example: on a tablet whose content scale factor is 2, the scale is 2 × 2 = 4.
    return deviceFactor() * CCDirector::sharedDirector()->getContentScaleFactor();
}

CCMenuItem* TMAdButtons::addButton(const char* name, CCObject* listener, SEL_MenuHandler selector)
{
    const std::string file = imageFile(name);
    CCNode* picture = nullptr;
    float scale = pictureScale();
    if (CCFileUtils::isBundleFileExist(file.c_str())) {
        picture = CCSprite::spriteWithFile(file.c_str());
    }
    if (!picture) {
        report("ad button picture %s is missing; the button shows its name", file.c_str());
        picture = CCLabelTTF::labelWithString(name, "Helvetica", 16);
        // A label is sized in points, not in bundle pixels, so only the device factor applies to
        // it.
        scale = deviceFactor();
    }
    CCMenuItemSprite* item = picture ? CCMenuItemSprite::create(picture, nullptr, listener, selector) : nullptr;
    if (!item) {
        return nullptr;
    }
    item->setAnchorPoint(CCPointZero);
    item->setScale(scale);
    addChild(item);
    return item;
}

void TMAdButtons::registerWithTouchDispatcher()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // kViewTouchPriority - 1 is -201, a lower number than the views' -200, so the buttons
        // receive touches first. Passing true makes the menu swallow the touches it takes.
        dispatcher->addTargetedDelegate(this, kViewTouchPriority - 1, true);
    }
}
