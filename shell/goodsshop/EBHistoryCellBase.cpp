/*
 * Fills a won-item cell from its history record and turns a tap on its ticket button into a won
 * lottery result for the cell's delegate. A tap does nothing until loadWithModel has stored a
 * record, because useLottery and record() both read the kept model.
 */
#include "shell/goodsshop/EBHistoryCellBase.h"

#include "services/goodsshop/EBDataRequest.h"
#include "shell/UsageEvents.h"
#include "shell/goodsshop/EBGoodsShopText.h"

#include <algorithm>

using namespace engine2d;

int EBHistoryCellBase::minutesAgo(std::time_t gotTime, std::time_t now)
{
    // Integer division drops partial minutes, and a moment in the future clamps to 0: won 150 s
    // ago gives 2, and a gotTime 30 s after now gives 0.
    return static_cast<int>(std::max<std::time_t>(0, (now - gotTime) / 60));
}

void EBHistoryCellBase::loadWithModel(const std::shared_ptr<EBHistoryEventDataModel>& model)
{
    // The model is kept even when null, so a later tap on an empty cell returns at the first check
    // in useLottery.
    m_model = model;
    if (!model) {
        return;
    }
    setLabel(kLabelTitle, model->title);
    setLabel(kLabelCost, EBGoodsShopText::withNumber(kCostText, model->cost));
    setLabel(kLabelTime, EBGoodsShopText::withNumber(kMinutesAgoText, minutesAgo(model->gotTime, EBDataRequest::now())));
    m_productID = model->eventID;
    showPicture(model);
}

void EBHistoryCellBase::useLottery(CCObject* /*sender*/)
{
    if (!m_model || !m_delegate) {
        return;
    }
    // Every item of the history was won: its ticket is a won one, with the
    // three ways to take it out of the game.
    auto ticket = std::make_shared<EBLotteryResultDataModel>();
    ticket->result = true;
    ticket->ticketid = m_model->ticketid;
    ticket->infourl = m_model->infourl;
    ticket->enventID = m_model->eventID;
    ticket->goodDescription = m_model->goodDescription;
    ticket->ticketUrl = m_model->ticketUrl;
    ticket->image = m_model->image;
    ticket->detailImageURL = m_model->detailImageURL;
    ticket->detailImage = m_model->detailImage;
    m_delegate->setEbLotteryResultDataModel(ticket);
    m_delegate->startActivityView();
    m_delegate->showUserInfoView();
    flurryLogEvent("click_checkhistory");
}

void EBHistoryCellBase::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    if (item && item->getTag() == kUseTicket) {
        useLottery(sender);
        return;
    }
    EBCellBase::onMenuItemClicked(sender);
}
