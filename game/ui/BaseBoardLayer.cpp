#include "game/ui/BaseBoardLayer.h"

#include <algorithm>

#include "audio/SimpleAudioEngine.h"
#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "game/ui/PanelActions.h"

using namespace engine2d;

BaseBoardLayer::BaseBoardLayer()
{
    initWithColor(ccColor4B { 0, 0, 0, 0 });
    // Enabled before the board's own menu enters, so that its close button
    // is asked before the board takes the touch.
    setTouchEnabled(true);
    buildBoard();
}

void BaseBoardLayer::buildBoard()
{
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UI_GamePauseLayer.plist");
    m_board = CCLayer::create();
    addChild(m_board, 1);
    m_background = CCSprite::spriteWithFile("howtoplay0_bg.png");
    if (m_background) {
        m_board->addChild(m_background, 1);
    }
    m_board->setPosition(abovePoint());

    m_closeButton = CCMenuItemSprite::create(CCSprite::spriteWithSpriteFrameName("ui_button_17.png"),
        CCSprite::spriteWithSpriteFrameName("ui_button_18.png"), this,
        menu_selector(BaseBoardLayer::onCloseButton));
    if (m_closeButton) {
        m_closeButton->setPosition(isPad() ? CCPoint(400, 200) : CCPoint(200, 85));
        CCMenu* menu = CCMenu::createWithItem(m_closeButton);
        menu->setPosition(CCPointZero);
        m_board->addChild(menu, 0);
    }
    if (m_background) {
        hangChains();
    }
}

void BaseBoardLayer::hangChains()
{
    // The chains hang near the middle of the board's top edge, where the
    // HUD's top row is free (the player's panel holds its left corner and
    // the buttons its right one), from behind the board's top up to the
    // screen's top edge: shrunk to that gap when it is short, they stay
    // whole on the screen once the board has dropped in to the middle.
    const CCSize board = m_background->getContentSize();
    const float gap = (VisibleRect::getVisibleRect().size.height - board.height) / 2;
    for (float side : { -1.0f, 1.0f }) {
        CCSprite* chain = CCSprite::spriteWithSpriteFrameName("tiesuo.png");
        if (!chain || chain->getContentSize().height <= 0) {
            return;
        }
        const CCSize art = chain->getContentSize();
        const float scale = std::clamp(gap / (art.height * (1 - kChainHidden)), 0.0f, 1.0f);
        chain->setScale(scale);
        chain->setAnchorPoint(CCPoint(0.5f, 0));
        chain->setPosition(CCPoint(board.width / 2 + side * kChainSpread * art.width * scale,
            board.height - kChainHidden * art.height * scale));
        m_background->addChild(chain, -1);
    }
}

CCPoint BaseBoardLayer::abovePoint() const
{
    const CCRect visible = VisibleRect::getVisibleRect();
    const float height = m_background ? m_background->getContentSize().height : 0;
    return CCPoint(visible.size.width / 2, visible.size.height + height);
}

void BaseBoardLayer::onEnter()
{
    CCLayerColor::onEnter();
    showBoard();
}

void BaseBoardLayer::registerWithTouchDispatcher()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        dispatcher->addTargetedDelegate(this, kTouchPriority, true);
    }
}

bool BaseBoardLayer::ccTouchBegan(CCTouch* /*touch*/, void* /*event*/) { return true; }

void BaseBoardLayer::showBoard()
{
    setVisible(true);
    m_leaving = false;
    runDropInAction(
        m_board, VisibleRect::center(), CCCallFunc::create(this, callfunc_selector(BaseBoardLayer::onShown)), true);
}

void BaseBoardLayer::onShown() { m_shown = true; }

void BaseBoardLayer::onCloseButton(CCObject* /*sender*/) { hideBoard(); }

void BaseBoardLayer::keyBackClicked()
{
    // A player who presses the key as the board comes down wants it gone
    // as much as one who waits; a second press while it leaves would only
    // start the bounce again.
    if (!m_leaving) {
        hideBoard();
    }
}

void BaseBoardLayer::hideBoard()
{
    if (m_closeButton) {
        m_closeButton->selected();
    }
    m_shown = false;
    m_leaving = true;
    SimpleAudioEngine::sharedEngine()->playEffect("sound_anniu_01.wav");
    const float height = m_background ? m_background->getContentSize().height : 0;
    runBounceAwayAction(m_board, m_board->getPosition(),
        CCPoint(getContentSize().width / 2, getContentSize().height + height),
        CCCallFunc::create(this, callfunc_selector(BaseBoardLayer::removeBoard)), true);
}

void BaseBoardLayer::removeBoard() { removeFromParentAndCleanup(true); }
