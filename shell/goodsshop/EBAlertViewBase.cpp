/*
 * Fills and runs the purchase question. onNodeLoaded puts a label at the resultMessage place, and
 * a load call stores the offer, whether it is a draw, and the question with its cost. The buttons
 * route by tag to confirm or close, and confirming hands the stored offer and flag to the
 * delegate.
 */
#include "shell/goodsshop/EBAlertViewBase.h"

#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "shell/UsageEvents.h"
#include "shell/goodsshop/EBGoodsShopText.h"

#include <utility>

using namespace engine2d;

void EBAlertViewBase::registerMemberSetters() { registerLayoutMembers(kMemberNames); }

void EBAlertViewBase::onNodeLoaded()
{
    EBPopViewBase::onNodeLoaded();
    m_message = EBGoodsShopText::labelAt(layoutMember(kResultMessage), kMessageWidth, kMessageFontSize);
}

CCLabelTTF* EBAlertViewBase::resultMessage() const { return m_message; }

CCMenuItem* EBAlertViewBase::button(Member which) const { return dynamic_cast<CCMenuItem*>(layoutMember(which)); }

void EBAlertViewBase::setMessage(const std::string& text)
{
    // Does nothing when the layout had no place for the label.
    if (m_message) {
        m_message->setString(text.c_str());
    }
}

void EBAlertViewBase::loadByBuyEvent(const std::shared_ptr<EBOnSaleEventDataModel>& offer)
{
    m_offer = offer;
    m_plateAction = false;
    // A null offer shows a cost of 0.
    setMessage(EBGoodsShopText::withNumber(kGrabQuestion, offer ? offer->cost : 0));
}

void EBAlertViewBase::loadByOnSaleEvent(const std::shared_ptr<EBOnSaleEventDataModel>& offer)
{
    m_offer = offer;
    m_plateAction = true;
    setMessage(EBGoodsShopText::withNumber(kDrawQuestion, offer ? offer->cost : 0));
}

void EBAlertViewBase::loadByLotteryResult(
    const std::shared_ptr<EBLotteryResultDataModel>& /*first*/, const std::shared_ptr<EBLotteryResultDataModel>& /*second*/)
{
}

void EBAlertViewBase::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    // A sender that is not a node counts as tag 0 and does nothing.
    switch (item ? item->getTag() : 0) {
    case kConfirm:
        requestPorduct(sender);
        break;
    case kClose:
    case kCancel:
        closeAlertView(sender);
        break;
    default:
        break;
    }
}

void EBAlertViewBase::requestPorduct(CCObject* /*sender*/)
{
    // Held across the slide-out and the delegate, which may let the view go.
    retain();
    actionSheetDashOutAnimationWithUIView(this);
    // Nothing is sent without both a delegate and an offer, yet the view still slides out and the
    // event is still logged.
    if (m_delegate && m_offer) {
        m_delegate->lotteryWithOnSaleEvent(m_offer, m_plateAction);
    }
    flurryLogEvent("click_continuepay");
    release();
}

void EBAlertViewBase::closeAlertView(CCObject* /*sender*/)
{
    actionSheetDashOutAnimationWithUIView(this);
    flurryLogEvent("click_cancelpay");
}

// Unlike the slide-out the buttons use, this fades the given view.
void EBAlertViewBase::popViewWithAnimation(CCNode* view) { fadeOutAndRemove(view); }
