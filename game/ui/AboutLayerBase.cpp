/*
 * Builds and runs the about screen. initWithOwner lays out the dimmed layer, the back button, the
 * invisible controls, the stacked credit images and the titled bar, then turns off the owner's
 * touches. Once the layer is entered, scrollStep runs every frame: it advances the screen's clock
 * and moves the credits by the current speed. The touch handlers stop that motion, drag the
 * credits, and set a new speed from the last sampled stretch of the drag. close fades everything
 * out, after which finishClose removes the layer, hands touches back to the owner and unloads the
 * sprite sheet.
 */
#include "game/ui/AboutLayerBase.h"

#include <algorithm>

#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTextureCache.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "game/ports/ShellPort.h"
#include "game/ui/OptionsLayerBase.h"
#include "game/ui/PanelActions.h"
#include "game/ui/TipPanels.h"

using namespace engine2d;

namespace {

constexpr const char* kSheet = "UI_GameStartMenuLayer.plist";
constexpr const char* kCredits[] = { "ui_text_41.png", "ui_text_42.png", "ui_text_43.png" };
constexpr const char* kFrame = "ui_box_08.png";
constexpr const char* kTitleKey = "About";
constexpr int kMenuZ = 30;

} // namespace

AboutLayerBase::AboutLayerBase() = default;

// Drops the credit and bar textures from the shared cache by their resolved names, so the next
// opening loads them from file again.
AboutLayerBase::~AboutLayerBase()
{
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    for (const char* name : kCredits) {
        textures->removeTextureForKey(resolvedName(name).c_str());
    }
    textures->removeTextureForKey(resolvedName(kFrame).c_str());
}

bool AboutLayerBase::initWithOwner(OptionsLayerBase* owner)
{
    // The sheet goes into the frame cache before anything is built, because the invisible button
    // below looks its sprites up by frame name; finishClose unloads it.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    // The layer itself does the dimming: black at alpha 200 of 255 over whatever lies beneath.
    if (!initWithColor(ccColor4B { 0, 0, 0, 200 })) {
        return false;
    }
    m_owner = owner;
    const bool pad = isPad();
    const CCRect visible = VisibleRect::getVisibleRect();
    const CCPoint centre = VisibleRect::center();

    if (CCSprite* background = CCSprite::spriteWithFile("ui_background_normal.png")) {
        background->setPosition(CCPoint(centre.x, centre.y - (pad ? 30 : 0)));
        addChild(background, 0);
    }
    CCMenu* menu = CCMenu::createWithArray(nullptr);
    menu->setPosition(CCPointZero);
    const CCPoint leftTop = VisibleRect::leftTop();
    if (CCMenuItemImage* back = CCMenuItemImage::create(
            "ui_button_17.png", "ui_button_18.png", this, menu_selector(AboutLayerBase::onBackButton))) {
        back->setPosition(CCPoint(leftTop.x + (pad ? 950 : 450), leftTop.y + (pad ? -80 : -19)));
        menu->addChild(back);
    }
    if (CCMenuItemSprite* hidden = CCMenuItemSprite::create(CCSprite::spriteWithSpriteFrameName("ui_touming_sp.png"),
            CCSprite::spriteWithSpriteFrameName("ui_touming_sp.png"), this,
            menu_selector(AboutLayerBase::onHiddenButton))) {
        // Scaled fifty times and fully transparent, the one-frame sprite becomes a wide invisible
        // hit area at a fixed spot.
        hidden->setScale(50);
        hidden->setOpacity(0);
        hidden->setPosition(pad ? CCPoint(960, 35) : CCPoint(444, 17));
        menu->addChild(hidden);
    }
    addChild(menu, kMenuZ);

    m_credits = CCLayer::create();
    addChild(m_credits);
    // Scrolling keeps the credits layer between m_bottom, 0.4 of the visible height, and m_top,
    // which grows by each credit's height. For example, with a 320-high screen and three 200-high
    // credits, the layer moves between 128 and 728.
    m_top = m_bottom = 0.4f * visible.size.height;
    m_speed = kStartSpeed;
    m_touching = false;
    CCPoint cursor(visible.size.width / 2, 0);
    for (const char* name : kCredits) {
        CCSprite* credit = CCSprite::spriteWithFile(resolvedName(name).c_str());
        if (!credit) {
            continue;
        }
        // Each credit hangs from its top edge at the cursor, and the cursor then drops by that
        // credit's height, so the images stack downward below the layer's origin without gaps.
        credit->setAnchorPoint(CCPoint(0.5f, 1.0f));
        credit->setPosition(cursor);
        m_credits->addChild(credit);
        const float height = credit->getContentSize().height;
        m_top += height;
        cursor.y -= height;
    }
    if (CCSprite* frame = CCSprite::spriteWithFile(kFrame)) {
        const CCPoint top = VisibleRect::top();
        frame->setPosition(
            CCPoint(top.x, top.y - frame->getContentSize().height / 2 - (pad ? 25 : 0)));
        addChild(frame);
        // The bar names the screen.
        const CCSize bar = frame->getContentSize();
        if (CCLabelTTF* title = CCLabelTTF::labelWithString(
                ShellPort::shared().getLocalizedString(kTitleKey).c_str(), tip_panels::kFont, bar.height * 0.6f)) {
            title->setColor(tip_panels::kTextColour);
            title->setPosition(CCPoint(bar.width / 2, bar.height / 2));
            frame->addChild(title);
            m_title = title;
        }
    }
    addTapArea();
    // The options panel stops taking touches while the about screen is up; closing turns them back
    // on.
    if (m_owner) {
        m_owner->setTouchEnabled(false);
    }
    setTouchEnabled(true);
    return true;
}

void AboutLayerBase::addTapArea()
{
    const bool pad = isPad();
    const float side = pad ? 80 : 40;
    CCSprite* pictures[2];
    // Two transparent black squares, 40 across on a phone and 80 on a tablet, make the normal and
    // selected images of an invisible button anchored at the layer's lower left.
    for (CCSprite*& picture : pictures) {
        picture = CCSprite::emptySprite();
        picture->setTextureRect(CCRect(0, 0, side, side));
        picture->setColor(ccColor3B { 0, 0, 0 });
        picture->setOpacity(0);
    }
    CCMenuItemSprite* area
        = CCMenuItemSprite::create(pictures[0], pictures[1], this, menu_selector(AboutLayerBase::onTapArea));
    if (!area) {
        return;
    }
    area->setAnchorPoint(CCPointZero);
    area->setPosition(CCPointZero);
    CCMenu* menu = CCMenu::createWithItem(area);
    menu->setAnchorPoint(CCPointZero);
    menu->setPosition(pad ? CCPoint(0, -25) : CCPointZero);
    addChild(menu, kMenuZ);
}

void AboutLayerBase::onBackButton(CCObject* /*sender*/) { close(); }

void AboutLayerBase::onHiddenButton(CCObject* /*sender*/) { ShellPort::shared().requestRedeem(); }

void AboutLayerBase::onTapArea(CCObject* /*sender*/)
{
    // The recovery asks the player itself before it replaces the record.
    if (++m_tapCount > kTapsBeforeRecovery) {
        // The count restarts after each recovery request, so it takes five more taps to ask again.
        m_tapCount = 0;
        ShellPort::shared().userCenterRecoverUserData();
    }
}

void AboutLayerBase::onEnter()
{
    CCLayerColor::onEnter();
    // From here on scrollStep runs every frame; it drives both the credits' motion and the clock
    // that the flick speed is measured on.
    schedule(schedule_selector(AboutLayerBase::scrollStep));
}

void AboutLayerBase::registerWithTouchDispatcher()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // Priority 0 without swallowing, so touches still reach the menus holding the back button
        // and the invisible controls.
        dispatcher->addTargetedDelegate(this, 0, false);
    }
}

float AboutLayerBase::glY(CCTouch* touch) const
{
    return CCDirector::sharedDirector()->convertToGL(touch->getViewPoint()).y;
}

void AboutLayerBase::setCreditsY(float y)
{
    if (m_credits) {
        // Both the automatic scroll and the drag move the credits through here, so those moves
        // keep the layer between m_bottom and m_top, whatever speed or drag asked for more.
        m_credits->setPosition(CCPoint(m_credits->getPositionX(), std::clamp(y, m_bottom, m_top)));
    }
}

void AboutLayerBase::scrollStep(float dt)
{
    m_clock += dt;
    // While a finger is down the scroll pauses, but the clock keeps running so that drag samples
    // still get times.
    if (!m_touching && m_credits) {
        setCreditsY(m_credits->getPositionY() + dt * m_speed);
    }
}

bool AboutLayerBase::ccTouchBegan(CCTouch* touch, void* /*event*/)
{
    // A touch stops the scroll outright and starts a fresh sample at the finger's height.
    m_speed = 0;
    m_touching = true;
    m_sampleTime = m_clock;
    m_lastY = glY(touch);
    return true;
}

void AboutLayerBase::ccTouchMoved(CCTouch* touch, void* /*event*/)
{
    const CCDirector* director = CCDirector::sharedDirector();
    const float y = glY(touch);
    const float previous = director->convertToGL(touch->getPreviousViewPoint()).y;
    if (m_credits) {
        // The credits follow the finger by its movement since the previous event, in GL
        // coordinates where y grows upward.
        setCreditsY(m_credits->getPositionY() + (y - previous));
    }
    // The flick's reference point is renewed only after more than kSampleInterval seconds, so the
    // release speed reflects roughly the last fifth of a second of the drag.
    if (m_clock - m_sampleTime > kSampleInterval) {
        m_sampleTime = m_clock;
        m_lastY = y;
    }
}

void AboutLayerBase::ccTouchEnded(CCTouch* touch, void* /*event*/)
{
    const float elapsed = m_clock - m_sampleTime;
    // A release in the same instant as the last sample carries no speed.
    m_speed = elapsed > 0 ? (glY(touch) - m_lastY) / elapsed * 0.25f : 0;
    m_touching = false;
}

void AboutLayerBase::close()
{
    if (m_owner) {
        m_owner->setTouchEnabled(true);
    }
    if (CCArray* credits = m_credits ? m_credits->getChildren() : nullptr) {
        for (unsigned i = 0; i < credits->count(); ++i) {
            // Each credit fades over 0.3 s while the layer fades over 0.4 s, and finishClose runs
            // only when the longer fade ends.
            static_cast<CCNode*>(credits->objectAtIndex(i))->runAction(CCFadeOut::create(0.3f));
        }
    }
    runAction(CCSequence::create(CCFadeOut::create(0.4f),
        CCCallFunc::create(this, callfunc_selector(AboutLayerBase::finishClose)), nullptr));
}

void AboutLayerBase::finishClose()
{
    m_tapCount = 0;
    // The children go first, and m_credits is cleared so that no member still points at removed
    // nodes.
    removeAllChildrenWithCleanup(true);
    m_credits = nullptr;
    // The owner is copied to a local because the removal below may free this layer.
    OptionsLayerBase* owner = m_owner;
    if (owner) {
        owner->setTouchEnabled(true);
    }
    // The extra retain keeps the layer alive through its own removal from the parent. The release
    // at the end may be what frees it, so no member may be touched after it.
    retain();
    removeFromParentAndCleanup(true);
    if (owner) {
        owner->setAboutOpen(false);
    }
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
    release();
}
