// The purchase confirmation: the question "this grab (or draw) costs N
// coins, are you sure?" with confirm, cancel and close buttons. Confirming
// slides it out and hands the offer to the delegate; the other two slide it
// out. Each logs its usage event.
#pragma once

#include "services/goodsshop/EBLotteryResultDataModel.h"
#include "services/goodsshop/EBOnSaleEventDataModel.h"
#include "shell/goodsshop/EBShownViewBase.h"

#include <array>
#include <memory>

namespace engine2d {
class CCLabelTTF;
class CCMenuItem;
}

class EBAlertViewDelegate {
public:
    // The offer confirmed, with true for a draw; the answer tells whether it
    // was sent.
    virtual bool lotteryWithOnSaleEvent(const std::shared_ptr<EBOnSaleEventDataModel>& offer, bool plate) = 0;
    virtual void lotteryRun() = 0;
    virtual void loadByBuyEvent(const std::shared_ptr<EBOnSaleEventDataModel>& offer) = 0;
    // Opens the ticket pop-up of the last answer (the won-item notice's
    // "use the ticket").
    virtual void showUserInfoView() = 0;

protected:
    ~EBAlertViewDelegate() = default;
};

class EBAlertViewBase : public EBShownViewBase {
public:
    static constexpr const char* kGrabQuestion = "此次抢购需要花费%i枚Zelt金币，你确定要抢购吗？";
    static constexpr const char* kDrawQuestion = "此次抽奖需要花费%i枚Zelt金币，你确定要抽奖吗？";
    // Button tags in the layouts.
    enum Button { kClose = 1, kConfirm = 2, kCancel = 3 };

    // Where the question stands, and its box.
    static constexpr float kMessageWidth = 520.0f;
    static constexpr float kMessageFontSize = 28.0f;

    enum Member { kCloseButton, kConfirmButton, kCancelButton, kResultMessage, kMemberCount };
    static constexpr std::array<const char*, kMemberCount> kMemberNames
        = { "closeButton", "confirmButton", "cancelButton", "resultMessage" };

    // The question of a grab; clears bPlateAction.
    virtual void loadByBuyEvent(const std::shared_ptr<EBOnSaleEventDataModel>& offer);
    // The question of a draw; sets bPlateAction.
    virtual void loadByOnSaleEvent(const std::shared_ptr<EBOnSaleEventDataModel>& offer);
    // Shows nothing here.
    virtual void loadByLotteryResult(const std::shared_ptr<EBLotteryResultDataModel>& first,
        const std::shared_ptr<EBLotteryResultDataModel>& second);

    // The confirm and close actions.
    virtual void requestPorduct(engine2d::CCObject* sender);
    virtual void closeAlertView(engine2d::CCObject* sender);
    // Fades the view out and removes it.
    void popViewWithAnimation(engine2d::CCNode* view);

    void registerMemberSetters() override;
    // The layout is read: the question's label at its place.
    void onNodeLoaded() override;
    void onMenuItemClicked(engine2d::CCObject* sender) override;
    // As the close button.
    void keyBackClicked() override { closeAlertView(nullptr); }

    engine2d::CCLabelTTF* resultMessage() const;
    engine2d::CCMenuItem* button(Member which) const;
    const std::shared_ptr<EBOnSaleEventDataModel>& ebOnSaleEventDataModel() const { return m_offer; }
    bool bPlateAction() const { return m_plateAction; }
    EBAlertViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(EBAlertViewDelegate* delegate) { m_delegate = delegate; }

protected:
    void setMessage(const std::string& text);

    std::shared_ptr<EBOnSaleEventDataModel> m_offer;
    EBAlertViewDelegate* m_delegate = nullptr; // the product view, not retained
    bool m_plateAction = false;

private:
    engine2d::CCLabelTTF* m_message = nullptr; // a child of the question's place
};
