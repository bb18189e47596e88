// The ad carousel: a strip of ads slid in over the top of the game scene,
// built from the ad list at a URL its creator gives. It shows once the
// first ad is ready (both its files on the device) and whenever another
// becomes ready, unless it has been dismissed; presentViewWhenPrepared
// brings a dismissed carousel back (or fetches the list again when no ad is
// ready yet).
//
// A tap on the middle cell runs the cell's touchAction; the one action is
// "openURLOutside": after the player confirms in an alert, the ad's link
// (actionParameter) opens in the desktop's browser, http and https links
// only, and "<adID>_opend" is logged (the link stands in for an empty id).
//
// The carousel goes into the host's GL view (see UIInfiniteAdCircleHost)
// above the scene's HUD and below its boards, panels, menus and alerts.
//
// Whoever lays something over the game asks it away and back through the
// notification centre: kPresentNotification (presentViewWhenPrepared),
// kHideWithoutAnimationNotification (dismissView) and
// kHideWithAnimationNotification (dismissViewWithAnimation). It posts
// kWillShowNotification as it starts to slide in, and kWillHideNotification
// as it starts to go.
#pragma once

#include "sdk/carousel/UIInfiniteAdCircleCell.h"
#include "sdk/carousel/UIInfiniteAdCircleView.h"
#include "sdk/carousel/UIInfiniteAdCircleViewModel.h"

#include "engine2d/base_nodes/ccTypes.h"
#include "engine2d/cocoa/CCObject.h"

#include <memory>
#include <string>

class UIInfiniteAdCircleViewController : public engine2d::CCObject,
                                         public UIInfiniteScrollViewDelegate,
                                         public UIInfiniteScrollViewModel,
                                         public UIInfiniteAdCircleCellDelegate,
                                         public UIInfiniteAdCircleViewModelObserver {
public:
    static constexpr float kCellWidth = 200.0f;
    static constexpr float kCellHeight = 150.0f;
    static constexpr float kCellCornerRadius = 8.0f;
    static constexpr float kCellBorderWidth = 4.0f;
    static constexpr float kCellSpacing = 16.0f;
    static constexpr float kStripTop = 28.0f;
    static constexpr float kStripHeight = 114.0f;
    static constexpr GLubyte kStripOpacity = 102;
    static constexpr float kSlideInSeconds = 0.3f;
    static constexpr float kSlideOutSeconds = 0.25f;
    // Above the scene's HUD (10), below its boards, panels, banners and
    // menus (12 and up) and its alerts.
    static constexpr int kBackgroundZ = 11;
    static constexpr const char* kPresentNotification = "InfiniteAdCirclePresentNotification";
    static constexpr const char* kHideWithoutAnimationNotification = "InfiniteAdCircleHideWithoutAnimationNotification";
    static constexpr const char* kHideWithAnimationNotification = "InfiniteAdCircleHideWithAnimationNotification";
    static constexpr const char* kWillShowNotification = "InfiniteAdCircleWillShowWithAnimationNotification";
    static constexpr const char* kWillHideNotification = "InfiniteAdCircleWillHideWithAnimationNotification";
    // The one action a cell's touchAction names.
    static constexpr const char* kOpenURLAction = "openURLOutside";

    // Autoreleased. The list is fetched at once.
    static UIInfiniteAdCircleViewController* create(const engine2d::CCRect& frame, const std::string& modelURL);
    ~UIInfiniteAdCircleViewController() override;

    void presentView();
    void presentViewWhenPrepared();
    void dismissView();
    void dismissViewWithAnimation() { dismissViewAnimated(true); }
    void dismissViewAnimated(bool animated);
    // At least one ad is available.
    bool isDataReady() const;
    bool isSuspended() const { return m_suspended; }
    // The carousel is in the GL view.
    bool isShown() const;

    UIInfiniteAdCircleView* view() const { return m_view; }
    UIInfiniteAdCircleViewModel* model() const { return m_model.get(); }
    void setModel(std::unique_ptr<UIInfiniteAdCircleViewModel> model);
    engine2d::CCNode* backgroundView() const { return m_backgroundView; }

    // The strip's data source.
    static engine2d::CCRect cellFrame() { return engine2d::CCRect(0, 0, kCellWidth, kCellHeight); }
    UIInfiniteAdCircleCell* fetchOrCreateCellFrom(UIInfiniteScrollView* view);
    engine2d::CCNode* firstCellViewOfAllforScrollView(UIInfiniteScrollView* view) override;
    engine2d::CCNode* cellViewRightBesidesCellView(engine2d::CCNode* cell, UIInfiniteScrollView* view) override;
    engine2d::CCNode* cellViewLeftBesidesCellView(engine2d::CCNode* cell, UIInfiniteScrollView* view) override;
    float heightOfHighestView() override { return kCellHeight; }
    float widthOfCellView(engine2d::CCNode*) override { return kCellWidth; }

    // The strip's events: nothing to do here. (No frame is drawn from
    // inside the input handling; the next frame draws the strip moved.)
    void scrollViewDidScroll(UIInfiniteScrollView*) override { }
    void scrollViewDidEndDecelerating(UIInfiniteScrollView*) override { }
    void scrollViewWillBeginDragging(UIInfiniteScrollView*) override { }
    void scrollViewDidEndDragging(UIInfiniteScrollView*, bool) override { }

    void adCircleCellTappedInside(UIInfiniteAdCircleCell* cell) override;
    void openURLOutside();
    void alertViewClickedButtonAtIndex(int index);

    void viewModelDataRefreshed(UIInfiniteAdCircleViewModel* model) override;

private:
    UIInfiniteAdCircleViewController() = default;
    bool initWithViewFrame(const engine2d::CCRect& frame, const std::string& modelURL);
    void loadViewWithFrame(const engine2d::CCRect& frame);
    // The observed notifications.
    void presentNotified(engine2d::CCObject*) { presentViewWhenPrepared(); }
    void hideWithoutAnimationNotified(engine2d::CCObject*) { dismissView(); }
    void hideWithAnimationNotified(engine2d::CCObject*) { dismissViewWithAnimation(); }
    UIInfiniteAdCircleCell* cellWithModelAt(std::size_t index, UIInfiniteScrollView* view);
    // The index of the cell's model among the available ads, or none.
    std::size_t indexOfModel(engine2d::CCNode* cell) const;

    UIInfiniteAdCircleView* m_view = nullptr; // retained
    std::unique_ptr<UIInfiniteAdCircleViewModel> m_model;
    engine2d::CCNode* m_backgroundView = nullptr; // retained
    bool m_suspended = false;
    // Answers of an alert that outlives the controller find it gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
