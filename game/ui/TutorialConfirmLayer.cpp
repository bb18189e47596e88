/*
 * Builds and runs the modal dialog. initDialog dims the layer, puts the picture above the screen,
 * and lays out the text and up to two buttons inside it. show slides the picture down; dismiss
 * slides it away and removes the layer. m_ready is set only when the slide-in ends and cleared as
 * the slide-out starts, and it gates both buttons and the back key, so nothing answers while the
 * picture moves. initChoice resolves the captions and orders the buttons before handing over to
 * initDialog.
 */
#include "game/ui/TutorialConfirmLayer.h"

#include <string>

#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "framework/PlaySessionServices.h"
#include "game/effects/ScreenPictures.h"
#include "game/ui/DialogButtonOrder.h"
#include "game/ui/PriceTag.h"

using namespace engine2d;

namespace {

struct ButtonOffsets {
    CCPoint first, second;
};

// Gives the buttons' offsets from the picture's centre line and from a button's height. Within
// each case the y offsets put both buttons at one height: on a phone, non-compact, a 40-high
// button stands at 40 + 4 = 44 for both.
ButtonOffsets buttonOffsets(bool compact)
{
    if (compact) {
        return isPad() ? ButtonOffsets { { 84, 102 }, { 118, -102 } }
                       : ButtonOffsets { { 54, 8 }, { 70, -8 } };
    }
    return isPad() ? ButtonOffsets { { 84, -12 }, { 78, 12 } } : ButtonOffsets { { 44, -4 }, { 40, 4 } };
}

// A null name counts as no cached frame.
bool isCachedFrame(const char* name)
{
    return name && CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
}

} // namespace

TutorialConfirmLayer::TutorialConfirmLayer(int unused)
    : BackKeyPanel<CCAlertLayer>(unused)
{
}

void TutorialConfirmLayer::setCallbackTarget(CCObject* target)
{
    // Turning touches on registers the layer through registerWithTouchDispatcher, so even a bare
    // dialog blocks touches.
    setTouchEnabled(true);
    setCallbackTargetObject(target);
}

void TutorialConfirmLayer::registerWithTouchDispatcher()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // Registers as a targeted delegate at kTouchPriority with swallowing on, so a claimed
        // touch goes no further.
        dispatcher->addTargetedDelegate(this, kTouchPriority, true);
    }
}

bool TutorialConfirmLayer::ccTouchBegan(CCTouch* /*touch*/, void* /*event*/) { return true; }

CCMenuItemSprite* TutorialConfirmLayer::makeButton(const char* buttonImage, const char* pressedButtonImage,
    const char* caption, bool compact, SEL_MenuHandler handler)
{
    // A frame caption leaves the button bare; place lays the frame over it afterwards.
    const char* text = isCachedFrame(caption) ? nullptr : caption;
    const float fontSize = isPad() ? 16 : 14;
    const float scale = compact ? (isPad() ? 4.0f : 1.6f) : (isPad() ? 2.0f : 1.5f);
    CCSprite* normal = buttonPicture(buttonImage, text, fontSize, scale);
    if (!normal) {
        return nullptr;
    }
    CCSprite* pressed = buttonPicture(pressedButtonImage, text, fontSize, scale);
    CCMenuItemSprite* item = CCMenuItemSprite::create(normal, pressed, this, handler);
    if (item) {
        // The item's own scale is 0.3 for a compact dialog on a pad and 0.6 for all others.
        item->setScale(compact && isPad() ? 0.3f : 0.6f);
    }
    return item;
}

bool TutorialConfirmLayer::initDialog(int /*unused*/, const char* text, const char* backgroundImage,
    const char* buttonImage, const char* pressedButtonImage, const char* firstCaption,
    const char* secondCaption, CCObject* target, SEL_CallFunc firstCallback, SEL_CallFunc secondCallback,
    CCSprite* background)
{
    if (!initWithColor(kDim)) {
        return false;
    }
    setTouchEnabled(true);
    m_ready = false;
    setCallbackTargetObject(target);
    setFirstCallback(firstCallback);
    m_secondCallback = secondCallback;
    // The back key takes the second button's callback, or the only button's callback when there is
    // one.
    m_cancelCallback = secondCallback ? secondCallback : firstCallback;
    // Visible to the key dispatcher while it waits for show, yet unseen:
    // the dim comes with the picture, which waits above the screen.
    setOpacity(0);
    setPosition(CCPoint(0, 0));
    setAnchorPoint(CCPoint(0.5f, 0.5f));

    const bool compact = background != nullptr;
    CCSprite* picture = compact ? background : screenPicture(backgroundImage, false, "TutorialConfirmLayer");
    if (!picture) {
        // Without a picture the layer stays a dim, buttonless touch blocker, and show makes it
        // ready at once.
        return true;
    }
    setBackground(picture);
    addChild(picture);
    const CCSize size = picture->getContentSize();
    const float w = size.width;
    const float h = size.height;

    const CCSize box(w * (compact ? 0.7f : 0.6f), h * 0.5f + (isPad() ? 35 : 12));
    if (CCLabelTTF* label = CCLabelTTF::labelWithString(
            text ? text : "", box, kCCTextAlignmentCenter, kFont, isPad() ? 20 : 10)) {
        label->setColor(ccColor3B { 220, 210, 108 });
        label->setPosition(
            compact ? CCPoint(w * 0.5f + 10, isPad() ? 205 : 120) : CCPoint(w * 0.5f, isPad() ? 225 : 110));
        picture->addChild(label);
        setTextLabel(label);
    }

    picture->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Starts above the screen. On a phone with a 320-high layer and a 200-high picture, the centre
    // goes to 320 + 200 - 15 = 505 and the lower edge to 405.
    picture->setPosition(CCPoint(getContentSize().width * 0.5f + (isPad() ? 22 : 11),
        getContentSize().height + h - (isPad() ? 30 : 15)));

    const ButtonOffsets offsets = buttonOffsets(compact);
    CCMenuItemSprite* first = makeButton(buttonImage, pressedButtonImage, firstCaption, compact,
        menu_selector(TutorialConfirmLayer::onFirstButton));
    CCMenuItemSprite* second = secondCallback ? makeButton(buttonImage, pressedButtonImage, secondCaption,
                                   compact, menu_selector(TutorialConfirmLayer::onSecondButton))
                                              : nullptr;
    // An empty menu at the picture's origin, so the items' positions are in the picture's
    // coordinates.
    m_menu = CCMenu::createWithArray(nullptr);
    if (m_menu) {
        m_menu->setPosition(CCPoint(0, 0));
        picture->addChild(m_menu);
    }
    auto place = [&](CCMenuItemSprite* item, const char* caption, const CCPoint& at) {
        if (!item) {
            return;
        }
        item->setPosition(at);
        if (m_menu) {
            m_menu->addChild(item);
        }
        // A frame caption becomes its own sprite, placed over the button in the picture at
        // kCaptionZ rather than in the menu.
        if (!isCachedFrame(caption)) {
            return;
        }
        CCSprite* label = CCSprite::spriteWithSpriteFrameName(caption);
        if (!label) {
            return;
        }
        // The bounding box includes the item's scale, so the caption is fitted to the button as
        // drawn.
        const float buttonWidth = item->boundingBox().size.width;
        // Only a caption wider than the button shrinks, to 90% of the button's width. A 150-wide
        // caption over a 100-wide button scales by 0.6 to 90.
        if (label->getContentSize().width > buttonWidth) {
            label->setScale(0.9f * buttonWidth / label->getContentSize().width);
        }
        label->setPosition(at);
        picture->addChild(label, kCaptionZ);
    };
    if (first) {
        const float b = first->getContentSize().height;
        CCPoint firstAt(w * 0.5f - offsets.first.x, b - offsets.first.y);
        // A lone button shifts right by 0.3 of its unscaled content width.
        if (!second) {
            firstAt.x += 0.3f * first->getContentSize().width;
        }
        place(first, firstCaption, firstAt);
        place(second, secondCaption, CCPoint(w * 0.5f + offsets.second.x, b + offsets.second.y));
    }
    addDecoration();
    return true;
}

bool TutorialConfirmLayer::initChoice(const char* text, const char* confirmCaption, SEL_CallFunc confirm,
    const char* cancelCaption, SEL_CallFunc cancel, CCObject* target)
{
    PlaySessionServices& services = PlaySessionServices::shared();
    const std::string confirmName = services.resolveResourceName(confirmCaption);
    const std::string cancelName = services.resolveResourceName(cancelCaption);
    // The first button stands on the left.
    const bool confirmFirst = DialogButtonOrder::column(false) == 0;
    // The callbacks follow the captions, so each button keeps its own action whichever side it
    // stands on.
    return initDialog(0, text, kPicture, kButton, kPressedButton,
        (confirmFirst ? confirmName : cancelName).c_str(), (confirmFirst ? cancelName : confirmName).c_str(), target,
        confirmFirst ? confirm : cancel, confirmFirst ? cancel : confirm, nullptr);
}

CCLabelTTF* TutorialConfirmLayer::showPrice(const ShopItem& item)
{
    CCSprite* picture = getBackground();
    if (!picture) {
        return nullptr;
    }
    // Between the text, centred lower down, and the picture's top edge.
    const CCSize size = picture->getContentSize();
    return PriceTag::attach(picture, item, CCPoint(size.width * 0.5f, size.height * 0.83f), kFont, isPad() ? 24 : 12);
}

void TutorialConfirmLayer::addDecoration()
{
    constexpr const char* kDecoration = "ui_teach_002_1.png";
    CCSprite* decoration = screenPicture(kDecoration, isCachedFrame(kDecoration), "TutorialConfirmLayer");
    if (!decoration || !getBackground()) {
        return;
    }
    decoration->setPosition(isPad() ? CCPoint(-3, 250) : CCPoint(5, 125));
    decoration->setScale(0.7f);
    getBackground()->addChild(decoration);
}

void TutorialConfirmLayer::show()
{
    // The dim appears as soon as show is called; the picture then slides from where initDialog put
    // it.
    setOpacity(kDim.a);
    setVisible(true);
    if (!getBackground()) {
        m_ready = true;
        return;
    }
    // becomeReady runs only after the eased move ends, so taps during the slide are ignored.
    getBackground()->runAction(CCSequence::createWithTwoActions(
        CCEaseExponentialOut::create(CCMoveTo::create(
            kSlideSeconds, CCPoint(getContentSize().width * 0.5f, getContentSize().height * 0.5f))),
        CCCallFunc::create(this, callfunc_selector(TutorialConfirmLayer::becomeReady))));
}

void TutorialConfirmLayer::becomeReady() { m_ready = true; }

void TutorialConfirmLayer::dismiss()
{
    // Cleared before the slide-out, so no button or back key fires a callback a second time.
    m_ready = false;
    if (!getBackground()) {
        removeSelf();
        return;
    }
    getBackground()->runAction(CCSequence::createWithTwoActions(
        CCEaseExponentialIn::create(CCMoveTo::create(kSlideSeconds, outOfSight())),
        CCCallFunc::create(this, callfunc_selector(TutorialConfirmLayer::removeSelf))));
}

void TutorialConfirmLayer::removeSelf()
{
    // Holds a reference across the removal: the parent may hold the last one, and the cleanup
    // still runs on this object.
    retain();
    removeFromParentAndCleanup(true);
    release();
}

void TutorialConfirmLayer::onFirstButton(CCObject* /*sender*/)
{
    if (m_ready) {
        callBack(firstCallback());
    }
}

void TutorialConfirmLayer::onSecondButton(CCObject* /*sender*/)
{
    if (m_ready) {
        callBack(m_secondCallback);
    }
}

void TutorialConfirmLayer::keyBackClicked()
{
    if (m_ready) {
        callBack(m_cancelCallback);
    }
}
