// The goods shop's body: two tabs (the offers on sale, and what the player
// won in the last seven days), each a strip of cells paged two to a page,
// with page arrows and a "page/pages" label. It sends a grab or a draw for
// the offer chosen and shows the answer: a won grab's ticket in the success
// pop-up, a lost grab in the failure pop-up, a draw's answer through the
// shop's controller to the wheel. A grab or draw, from a cell or from the
// wheel, is sent only while the coins cover the offer's price; an answered
// one costs the price, once, and one the coins no longer cover when it is
// answered shows as failed, never as won. A failed request costs nothing.
//
// Its parts come from the interface file "EBProductViewController.ccb", in
// the interface files' 1024 x 768 points, y up; the strip is 667 points a
// page and 433 high.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/goodsshop/EBHistoryDataRequest.h"
#include "services/goodsshop/EBLotteryResultDataRequest.h"
#include "services/goodsshop/EBOnSaleDataRequest.h"
#include "shell/goodsshop/EBAlertViewBase.h"
#include "shell/goodsshop/EBProductCellBase.h"

namespace engine2d {
class CCLabelTTF;
class CCMenuItemSprite;
class CCTouch;
}

class EBAlertView;
class EBAlertViewLottery;
class EBInfoDetailView;
class EBProductViewDelegate;
class EBRedeemFailView;
class EBRedeemSuccessView;
class EBUserInfoView;

class EBProductViewBase : public EBPopViewBase,
                          public EBAlertViewDelegate,
                          public EBProductCellDelegate,
                          public EBLotteryResultDataRequestDelegate {
public:
    static constexpr const char* kLayoutFile = "EBProductViewController.ccb";
    // Button tags in the layout.
    enum Button { kOnSaleTab = 1, kHistoryTab = 2, kLeft = 3, kRight = 4, kCloseShop = 5 };
    enum Member {
        kButtonOnSale,
        kButtonHistory,
        kBtnMovetoLeft,
        kBtnMoveToRight,
        kBtnClose,
        kScrollView,
        kPageLabel,
        kMessagelabel,
        kOnSaleMessage,
        kActivityView,
        kHistoryView,
        kNoHistoryView,
        kBodyView,
        kHeaderImageView,
        kMemberCount
    };
    static constexpr std::array<const char*, kMemberCount> kMemberNames = { "buttonOnSale", "buttonHistory",
        "btnMovetoLeft", "btnMoveToRight", "btnClose", "scrollView", "pageLabel", "messagelabel", "OnSaleMessage",
        "activityView", "historyView", "noHistoryView", "bodyView", "headerImageView" };
    static constexpr float kWidth = kInterfaceWidth;
    static constexpr float kHeight = kInterfaceHeight;
    static constexpr float kPageWidth = 667.0f;
    static constexpr float kStripHeight = 433.0f;
    // The depth of pop-ups and the wheel in the body: just below its header.
    static constexpr int kPopupZ = 19;
    static constexpr const char* kOnSaleHeadline = "使用Zelt金币，即可参与活动";
    static constexpr const char* kNoHistoryHeadline = "您在七天内没有抢购到任何物品";
    static constexpr const char* kHistoryHeadline = "您在七天内抢购到得物品";
    static constexpr const char* kDrawCondition = "此次抽奖需要花费%i枚Zelt金币";
    static constexpr const char* kWonText = "恭喜您获得了 %@!";
    static constexpr const char* kLostText = "很遗憾，本次抽奖没有获得物品";
    static constexpr const char* kFailedText = "很遗憾，本次抽奖失败";
    static constexpr const char* kLimitText = "次数已到";

    ~EBProductViewBase() override;
    // Touch off: the shop's controller hands it its touches.
    bool init() override;
    void registerMemberSetters() override;
    // The layout is read ("waking"): its parts, the pop-ups, the request,
    // and the on-sale tab shown.
    void onNodeLoaded() override;
    void onMenuItemClicked(engine2d::CCObject* sender) override;
    bool hasParts() const override;

    // Called by the controller.
    void startActivityView() override;
    void stopAcivityView();
    bool isSpinning() const { return m_spinning; }
    void hideMoveButton(bool hide);
    void setProductArray(const EBOnSaleList& products) { m_productArray = products; }
    const EBOnSaleList& productArray() const { return m_productArray; }
    void setHistoryArray(const EBHistoryList& history) { m_historyArray = history; }
    const EBHistoryList& historyArray() const { return m_historyArray; }
    void loadOnSaleProductArray(const EBOnSaleList& products);
    void loadHistoryProductArray(const EBHistoryList& history);
    bool lotteryWithOnSaleEventDefault();
    void turnOffButtons();
    void turnOnButtons();
    engine2d::CCNode* bodyView() const { return m_bodyView; }
    engine2d::CCNode* headerImageView() const { return m_headerImageView; }

    // The layout's actions.
    void showOnSaleProduct(engine2d::CCObject* sender = nullptr);
    void showHistoryPrduct(engine2d::CCObject* sender = nullptr);
    void movetToLeft(engine2d::CCObject* sender = nullptr);
    void movetToRight(engine2d::CCObject* sender = nullptr);
    // The close button: the shop's controller closes the shop.
    void close(engine2d::CCObject* sender = nullptr);
    void setCloseAction(std::function<void()> action) { m_closeAction = std::move(action); }

    // The cells' requests.
    void requestProduct(const std::shared_ptr<EBEventDataModel>& /*model*/) override { }
    void showAlertView(const std::shared_ptr<EBOnSaleEventDataModel>& offer, bool plate) override;
    void showRedeemViewWithModel(const std::shared_ptr<EBEventDataModel>& /*model*/) override { }
    void showTurnPlate(const std::shared_ptr<EBEventDataModel>& offer) override;
    void showDetailView(const std::shared_ptr<EBEventDataModel>& record) override;
    void setEbLotteryResultDataModel(const std::shared_ptr<EBLotteryResultDataModel>& model) override
    {
        m_ebLotteryResultDataModel = model;
    }
    const std::shared_ptr<EBLotteryResultDataModel>& ebLotteryResultDataModel() const
    {
        return m_ebLotteryResultDataModel;
    }
    void showUserInfoView() override;

    // The confirmation's requests.
    bool lotteryWithOnSaleEvent(const std::shared_ptr<EBOnSaleEventDataModel>& offer, bool plate) override;
    void lotteryRun() override { }
    void loadByBuyEvent(const std::shared_ptr<EBOnSaleEventDataModel>& /*offer*/) override { }

    void fetchLotteryResultDataSuccess(const std::shared_ptr<EBLotteryResultDataModel>& answer) override;
    void fetchLotteryResultDataFailed(const engine2d::HttpError& error) override;

    void showSucessView(const std::shared_ptr<EBLotteryResultDataModel>& answer);
    void showFailView(const std::shared_ptr<EBLotteryResultDataModel>& answer);
    void cleanProdcutViewArray();
    void setButtonStatus();
    void updateCurrentPage();
    // Centres a pop-up in the body, below the header, and slides it in.
    void showViewWithAnimation(EBPopViewBase* view);

    // The strip, as the shop's touch path drives it: a drag pages it.
    bool scrollTouchBegan(engine2d::CCTouch* touch);
    void scrollTouchMoved(engine2d::CCTouch* touch);
    void scrollTouchEnded(engine2d::CCTouch* touch);
    void scrollViewDidEndDecelerating();
    bool isScrollEnabled() const { return m_scrollEnabled; }
    float contentOffset() const { return m_contentOffset; }
    float contentWidth() const { return m_contentWidth; }
    engine2d::CCNode* scrollContent() const { return m_scrollContent; }
    // The pop-up on top of the body, if one is shown.
    EBPopViewBase* shownPopup() const;

    EBProductViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(EBProductViewDelegate* delegate) { m_delegate = delegate; }

    int currentPage() const { return m_currentPage; }
    int maxPage() const { return m_maxPage; }
    int pageCount() const { return m_pageCount; }
    bool onSaleTab() const { return m_onSaleTab; }
    const std::shared_ptr<EBOnSaleEventDataModel>& ebOnSaleEventDataModel() const { return m_offer; }
    int ebType() const { return m_ebType; }
    const std::string& ebId() const { return m_ebId; }
    EBLotteryResultDataRequest* ebLotteryResultDataRequest() const { return m_request.get(); }

    engine2d::CCMenuItemSprite* buttonOnSale() const { return m_buttonOnSale; }
    engine2d::CCMenuItemSprite* buttonHistory() const { return m_buttonHistory; }
    engine2d::CCMenuItemSprite* btnMovetoLeft() const { return m_btnMovetoLeft; }
    engine2d::CCMenuItemSprite* btnMoveToRight() const { return m_btnMoveToRight; }
    engine2d::CCMenuItemSprite* btnClose() const { return m_btnClose; }
    engine2d::CCLabelTTF* pageLabel() const { return m_pageLabel; }
    engine2d::CCLabelTTF* messagelabel() const { return m_messagelabel; }
    engine2d::CCNode* noHistoryView() const { return m_noHistoryView; }
    engine2d::CCNode* historyView() const { return m_historyView; }
    engine2d::CCNode* onSaleMessage() const { return m_onSaleMessage; }
    EBUserInfoView* userInforView() const { return m_userInforView; }
    EBRedeemSuccessView* redeemSuccessView() const { return m_redeemSuccessView; }
    EBRedeemFailView* redeemFailView() const { return m_redeemFailView; }
    // The background picture of each tab.
    const char* onSaleTabPicture() const { return m_onSaleTabPicture; }
    const char* historyTabPicture() const { return m_historyTabPicture; }

protected:
    EBProductViewBase() = default;
    // The layout of the strip's cells: the product view's own.
    virtual engine2d::CCPoint cellCentre(int index) const = 0;

private:
    void removeCells();
    // Puts a cell of the strip at its place in the pages.
    void addCellAt(engine2d::CCNode* cell, int index);
    // Lets the strip scroll again and shows its first page.
    void showFirstPage();
    void setContentOffset(float x);
    void turnToPage(int page);
    void insertPopup(EBPopViewBase* view);
    // The coin check and the request, for the offer held.
    bool startAction(bool toWheel);
    void sendRequest(int actionType);
    void setTabPictures(const char* onSale, const char* history);
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }

    engine2d::CCMenuItemSprite* m_buttonOnSale = nullptr;
    engine2d::CCMenuItemSprite* m_buttonHistory = nullptr;
    engine2d::CCMenuItemSprite* m_btnMovetoLeft = nullptr;
    engine2d::CCMenuItemSprite* m_btnMoveToRight = nullptr;
    engine2d::CCMenuItemSprite* m_btnClose = nullptr;
    engine2d::CCNode* m_scrollView = nullptr;
    engine2d::CCNode* m_scrollContent = nullptr;
    engine2d::CCLabelTTF* m_pageLabel = nullptr;
    engine2d::CCLabelTTF* m_messagelabel = nullptr;
    engine2d::CCNode* m_onSaleMessage = nullptr;
    engine2d::CCNode* m_activityView = nullptr;
    engine2d::CCNode* m_historyView = nullptr;   // retained: in and out of the body
    engine2d::CCNode* m_noHistoryView = nullptr; // retained: in and out of the body
    engine2d::CCNode* m_bodyView = nullptr;
    engine2d::CCNode* m_headerImageView = nullptr;
    EBInfoDetailView* m_detailView = nullptr;     // retained
    EBAlertViewLottery* m_onSaleView = nullptr;   // retained
    EBAlertView* m_confrimView = nullptr;         // retained
    EBUserInfoView* m_userInforView = nullptr;    // retained
    EBRedeemSuccessView* m_redeemSuccessView = nullptr; // retained
    EBRedeemFailView* m_redeemFailView = nullptr; // retained
    const char* m_onSaleTabPicture = "";
    const char* m_historyTabPicture = "";

    EBOnSaleList m_productArray;
    EBHistoryList m_historyArray;
    std::unique_ptr<EBLotteryResultDataRequest> m_request;
    std::shared_ptr<EBOnSaleEventDataModel> m_offer;
    std::shared_ptr<EBLotteryResultDataModel> m_ebLotteryResultDataModel;
    int m_ebType = EBLotteryResultDataModel::kDraw;
    std::string m_ebId;
    int m_currentPage = 0;
    int m_maxPage = 1;
    int m_pageCount = 0;
    float m_contentOffset = 0.0f;
    float m_contentWidth = 0.0f;
    bool m_scrollEnabled = false;
    bool m_onSaleTab = true;
    bool m_spinning = false;
    EBProductViewDelegate* m_delegate = nullptr;
    std::function<void()> m_closeAction;
    // The wheel sent the request under way.
    bool m_drawPending = false;
    // A drag of the strip: where it started and the offset then.
    bool m_dragging = false;
    float m_dragStartX = 0.0f;
    float m_dragStartOffset = 0.0f;
};
