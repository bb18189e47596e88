/*
 * Builds and runs the dimmed one-button dialog. initAlert loads the selector sheet and stores the
 * target and callback. It then lays a message, a title, an icon and one button on a background
 * picture parked above the layer. show slides the picture to the middle. The button's onButton
 * calls dismiss, which slides the picture back out and then, through removeAndCallBack, removes
 * the layer and calls the stored member function on the target. The three child pointers are
 * retained by their setters and released in the destructor.
 */
#include "game/ui/CCAlertLayer.h"

#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/effects/ScreenPictures.h"

using namespace engine2d;

namespace {

constexpr const char* kSelectorSheet = "SuperWeaponSelect.plist";

// The new value is retained before the old one is released, so setting a field to the object it
// already holds never drops that object's count to zero in between; a null value just clears the
// field.
template <class Node> void replaceRetained(Node*& field, Node* value)
{
    if (value) {
        value->retain();
    }
    if (field) {
        field->release();
    }
    field = value;
}

} // namespace

CCAlertLayer::CCAlertLayer(int /*unused*/) { }

CCAlertLayer::~CCAlertLayer()
{
    // Balances the addSpriteFramesWithFile call in initAlert.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSelectorSheet);
    replaceRetained<CCLabelTTF>(m_titleLabel, nullptr);
    replaceRetained<CCLabelTTF>(m_textLabel, nullptr);
    replaceRetained<CCSprite>(m_background, nullptr);
}

void CCAlertLayer::setTitleLabel(CCLabelTTF* label) { replaceRetained(m_titleLabel, label); }
void CCAlertLayer::setBackground(CCSprite* background) { replaceRetained(m_background, background); }
void CCAlertLayer::setTextLabel(CCLabelTTF* label) { replaceRetained(m_textLabel, label); }

void CCAlertLayer::onEnter()
{
    CCLayerColor::onEnter();
    m_target.enter();
}

void CCAlertLayer::onExit()
{
    m_target.exit();
    CCLayerColor::onExit();
}

void CCAlertLayer::callBack(SEL_CallFunc callback)
{
    if (CCObject* target = m_target.held(); target && callback) {
        (target->*callback)();
    }
}

CCPoint CCAlertLayer::outOfSight() const
{
    // The picture is centred on this point, so it waits wholly above the layer: for a 320x480
    // layer and a 200-high picture the point is (160, 680), and the picture's bottom edge is at
    // 580.
    const float height = m_background ? m_background->getContentSize().height : 0;
    return CCPoint(getContentSize().width * 0.5f, getContentSize().height + height);
}

CCSprite* CCAlertLayer::buttonPicture(const char* image, const char* caption, float fontSize, float scale)
{
    CCSprite* button = screenPicture(image, false, "dialog button");
    // A missing picture gives null; a null caption gives the bare picture.
    if (!button || !caption) {
        return button;
    }
    if (CCLabelTTF* label = CCLabelTTF::labelWithString(caption, kFont, fontSize)) {
        const CCSize size = button->getContentSize();
        label->setPosition(CCPoint(size.width / 2, size.height / 2));
        label->setScale(scale);
        button->addChild(label);
    }
    return button;
}

bool CCAlertLayer::initAlert(const char* title, const char* message, const char* backgroundImage,
    const char* buttonImage, const char* pressedButtonImage, const char* caption, CCObject* target,
    SEL_CallFunc callback)
{
    if (!initWithColor(kDim)) {
        return false;
    }
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSelectorSheet);
    setCallbackTargetObject(target);
    m_callback = callback;
    CCSprite* background = screenPicture(backgroundImage, false, "CCAlertLayer");
    // Without a background the dialog is an empty dimmed layer with no labels and no button, and
    // dismiss removes it at once.
    if (!background) {
        setVisible(true);
        return true;
    }
    setBackground(background);
    addChild(background);
    const CCSize size = background->getContentSize();
    // The message box is 80% of the picture's width and half its height plus 12, centred 72 above
    // its bottom: a 300x200 picture gives a 240x112 box.
    if (CCLabelTTF* text = CCLabelTTF::labelWithString(message ? message : "",
            CCSize(size.width * 0.8f, size.height * 0.5f + 12), kCCTextAlignmentCenter, kFont, 20)) {
        text->setPosition(CCPoint(size.width * 0.5f, 72));
        background->addChild(text);
        setTextLabel(text);
    }
    if (CCLabelTTF* heading = CCLabelTTF::labelWithString(title ? title : "", kFont, 18)) {
        // The title's centre sits its own height plus 5 below the picture's top.
        heading->setPosition(CCPoint(size.width * 0.5f, size.height - heading->getContentSize().height - 5));
        background->addChild(heading);
        setTitleLabel(heading);
    }
    background->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Parked out of sight so that show can slide it down.
    background->setPosition(outOfSight());
    if (CCSprite* icon = screenPicture("ui_lightning_1.png", true, "CCAlertLayer")) {
        icon->setPosition(CCPoint(size.width * 0.5f, size.height * 2 / 3));
        background->addChild(icon, 15);
    }
    CCSprite* normal = buttonPicture(buttonImage, caption, 16, 1);
    CCSprite* pressed = buttonPicture(pressedButtonImage, caption, 16, 1);
    // Without a normal picture no menu item is made, and the dialog has no button.
    if (CCMenuItemSprite* item = normal
            ? CCMenuItemSprite::create(normal, pressed, nullptr, this, menu_selector(CCAlertLayer::onButton))
            : nullptr) {
        if (CCMenu* menu = CCMenu::createWithItem(item)) {
            // The button's centre sits one button height plus 8 above the picture's bottom.
            menu->setPosition(CCPoint(size.width * 0.5f, normal->getContentSize().height + 8));
            background->addChild(menu);
        }
    }
    setVisible(true);
    setPosition(CCPoint(0, 0));
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    return true;
}

void CCAlertLayer::show()
{
    setVisible(true);
    if (m_background) {
        // Exponential ease-out moves the picture fast at first and slows it into the centre over
        // kSlideSeconds.
        m_background->runAction(CCEaseExponentialOut::create(CCMoveTo::create(
            kSlideSeconds, CCPoint(getContentSize().width * 0.5f, getContentSize().height * 0.5f))));
    }
}

void CCAlertLayer::onButton(CCObject* /*sender*/) { dismiss(); }

void CCAlertLayer::dismiss()
{
    // With no picture to slide, the layer is removed at once.
    if (!m_background) {
        removeAndCallBack();
        return;
    }
    // The removal runs only once the ease-in slide has carried the picture out of sight.
    m_background->runAction(CCSequence::createWithTwoActions(
        CCEaseExponentialIn::create(CCMoveTo::create(kSlideSeconds, outOfSight())),
        CCCallFunc::create(this, callfunc_selector(CCAlertLayer::removeAndCallBack))));
}

void CCAlertLayer::removeAndCallBack()
{
    // The callback comes after the layer is gone; the target is kept for it.
    CCObject* target = m_target.held();
    // The target is fetched before the removal, because the removal runs onExit, which calls
    // m_target.exit().
    if (target) {
        target->retain();
    }
    // Keeps this layer alive while its parent lets it go, so that m_callback can still be read
    // after the removal.
    retain();
    removeFromParentAndCleanup(true);
    if (target && m_callback) {
        (target->*m_callback)();
    }
    if (target) {
        target->release();
    }
    release();
}
