/*
 * Builds the panel from a fixed layout per device and orientation, given from the top left and
 * flipped into the engine's bottom-left points. All parts sit on one base node that slides up,
 * with the backdrop fading in. didShow and didClose report the panel's state to the controller. A
 * close asked for during the slide-in waits for didShow. The panel registers as a swallowing touch
 * target. ccTouchBegan picks the close button or a cell item, ccTouchMoved turns the touch into a
 * list drag past the slop, and ccTouchEnded decides whether the touch was a tap.
 */
#include "sdk/moregames/TMMoreGameView.h"

#include "sdk/moregames/TMMCellItem.h"
#include "sdk/moregames/TMMIndicatorView.h"
#include "sdk/moregames/TMMoreGameController.h"

#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"

#include <algorithm>
#include <cmath>

using namespace engine2d;

namespace {

// The panel's parts by device and orientation, in points measured from the
// panel's top left, as a platform view lays them out.
struct PanelLayout {
    CCSize panel;
    CCRect title;
    const char* titleImage;
    CCRect content;
    // Four points wider than the content board in every layout.
    CCRect list;
    CCRect close;
    CCPoint indicator;
};

// Each title ends where the content begins: 87 + 64 = 151 on the pad in landscape, and 19 + 32 =
// 51 on the phone in landscape.
const PanelLayout kPadLandscape { { 1024, 768 }, { 20, 87, 984, 64 }, "tmm_title_horizontal_ipad.png",
    { 20, 151, 984, 530 }, { 20, 151, 988, 530 }, { 933, 89, 61, 61 }, { 512, 425 } };
const PanelLayout kPadPortrait { { 768, 1024 }, { 138, 120, 492, 64 }, "tmm_title_vertical_ipad.png",
    { 138, 184, 492, 720 }, { 138, 184, 496, 720 }, { 559, 121, 61, 61 }, { 384, 542 } };
const PanelLayout kPhoneLandscape { { 480, 320 }, { 10, 19, 460, 32 }, "tmm_title_horizontal.png",
    { 10, 51, 460, 250 }, { 10, 51, 462, 250 }, { 428, 20, 31, 31 }, { 240, 186 } };
const PanelLayout kPhonePortrait { { 320, 480 }, { 45, 54, 230, 32 }, "tmm_title_vertical.png",
    { 45, 86, 230, 340 }, { 45, 86, 232, 340 }, { 238, 55, 31, 31 }, { 160, 260 } };

const PanelLayout& layoutFor(bool isPad, int orientation)
{
    if (isPad) {
        // Any nonzero orientation counts as landscape, not only 1.
        return orientation ? kPadLandscape : kPadPortrait;
    }
    return orientation ? kPhoneLandscape : kPhonePortrait;
}

// A rectangle measured from the top left, in the engine's points (origin
// bottom left) of a panel of the height.
CCRect flipped(const CCRect& rect, float height)
{
    // For example, the phone portrait title {45, 54, 230, 32} in a 480-point panel gets y = 480 −
    // 54 − 32 = 394.
    return CCRect(rect.origin.x, height - rect.origin.y - rect.size.height, rect.size.width, rect.size.height);
}

CCPoint middleOf(const CCRect& rect)
{
    return CCPoint(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
}

// A picture stretched over a rectangle.
CCSprite* pictureIn(const char* file, const CCRect& rect)
{
    CCSprite* picture = CCSprite::spriteWithFile(file);
    if (!picture) {
        return nullptr;
    }
    const CCSize size = picture->getContentSize();
    // The floor of 1 keeps a zero-sized texture from dividing by zero.
    picture->setScaleX(rect.size.width / std::max(size.width, 1.0f));
    picture->setScaleY(rect.size.height / std::max(size.height, 1.0f));
    picture->setPosition(middleOf(rect));
    return picture;
}

// Half of 255: the backdrop fades to half-opaque black.
constexpr GLubyte kDimmedAlpha = 128;
const ccColor4B kCream { 255, 255, 250, 255 };

} // namespace

TMMoreGameView* TMMoreGameView::create(bool isPad, int orientation, const CCSize& winSize)
{
    auto* view = new TMMoreGameView();
    if (!view->init(isPad, orientation, winSize)) {
        delete view;
        return nullptr;
    }
    // Autoreleased: the node it is added to holds it.
    view->autorelease();
    return view;
}

bool TMMoreGameView::init(bool isPad, int orientation, const CCSize& winSize)
{
    if (!CCLayer::init()) {
        return false;
    }
    m_isPad = isPad;
    m_orientation = orientation;
    m_winSize = winSize;
    const PanelLayout& layout = layoutFor(isPad, orientation);
    const float height = layout.panel.height;
    setContentSize(layout.panel);

    // Starts fully transparent; show fades it in.
    m_background = CCLayerColor::create(ccColor4B { 0, 0, 0, 0 });
    m_background->setContentSize(layout.panel);
    addChild(m_background);
    // Holds every visible part, so one move slides the whole board.
    m_baseView = CCNode::create();
    m_baseView->setContentSize(layout.panel);
    addChild(m_baseView);

    const CCRect content = flipped(layout.content, height);
    auto* board = CCLayerColor::create(kCream);
    board->setContentSize(content.size);
    board->setPosition(content.origin);
    m_baseView->addChild(board);
    if (CCSprite* title = pictureIn(layout.titleImage, flipped(layout.title, height))) {
        m_baseView->addChild(title);
    }
    const CCRect close = flipped(layout.close, height);
    m_closeNormal = pictureIn(isPad ? "tmm_btn_close_normal_ipad.png" : "tmm_btn_close_normal.png", close);
    m_closeClicked = pictureIn(isPad ? "tmm_btn_close_clicked_ipad.png" : "tmm_btn_close_clicked.png", close);
    // Z-orders on the base: list 1, close faces 2, indicator 3, so the indicator covers the list
    // until it is removed.
    for (CCSprite* face : { m_closeNormal, m_closeClicked }) {
        if (face) {
            m_baseView->addChild(face, 2);
        }
    }
    if (m_closeClicked) {
        m_closeClicked->setVisible(false);
    }
    m_tableView = TMMTableView::create(flipped(layout.list, height), isPad, orientation);
    m_baseView->addChild(m_tableView, 1);
    m_indicator = TMMIndicatorView::create(isPad);
    // Flipped as a point: on the phone in portrait, 480 − 260 gives y 220.
    m_indicator->setPosition(CCPoint(layout.indicator.x, height - layout.indicator.y));
    m_baseView->addChild(m_indicator, 3);
    return true;
}

TMMoreGameView::~TMMoreGameView()
{
    if (m_pressedItem) {
        m_pressedItem->release();
    }
}

void TMMoreGameView::show()
{
    // Ignored while sliding in or out.
    if (m_animating) {
        return;
    }
    m_animating = true;
    m_closeWhenShown = false;
    const float height = getContentSize().height;
    // Starts one panel height below its place, then eases up to 0.
    m_baseView->setPosition(CCPoint(0, -height));
    m_background->setOpacity(0);
    m_background->runAction(CCFadeTo::create(kSlideSeconds, kDimmedAlpha));
    m_baseView->runAction(CCSequence::createWithTwoActions(
        CCEaseOut::create(CCMoveTo::create(kSlideSeconds, CCPointZero), 2.0f),
        CCCallFunc::create(this, callfunc_selector(TMMoreGameView::didShow))));
}

// The controller's flag may already be true from showMoreGameViewWithRootView. Setting it again is
// harmless.
void TMMoreGameView::didShow()
{
    m_animating = false;
    if (TMMoreGameController* controller = TMMoreGameController::sharedController()) {
        controller->setMoreGameViewIsShowing(true);
    }
    // Carries out a close that was asked for during the slide-in.
    if (m_closeWhenShown) {
        m_closeWhenShown = false;
        close();
    }
}

void TMMoreGameView::keyBackClicked() { close(); }

void TMMoreGameView::close()
{
    if (m_animating) {
        // Only the slide-in ends in didShow, which closes the panel then: the
        // key or the connection alert's OK may come before the panel is in.
        m_closeWhenShown = true;
        return;
    }
    // The callback fires as the slide-out starts, not when it ends.
    tellWillClose();
    m_animating = true;
    const float height = getContentSize().height;
    m_background->runAction(CCFadeTo::create(kSlideSeconds, 0));
    m_baseView->runAction(CCSequence::createWithTwoActions(
        CCEaseIn::create(CCMoveTo::create(kSlideSeconds, CCPoint(0, -height)), 2.0f),
        CCCallFunc::create(this, callfunc_selector(TMMoreGameView::didClose))));
}

void TMMoreGameView::closeAtOnce()
{
    tellWillClose();
    // Stopped actions never reach didShow or didClose, so didClose runs just once, here.
    m_background->stopAllActions();
    m_baseView->stopAllActions();
    didClose();
}

void TMMoreGameView::tellWillClose()
{
    // Once, however the panel goes: a panel sliding out has said it already.
    std::function<void()> willClose = std::move(m_willClose);
    m_willClose = nullptr;
    if (willClose) {
        willClose();
    }
}

void TMMoreGameView::didClose()
{
    m_animating = false;
    if (TMMoreGameController* controller = TMMoreGameController::sharedController()) {
        controller->setMoreGameViewIsShowing(false);
    }
    // The parent held the panel, so nothing of it may be used after this line.
    removeFromParentAndCleanup(true);
}

TMMAdRows TMMoreGameView::handleAdData(const std::vector<std::shared_ptr<TMMAdObject>>& ads, int orientation)
{
    // For example, five ads in landscape give rows [0,1], [2,3] and [4], and in portrait five rows
    // of one. No ads give no rows.
    const std::size_t perRow = orientation ? 2 : 1;
    TMMAdRows rows;
    for (std::size_t i = 0; i < ads.size(); i += perRow) {
        rows.emplace_back(ads.begin() + static_cast<std::ptrdiff_t>(i),
            ads.begin() + static_cast<std::ptrdiff_t>(std::min(i + perRow, ads.size())));
    }
    return rows;
}

void TMMoreGameView::loadViewByADData(
    const std::vector<std::shared_ptr<TMMAdObject>>& ads, const std::shared_ptr<TMMPublisher>& publisher)
{
    // Kept so that each return to the foreground counts every ad as shown again.
    m_flatList = ads;
    // The indicator is removed on the first list and never returns.
    if (m_indicator) {
        m_indicator->removeFromParentAndCleanup(true);
        m_indicator = nullptr;
    }
    m_tableView->setAds(handleAdData(ads, m_orientation), publisher);
    addAdsDisplayedCount();
}

void TMMoreGameView::addAdsDisplayedCount()
{
    for (const auto& ad : m_flatList) {
        if (ad) {
            ad->addADDisplayedCount();
        }
    }
}

CCRect TMMoreGameView::closeButtonRect() const
{
    if (!m_closeNormal) {
        return CCRect();
    }
    // Only the lower-left corner is converted to world points. The size is taken as the sprite's
    // box.
    const CCRect box = m_closeNormal->boundingBox();
    const CCPoint low = m_baseView->convertToWorldSpace(box.origin);
    return CCRect(low.x, low.y, box.size.width, box.size.height);
}

void TMMoreGameView::onEnter()
{
    CCLayer::onEnter();
    // True swallows the touches this panel claims, and ccTouchBegan claims every one of them.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void TMMoreGameView::onExit()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    // Leaves no item pressed and no close face lit after the panel leaves the scene.
    releaseTouch();
    CCLayer::onExit();
}

void TMMoreGameView::releaseTouch()
{
    if (m_pressedItem) {
        // Balances the retain taken in ccTouchBegan.
        m_pressedItem->buttonUpOutside();
        m_pressedItem->release();
        m_pressedItem = nullptr;
    }
    m_onClose = false;
    m_dragging = false;
    if (m_closeClicked) {
        m_closeClicked->setVisible(false);
        m_closeNormal->setVisible(true);
    }
}

bool TMMoreGameView::ccTouchBegan(CCTouch* touch, void*)
{
    // Every touch is the panel's while it is there.
    const CCPoint point = CCDirector::sharedDirector()->convertToGL(touch->getViewPoint());
    // Clears whatever an earlier touch left behind before taking this one.
    releaseTouch();
    m_touchStart = point;
    m_touchLast = point;
    if (m_animating) {
        // During a slide the touch is still swallowed, but it presses nothing.
        return true;
    }
    // The close button is checked first, so it wins over a list item beneath it.
    if (closeButtonRect().containsPoint(point)) {
        m_onClose = true;
        if (m_closeClicked) {
            m_closeClicked->setVisible(true);
            m_closeNormal->setVisible(false);
        }
    } else if (TMMCellItem* item = m_tableView->itemAt(point)) {
        m_pressedItem = item;
        m_pressedItem->retain();
        m_pressedItem->buttonDown();
    }
    return true;
}

void TMMoreGameView::ccTouchMoved(CCTouch* touch, void*)
{
    const CCPoint point = CCDirector::sharedDirector()->convertToGL(touch->getViewPoint());
    // For example, from (100, 100) to (106, 108) is exactly 10 points, which is still a tap, since
    // only more than 10 makes a drag.
    if (!m_dragging && std::hypot(point.x - m_touchStart.x, point.y - m_touchStart.y) > kTapSlop) {
        m_dragging = true;
        if (m_pressedItem) {
            // The item only looks released. It stays held until the touch ends.
            m_pressedItem->buttonUpOutside();
        }
    }
    if (m_dragging && !m_onClose && !m_animating) {
        // Scrolls by the vertical step since the last move, not since the start.
        m_tableView->scrollBy(point.y - m_touchLast.y);
    }
    m_touchLast = point;
}

void TMMoreGameView::ccTouchEnded(CCTouch* touch, void*)
{
    const CCPoint point = CCDirector::sharedDirector()->convertToGL(touch->getViewPoint());
    const bool onClose = m_onClose && closeButtonRect().containsPoint(point);
    TMMCellItem* item = m_pressedItem;
    // Taken out before releaseTouch, so the item gets exactly one up event and one release here.
    m_pressedItem = nullptr;
    // A tap needs no drag and must end inside the same item's button.
    const bool tapped = item && !m_dragging && item->buttonContains(point);
    releaseTouch();
    if (item) {
        if (tapped) {
            item->buttonUpIn();
        } else {
            item->buttonUpOutside();
        }
        item->release();
    } else if (onClose) {
        close();
    }
}

// Resets the touch without acting on it.
void TMMoreGameView::ccTouchCancelled(CCTouch*, void*) { releaseTouch(); }
