/*
 * Drives the ad carousel: it builds the strip view and its dark background, feeds the strip cells
 * from the model's available ads as a ring, and shows or hides the background in the host's GL
 * view. The model calls back through viewModelDataRefreshed, which reloads the strip and presents
 * it. m_suspended is set by dismissView and cleared in this file only by presentViewWhenPrepared,
 * so those refreshes cannot bring a dismissed carousel back. A tap opens the host's alert, and its
 * answer gets through only while m_alive holds true.
 */
#include "sdk/carousel/UIInfiniteAdCircleViewController.h"

#include "sdk/ads/TMAdAddress.h"
#include "sdk/carousel/UIInfiniteAdCircleHost.h"

#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/support/CCNotificationCenter.h"
#include "engine2d/support/VisibleRect.h"

#include <limits>

using namespace engine2d;

namespace {

// Returned by indexOfModel for a cell that is not an ad cell, or whose model is not among the
// available ads. The neighbour lookups treat it as a wrap to the ring's other end.
constexpr std::size_t kNotFound = std::numeric_limits<std::size_t>::max();
constexpr float kEaseRate = 2.0f;

} // namespace

// initWithViewFrame always returns true, so its result goes unchecked.
UIInfiniteAdCircleViewController* UIInfiniteAdCircleViewController::create(
    const CCRect& frame, const std::string& modelURL)
{
    auto* controller = new UIInfiniteAdCircleViewController();
    controller->initWithViewFrame(frame, modelURL);
    controller->autorelease();
    return controller;
}

// Tears down so that nothing calls back into a dying object. Alert answers are cut off by the flag
// and notifications by removing each observed name. The strip loses its model and delegate, both
// this controller, before its release, and setModel(nullptr) leaves the model's observers before
// the model is destroyed.
UIInfiniteAdCircleViewController::~UIInfiniteAdCircleViewController()
{
    *m_alive = false;
    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    for (const char* name : { kPresentNotification, kHideWithoutAnimationNotification, kHideWithAnimationNotification }) {
        centre->removeObserver(this, name);
    }
    if (m_view) {
        m_view->setAutoScrollEnabled(false);
        m_view->moveToSuperview(nullptr);
        m_view->setModel(nullptr);
        m_view->setInfiniteScrollDelegate(nullptr);
        m_view->release();
    }
    if (m_backgroundView) {
        // Stops a slide-out still running, whose CCCallFunc would otherwise call dismissView on
        // this controller.
        m_backgroundView->stopAllActions();
        m_backgroundView->removeFromParentAndCleanup(true);
        m_backgroundView->release();
    }
    setModel(nullptr);
}

bool UIInfiniteAdCircleViewController::initWithViewFrame(const CCRect& frame, const std::string& modelURL)
{
    // The view and background must exist before setModel, because setModel may call presentView,
    // which uses both.
    loadViewWithFrame(frame);
    setModel(std::make_unique<UIInfiniteAdCircleViewModel>(modelURL));
    // The carousel appears later, through viewModelDataRefreshed, once the first ad is ready.
    m_model->loadData();
    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, callfuncO_selector(UIInfiniteAdCircleViewController::presentNotified),
        kPresentNotification, nullptr);
    centre->addObserver(this, callfuncO_selector(UIInfiniteAdCircleViewController::hideWithoutAnimationNotified),
        kHideWithoutAnimationNotification, nullptr);
    centre->addObserver(this, callfuncO_selector(UIInfiniteAdCircleViewController::hideWithAnimationNotified),
        kHideWithAnimationNotification, nullptr);
    return true;
}

void UIInfiniteAdCircleViewController::loadViewWithFrame(const CCRect& frame)
{
    // This controller is both the strip's data source and its delegate, so the destructor clears
    // both before releasing the strip.
    m_view = UIInfiniteAdCircleView::create(frame, this, this);
    m_view->retain();
    m_view->setCellSpacing(kCellSpacing);
    m_view->setAutoScrollEnabled(true);

    m_backgroundView = new CCNode();
    m_backgroundView->setContentSize(frame.size);
    const float width = VisibleRect::getVisibleRect().size.width;
    // The band spans the visible width, not the frame's, and sits kStripTop below the frame's top.
    // For a frame 200 high it starts at y = 200 - 28 - 114 = 58.
    if (CCLayerColor* strip = CCLayerColor::create(ccColor4B { 0, 0, 0, kStripOpacity })) {
        strip->setContentSize(CCSize(width, kStripHeight));
        strip->setPosition(0, frame.size.height - kStripTop - kStripHeight);
        m_backgroundView->addChild(strip, -1);
    }
}

void UIInfiniteAdCircleViewController::setModel(std::unique_ptr<UIInfiniteAdCircleViewModel> model)
{
    // Unhooks from the old model before the move below destroys it.
    if (m_model) {
        m_model->removeObserver(this);
    }
    m_model = std::move(model);
    if (!m_model) {
        return;
    }
    m_model->addObserver(this);
    // A model that has already refreshed is presented at once instead of waiting for its next
    // ready ad.
    if (m_model->dataRefreshed()) {
        presentView();
    }
}

void UIInfiniteAdCircleViewController::viewModelDataRefreshed(UIInfiniteAdCircleViewModel*)
{
    // Each newly available ad reloads the strip; presentView then returns early while the carousel
    // is shown or suspended.
    m_view->reloadData();
    presentView();
}

bool UIInfiniteAdCircleViewController::isDataReady() const { return m_model && !m_model->availableCells().empty(); }

bool UIInfiniteAdCircleViewController::isShown() const { return m_backgroundView && m_backgroundView->getParent(); }

void UIInfiniteAdCircleViewController::presentView()
{
    if (isShown() || m_suspended) {
        return;
    }
    CCNode* glView = UIInfiniteAdCircleHost::shared().glView();
    if (!glView) {
        return;
    }
    // A dismissal slid the background up; it comes back to its place.
    CCNotificationCenter::sharedNotificationCenter()->postNotification(kWillShowNotification);
    m_backgroundView->stopAllActions();
    const CCSize size = m_backgroundView->getContentSize();
    // A GL view not yet laid out (height 0) falls back to the visible height, so the background
    // still lands at the top edge.
    const float glHeight = glView->getContentSize().height > 0 ? glView->getContentSize().height
                                                                : VisibleRect::getVisibleRect().size.height;
    m_backgroundView->setPosition(0, glHeight - size.height);
    m_view->moveToSuperview(m_backgroundView);
    m_view->setAutoScrollEnabled(true);
    glView->addChild(m_backgroundView, kBackgroundZ);

    const CCRect frame = m_view->frame();
    m_view->stopAllActions();
    // The strip starts one strip-height below the background's origin and eases up to the
    // background's top. With a background 200 high and a strip 150 high, it moves from y = -150 to
    // y = 50.
    m_view->setFrame(CCRect(frame.origin.x, -frame.size.height, frame.size.width, frame.size.height));
    const CCPoint shown(frame.origin.x, size.height - frame.size.height);
    m_view->runAction(CCEaseOut::create(CCMoveTo::create(kSlideInSeconds, shown), kEaseRate));
}

void UIInfiniteAdCircleViewController::presentViewWhenPrepared()
{
    // Cleared first, so that the refresh a new fetch brings can present the view.
    m_suspended = false;
    if (isDataReady()) {
        presentView();
    } else if (m_model) {
        // No ad is ready yet, so the list is fetched again; loadData returns early while a fetch
        // is under way.
        m_model->loadData();
    }
}

void UIInfiniteAdCircleViewController::dismissViewAnimated(bool animated)
{
    CCNotificationCenter::sharedNotificationCenter()->postNotification(kWillHideNotification);
    m_view->setAutoScrollEnabled(false);
    // The middle video stops before any slide, whether the exit is animated or not.
    if (UIInfiniteAdCircleCell* middle = m_view->centerCell()) {
        middle->stopPlayVideo();
    }
    // Without animation, or when the carousel is not in the GL view, it is torn down at once;
    // dismissView copes with a background that has no parent.
    if (!animated || !isShown()) {
        dismissView();
        return;
    }
    const float height = m_backgroundView->getContentSize().height;
    m_backgroundView->stopAllActions();
    // The background slides up by its own height and out past the top, and dismissView runs when
    // the slide ends.
    m_backgroundView->runAction(CCSequence::createWithTwoActions(
        CCEaseIn::create(CCMoveBy::create(kSlideOutSeconds, CCPoint(0, height)), kEaseRate),
        CCCallFunc::create(this, callfunc_selector(UIInfiniteAdCircleViewController::dismissView))));
}

void UIInfiniteAdCircleViewController::dismissView()
{
    // Set even when nothing was shown, so later model refreshes keep the carousel hidden.
    m_suspended = true;
    m_view->moveToSuperview(nullptr);
    if (m_backgroundView->getParent()) {
        m_backgroundView->removeFromParentAndCleanup(true);
    }
}

UIInfiniteAdCircleCell* UIInfiniteAdCircleViewController::fetchOrCreateCellFrom(UIInfiniteScrollView* view)
{
    // A pooled node is reused only if it is an ad cell; otherwise a new cell is made with the
    // fixed frame and this controller as its delegate.
    if (auto* pooled = dynamic_cast<UIInfiniteAdCircleCell*>(view ? view->dequeueReusableCell() : nullptr)) {
        return pooled;
    }
    UIInfiniteAdCircleCell* cell = UIInfiniteAdCircleCell::create(cellFrame(), kCellCornerRadius, kCellBorderWidth);
    if (cell) {
        cell->setDelegate(this);
    }
    return cell;
}

UIInfiniteAdCircleCell* UIInfiniteAdCircleViewController::cellWithModelAt(std::size_t index, UIInfiniteScrollView* view)
{
    if (!m_model || index >= m_model->availableCells().size()) {
        return nullptr;
    }
    UIInfiniteAdCircleCell* cell = fetchOrCreateCellFrom(view);
    if (cell) {
        // A reused cell gets the ad at this index in place of the one it showed before.
        cell->setModel(m_model->availableCells()[index]);
    }
    return cell;
}

std::size_t UIInfiniteAdCircleViewController::indexOfModel(CCNode* cell) const
{
    // Cells are matched to ads by the identity of their model pointers, not by content.
    auto* adCell = dynamic_cast<UIInfiniteAdCircleCell*>(cell);
    if (!adCell || !m_model) {
        return kNotFound;
    }
    const auto& available = m_model->availableCells();
    for (std::size_t i = 0; i < available.size(); ++i) {
        if (available[i] == adCell->model()) {
            return i;
        }
    }
    return kNotFound;
}

CCNode* UIInfiniteAdCircleViewController::firstCellViewOfAllforScrollView(UIInfiniteScrollView* view)
{
    return cellWithModelAt(0, view);
}

CCNode* UIInfiniteAdCircleViewController::cellViewRightBesidesCellView(CCNode* cell, UIInfiniteScrollView* view)
{
    const std::size_t count = m_model ? m_model->availableCells().size() : 0;
    const std::size_t index = indexOfModel(cell);
    // Wraps around the ring. With 3 ads, the cell at index 2 has index 0 on its right, and an
    // unknown cell also gets 0. With no ads, index 0 yields null.
    return cellWithModelAt(index == kNotFound || index + 1 >= count ? 0 : index + 1, view);
}

CCNode* UIInfiniteAdCircleViewController::cellViewLeftBesidesCellView(CCNode* cell, UIInfiniteScrollView* view)
{
    const std::size_t count = m_model ? m_model->availableCells().size() : 0;
    // Checked first, because count - 1 would wrap to the largest size_t when there are no ads.
    if (count == 0) {
        return nullptr;
    }
    const std::size_t index = indexOfModel(cell);
    // With 3 ads, index 0 and an unknown cell both get index 2 on their left.
    return cellWithModelAt(index == 0 || index == kNotFound ? count - 1 : index - 1, view);
}

void UIInfiniteAdCircleViewController::adCircleCellTappedInside(UIInfiniteAdCircleCell* cell)
{
    // Only a tap on the middle cell that has a model acts.
    if (!cell || cell != m_view->centerCell() || !cell->model()) {
        return;
    }
    if (cell->model()->touchAction() == kOpenURLAction) {
        openURLOutside();
    }
}

void UIInfiniteAdCircleViewController::openURLOutside()
{
    UIInfiniteAdCircleHost& host = UIInfiniteAdCircleHost::shared();
    // The callback holds only a weak pointer to the flag. It goes on only while the flag still
    // exists and is true.
    std::weak_ptr<bool> alive = m_alive;
    host.showAlert(host.localizedString("Tips"), host.localizedString("sure to Jump Out?"),
        host.localizedString("Cancel"), host.localizedString("Confirm"), [this, alive](int index) {
            if (!alive.expired() && *alive.lock()) {
                alertViewClickedButtonAtIndex(index);
            }
        });
}

void UIInfiniteAdCircleViewController::alertViewClickedButtonAtIndex(int index)
{
    // The link comes from whichever cell is in the middle when the answer arrives, not necessarily
    // the tapped one.
    UIInfiniteAdCircleCell* middle = m_view->centerCell();
    // Only the button at index 1 goes on; any other answer, or a middle cell without a model, does
    // nothing.
    if (index != 1 || !middle || !middle->model()) {
        return;
    }
    const std::string& link = middle->model()->actionParameters();
    const std::string& adID = middle->model()->adID();
    // An ad with an empty id is logged under its link instead.
    UIInfiniteAdCircleHost::shared().logEvent((adID.empty() ? link : adID) + "_opend");
    TMAdAddress::openInBrowser(link);
}
