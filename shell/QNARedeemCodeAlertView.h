// The redeem dialog: a text alert asks for the code; OK checks it with the
// game server through the redeem-code manager, and the outcome shows in a
// one-button alert. A granted amount is credited to the main player's coins
// (saving the player record); a time-out offers to send the same code
// again. Without a network nothing is sent. Nothing in the game opens the
// dialog: exchange is its entry point.
#pragma once

#include "engine2d/cocoa/CCObject.h"
#include "game/ui/CCAlertView.h"
#include "online/QNARedeemCodeRequest.h"

#include <string>

class QNARedeemCodeAlertView : public engine2d::CCObject,
                               public wrapper::CCAlertViewDelegate,
                               public QNARedeemCodeRequestDelegate {
public:
    // The alerts that answer to the dialog.
    enum Tag { kRetryTag = 2, kCodeTag = 3 };
    // The alerts that follow a button wait for the answered one to go.
    static constexpr float kFollowUpDelay = 0.02f;

    // Autoreleased.
    static QNARedeemCodeAlertView* create();
    ~QNARedeemCodeAlertView() override;

    // Asks for a code.
    void exchange();

    // A one-button alert with no title that answers to no one.
    void showAlertView(const std::string& message, const std::string& cancelButton);
    void showNoNetWorkAlert();
    void showRedeemSuccessAlert(int amount);
    void showRedeemFailedAlert();
    void showRedeemCodeUsedAlert();
    // Offers "Redeem Retry", which sends the same code again.
    void showTimeOutAlert();

    // True when the network can be reached at all.
    static bool checkReachability();

    engine2d::CCObject* getCCObject() override { return this; }
    void alertViewClickedButtonAtIndex(int index) override;

    void fetcheDataSuccess(int amount) override;
    void fetcheDataFailed(const engine2d::HttpError& error) override;
    void fetcheDataTimeOut(const engine2d::HttpError& error) override;

    // The last code entered.
    const std::string& redeemCode() const { return m_redeemCode; }

private:
    QNARedeemCodeAlertView() = default;
    using AlertShower = void (QNARedeemCodeAlertView::*)();
    void showLater(AlertShower alert);
    void showPendingAlert(float);

    std::string m_redeemCode;
    AlertShower m_pendingAlert = nullptr;
};
