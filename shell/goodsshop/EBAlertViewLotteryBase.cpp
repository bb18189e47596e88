/*
 * Turns the confirmation into the won-item notice. The message names the goods, and both buttons
 * zoom the view out instead of sliding it.
 */
#include "shell/goodsshop/EBAlertViewLotteryBase.h"

#include "shell/UsageEvents.h"
#include "shell/goodsshop/EBGoodsShopText.h"

using namespace engine2d;

std::string EBAlertViewLotteryBase::wonText(const std::string& goodsName)
{
    return EBGoodsShopText::withText(kWonText, goodsName);
}

void EBAlertViewLotteryBase::loadByOnSaleEvent(const std::shared_ptr<EBOnSaleEventDataModel>& offer)
{
    // The draw flag is left as it was; only the offer and the message change.
    m_offer = offer;
    setMessage(wonText(offer ? offer->goodsName : ""));
}

void EBAlertViewLotteryBase::loadByLotteryResult(
    const std::shared_ptr<EBLotteryResultDataModel>& first, const std::shared_ptr<EBLotteryResultDataModel>& second)
{
    if (first && first->result) {
        setMessage(wonText(first->goodsName));
    }
    // This is set after the first, so when both answers are given the second's goods are what
    // shows.
    if (second) {
        setMessage(wonText(second->goodsName));
    }
}

void EBAlertViewLotteryBase::requestPorduct(CCObject* sender)
{
    // Held across the zoom-out and the delegate, which may let the view go.
    retain();
    // Closing logs the later-use event before the use event below.
    closeAlertView(sender);
    if (m_delegate) {
        m_delegate->showUserInfoView();
        flurryLogEvent("click_useticket");
    }
    release();
}

void EBAlertViewLotteryBase::closeAlertView(CCObject* /*sender*/)
{
    popViewWithAnimationOut(this);
    flurryLogEvent("click_useticket_latter");
}
