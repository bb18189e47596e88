// What the goods shop's two kinds of cell share: the picture (a spinner
// until it has loaded; "image_sellout_tip.png" when it cannot), the labels
// at the places their layout marks, the information button with its line
// and timers, and the delegate (the product view).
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
class CCSprite;
}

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

    engine2d::CCNode* member(Member which) const { return layoutMember(which); }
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
    // A system alert of the localized text with the button "确定".
    static void alert(const char* key);

protected:
    EBCellBase() = default;
    // The record's picture at once, or a download with the spinner turning.
    void showPicture(const std::shared_ptr<EBEventDataModel>& model);
    void setLabel(Member which, const std::string& text);
    virtual std::shared_ptr<EBEventDataModel> record() const = 0;

    std::string m_productID;
    EBProductCellDelegate* m_delegate = nullptr; // the product view, not retained

private:
    void setSpinning(bool spinning);
    void setPicture(engine2d::CCSprite* picture, const std::string& name);
    void detailTimerFired();

    std::array<engine2d::CCLabelTTF*, kMemberCount> m_labels {}; // children of their places
    std::unique_ptr<EBImageDownloader> m_downLoadImage;
    std::string m_shownPicture;
    bool m_labelVisible = false;
    int m_timerCount = 0;
};

