/*
 * Runs the goods shop as one full-window layer. init builds and centres the product view, starts
 * the on-sale request and builds the wheel. presentProductView slides the layer down from a screen
 * above and then fades its dimming in; dismissProductView slides it back up and takes it off its
 * parent. m_isAnimating blocks a second slide while one runs, and touches that begin during a
 * slide are taken but go nowhere. Request answers fill the product view, and wheel calls pass
 * through m_trunPlateViewController. A touch is routed once, in subviewTouchBegan, and its moves
 * and end follow the same target.
 */
#include "shell/goodsshop/EBProductViewControllerBase.h"

#include <algorithm>

#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/base_nodes/NodeChildren.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/Report.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "shell/UsageEvents.h"
#include "shell/goodsshop/EBProductView.h"
#include "shell/goodsshop/EBTurnPlateView.h"

using namespace engine2d;

namespace {

// One ease rate for every slide and fade, so the in and out motions match.
constexpr float kEaseRate = 2.0f;

// Switches the director's touch dispatcher; while it is off the game under the shop gets no
// touches, and the shop gets its touches through the subview touch methods instead.
void setGameTouches(bool on) { CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(on); }

} // namespace

// Both requests hold this controller as their delegate from construction on.
EBProductViewControllerBase::EBProductViewControllerBase()
    : m_ebOnSaleDataRequest(this)
    , m_ebHistoryDataRequest(this)
{
}

// A view still held here means its touch never ended, so the retain taken in subviewTouchBegan is
// given back.
EBProductViewControllerBase::~EBProductViewControllerBase()
{
    if (m_touchedView) {
        m_touchedView->release();
    }
    // Detaches the requests and the product view from this controller before it goes.
    m_ebOnSaleDataRequest.setDelegate(nullptr);
    m_ebHistoryDataRequest.setDelegate(nullptr);
    if (m_productionView) {
        m_productionView->setDelegate(nullptr);
    }
}

bool EBProductViewControllerBase::init()
{
    const CCSize size = screenSize();
    // The layer starts fully transparent; slideInEnded later fades it to kShownOpacity as the
    // dimming behind the shop.
    if (!initWithColor({ 0, 0, 0, 0 }, size.width, size.height)) {
        return false;
    }
    // Without the product view the controller cannot work, so init fails and create releases it.
    m_productionView = EBProductView::create();
    if (!m_productionView) {
        report("goods shop: its product view cannot be built");
        return false;
    }
    // The interface's screen fits the window, centred.
    const float scale = std::min(size.width / EBPopViewBase::kInterfaceWidth, size.height / EBPopViewBase::kInterfaceHeight);
    // Example: a 1280 x 720 window gives min(1.25, 0.9375) = 0.9375, so the height fits and the
    // sides get bands; 2048 x 1536 gives 2.
    m_productionView->setScale(scale);
    // With a relative anchor at the centre, the centre position below centres the view at any
    // scale.
    m_productionView->setIsRelativeAnchorPoint(true);
    m_productionView->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_productionView->setPosition(CCPoint(size.width / 2, size.height / 2));
    addChild(m_productionView);

    // When its view loads.
    m_productionView->setDelegate(this);
    // The close button only asks the delegate to close, through dismiss.
    m_productionView->setCloseAction([this] { dismiss(); });
    // The activity view stays up until a fetch answers, whether it succeeds or fails.
    m_productionView->startActivityView();
    m_productionView->hideMoveButton(true);
    // The offers are asked for at once, so they can arrive while the shop slides in.
    showOnSaleEvents();
    // The delegate is set first, so the wheel built on the next line gets it as it is created; the
    // returned wheel is not needed here.
    m_trunPlateViewController.setDelegate(this);
    m_trunPlateViewController.turnPlateView();
    return true;
}

CCSize EBProductViewControllerBase::screenSize() const { return CCDirector::sharedDirector()->getWinSize(); }

// The on-screen frame starts at the origin and covers the window.
CCRect EBProductViewControllerBase::centerFrame() const
{
    const CCSize size = screenSize();
    return CCRect(0, 0, size.width, size.height);
}

// The origin sits one window height up (y grows upwards); a 768-point-high window gives (0, 768),
// the slide-in's start and the slide-out's end.
CCRect EBProductViewControllerBase::offScreenFrame() const
{
    const CCSize size = screenSize();
    return CCRect(0, size.height, size.width, size.height);
}

void EBProductViewControllerBase::presentProductView()
{
    // A second present during a slide is ignored.
    if (m_isAnimating) {
        return;
    }
    m_isAnimating = true;
    // Clears a back key left over from an earlier showing.
    m_closeWhenIn = false;
    setGameTouches(false);
    setPosition(offScreenFrame().origin);
    // After a slide-out the layer has left its parent, so presenting again adds it back to the GL
    // view's subviews.
    if (!getParent()) {
        GLViewSubviews::shared()->addSubview(this);
    }
    // The callback runs only once the eased move has ended.
    runAction(CCSequence::createWithTwoActions(
        CCEaseOut::create(CCMoveTo::create(kSlideInSeconds, centerFrame().origin), kEaseRate),
        CCCallFunc::create(this, callfunc_selector(EBProductViewControllerBase::slideInEnded))));
}

void EBProductViewControllerBase::slideInEnded()
{
    // The dimming jumps to 0 and fades to 115 over 0.7 s, while m_isAnimating is already false, so
    // touches are routed during the fade.
    setOpacity(0);
    runAction(CCEaseOut::create(CCFadeTo::create(kFadeSeconds, kShownOpacity), kEaseRate));
    m_isAnimating = false;
    // A back key that came during the slide-in closes the shop now.
    if (m_closeWhenIn) {
        m_closeWhenIn = false;
        dismiss();
    }
}

void EBProductViewControllerBase::dismiss()
{
    // Closing is left to the delegate; the usage event is logged whether or not there is one.
    if (m_delegate) {
        m_delegate->dismissEBViewController();
    }
    flurryLogEvent("click_close_productview");
}

void EBProductViewControllerBase::keyBackClicked()
{
    // The root view controller lets a sliding shop be: a key during the
    // slide-in is answered once the shop is in.
    if (m_isAnimating) {
        m_closeWhenIn = true;
    } else {
        dismiss();
    }
}

void EBProductViewControllerBase::dismissProductView()
{
    // Ignored while sliding, so a slide-in can't be cut short.
    if (m_isAnimating) {
        return;
    }
    m_isAnimating = true;
    // The slide's last action holds the shop until it has run; a shop taken
    // away before then (the run ends) goes with its actions.
    const CCSize size = screenSize();
    // A dark strip one window high, placed just below the layer as its child at z -1; it rises
    // with the layer, covers the area the shop uncovers and fades out with it.
    m_strip = CCLayerColor::create({ 0, 0, 0, kStripOpacity });
    if (m_strip) {
        m_strip->setContentSize(size);
        m_strip->setPosition(CCPoint(0, -size.height));
        addChild(m_strip, -1);
        m_strip->runAction(CCEaseIn::create(CCFadeTo::create(kSlideOutSeconds, 0), kEaseRate));
    }
    // Stops any dimming fade still running from slideInEnded, so only the fade-out below acts on
    // opacity.
    stopAllActions();
    runAction(CCEaseIn::create(CCFadeTo::create(kSlideOutSeconds, 0), kEaseRate));
    // The dimming fade and the upward move run together for kSlideOutSeconds; the callback follows
    // the move.
    runAction(CCSequence::createWithTwoActions(
        CCEaseIn::create(CCMoveTo::create(kSlideOutSeconds, offScreenFrame().origin), kEaseRate),
        CCCallFunc::create(this, callfunc_selector(EBProductViewControllerBase::slideOutEnded))));
}

void EBProductViewControllerBase::slideOutEnded()
{
    // The flag and the game's touches are restored before the layer leaves, and the layer is not
    // used after removeFromParentAndCleanup.
    m_isAnimating = false;
    if (m_strip) {
        m_strip->removeFromParentAndCleanup(true);
        m_strip = nullptr;
    }
    setGameTouches(true);
    removeFromParentAndCleanup(true);
}

// The answers come back through fetchOnSaleDataSuccess or fetchOnSaleDataFailed.
void EBProductViewControllerBase::showOnSaleEvents() { m_ebOnSaleDataRequest.start(); }

// The answers come back through fetchHistoryDataSuccess or fetchHistoryDataFailed.
void EBProductViewControllerBase::showHistoryEvents() { m_ebHistoryDataRequest.start(); }

void EBProductViewControllerBase::fetchOnSaleDataSuccess(const EBOnSaleList& models)
{
    m_productionView->stopAcivityView();
    // The offers are kept and handed to the view, but the list is loaded only while the on-sale
    // tab is showing.
    m_productOnSaleArray = models;
    m_productionView->setProductArray(models);
    if (m_productionView->onSaleTab()) {
        m_productionView->loadOnSaleProductArray(models);
    }
}

void EBProductViewControllerBase::fetchOnSaleDataFailed(const HttpError& /*error*/)
{
    // On failure the kept offers and the view's are emptied, so no old list stays.
    m_productOnSaleArray.clear();
    m_productionView->setProductArray({});
    m_productionView->stopAcivityView();
}

void EBProductViewControllerBase::fetchHistoryDataSuccess(const EBHistoryList& models)
{
    // Same as the offers, but the list is loaded only while the history tab, not the on-sale one,
    // is showing.
    m_productHistoryArray = models;
    m_productionView->stopAcivityView();
    m_productionView->setHistoryArray(models);
    if (!m_productionView->onSaleTab()) {
        m_productionView->loadHistoryProductArray(models);
    }
}

void EBProductViewControllerBase::fetchHistoryDataFailed(const HttpError& /*error*/)
{
    m_productionView->setHistoryArray({});
    m_productionView->stopAcivityView();
}

void EBProductViewControllerBase::loadActivityIndicatorView() { CCLog("should loadActivityIndicatorView"); }

void EBProductViewControllerBase::stopActivityIndicatorView() { CCLog("should stopActivityIndicatorView"); }

void EBProductViewControllerBase::showTurnPlate(const std::string& condition)
{
    // With no wheel there is nothing to show.
    EBTurnPlateView* wheel = m_trunPlateViewController.turnPlateView();
    if (!wheel) {
        return;
    }
    CCNode* body = m_productionView->bodyView();
    // The wheel is retained by its controller, so taking it off an earlier parent keeps it alive
    // for the new one.
    if (wheel->getParent()) {
        wheel->removeFromParentAndCleanup(true);
    }
    const CCSize bodySize = body->getContentSize();
    // Centred in the body, with kPopupZ putting it above the body's other children.
    wheel->setPosition(CCPoint(bodySize.width / 2, bodySize.height / 2));
    body->addChild(wheel, EBProductViewBase::kPopupZ);
    // The dash-in runs first, then onceInitlayer resets the texts and popOut sets the offer's cost
    // text.
    wheel->actionSheetDashInAnimationWithUIView(wheel);
    wheel->onceInitlayer();
    wheel->popOut(condition);
}

void EBProductViewControllerBase::runLottery()
{
    // The wheel spins only when the product view accepts the draw; its answer later comes in
    // through stopTurnPlate.
    if (m_productionView->lotteryWithOnSaleEventDefault()) {
        if (EBTurnPlateView* wheel = m_trunPlateViewController.turnPlateView()) {
            wheel->beginAction();
        }
    }
}

void EBProductViewControllerBase::stopTurnPlate(const std::string& result, bool lucky)
{
    if (EBTurnPlateView* wheel = m_trunPlateViewController.turnPlateView()) {
        wheel->prepareToStop(result, lucky);
    }
}

void EBProductViewControllerBase::dismissTurnPlateView()
{
    if (EBTurnPlateView* wheel = m_trunPlateViewController.turnPlateView()) {
        wheel->dismissTurnPlateView();
    }
}

// The shop's buttons stay off from a spin's start until endAction or the wheel's close turns them
// back on.
void EBProductViewControllerBase::beginAction() { m_productionView->turnOffButtons(); }

void EBProductViewControllerBase::endAction() { m_productionView->turnOnButtons(); }

bool EBProductViewControllerBase::subviewTouchBegan(CCTouch* touch)
{
    // The shop takes every touch while it is there, sliding or not.
    m_touchTarget = TouchTarget::kNone;
    // The target stays kNone, so the moves and end of a touch begun during a slide do nothing.
    if (m_isAnimating) {
        return true;
    }
    // The retain keeps the view alive until subviewTouchEnded releases it, even if it leaves the
    // tree meanwhile.
    auto holdView = [&](EBPopViewBase* view) {
        m_touchedView = view;
        m_touchedView->retain();
        m_touchTarget = TouchTarget::kView;
    };
    EBProductView* product = m_productionView;
    // A shown pop-up comes first, then the product view's buttons, then the cells and the strip.
    if (EBPopViewBase* popup = product->shownPopup(); popup && popup->ccTouchBegan(touch, nullptr)) {
        holdView(popup);
        return true;
    }
    if (menuTouchBegan(product, touch, product->scrollContent())) {
        m_touchTarget = TouchTarget::kMenu;
        return true;
    }
    // With scrolling off, the touch is taken with no target.
    if (!product->isScrollEnabled()) {
        return true;
    }
    // A cell's button, else a drag of the strip.
    const CCPoint world = CCDirector::sharedDirector()->convertToGL(touch->getViewPoint());
    EBPopViewBase* pressed = nullptr;
    forEachChild(product->scrollContent()->getChildren(), [&](CCNode* child) {
        auto* cell = dynamic_cast<EBPopViewBase*>(child);
        // Each visible cell that has an item at the point overwrites pressed, so the last such
        // child in the list wins.
        if (cell && cell->isVisible() && cell->itemAt(world)) {
            pressed = cell;
        }
    });
    // A cell that refuses the touch leaves it to the strip's drag.
    if (pressed && pressed->ccTouchBegan(touch, nullptr)) {
        holdView(pressed);
    } else if (product->scrollTouchBegan(touch)) {
        m_touchTarget = TouchTarget::kStrip;
    }
    return true;
}

void EBProductViewControllerBase::subviewTouchMoved(CCTouch* touch)
{
    switch (m_touchTarget) {
    case TouchTarget::kView:
        m_touchedView->ccTouchMoved(touch, nullptr);
        break;
    case TouchTarget::kMenu:
        menuTouchMoved(touch);
        break;
    case TouchTarget::kStrip:
        m_productionView->scrollTouchMoved(touch);
        break;
    case TouchTarget::kNone:
        break;
    }
}

void EBProductViewControllerBase::subviewTouchEnded(CCTouch* touch)
{
    // The target is cleared before dispatch, so a touch started from inside an end handler starts
    // fresh.
    const TouchTarget target = m_touchTarget;
    m_touchTarget = TouchTarget::kNone;
    switch (target) {
    case TouchTarget::kView: {
        EBPopViewBase* view = m_touchedView;
        // The held view is cleared before its end handler runs and released after it, so the view
        // stays alive through its own handler.
        m_touchedView = nullptr;
        view->ccTouchEnded(touch, nullptr);
        view->release();
        break;
    }
    case TouchTarget::kMenu:
        menuTouchEnded(touch);
        break;
    case TouchTarget::kStrip:
        m_productionView->scrollTouchEnded(touch);
        break;
    case TouchTarget::kNone:
        break;
    }
}
