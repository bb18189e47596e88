// The carousel's strip: it scrolls by itself a point at a time, pauses while
// the player drags or flings it and for 3 s after, and keeps the cell in the
// middle (centerCell) selected, playing its video in the one player.
//
// Its timers are one-shot countdowns on the frame clock, run from the
// view's update while it is on screen: a step timer (animationTimer) and the
// end of a pause (animationDelayTimer); setting either replaces the old one.
// The middle cell is looked for again after every step, so that the cell
// in the middle is always the one selected.
#pragma once

#include "sdk/carousel/AdCircleMoviePlayer.h"
#include "sdk/carousel/UIInfiniteCircleView.h"

#include <memory>
#include <optional>

class UIInfiniteAdCircleCell;

class UIInfiniteAdCircleView : public UIInfiniteCircleView {
public:
    static constexpr float kAnimationMoveStep = 1.0f;
    static constexpr float kAnimationMoveDuration = 0.01f;
    static constexpr float kPauseAfterScroll = 3.0f;

    // Autoreleased.
    static UIInfiniteAdCircleView* create(
        const engine2d::CCRect& frame, UIInfiniteScrollViewModel* model, UIInfiniteScrollViewDelegate* delegate);
    ~UIInfiniteAdCircleView() override;

    bool isAutoScrollEnabled() const { return m_autoScrollEnabled; }
    void setAutoScrollEnabled(bool enabled);
    bool isAutoScrollPaused() const { return m_paused; }
    void pauseAutoScrollForTime(float seconds);
    void revokeAnimation();
    void resumeAutoScrollIfNecessary();
    void trySchedulNextScrollStepAfter(float seconds);
    void loadTimerAfter(float seconds);
    void moveOneStep();
    bool hasAnimationTimer() const { return m_animationTimer.has_value(); }

    UIInfiniteAdCircleCell* centerCell() const { return m_centerCell; }
    UIInfiniteAdCircleCell* getCurrentCenterCell();
    void refreshCurrentCenterCell();
    void setCenterCell(UIInfiniteAdCircleCell* cell);
    float distanceFromCenter(engine2d::CCNode* cell);
    void moveCellViewToCenter(engine2d::CCNode* cell);
    // Made on first use.
    AdCircleMoviePlayer* mvPlayerController();

    void scrollViewWillBeginDragging() override;
    void scrollViewDidEndDragging(bool willDecelerate) override;
    void scrollViewDidEndDecelerating() override;
    void subviewTapped(engine2d::CCNode* subview) override;
    void willMoveToSuperview(engine2d::CCNode* superview) override;
    void update(float dt) override;

private:
    UIInfiniteAdCircleView() = default;
    void selectCenterCell();

    UIInfiniteAdCircleCell* m_centerCell = nullptr; // retained
    bool m_autoScrollEnabled = false;
    bool m_paused = false;
    std::unique_ptr<AdCircleMoviePlayer> m_mvPlayerController;
    std::optional<float> m_animationTimer; // seconds left
    std::optional<float> m_animationDelayTimer;
};
