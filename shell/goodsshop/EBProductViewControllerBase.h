// The goods shop's controller: slides the shop in over the running game and
// out again, keeps the engine's touch dispatch off from the start of the
// slide-in to the end of the slide-out (the game keeps running and drawing
// underneath), asks the server for the offers and the history, and joins
// the product view with the prize wheel.
//
// It is the shop's view itself: a full-window layer among the GL view's
// subviews that takes every touch while it is there, the product view
// (1024 x 768 interface points) scaled into it and centred. The back key
// closes it as its close button does, once no view of its own stands over
// its body (those take the key first); a key pressed while it slides in
// closes it as soon as it is in, and one while it slides out has nothing
// left to do.
#pragma once

#include <memory>
#include <string>

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "services/goodsshop/EBHistoryDataRequest.h"
#include "services/goodsshop/EBLotteryResultDataRequest.h"
#include "services/goodsshop/EBOnSaleDataRequest.h"
#include "shell/GLViewSubviews.h"
#include "shell/goodsshop/EBProductViewDelegate.h"
#include "shell/goodsshop/EBTrunPlateViewController.h"

class EBPopViewBase;
class EBProductView;
class EBTurnPlateView;

class EBProductViewControllerDelegate {
public:
    // The shop asks to close.
    virtual void dismissEBViewController() = 0;

protected:
    ~EBProductViewControllerDelegate() = default;
};

class EBProductViewControllerBase : public engine2d::CCLayerColor,
                                    public SubviewTouches,
                                    public EBProductViewDelegate,
                                    public EBOnSaleDataRequestDelegate,
                                    public EBHistoryDataRequestDelegate,
                                    public EBLotteryResultDataRequestDelegate {
public:
    static constexpr float kSlideInSeconds = 0.3f;
    static constexpr float kFadeSeconds = 0.7f;
    static constexpr float kSlideOutSeconds = 0.3f;
    // The shown shop's dimming, and the strip's under it while it rises.
    static constexpr GLubyte kShownOpacity = 115;
    static constexpr GLubyte kStripOpacity = 102;

    ~EBProductViewControllerBase() override;
    bool init() override;

    void presentProductView() override;
    void dismissProductView();
    // The close button.
    void dismiss();
    void keyBackClicked() override;

    EBProductViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(EBProductViewControllerDelegate* delegate) { m_delegate = delegate; }

    // Geometry, in the GL view's points (y up): the window, the frame on
    // screen and the one a screen above it.
    engine2d::CCSize screenSize() const;
    engine2d::CCRect centerFrame() const;
    engine2d::CCRect offScreenFrame() const;

    void showOnSaleEvents() override;
    void showHistoryEvents() override;
    void runLottery() override;
    void showTurnPlate(const std::string& condition) override;
    void stopTurnPlate(const std::string& result, bool lucky) override;
    void dismissTurnPlateView() override;
    void beginAction() override;
    void endAction() override;
    void hideTurnPlate() { }

    void fetchOnSaleDataSuccess(const EBOnSaleList& models) override;
    void fetchOnSaleDataFailed(const engine2d::HttpError& error) override;
    void fetchHistoryDataSuccess(const EBHistoryList& models) override;
    void fetchHistoryDataFailed(const engine2d::HttpError& error) override;
    void fetchLotteryResultDataSuccess(const std::shared_ptr<EBLotteryResultDataModel>& /*model*/) override { }
    void fetchLotteryResultDataFailed(const engine2d::HttpError& /*error*/) override { }
    void loadActivityIndicatorView();
    void stopActivityIndicatorView();

    bool subviewTouchBegan(engine2d::CCTouch* touch) override;
    void subviewTouchMoved(engine2d::CCTouch* touch) override;
    void subviewTouchEnded(engine2d::CCTouch* touch) override;

    bool isAnimating() const { return m_isAnimating; }
    EBProductView* productionView() const { return m_productionView; }
    EBTurnPlateView* turnPlateView() { return m_trunPlateViewController.turnPlateView(); }
    const EBOnSaleList& productOnSaleArray() const { return m_productOnSaleArray; }
    const EBHistoryList& productHistoryArray() const { return m_productHistoryArray; }
    EBOnSaleDataRequest& ebOnSaleDataRequest() { return m_ebOnSaleDataRequest; }
    EBHistoryDataRequest& ebHistoryDataRequest() { return m_ebHistoryDataRequest; }

protected:
    EBProductViewControllerBase();

private:
    void slideInEnded();
    void slideOutEnded();

    EBProductViewControllerDelegate* m_delegate = nullptr;
    EBOnSaleDataRequest m_ebOnSaleDataRequest;
    EBHistoryDataRequest m_ebHistoryDataRequest;
    EBProductView* m_productionView = nullptr; // a child
    engine2d::CCLayerColor* m_strip = nullptr; // a child while sliding out
    EBOnSaleList m_productOnSaleArray;
    EBHistoryList m_productHistoryArray;
    bool m_isAnimating = false;
    // The back key came while the shop was sliding.
    bool m_closeWhenIn = false;
    EBTrunPlateViewController m_trunPlateViewController;
    // Where the touch taken went: a pop-up or a cell (held until the touch
    // ends), the product view's buttons, or the strip's drag.
    enum class TouchTarget { kNone, kView, kMenu, kStrip };
    TouchTarget m_touchTarget = TouchTarget::kNone;
    EBPopViewBase* m_touchedView = nullptr; // retained while it holds the touch
};
