/*
 * Builds the how-to-play screen. It loads two frame sheets, lays kPageCount page sprites one
 * visible width apart inside a CHelpLayerBase container, and adds a header layout, sample HUD
 * items taken from the player's level and coins, and a close button. Horizontal drags move the
 * container with the finger. On release, a long enough swipe steps m_page by one; anything else
 * slides back to the current page. Closing bounces the layer to its home position and then removes
 * it from its parent.
 */
#include "game/ui/HowToPlayLayerBase.h"

#include <cmath>
#include <string>

#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTextureCache.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "game/player/PlayerActorBase.h"
#include "game/ui/CHelpLayerBase.h"
#include "game/ui/DigitCellSizes.h"
#include "game/ui/PanelActions.h"

using namespace engine2d;

namespace {

// These z orders stack the header, pages, sample items and close button from back to front, so the
// close button stays above the sliding pages.
constexpr int kHeaderZ = 8;
constexpr int kPagesZ = 9;
constexpr int kSampleZ = 10;
constexpr int kCloseZ = 30;
// The coin before the sample coins, in heights of their digits.
constexpr float kCoinMarkHeight = 1.1f;

// View points are converted to GL coordinates, with y measured from the bottom, to match node
// positions.
CCPoint glPoint(CCTouch* touch) { return CCDirector::sharedDirector()->convertToGL(touch->getViewPoint()); }

} // namespace

HowToPlayLayerBase::~HowToPlayLayerBase()
{
    if (m_pageArray) {
        m_pageArray->release();
    }
    // Children are removed before the caches are purged, so the frames and textures they used
    // count as unused and can be freed.
    removeAllChildrenWithCleanup(true);
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

// The layer starts here, 700 (tablet) or 300 points up, and returns here on close; show drops it
// in to the origin.
CCPoint HowToPlayLayerBase::getHomePosition() const { return isPad() ? CCPoint(0, 700) : CCPoint(0, 300); }

bool HowToPlayLayerBase::init()
{
    if (!CCLayer::init()) {
        return false;
    }
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    // The sheets are loaded before buildPages, because the pages, the title and the header look
    // their frames up by name.
    frames->addSpriteFramesWithFile(resolvedName("tutorial_uibox.plist").c_str());
    frames->addSpriteFramesWithFile(resolvedName("UI_GameText.plist").c_str());
    // The array is retained here and released in the destructor.
    m_pageArray = CCArray::createWithCapacity(kPageCount);
    m_pageArray->retain();
    buildPages();
    addCloseButton();
    setTouchEnabled(true);
    setPosition(getHomePosition());
    return true;
}

void HowToPlayLayerBase::buildPages()
{
    const bool pad = isPad();
    const CCSize visible = VisibleRect::getVisibleRect().size;
    const CCPoint centre = VisibleRect::center();
    m_pages = CHelpLayerBase::create();
    addChild(m_pages, kPagesZ, kPagesTag);

    if (CCNode* header = CCBReader::sharedReader()->nodeGraphFromFile("GUI_HowToPlay.ccb")) {
        header->setAnchorPoint(CCPoint(0.5f, 0.5f));
        header->setPosition(CCPoint(visible.width / 2 - (pad ? 340 : 150), visible.height - (pad ? 107 : 56)));
        addChild(header, kHeaderZ);
    }
    addSampleItems();
    for (int i = 0; i < kPageCount; ++i) {
        const std::string name = "tutorial_ui_text_3" + std::to_string(i) + ".png";
        CCSprite* page = CCSprite::spriteWithSpriteFrameName(resolvedName(name.c_str()).c_str());
        if (!page) {
            continue;
        }
        // Page i is centred i visible widths right of the screen centre, so moving the container
        // to x = -i * width brings page i into view. A missing page frame leaves its slot empty
        // without shifting the later pages.
        page->setPosition(CCPoint(centre.x + static_cast<float>(i) * visible.width, centre.y + (pad ? 80 : 10)));
        m_pages->addChild(page);
    }
}

// The sample HUD items show the player's own level and coins, as the HUD
// in play shows them.
void HowToPlayLayerBase::addSampleItems()
{
    const bool pad = isPad();
    const float scale = pad ? 0.8f : 0.6f;
    const PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    if (CCSprite* slot = CCSprite::spriteWithFile("ui_slot_01.png")) {
        slot->setPosition(pad ? CCPoint(237, 604) : CCPoint(118.5f, 239));
        slot->setScale(scale);
        if (CCLabelAtlas* level = CCLabelAtlas::labelWithString(
                std::to_string(player->getLevel()).c_str(), "ui_text_03.png", pad ? 21 : 13, pad ? 31 : 20, '0')) {
            level->setAnchorPoint(CCPoint(0.5f, 0.5f));
            level->setPosition(CCPoint(slot->getContentSize().width / 2, slot->getContentSize().height / 2));
            slot->addChild(level);
        }
        addChild(slot, kSampleZ);
    }
    if (CCSprite* title = CCSprite::spriteWithSpriteFrameName(resolvedName("ui_text_30.png").c_str())) {
        title->setPosition(pad ? CCPoint(313, 600) : CCPoint(162, 238));
        title->setScale(scale);
        addChild(title, kSampleZ);
    }
    addSampleCoins(player->money().intValue());
}

// The coins held, half as tall again as the counter in play, with a coin
// before them to say what they are.
void HowToPlayLayerBase::addSampleCoins(int held)
{
    const bool pad = isPad();
    CCLabelAtlas* coins = CCLabelAtlas::labelWithString(
        std::to_string(held).c_str(), "ui_text_01.png", counterCellWidth(), counterCellHeight(), '0');
    if (!coins) {
        return;
    }
    const CCPoint at = pad ? CCPoint(388, 171) : CCPoint(182, 81);
    coins->setPosition(at);
    coins->setScale(pad ? 1.6f : 1.5f);
    addChild(coins, kSampleZ, kSampleCoinsTag);
    if (CCSprite* coin = CCSprite::spriteWithFile("jinbi_jiesuo.png")) {
        const float tall = coins->boundingBox().size.height;
        // The coin is scaled to 1.1 times the drawn height of the digits. For example, digits 30
        // tall and a 40-tall coin picture give a scale of 33 / 40 = 0.825.
        coin->setScale(tall * kCoinMarkHeight / coin->getContentSize().height);
        const float width = coin->boundingBox().size.width;
        // The coin's centre sits left of the digits' position by half its width plus a gap of 0.15
        // of their height, and half their height up.
        coin->setPosition(CCPoint(at.x - width / 2 - tall * 0.15f, at.y + tall / 2));
        addChild(coin, kSampleZ, kSampleCoinMarkTag);
    }
}

void HowToPlayLayerBase::addCloseButton()
{
    CCMenuItemImage* item = CCMenuItemImage::create("UI_selectStage_close1.png", "UI_selectStage_close2.png",
        this, menu_selector(HowToPlayLayerBase::close));
    if (!item) {
        report("how to play: the close button's pictures are missing; the back key closes the screen");
        return;
    }
    item->setPosition(isPad() ? CCPoint(920, 600) : CCPoint(412, 236));
    CCMenu* menu = CCMenu::createWithItem(item);
    menu->setPosition(CCPointZero);
    addChild(menu, kCloseZ);
}

void HowToPlayLayerBase::show()
{
    setVisible(true);
    // The drop-in ends at the origin, the opposite of the home position used on close.
    runDropInAction(this, CCPointZero, nullptr, false);
}

void HowToPlayLayerBase::registerWithTouchDispatcher()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // The delegate is registered without swallowing touches, so touches still reach other
        // handlers such as the close menu.
        dispatcher->addTargetedDelegate(this, kTouchPriority, false);
    }
}

bool HowToPlayLayerBase::ccTouchBegan(CCTouch* touch, void* /*event*/)
{
    m_touchStart = glPoint(touch);
    // Every touch is claimed, because moved and ended events arrive only for touches that began
    // here.
    return true;
}

void HowToPlayLayerBase::ccTouchMoved(CCTouch* touch, void* /*event*/)
{
    // Each move shifts the pages by the finger's horizontal step since the last event, so the
    // pages follow the drag.
    const float dx = glPoint(touch).x - CCDirector::sharedDirector()->convertToGL(touch->getPreviousViewPoint()).x;
    m_pages->setPosition(CCPoint(m_pages->getPositionX() + dx, m_pages->getPositionY()));
}

void HowToPlayLayerBase::ccTouchEnded(CCTouch* touch, void* /*event*/)
{
    const float d = m_touchStart.x - glPoint(touch).x;
    const float width = VisibleRect::getVisibleRect().size.width;
    const float x = m_pages->getPositionX();
    // A swipe counts only when it is longer than kSwipeDistance and the container lies between -6
    // widths and 0. A finger moving right (d < 0) goes back a page. Shorter drags, and drags that
    // leave the container out of that range, slide back to m_page.
    if (std::fabs(d) > kSwipeDistance && x >= -6 * width && x <= 0) {
        if (d < 0) {
            showPreviousPage();
        } else {
            showNextPage();
        }
        return;
    }
    slideToPage();
}

void HowToPlayLayerBase::showPreviousPage()
{
    // On the first page the index stays at 0, but the slide still runs to snap the pages back into
    // place.
    if (m_page > 0) {
        --m_page;
    }
    slideToPage();
}

void HowToPlayLayerBase::showNextPage()
{
    // The last page is kPageCount - 1; past it, the slide only snaps back.
    if (m_page < kPageCount - 1) {
        ++m_page;
    }
    slideToPage();
}

void HowToPlayLayerBase::slideToPage()
{
    const float width = VisibleRect::getVisibleRect().size.width;
    // Any slide still running is stopped first, so two moves never pull the container at once.
    m_pages->stopAllActions();
    // The target x is -width * m_page; page 2 on a 480-wide screen moves to -960.
    m_pages->runAction(
        CCMoveTo::create(kPageSlide, CCPoint(-width * static_cast<float>(m_page), m_pages->getPositionY())));
}

void HowToPlayLayerBase::close(CCObject* /*sender*/)
{
    // The bounce ends by calling onCloseFinished, which goes through the virtual finishClose so a
    // subclass can add its own steps.
    runBounceAwayAction(this, getPosition(), getHomePosition(),
        CCCallFunc::create(this, callfunc_selector(HowToPlayLayerBase::onCloseFinished)), false);
}

void HowToPlayLayerBase::onCloseFinished() { finishClose(); }

void HowToPlayLayerBase::finishClose()
{
    // The layer retains itself around its removal, because its parent may hold the last reference
    // and restoreMenuUnderPanel still runs on it afterwards.
    retain();
    // Turning touch off unregisters the targeted delegate before the layer leaves its parent.
    setTouchEnabled(false);
    removeFromParentAndCleanup(true);
    restoreMenuUnderPanel();
    release();
}
