/*
 * Carousel strip built on UIInfiniteCircleView that moves by kAnimationMoveStep each time
 * m_animationTimer runs out in update. Stepping stops while the user drags and for
 * kPauseAfterScroll seconds after the scroll comes to rest. After each move the view finds the
 * cell nearest its centre, retains it as the centre cell and hands it the one lazily made movie
 * player. That cell is selected only when the strip is neither dragging nor decelerating, and taps
 * on ad cells go to the cell.
 */
#include "sdk/carousel/UIInfiniteAdCircleView.h"

#include "sdk/carousel/UIInfiniteAdCircleCell.h"

#include <cmath>

using namespace engine2d;

UIInfiniteAdCircleView* UIInfiniteAdCircleView::create(
    const CCRect& frame, UIInfiniteScrollViewModel* model, UIInfiniteScrollViewDelegate* delegate)
{
    auto* view = new UIInfiniteAdCircleView();
    view->initWithFrame(frame, model, delegate);
    view->autorelease();
    return view;
}

UIInfiniteAdCircleView::~UIInfiniteAdCircleView()
{
    // Undoes setCenterCell: stops the video, detaches the player and drops the retain taken there.
    if (m_centerCell) {
        m_centerCell->setSelected(false);
        m_centerCell->setMvPlayerController(nullptr);
        m_centerCell->release();
    }
}

AdCircleMoviePlayer* UIInfiniteAdCircleView::mvPlayerController()
{
    // Made on first request and reused by each centre cell in turn.
    if (!m_mvPlayerController) {
        m_mvPlayerController = std::make_unique<AdCircleMoviePlayer>();
    }
    return m_mvPlayerController.get();
}

void UIInfiniteAdCircleView::setAutoScrollEnabled(bool enabled)
{
    if (enabled == m_autoScrollEnabled) {
        return;
    }
    m_autoScrollEnabled = enabled;
    // While off screen, scheduling waits for willMoveToSuperview; disabling also drops a pending
    // step.
    if (superview()) {
        trySchedulNextScrollStepAfter(0);
    }
    if (!enabled) {
        m_animationTimer.reset();
    }
}

void UIInfiniteAdCircleView::trySchedulNextScrollStepAfter(float seconds)
{
    // When auto-scroll is disabled or paused, no step is scheduled.
    if (m_autoScrollEnabled && !m_paused) {
        loadTimerAfter(seconds);
    }
}

void UIInfiniteAdCircleView::loadTimerAfter(float seconds)
{
    // A step fires kAnimationMoveDuration plus seconds from now, counted down in update.
    m_animationTimer = kAnimationMoveDuration + seconds;
}

void UIInfiniteAdCircleView::moveOneStep()
{
    // Off screen, no next step is scheduled, so auto-scroll stops until willMoveToSuperview starts
    // it again.
    if (!superview()) {
        return;
    }
    if (!isDragging() && !isDecelerating() && m_autoScrollEnabled && !m_paused) {
        const CCPoint offset = contentOffset();
        setContentOffset(CCPoint(offset.x + kAnimationMoveStep, offset.y));
        // Lays out before looking for the centre cell, so the cells for the new offset are in
        // place.
        layoutIfNeeded();
        refreshCurrentCenterCell();
    }
    // The next step is scheduled even when this one was skipped.
    trySchedulNextScrollStepAfter(0);
}

void UIInfiniteAdCircleView::pauseAutoScrollForTime(float seconds)
{
    m_paused = true;
    // With seconds 0 no delay timer is set, so the pause lasts until revokeAnimation or
    // resumeAutoScrollIfNecessary; a pending delay is kept.
    if (seconds > 0) {
        m_animationDelayTimer = seconds;
    }
}

void UIInfiniteAdCircleView::revokeAnimation()
{
    if (m_paused) {
        m_paused = false;
        trySchedulNextScrollStepAfter(0);
    }
}

void UIInfiniteAdCircleView::resumeAutoScrollIfNecessary()
{
    // Also reschedules when the strip is not paused but no step is pending.
    if (m_paused || !m_animationTimer) {
        m_paused = false;
        trySchedulNextScrollStepAfter(0);
    }
}

void UIInfiniteAdCircleView::update(float dt)
{
    UIInfiniteCircleView::update(dt);
    // The delay is counted first, so its expiry can schedule a step in the same frame. For
    // example, a 0.5-second timer with dt 0.016 fires on the 32nd frame.
    if (m_animationDelayTimer) {
        *m_animationDelayTimer -= dt;
        if (*m_animationDelayTimer <= 0) {
            m_animationDelayTimer.reset();
            revokeAnimation();
        }
    }
    if (m_animationTimer) {
        *m_animationTimer -= dt;
        if (*m_animationTimer <= 0) {
            m_animationTimer.reset();
            moveOneStep();
        }
    }
}

void UIInfiniteAdCircleView::willMoveToSuperview(CCNode* superview)
{
    // Removal (a null superview) does nothing here; stepping stops on its own in moveOneStep.
    if (!superview) {
        return;
    }
    if (m_autoScrollEnabled) {
        trySchedulNextScrollStepAfter(0);
    }
    layoutIfNeeded();
    refreshCurrentCenterCell();
    if (m_centerCell) {
        // playVideo does not require the cell to be selected.
        m_centerCell->playVideo();
    }
}

UIInfiniteAdCircleCell* UIInfiniteAdCircleView::getCurrentCenterCell()
{
    for (CCNode* cell : visibleTiledCells()) {
        // A cell counts as central when its centre is within half its width of the view's centre:
        // with width 200, a distance of -80 qualifies and 120 does not. The first such visible
        // cell wins, and a cell that is not an ad cell gives null.
        if (std::fabs(distanceFromCenter(cell)) < frameOf(cell).size.width / 2) {
            return dynamic_cast<UIInfiniteAdCircleCell*>(cell);
        }
    }
    return nullptr;
}

void UIInfiniteAdCircleView::refreshCurrentCenterCell()
{
    UIInfiniteAdCircleCell* cell = getCurrentCenterCell();
    // With no central cell, or the same one, the current centre cell stays.
    if (cell && cell != m_centerCell) {
        setCenterCell(cell);
    }
}

void UIInfiniteAdCircleView::setCenterCell(UIInfiniteAdCircleCell* cell)
{
    if (cell == m_centerCell) {
        return;
    }
    if (m_centerCell) {
        m_centerCell->setSelected(false);
        m_centerCell->setMvPlayerController(nullptr);
        // The old cell is deselected first, which stops its video and clears its listener, before
        // it loses the player and its retain.
        m_centerCell->release();
    }
    m_centerCell = cell;
    if (!cell) {
        return;
    }
    // Retained while it is the centre cell; released when it is replaced or in the destructor.
    cell->retain();
    cell->setMvPlayerController(mvPlayerController());
    // During a drag or deceleration, selection waits for selectCenterCell when the scroll ends.
    if (!isDragging() && !isDecelerating()) {
        cell->setSelected(true);
    }
}

void UIInfiniteAdCircleView::selectCenterCell()
{
    if (m_centerCell) {
        m_centerCell->setSelected(true);
    }
}

float UIInfiniteAdCircleView::distanceFromCenter(CCNode* cell)
{
    const CCRect visible = bounds();
    // Positive when the cell's centre is right of the visible centre.
    return centreOf(cell).x - (visible.getMinX() + visible.size.width / 2);
}

void UIInfiniteAdCircleView::moveCellViewToCenter(CCNode* cell)
{
    // Recentres first, so the offset and the distance come from the same layout; the scroll is
    // animated.
    recenterIfNecessary();
    const CCPoint offset = contentOffset();
    setContentOffset(CCPoint(offset.x + distanceFromCenter(cell), offset.y), true);
}

void UIInfiniteAdCircleView::scrollViewWillBeginDragging()
{
    UIInfiniteCircleView::scrollViewWillBeginDragging();
    // Paused with no timer until the drag ends.
    pauseAutoScrollForTime(0);
    refreshCurrentCenterCell();
    selectCenterCell();
}

void UIInfiniteAdCircleView::scrollViewDidEndDragging(bool willDecelerate)
{
    UIInfiniteCircleView::scrollViewDidEndDragging(willDecelerate);
    // A decelerating scroll is finished in scrollViewDidEndDecelerating.
    if (willDecelerate) {
        return;
    }
    pauseAutoScrollForTime(kPauseAfterScroll);
    refreshCurrentCenterCell();
    selectCenterCell();
}

void UIInfiniteAdCircleView::scrollViewDidEndDecelerating()
{
    UIInfiniteCircleView::scrollViewDidEndDecelerating();
    layoutIfNeeded();
    refreshCurrentCenterCell();
    selectCenterCell();
    pauseAutoScrollForTime(kPauseAfterScroll);
}

void UIInfiniteAdCircleView::subviewTapped(CCNode* subview)
{
    // Subviews that are not ad cells are ignored.
    if (auto* cell = dynamic_cast<UIInfiniteAdCircleCell*>(subview)) {
        cell->touchEndedInside();
    }
}
