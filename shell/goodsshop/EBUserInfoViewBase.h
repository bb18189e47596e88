// The ticket pop-up, its parts from its interface file: the ticket's
// description and redemption code, and three ways to take the ticket out of
// the game. E-mail goes as a mailto: URL to the desktop's mail program
// (without a desktop it is written to the outbox); only when neither can
// take it does the e-mail pop-up ask for an address for the game server's
// mail service. The page opens in the desktop's browser (http and https
// only), and the code goes to the clipboard.
//
// The ticket's picture shows beside its description. The larger picture
// is fetched into the ticket (through the download cache) when it lacks it,
// for later use; nothing on screen changes when it arrives.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine2d/platform/HttpClient.h"
#include "services/goodsshop/EBLotteryResultDataModel.h"
#include "shell/goodsshop/EBShownViewBase.h"

namespace engine2d {
class CCLabelTTF;
class CCMenuItemSprite;
class CCSprite;
}

class EBUserEmailInputView;

class EBUserInfoViewBase : public EBShownViewBase {
public:
    // Button tags in the layouts.
    enum Button { kClose = 1, kSendEmail = 2, kCopy = 3, kOpenOnSafari = 4 };
    enum Member {
        kTicketInfo,
        kImageView,
        kVerificationCodeField,
        kBtnSendEmail,
        kBtnCopy,
        kBtnOpenOnSafari,
        kMemberCount
    };
    static constexpr std::array<const char*, kMemberCount> kMemberNames
        = { "ticketInfo", "imageView", "verificationCodeField", "btnSendEmail", "btnCopy", "btnOpenOnSafari" };
    static constexpr float kTicketInfoWidth = 440.0f;
    static constexpr float kCodeWidth = 560.0f;
    // The ticket's picture fits a square of this side.
    static constexpr float kPictureSide = 110.0f;
    static constexpr const char* kDetailImageFailedText = "download detail image failed";
    static constexpr const char* kCodeText = "兑换码: %@";
    static constexpr const char* kCopiedText = "复制到粘贴板";
    static constexpr const char* kBadAddressText = "无法打开此链接";
    // Longer page addresses are refused.
    static constexpr std::size_t kMaxUrlLength = 2048;

    void registerMemberSetters() override;
    // The layout is read: the ticket's labels at their places.
    void onNodeLoaded() override;
    void onMenuItemClicked(engine2d::CCObject* sender) override;
    bool hasParts() const override;

    ~EBUserInfoViewBase() override;
    void giveData(const std::shared_ptr<EBLotteryResultDataModel>& ticket);
    const std::shared_ptr<EBLotteryResultDataModel>& ebLotteryResultDataModel() const { return m_ticket; }

    // The deliveries and the closes.
    void sendEmail(engine2d::CCObject* sender = nullptr);
    void openOnSafari(engine2d::CCObject* sender = nullptr);
    void copyToPasteboard(engine2d::CCObject* sender = nullptr);
    void closeWithAnimation(engine2d::CCObject* sender = nullptr);
    void keyBackClicked() override { closeWithAnimation(); }
    void cancel(engine2d::CCObject* sender = nullptr);
    void confirm(engine2d::CCObject* sender = nullptr);

    engine2d::CCLabelTTF* ticketInfo() const { return m_ticketInfo; }
    engine2d::CCNode* imageView() const { return m_imageView; }
    // The ticket's picture as shown; null when it has none.
    engine2d::CCSprite* shownPicture() const;
    bool isFetchingDetailImage() const { return m_request != nullptr; }
    engine2d::CCLabelTTF* verificationCodeField() const { return m_verificationCodeField; }
    engine2d::CCMenuItemSprite* btnSendEmail() const { return m_btnSendEmail; }
    engine2d::CCMenuItemSprite* btnCopy() const { return m_btnCopy; }
    engine2d::CCMenuItemSprite* btnOpenOnSafari() const { return m_btnOpenOnSafari; }
    // The e-mail pop-up while it is shown.
    EBUserEmailInputView* emailInputView() const;
    // The file the last mail went to in the outbox; empty when none did.
    const std::string& lastOutboxMail() const { return m_lastOutboxMail; }

protected:
    EBUserInfoViewBase() = default;

private:
    void showPicture(const EBPicture& picture);
    void fetchDetailImage();
    void cancelDetailImage();

    std::shared_ptr<EBLotteryResultDataModel> m_ticket;
    std::shared_ptr<engine2d::HttpTransfer> m_request;
    engine2d::CCLabelTTF* m_ticketInfo = nullptr;
    engine2d::CCNode* m_imageView = nullptr;
    engine2d::CCLabelTTF* m_verificationCodeField = nullptr;
    engine2d::CCMenuItemSprite* m_btnSendEmail = nullptr;
    engine2d::CCMenuItemSprite* m_btnCopy = nullptr;
    engine2d::CCMenuItemSprite* m_btnOpenOnSafari = nullptr;
    std::string m_lastOutboxMail;
};
