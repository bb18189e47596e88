// The won-item notice: "congratulations, you won <goods>!" with a button to
// use the ticket now (the product view's ticket pop-up) and one to close.
// Both zoom out and log the usage event of a later use; using the ticket
// logs its own too.
#pragma once

#include "shell/goodsshop/EBAlertViewBase.h"

class EBAlertViewLotteryBase : public EBAlertViewBase {
public:
    static constexpr const char* kWonText = "恭喜您获得了%@!";

    void loadByOnSaleEvent(const std::shared_ptr<EBOnSaleEventDataModel>& offer) override;
    // The goods of the first answer when it won, then of the second when
    // there is one.
    void loadByLotteryResult(const std::shared_ptr<EBLotteryResultDataModel>& first,
        const std::shared_ptr<EBLotteryResultDataModel>& second) override;
    void requestPorduct(engine2d::CCObject* sender) override;
    void closeAlertView(engine2d::CCObject* sender) override;

    // "恭喜您获得了<goods>!"
    static std::string wonText(const std::string& goodsName);
};
