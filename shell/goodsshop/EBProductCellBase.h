// An offer of the goods shop's strip: its picture (a spinner until it has
// loaded; "image_sellout_tip.png" when it cannot), title, cost, period and
// items left, the grab or the draw button by its event type, and the
// information button. An inactive offer's buttons are disabled and grey.
//
// A grab or a draw goes to the delegate only while the player may still
// act (actionLimit) and holds at least the cost in coins; otherwise an alert
// says why. The coins are taken once the server answers (payFor), by the
// delegate that holds the answer.
#pragma once

#include "services/goodsshop/EBImageDownloader.h"
#include "services/goodsshop/EBLotteryResultDataModel.h"
#include "services/goodsshop/EBOnSaleEventDataModel.h"
#include "shell/goodsshop/EBPopViewBase.h"

#include <array>
#include <memory>
#include <string>

namespace engine2d {
class CCLabelTTF;
class CCMenuItem;
class CCSprite;
}

class EBEventInfoButton;

class EBProductCellDelegate {
public:
    virtual void requestProduct(const std::shared_ptr<EBEventDataModel>& model) = 0;
    // A grab (plate false) or a draw (true) of the offer.
    virtual void showAlertView(const std::shared_ptr<EBOnSaleEventDataModel>& model, bool plate) = 0;
    virtual void showRedeemViewWithModel(const std::shared_ptr<EBEventDataModel>& model) = 0;
    virtual void showTurnPlate(const std::shared_ptr<EBEventDataModel>& model) = 0;
    // The page about the record (infoType "0").
    virtual void showDetailView(const std::shared_ptr<EBEventDataModel>& model) = 0;
    virtual void startActivityView() = 0;
    virtual void setEbLotteryResultDataModel(const std::shared_ptr<EBLotteryResultDataModel>& model) = 0;
    virtual void showUserInfoView() = 0;

protected:
    ~EBProductCellDelegate() = default;
};

// What both kinds of cell share: the picture, the spinner, the labels, the
// information line and its timers.
class EBCellBase : public EBPopViewBase, public EBImageDownloaderDelegate {
public:
    static constexpr const char* kFailedPicture = "image_sellout_tip.png";
    static constexpr const char* kCostText = "花费:%d";
    // The information line stays this long after its last showing.
    static constexpr float kDetailSeconds = 5.0f;
    enum Button { kRedeem = 1, kLottery = 2, kInfo = 3, kUseTicket = 4 };

    enum Member {
        kLabelTitle,
        kLabelCost,
        kLabelTime,
        kLabelRemain,
        kImageViewProduct,
        kActivityIndicatorView,
        kButtonRedeem,
        kButtonLottery,
        kButtonUseTicket,
        kInfoButton,
        kDetailLabel,
        kMemberCount
    };
    static constexpr std::array<const char*, kMemberCount> kMemberNames = { "labelTitle", "labelCost",
        "labelTime", "labelRemain", "imageViewProduct", "activityIndicatorView", "buttonRedeem", "buttonLottery",
        "buttonUseTicket", "infoButton", "detailLabel" };

    ~EBCellBase() override;

    // The information button's action.
    void clickInfo(engine2d::CCObject* sender);

    void imageDownloadSuceess(const std::shared_ptr<EBEventDataModel>& model, const EBPicture& picture) override;
    void imageDownloadFailed(
        const std::shared_ptr<EBEventDataModel>& model, const engine2d::HttpError& error) override;

    void registerMemberSetters() override;
    // The layout is read: the labels at their places, the spinner turning.
    void onNodeLoaded() override;
    // The information button.
    void onMenuItemClicked(engine2d::CCObject* sender) override;

    engine2d::CCNode* member(Member which) const { return m_members[which]; }
    // The label at a label's place (title, cost, time, remainder, detail).
    engine2d::CCLabelTTF* label(Member which) const;
    const std::string& productID() const { return m_productID; }
    bool labelVisibal() const { return m_labelVisible; }
    int timerCount() const { return m_timerCount; }
    // True while the picture loads.
    bool isSpinning() const;
    // The picture shown: the record's, the failure picture or none yet.
    const std::string& shownPicture() const { return m_shownPicture; }
    EBProductCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(EBProductCellDelegate* delegate) { m_delegate = delegate; }
    EBImageDownloader* downLoadImage() const { return m_downLoadImage.get(); }

protected:
    EBCellBase() = default;
    // The record's picture at once, or a download with the spinner turning.
    void showPicture(const std::shared_ptr<EBEventDataModel>& model);
    void setLabel(Member which, const std::string& text);
    // A system alert of the localized text with the button "确定".
    static void alert(const char* key);
    virtual std::shared_ptr<EBEventDataModel> record() const = 0;

    std::string m_productID;
    EBProductCellDelegate* m_delegate = nullptr; // the product view, not retained

private:
    template <int Which> static void storeMember(engine2d::CObject* owner, engine2d::CCNode* node);
    void setSpinning(bool spinning);
    void setPicture(engine2d::CCSprite* picture, const std::string& name);
    void detailTimerFired();

    std::array<engine2d::CCNode*, kMemberCount> m_members {}; // children of the layout
    std::array<engine2d::CCLabelTTF*, kMemberCount> m_labels {}; // children of their places
    std::unique_ptr<EBImageDownloader> m_downLoadImage;
    std::string m_shownPicture;
    bool m_labelVisible = false;
    int m_timerCount = 0;
};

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
