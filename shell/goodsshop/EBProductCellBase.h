// An offer of the goods shop's strip: its picture, title, cost, period and
// items left, the grab or the draw button by its event type, and the
// information button. An inactive offer's buttons are disabled and grey.
//
// A grab or a draw goes to the delegate only while the player may still
// act (actionLimit) and holds at least the cost in coins; otherwise an alert
// says why. The coins are taken once the server answers (payFor), by the
// delegate that holds the answer.
#pragma once

#include "shell/goodsshop/EBCellBase.h"

#include <ctime>
#include <memory>
#include <string>

class EBProductCellBase : public EBCellBase {
public:
    static constexpr const char* kRemainText = "剩余:%d张";
    // The offer's period: "MM月dd日HH:mm" in local time, twice, with "-".
    static std::string periodText(std::time_t begin, std::time_t end);

    // Fills the cell.
    void loadWithModel(const std::shared_ptr<EBOnSaleEventDataModel>& model);
    // The buttons' actions.
    void redeem();
    void lottery();

    void onMenuItemClicked(engine2d::CCObject* sender) override;

    // The player holds at least the offer's cost in coins.
    bool moneyIsEnough() const;
    static bool coinsCover(const EBEventDataModel& offer);
    // Takes the offer's cost from the player's coins when they cover it;
    // false, with nothing taken, when they do not. Once per answered grab
    // or draw.
    static bool payFor(const EBEventDataModel& offer);

    const std::shared_ptr<EBOnSaleEventDataModel>& model() const { return m_model; }

protected:
    std::shared_ptr<EBEventDataModel> record() const override { return m_model; }

private:
    // Alerts, and false, when the player may not act on the offer now.
    bool mayAct(const char* limitKey);

    std::shared_ptr<EBOnSaleEventDataModel> m_model;
};
