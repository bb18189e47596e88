// An item won: its picture, title, cost and how many minutes ago it was
// won, the information button, and a button to look at its ticket again.
#pragma once

#include "services/goodsshop/EBHistoryEventDataModel.h"
#include "shell/goodsshop/EBCellBase.h"

class EBHistoryCellBase : public EBCellBase {
public:
    static constexpr const char* kMinutesAgoText = "%d分钟之前";
    // Whole minutes from the moment won to now; never below 0.
    static int minutesAgo(std::time_t gotTime, std::time_t now);

    void loadWithModel(const std::shared_ptr<EBHistoryEventDataModel>& model);
    // Shows the item's ticket again in the delegate's ticket pop-up.
    void useLottery(engine2d::CCObject* sender);

    void onMenuItemClicked(engine2d::CCObject* sender) override;

    const std::shared_ptr<EBHistoryEventDataModel>& model() const { return m_model; }

protected:
    std::shared_ptr<EBEventDataModel> record() const override { return m_model; }

private:
    std::shared_ptr<EBHistoryEventDataModel> m_model;
};
