/*
 * Runs the goods shop's body. onNodeLoaded picks up the laid-out parts, retains the two backdrops
 * and the pop-ups, and opens the on-sale tab. Each tab loader rebuilds the strip's cells from a
 * held list, two cells a page, and the arrows, the drags and the page label all follow
 * m_currentPage and m_pageCount. A grab or draw goes through startAction, which checks the coins
 * and sends the request. Its answer reaches fetchLotteryResultDataSuccess or
 * fetchLotteryResultDataFailed, which pay, choose between a pop-up and the wheel by m_drawPending,
 * and let the strip scroll again. m_offer is the offer that every request and payment uses.
 */
#include "shell/goodsshop/EBProductViewBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/base_nodes/NodeChildren.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/Report.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "game/ports/ShellPort.h"
#include "shell/goodsshop/EBAlertView.h"
#include "shell/goodsshop/EBAlertViewLottery.h"
#include "shell/goodsshop/EBHistoryCell.h"
#include "shell/goodsshop/EBInfoDetailView.h"
#include "shell/goodsshop/EBProductCell.h"
#include "shell/goodsshop/EBProductViewDelegate.h"
#include "shell/goodsshop/EBUserInfoView.h"
#include "shell/goodsshop/EBRedeemFailView.h"
#include "shell/goodsshop/EBRedeemSuccessView.h"
#include "shell/KDActivityView.h"
#include "shell/ViewWidgets.h"
#include "shell/goodsshop/EBGoodsShopText.h"

using namespace engine2d;

namespace {

constexpr int kPopupZ = EBProductViewBase::kPopupZ;
// Backdrops sit at depth 1 in the body, so pop-ups and the wheel at kPopupZ (19) are always drawn
// above them.
constexpr int kBackdropZ = 1;
constexpr float kLabelFontSize = 28.0f;
constexpr ccColor3B kHeadlineColour = { 255, 240, 200 };
constexpr const char* kOnSaleTitle = "正在抢购";
constexpr const char* kHistoryTitle = "我的奖品";
// The size every tab is stretched to, whatever the size of its picture.
constexpr float kTabWidth = 160.0f;
constexpr float kTabHeight = 48.0f;
// A drag this far past half a page turns it.
constexpr float kPageTurnDrag = 80.0f;

// Fills one integer into a format. Text longer than 159 bytes is cut short by snprintf and is
// never overrun.
std::string formatted(const char* format, int value)
{
    char text[160];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Puts the name in place of the first "%@" only. A format without "%@" comes back unchanged, and
// later markers stay as they are.
std::string withName(const char* format, const std::string& name)
{
    std::string text = format;
    const size_t at = text.find("%@");
    return at == std::string::npos ? text : text.replace(at, 2, name);
}

} // namespace

EBProductViewBase::~EBProductViewBase()
{
    // Only the views retained in onNodeLoaded are released here. The other parts belong to the
    // node tree and are not touched. Null entries, from a create that failed or a layout that
    // lacked them, are skipped.
    for (CCObject* held : std::initializer_list<CCObject*> { m_historyView, m_noHistoryView, m_detailView,
             m_onSaleView, m_confrimView, m_userInforView, m_redeemSuccessView, m_redeemFailView }) {
        if (held) {
            held->release();
        }
    }
}

bool EBProductViewBase::init()
{
    if (!EBPopViewBase::init()) {
        return false;
    }
    // The shop's controller hands it its touches.
    setTouchEnabled(false);
    return true;
}

void EBProductViewBase::registerMemberSetters() { registerLayoutMembers(kMemberNames); }

void EBProductViewBase::onNodeLoaded()
{
    m_interfaceSize = CCSize(kWidth, kHeight);
    setContentSize(m_interfaceSize);
    // A member that is missing or is not a sprite menu item comes back null, and hasParts then
    // fails.
    auto button = [this](Member which) { return dynamic_cast<CCMenuItemSprite*>(layoutMember(which)); };
    m_buttonOnSale = button(kButtonOnSale);
    m_buttonHistory = button(kButtonHistory);
    m_btnMovetoLeft = button(kBtnMovetoLeft);
    m_btnMoveToRight = button(kBtnMoveToRight);
    m_btnClose = button(kBtnClose);
    m_scrollView = layoutMember(kScrollView);
    m_bodyView = layoutMember(kBodyView);
    m_headerImageView = layoutMember(kHeaderImageView);
    m_onSaleMessage = layoutMember(kOnSaleMessage);
    m_activityView = layoutMember(kActivityView);
    m_pageLabel = EBGoodsShopText::labelAt(layoutMember(kPageLabel), kPageWidth, kLabelFontSize);
    m_messagelabel = EBGoodsShopText::labelAt(layoutMember(kMessagelabel), kPageWidth, kLabelFontSize);
    // The backdrops go in and out of the body with the tabs.
    for (auto [which, held] : { std::pair { kHistoryView, &m_historyView }, std::pair { kNoHistoryView, &m_noHistoryView } }) {
        // Retained before it is detached, so it outlives its removal from the layout. The tab code
        // adds it to the body and takes it out again later.
        if ((*held = layoutMember(which))) {
            (*held)->retain();
            (*held)->removeFromParentAndCleanup(false);
        }
    }
    // Without every part nothing further is set up: no pop-ups, no request, and no tab is shown.
    if (!hasParts()) {
        return;
    }
    // The layouts give plain nodes no size: the body is the interface's
    // screen, the strip one page.
    m_bodyView->setContentSize(m_interfaceSize);
    m_scrollView->setContentSize(CCSize(kPageWidth, kStripHeight));
    m_scrollContent = CCNode::create();
    m_scrollView->addChild(m_scrollContent);
    m_messagelabel->setColor(kHeadlineColour);
    // Example: a 320 x 48 picture gets scale 0.5 across and 1 up. Its caption then gets 1 / 0.5 =
    // 2 across, so its net scale is 1 both ways.
    for (auto [tab, title] : { std::pair { m_buttonOnSale, kOnSaleTitle }, std::pair { m_buttonHistory, kHistoryTitle } }) {
        // The tab pictures are the game's own, of another size.
        const CCSize size = tab->getContentSize();
        // A picture of zero size would divide by zero, so that tab keeps its own scale and gets no
        // caption.
        if (size.width <= 0 || size.height <= 0) {
            continue;
        }
        tab->setScaleX(kTabWidth / size.width);
        tab->setScaleY(kTabHeight / size.height);
        if (CCLabelTTF* caption = ViewWidgets::addCaption(tab, title)) {
            // Upright again inside the stretched tab.
            caption->setScaleX((kTabHeight / size.height) / (kTabWidth / size.width));
        }
    }
    if (CCSprite* spinner = spinnerSprite()) {
        m_activityView->addChild(spinner);
    }
    m_activityView->setVisible(false);

    // Retains a created view and hands it back, so a null create stays null. The destructor gives
    // the reference back.
    auto keep = [](auto* view) {
        if (view) {
            view->retain();
        }
        return view;
    };
    m_confrimView = keep(EBAlertView::createFromLayout());
    m_userInforView = keep(EBUserInfoView::create());
    m_redeemSuccessView = keep(EBRedeemSuccessView::create());
    m_redeemFailView = keep(EBRedeemFailView::create());
    m_detailView = keep(EBInfoDetailView::createFromLayout());
    m_onSaleView = keep(EBAlertViewLottery::createFromLayout());

    // The request reports back to this view, which is why it is made only after the parts are
    // known.
    m_request = std::make_unique<EBLotteryResultDataRequest>(this);
    m_currentPage = 0;
    m_maxPage = 1;
    // Shows the on-sale tab before the lottery alert gets this view as its delegate.
    showOnSaleProduct();
    if (m_onSaleView) {
        m_onSaleView->setDelegate(this);
    }
}

bool EBProductViewBase::hasParts() const
{
    return m_buttonOnSale && m_buttonHistory && m_btnMovetoLeft && m_btnMoveToRight && m_btnClose && m_scrollView
        && m_bodyView && m_headerImageView && m_onSaleMessage && m_activityView && m_pageLabel && m_messagelabel
        && m_historyView && m_noHistoryView;
}

void EBProductViewBase::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    // A sender that is not a node counts as tag 0, which matches no button and does nothing.
    switch (item ? item->getTag() : 0) {
    case kOnSaleTab:
        showOnSaleProduct(sender);
        break;
    case kHistoryTab:
        showHistoryPrduct(sender);
        break;
    case kLeft:
        movetToLeft(sender);
        break;
    case kRight:
        movetToRight(sender);
        break;
    case kCloseShop:
        close(sender);
        break;
    default:
        break;
    }
}

void EBProductViewBase::startActivityView()
{
    m_spinning = true;
    // Starts the spin only while hidden, so repeated calls never stack a second rotation.
    // m_spinning is set either way.
    if (m_activityView && !m_activityView->isVisible()) {
        m_activityView->setVisible(true);
        m_activityView->runAction(CCRepeatForever::create(CCRotateBy::create(1.0f, 360.0f)));
    }
}

void EBProductViewBase::stopAcivityView()
{
    m_spinning = false;
    if (m_activityView) {
        // Stops every action on the spinner node, the endless rotation included, so the next start
        // begins a fresh one.
        m_activityView->stopAllActions();
        m_activityView->setVisible(false);
    }
}

void EBProductViewBase::hideMoveButton(bool hide)
{
    // Showing the arrows enables both, whatever the page. Callers that care about the ends follow
    // with setButtonStatus or set them themselves.
    m_btnMovetoLeft->setEnabled(!hide);
    m_btnMoveToRight->setEnabled(!hide);
}

void EBProductViewBase::setTabPictures(const char* onSale, const char* history)
{
    m_onSaleTabPicture = onSale;
    m_historyTabPicture = history;
    ViewWidgets::setButtonPicture(m_buttonOnSale, onSale);
    ViewWidgets::setButtonPicture(m_buttonHistory, history);
}

void EBProductViewBase::showOnSaleProduct(CCObject* /*sender*/)
{
    m_onSaleTab = true;
    // The delegate hears of the tab before the strip is rebuilt from m_productArray as it stands
    // at that moment.
    if (m_delegate) {
        m_delegate->showOnSaleEvents();
    }
    loadOnSaleProductArray(m_productArray);
    // Only the history tab attaches this backdrop, so it is taken off here. It stays retained for
    // later use.
    if (m_historyView && m_historyView->getParent()) {
        m_historyView->removeFromParentAndCleanup(false);
    }
    setTabPictures("button_b2b_04.png", "button_b2b_09.png");
    if (m_onSaleMessage) {
        m_onSaleMessage->setVisible(true);
    }
}

void EBProductViewBase::showHistoryPrduct(CCObject* /*sender*/)
{
    m_onSaleTab = false;
    if (m_delegate) {
        m_delegate->showHistoryEvents();
    }
    loadHistoryProductArray(m_historyArray);
    setTabPictures("button_b2b_03.png", "button_b2b_10.png");
    if (m_onSaleMessage) {
        m_onSaleMessage->setVisible(false);
    }
}

void EBProductViewBase::removeCells()
{
    // The page and offset are reset before the cells go, so a new list always starts on its first
    // page.
    m_currentPage = 0;
    setContentOffset(0.0f);
    m_scrollContent->removeAllChildrenWithCleanup(true);
    if (m_noHistoryView && m_noHistoryView->getParent()) {
        m_noHistoryView->removeFromParentAndCleanup(false);
    }
}

void EBProductViewBase::loadOnSaleProductArray(const EBOnSaleList& products)
{
    removeCells();
    hideMoveButton(true);
    const int count = static_cast<int>(products.size());
    // The right arrow is live only past two products, which is more than one page. Example: 3
    // products give 2 pages, and the right arrow is on.
    m_btnMoveToRight->setEnabled(count > 2);
    m_messagelabel->setString(kOnSaleHeadline);
    m_pageLabel->setVisible(true);
    // Two cells a page, rounded up: 5 products give 3 pages and a strip 3 x 667 = 2001 points
    // wide.
    m_pageCount = (count + 1) / 2;
    m_contentWidth = kPageWidth * static_cast<float>(m_pageCount);
    for (int i = 0; i < count; ++i) {
        EBProductCell* cell = EBProductCell::createFromLayout();
        // A cell that fails to load leaves a gap. The cells after it keep their index and so keep
        // their page.
        if (!cell) {
            continue;
        }
        cell->setDelegate(this);
        cell->loadWithModel(products[static_cast<size_t>(i)]);
        addCellAt(cell, i);
    }
    showFirstPage();
}

void EBProductViewBase::loadHistoryProductArray(const EBHistoryList& history)
{
    removeCells();
    const int count = static_cast<int>(history.size());
    // An empty history shows its own backdrop and headline, hides the page label, and has 0 pages.
    // scrollTouchBegan then refuses every drag.
    if (count == 0) {
        m_messagelabel->setString(kNoHistoryHeadline);
        if (m_noHistoryView) {
            m_bodyView->addChild(m_noHistoryView, kBackdropZ);
        }
        hideMoveButton(true);
        m_pageLabel->setVisible(false);
        m_pageCount = 0;
        m_contentWidth = 0.0f;
        return;
    }
    m_messagelabel->setString(kHistoryHeadline);
    m_pageLabel->setVisible(true);
    // Added only when detached, so loading the history tab twice never adds the backdrop twice.
    if (m_historyView && !m_historyView->getParent()) {
        m_bodyView->addChild(m_historyView, kBackdropZ);
    }
    m_pageCount = (count + 1) / 2;
    m_contentWidth = kPageWidth * static_cast<float>(m_pageCount);
    m_btnMoveToRight->setEnabled(count > 2);
    m_btnMovetoLeft->setEnabled(false);
    for (int i = 0; i < count; ++i) {
        EBHistoryCell* cell = EBHistoryCell::createFromLayout();
        if (!cell) {
            continue;
        }
        cell->setDelegate(this);
        cell->loadWithModel(history[static_cast<size_t>(i)]);
        addCellAt(cell, i);
    }
    showFirstPage();
}

void EBProductViewBase::addCellAt(CCNode* cell, int index)
{
    // Centre-anchored, so cellCentre gives the cell's middle in the strip's content.
    cell->setIsRelativeAnchorPoint(true);
    cell->setAnchorPoint(CCPoint(0.5f, 0.5f));
    cell->setPosition(cellCentre(index));
    m_scrollContent->addChild(cell);
}

void EBProductViewBase::showFirstPage()
{
    setScrollEnabled(true);
    // The page label's total is the page count of the list just loaded.
    m_maxPage = m_pageCount;
    setContentOffset(0.0f);
    updateCurrentPage();
}

void EBProductViewBase::setContentOffset(float x)
{
    m_contentOffset = x;
    // The content moves left by the offset: offset 667 puts the second page under the strip's
    // frame.
    m_scrollContent->setPosition(CCPoint(-x, 0.0f));
    // Cells outside the strip's frame are not drawn: the frame clips them.
    forEachChild(m_scrollContent->getChildren(), [&](CCNode* cell) {
        const float centre = cell->getPosition().x - x;
        const float half = cell->getContentSize().width * cell->getScaleX() / 2;
        // Example: a cell at content x 1171, 300 wide, with offset 667, has centre 504 and half
        // 150. Since 654 > 0 and 354 < 667, it is shown.
        cell->setVisible(centre + half > 0.0f && centre - half < kPageWidth);
    });
}

void EBProductViewBase::movetToLeft(CCObject* /*sender*/) { turnToPage(m_currentPage - 1); }

void EBProductViewBase::movetToRight(CCObject* /*sender*/) { turnToPage(m_currentPage + 1); }

// An arrow pressed past an end (a touch that lands as it is disabled) leaves
// the page as it is.
void EBProductViewBase::turnToPage(int page)
{
    // A page outside 0 .. m_pageCount - 1 is ignored. With no pages at all, every page is refused.
    if (page < 0 || page >= m_pageCount) {
        return;
    }
    m_currentPage = page;
    setContentOffset(kPageWidth * static_cast<float>(m_currentPage));
    setButtonStatus();
    updateCurrentPage();
}

void EBProductViewBase::close(CCObject* /*sender*/)
{
    // Without a close action set by the controller, the button does nothing.
    if (m_closeAction) {
        m_closeAction();
    }
}

// Each arrow is disabled at its end, on a single page both are.
void EBProductViewBase::setButtonStatus()
{
    // Example: with 3 pages on page 2 (index 2), left is on and right is off, since 3 < 3 fails.
    m_btnMovetoLeft->setEnabled(m_currentPage > 0);
    m_btnMoveToRight->setEnabled(m_currentPage + 1 < m_pageCount);
}

void EBProductViewBase::updateCurrentPage()
{
    if (m_maxPage == 0) {
        m_pageLabel->setVisible(false);
    }
    char text[32];
    // Pages are counted from 1 for the player: index 1 of 3 pages reads "2/3".
    std::snprintf(text, sizeof text, "%d/%d", m_currentPage + 1, m_maxPage);
    m_pageLabel->setString(text);
}

bool EBProductViewBase::scrollTouchBegan(CCTouch* touch)
{
    // Returning false leaves the touch unclaimed, so the rest of the shop's touch path can take
    // it.
    if (!m_scrollEnabled || m_pageCount < 1) {
        return false;
    }
    const CCPoint local = m_scrollView->convertTouchToNodeSpace(touch);
    // The strip's frame in its own space is 0 .. 667 across and 0 .. 433 up. A touch outside it
    // starts no drag.
    if (local.x < 0 || local.y < 0 || local.x > kPageWidth || local.y > kStripHeight) {
        return false;
    }
    m_dragging = true;
    m_dragStartX = local.x;
    m_dragStartOffset = m_contentOffset;
    return true;
}

void EBProductViewBase::scrollTouchMoved(CCTouch* touch)
{
    if (!m_dragging) {
        return;
    }
    const float dragged = m_scrollView->convertTouchToNodeSpace(touch).x - m_dragStartX;
    const float last = kPageWidth * static_cast<float>(m_pageCount - 1);
    // The offset stays between the first and the last page. Example: with 3 pages, a drag right
    // from offset 0 stays at 0, and nothing goes past 1334.
    setContentOffset(std::fmax(0.0f, std::fmin(last, m_dragStartOffset - dragged)));
}

void EBProductViewBase::scrollTouchEnded(CCTouch* touch)
{
    if (!m_dragging) {
        return;
    }
    // The last position counts as a move, so the final offset includes the release point.
    scrollTouchMoved(touch);
    m_dragging = false;
    // Paging: the strip comes to rest on a whole page.
    const float dragged = m_contentOffset - m_dragStartOffset;
    // The drag counts from the page it began on, rounded to the nearest page.
    int page = static_cast<int>(std::lround(m_dragStartOffset / kPageWidth));
    // Example: starting at 667 and ending at 760, the drag is 93 > 80, so the strip rests at page
    // 2, offset 1334. A drag of 50 snaps back to page 1.
    if (dragged > kPageTurnDrag) {
        ++page;
    } else if (dragged < -kPageTurnDrag) {
        --page;
    }
    page = std::max(0, std::min(m_pageCount - 1, page));
    setContentOffset(kPageWidth * static_cast<float>(page));
    scrollViewDidEndDecelerating();
}

void EBProductViewBase::scrollViewDidEndDecelerating()
{
    // Truncation is exact here, because the offset was just set to a whole page.
    m_currentPage = static_cast<int>(m_contentOffset / kPageWidth);
    setButtonStatus();
    updateCurrentPage();
}

void EBProductViewBase::showAlertView(const std::shared_ptr<EBOnSaleEventDataModel>& offer, bool plate)
{
    if (!offer) {
        return;
    }
    // The wheel's path sends nothing yet. The wheel's own draw comes back through
    // lotteryWithOnSaleEventDefault.
    if (plate) {
        showTurnPlate(offer);
        return;
    }
    // The strip is frozen only when a request actually went out. Both answer callbacks let it
    // scroll again.
    if (lotteryWithOnSaleEvent(offer, plate)) {
        setScrollEnabled(false);
    }
}

void EBProductViewBase::showTurnPlate(const std::shared_ptr<EBEventDataModel>& offer)
{
    auto onSale = std::dynamic_pointer_cast<EBOnSaleEventDataModel>(offer);
    if (!onSale) {
        return;
    }
    // Held so that a draw started later from the wheel acts on this offer.
    m_offer = onSale;
    if (m_delegate) {
        // The offer's cost is filled into kDrawCondition's %i.
        m_delegate->showTurnPlate(formatted(kDrawCondition, onSale->cost));
    }
}

bool EBProductViewBase::lotteryWithOnSaleEvent(const std::shared_ptr<EBOnSaleEventDataModel>& offer, bool /*plate*/)
{
    // Held even when refused, so m_offer is always the offer chosen last.
    m_offer = offer;
    // A null offer, or no actions left, only shows the limit alert and sends nothing.
    if (!offer || offer->actionLimit < 1) {
        ShellPort::shared().showAlert("", kLimitText, "确定");
        return false;
    }
    return startAction(false);
}

bool EBProductViewBase::lotteryWithOnSaleEventDefault()
{
    if (!m_offer || m_offer->actionLimit <= 0) {
        // The alert's wording follows the offer's type: flash sales speak of redeeming, the others
        // of the lottery.
        const bool redeem = m_offer && m_offer->eventType == EBEventDataModel::kFlashSale;
        ShellPort& shell = ShellPort::shared();
        shell.showAlert("", shell.getLocalizedString(redeem ? "EB Email Redeem Limit" : "EB Email Lottery Limit"),
            "确定");
        return false;
    }
    // The wheel sent it: its answer goes to the wheel, whatever the offer's
    // type, so the wheel always stops.
    return startAction(true);
}

// Every grab and draw passes here, the cell's buttons and the wheel's
// draw-again alike: nothing is asked of the server unless the coins cover
// the price.
bool EBProductViewBase::startAction(bool toWheel)
{
    // m_offer must be set: both callers return earlier when it is null.
    if (!EBProductCellBase::coinsCover(*m_offer)) {
        EBCellBase::alert("Money is not enough");
        return false;
    }
    // A flash sale is sent as a grab; any other type is sent as a draw.
    m_ebType = m_offer->eventType == EBEventDataModel::kFlashSale ? EBLotteryResultDataModel::kGrab
                                                                   : EBLotteryResultDataModel::kDraw;
    m_ebId = m_offer->eventID;
    // Set before the request goes out, so its answer knows where to go.
    m_drawPending = toWheel;
    sendRequest(m_ebType);
    return true;
}

void EBProductViewBase::sendRequest(int actionType)
{
    m_request->startWithActionType(actionType, m_ebId);
    // The spinner runs until one of the two answer callbacks stops it.
    startActivityView();
}

void EBProductViewBase::fetchLotteryResultDataSuccess(const std::shared_ptr<EBLotteryResultDataModel>& answer)
{
    stopAcivityView();
    // Read and cleared first, so anything started from the pop-ups or the wheel begins with a
    // clear flag.
    const bool toWheel = m_drawPending;
    m_drawPending = false;
    // Answered, won or lost: the price is paid once. Coins spent elsewhere
    // while the request ran may no longer cover it: what was not paid for
    // is not shown as won.
    bool paid = false;
    if (m_offer) {
        paid = EBProductCellBase::payFor(*m_offer);
        if (!paid) {
            report("goods shop: the coins held no longer cover event %s", m_offer->eventID.c_str());
        }
        // Every answered action uses up one of the offer's tries, paid or not.
        m_offer->actionLimit -= 1;
    }
    // Without m_offer nothing was paid, so this branch also covers answers that arrive with no
    // offer held.
    if (!paid) {
        m_ebLotteryResultDataModel.reset();
        EBCellBase::alert("Money is not enough");
        if (toWheel) {
            if (m_delegate) {
                m_delegate->stopTurnPlate(kFailedText, false);
            }
        } else {
            // The fail pop-up gets no answer here, only null.
            showFailView(nullptr);
        }
    } else if (answer && answer->result) {
        // The offer's picture goes with the answer to the success pop-up. m_offer is known to be
        // set, since payment succeeded.
        answer->image = m_offer->image;
        if (toWheel) {
            if (m_delegate) {
                m_delegate->stopTurnPlate(withName(kWonText, answer->goodsName), true);
            }
        } else {
            showSucessView(answer);
        }
    } else {
        m_ebLotteryResultDataModel.reset();
        if (toWheel) {
            if (m_delegate) {
                m_delegate->stopTurnPlate(kLostText, false);
            }
        } else {
            showFailView(answer);
        }
    }
    // Every answer ends the freeze that showAlertView set.
    setScrollEnabled(true);
}

void EBProductViewBase::fetchLotteryResultDataFailed(const HttpError& /*error*/)
{
    stopAcivityView();
    // A failed request pays nothing and uses no tries. A cell's request gets no pop-up; the wheel
    // is told, so it stops.
    const bool toWheel = m_drawPending;
    m_drawPending = false;
    if (toWheel && m_delegate) {
        m_delegate->stopTurnPlate(kFailedText, false);
    }
    setScrollEnabled(true);
}

EBPopViewBase* EBProductViewBase::shownPopup() const
{
    EBPopViewBase* top = nullptr;
    // The last visible pop-up in the body's child order wins, which means the one on top.
    forEachChild(m_bodyView->getChildren(), [&](CCNode* child) {
        if (EBPopViewBase* popup = dynamic_cast<EBPopViewBase*>(child); popup && popup->isVisible()) {
            top = popup;
        }
    });
    return top;
}

void EBProductViewBase::insertPopup(EBPopViewBase* view)
{
    // A confirmation still showing is removed, so only the new pop-up remains.
    if (m_confrimView && m_confrimView->getParent()) {
        m_confrimView->removeFromParentAndCleanup(true);
    }
    // Re-adding a pop-up that is already shown puts it back on top. Its slide-in then runs again.
    if (view->getParent()) {
        view->removeFromParentAndCleanup(true);
    }
    view->setIsRelativeAnchorPoint(true);
    view->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Centre-anchored in the middle of the interface. Depth kPopupZ keeps it below the header.
    view->setPosition(CCPoint(kWidth / 2, kHeight / 2));
    m_bodyView->addChild(view, kPopupZ);
    view->actionSheetDashInAnimationWithUIView(view);
}

void EBProductViewBase::showSucessView(const std::shared_ptr<EBLotteryResultDataModel>& answer)
{
    // Kept so that showUserInfoView can later show the same ticket.
    m_ebLotteryResultDataModel = answer;
    if (m_redeemSuccessView) {
        m_redeemSuccessView->giveData(answer);
        insertPopup(m_redeemSuccessView);
    }
}

void EBProductViewBase::showFailView(const std::shared_ptr<EBLotteryResultDataModel>& answer)
{
    if (m_redeemFailView) {
        // The answer may be null when the coins no longer covered the price.
        m_redeemFailView->giveData(answer);
        insertPopup(m_redeemFailView);
    }
}

void EBProductViewBase::showUserInfoView()
{
    if (m_userInforView) {
        // Shows the last answer kept, either a won grab's or the one a history cell gave through
        // setEbLotteryResultDataModel.
        m_userInforView->giveData(m_ebLotteryResultDataModel);
        insertPopup(m_userInforView);
    }
    // The ticket shown is at hand: nothing is awaited any more (a history
    // cell spins the spinner as it asks for it).
    stopAcivityView();
}

void EBProductViewBase::showViewWithAnimation(EBPopViewBase* view)
{
    if (view) {
        insertPopup(view);
    }
}

void EBProductViewBase::showDetailView(const std::shared_ptr<EBEventDataModel>& record)
{
    // Like insertPopup, except it has no slide-in and sits at a fixed point.
    if (m_confrimView && m_confrimView->getParent()) {
        m_confrimView->removeFromParentAndCleanup(true);
    }
    if (!m_detailView) {
        return;
    }
    if (m_detailView->getParent()) {
        m_detailView->removeFromParentAndCleanup(true);
    }
    m_detailView->setIsRelativeAnchorPoint(true);
    m_detailView->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_detailView->setPosition(CCPoint(512, 384));
    m_detailView->giveData(record);
    m_bodyView->addChild(m_detailView, kPopupZ);
}

void EBProductViewBase::cleanProdcutViewArray()
{
    // Only the held lists are cleared. Cells already in the strip stay until a tab is loaded
    // again.
    m_productArray.clear();
    m_historyArray.clear();
}

void EBProductViewBase::turnOffButtons()
{
    // All five buttons go off, the arrows included.
    for (CCMenuItemSprite* item : { m_btnMovetoLeft, m_btnMoveToRight, m_btnClose, m_buttonOnSale, m_buttonHistory }) {
        item->setEnabled(false);
    }
}

void EBProductViewBase::turnOnButtons()
{
    // The tabs and close come back unconditionally.
    for (CCMenuItemSprite* item : { m_btnClose, m_buttonOnSale, m_buttonHistory }) {
        item->setEnabled(true);
    }
    // The arrows only where they lead to a page.
    setButtonStatus();
}
