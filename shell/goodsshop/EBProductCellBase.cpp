/*
 * Fills an offer cell from its on-sale record and handles its redeem and lottery buttons. Both
 * buttons go through mayAct, which needs a kept, active record, at least one action left and
 * enough coins. Only then is the delegate asked for its alert view, with a flag that tells lottery
 * from redeem.
 */
#include "shell/goodsshop/EBProductCellBase.h"

#include "engine2d/menu_nodes/CCMenuItem.h"
#include "game/player/PlayerActorBase.h"
#include "shell/UsageEvents.h"
#include "shell/goodsshop/EBGoodsShopText.h"

#include <ctime>

using namespace engine2d;

std::string EBProductCellBase::periodText(std::time_t begin, std::time_t end)
{
    auto format = [](std::time_t moment) {
        std::tm local {};
        // A moment that local-time conversion cannot handle prints as "--", so the rest of the
        // period text still shows.
        if (!localtime_r(&moment, &local)) {
            return std::string("--");
        }
        char text[64];
        // The buffer is far longer than one formatted moment, and the period joins two of these
        // with a dash.
        std::strftime(text, sizeof text, "%m月%d日%H:%M", &local);
        return std::string(text);
    };
    return format(begin) + "-" + format(end);
}

void EBProductCellBase::loadWithModel(const std::shared_ptr<EBOnSaleEventDataModel>& model)
{
    m_model = model;
    if (!model) {
        return;
    }
    setLabel(kLabelTitle, model->title);
    setLabel(kLabelCost, EBGoodsShopText::withNumber(kCostText, model->cost));
    setLabel(kLabelRemain, EBGoodsShopText::withNumber(kRemainText, model->remainNumber));
    setLabel(kLabelTime, periodText(model->beginTime, model->endTime));
    m_productID = model->eventID;
    // Both buttons follow the record's active flag before the event type picks which one of them
    // shows.
    for (Member which : { kButtonRedeem, kButtonLottery }) {
        if (auto* button = dynamic_cast<CCMenuItem*>(member(which))) {
            // The disabled picture carries the grey title.
            button->setEnabled(model->active);
        }
    }
    // Only these two types choose a button; any other type leaves both buttons' visibility as the
    // layout or an earlier record set it.
    if (model->eventType == EBEventDataModel::kFlashSale || model->eventType == EBEventDataModel::kLottery) {
        const bool grab = model->eventType == EBEventDataModel::kFlashSale;
        if (CCNode* redeemButton = member(kButtonRedeem)) {
            redeemButton->setVisible(grab);
        }
        if (CCNode* lotteryButton = member(kButtonLottery)) {
            lotteryButton->setVisible(!grab);
        }
    }
    showPicture(model);
}

bool EBProductCellBase::moneyIsEnough() const { return m_model && coinsCover(*m_model); }

bool EBProductCellBase::coinsCover(const EBEventDataModel& offer)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    // A negative cost is refused outright, and a missing player counts as not having enough money.
    return player && offer.cost >= 0 && player->money().intValue() >= offer.cost;
}

bool EBProductCellBase::payFor(const EBEventDataModel& offer)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    if (!player || offer.cost < 0) {
        return false;
    }
    // The payment counts only when the coin change returns exactly the cost; any other returned
    // amount gives false.
    return player->changeCoins(PlayerActorBase::CoinSource::GoodsShop, offer.cost) == offer.cost;
}

bool EBProductCellBase::mayAct(const char* limitKey)
{
    if (!m_model || !m_model->active) {
        return false;
    }
    // The limit is checked before money, so an offer with no actions left shows the limit alert
    // even when coins are also short.
    if (m_model->actionLimit < 1) {
        alert(limitKey);
        return false;
    }
    if (!moneyIsEnough()) {
        alert("Money is not enough");
        return false;
    }
    return true;
}

void EBProductCellBase::redeem()
{
    if (!mayAct("EB Email Redeem Limit")) {
        return;
    }
    if (m_delegate) {
        m_delegate->showAlertView(m_model, false);
    }
}

void EBProductCellBase::lottery()
{
    if (!mayAct("EB Email Lottery Limit")) {
        return;
    }
    if (m_delegate) {
        m_delegate->showAlertView(m_model, true);
    }
    flurryLogEvent("click_lotterybutton");
}

void EBProductCellBase::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    switch (item ? item->getTag() : 0) {
    case kRedeem:
        redeem();
        break;
    case kLottery:
        lottery();
        break;
    default:
        EBCellBase::onMenuItemClicked(sender);
        break;
    }
}
