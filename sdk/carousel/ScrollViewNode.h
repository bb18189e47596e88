// The engine-drawn stand-in for the platform's scroll view, as far as the
// carousel's strip needs one: a frame in its superview, a content area with
// a content offset (the bounds' origin), horizontal dragging and flinging by
// touch, a deceleration on the fixed frame clock, and the scroll events.
//
// Frames and points here are the platform's: points with the origin at the
// top left and y downwards. A subview is a node centred on its frame (anchor
// in the middle), so that a scale shrinks it about its centre as a layer
// transform does; its frame is the box around it as scaled, its real frame
// the box it would have unscaled.
//
// Subviews are laid out (layoutSubviews) once the offset or the content has
// changed, in the next frame's update or before the next drawing, never
// inside touch handling. The view takes the touches that begin on one of
// its subviews, behind the scene's menus, boards and panels and ahead of
// play; a touch on its empty parts goes on to what lies under it.
#pragma once

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/touch_dispatcher/CCTouchDelegateProtocol.h"

class ScrollViewNode : public engine2d::CCNode, public engine2d::CCTargetedTouchDelegate {
public:
    // Just behind the scene's menus and hanging boards (-128) and the panels
    // ahead of them; the field's own touches (standard ones) come after.
    static constexpr int kTouchPriority = -127;
    // A finger that moves this far (points) drags; less is a tap.
    static constexpr float kDragDistance = 6.0f;
    // The fast deceleration: the speed kept after each millisecond.
    static constexpr float kDecelerationRate = 0.99f;
    // Slower releases (points a second) end the drag without a fling, and a
    // fling ends below this speed.
    static constexpr float kMinFlingSpeed = 30.0f;
    static constexpr float kAnimationSeconds = 0.3f;

    bool initWithFrame(const engine2d::CCRect& frame);

    // In the superview (see the header comment).
    engine2d::CCRect frame() const;
    void setFrame(const engine2d::CCRect& frame);
    // The visible part of the content: the content offset and the frame's size.
    engine2d::CCRect bounds() const;
    const engine2d::CCPoint& contentOffset() const { return m_contentOffset; }
    void setContentOffset(const engine2d::CCPoint& offset);
    // Animated: the offset slides there over kAnimationSeconds.
    void setContentOffset(const engine2d::CCPoint& offset, bool animated);
    // The content area's size (the node's own content size is the frame's).
    const engine2d::CCSize& contentAreaSize() const { return m_contentSize; }
    void setContentAreaSize(const engine2d::CCSize& size);

    // A finger is on the view / moves the content / the content runs on
    // after a fling.
    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }

    // Subviews, in content points.
    void addSubview(engine2d::CCNode* subview);
    static void removeFromSuperview(engine2d::CCNode* subview);
    bool hasSubview(engine2d::CCNode* subview) const;
    void bringSubviewToFront(engine2d::CCNode* subview);
    void sendSubviewToBack(engine2d::CCNode* subview);
    static engine2d::CCRect frameOf(engine2d::CCNode* subview);
    static engine2d::CCRect realFrameOf(engine2d::CCNode* subview);
    engine2d::CCPoint centreOf(engine2d::CCNode* subview) const;
    void setCentre(engine2d::CCNode* subview, const engine2d::CCPoint& centre);
    // Moves the frame's top left there, keeping the (scaled) size.
    void setFrameOrigin(engine2d::CCNode* subview, const engine2d::CCPoint& origin);

    void setNeedsLayout() { m_needsLayout = true; }
    void layoutIfNeeded();
    virtual void layoutSubviews() { }

    // Puts the view into a superview (null: takes it out), telling
    // willMoveToSuperview first.
    void moveToSuperview(engine2d::CCNode* superview, int zOrder = 0);
    engine2d::CCNode* superview() const { return getParent(); }
    virtual void willMoveToSuperview(engine2d::CCNode* /*superview*/) { }

    // The scroll events, as the view is its own delegate.
    virtual void scrollViewDidScroll() { }
    virtual void scrollViewWillBeginDragging() { }
    virtual void scrollViewDidEndDragging(bool /*willDecelerate*/) { }
    virtual void scrollViewDidEndDecelerating() { }
    // A touch ended where it began on a subview (the frontmost there).
    virtual void subviewTapped(engine2d::CCNode* /*subview*/) { }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit() override;
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;
    void ccTouchMoved(engine2d::CCTouch* touch, void* event) override;
    void ccTouchEnded(engine2d::CCTouch* touch, void* event) override;
    void ccTouchCancelled(engine2d::CCTouch* touch, void* event) override;

protected:
    ScrollViewNode() = default;
    ~ScrollViewNode() override;

private:
    // Points of the view (top left) for a touch.
    engine2d::CCPoint viewPointOf(engine2d::CCTouch* touch);
    float superviewHeight() const;
    // The frontmost visible subview under a point of the view, or null.
    engine2d::CCNode* subviewAt(const engine2d::CCPoint& viewPoint) const;
    void placeContent();
    void endDeceleration();

    engine2d::CCNode* m_content = nullptr; // a child: holds the subviews
    engine2d::CCPoint m_contentOffset;
    engine2d::CCSize m_contentSize;
    engine2d::CCSize m_frameSize;
    bool m_needsLayout = true;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    bool m_touchRegistered = false;
    engine2d::CCPoint m_touchStart;
    float m_lastTouchX = 0;
    // Finger travel since the last update, and the offset's speed (points a
    // second) it gave.
    float m_frameTravel = 0;
    float m_velocity = 0;
    // An animated offset change under way.
    bool m_animating = false;
    float m_animationTime = 0;
    engine2d::CCPoint m_animationFrom;
    engine2d::CCPoint m_animationTo;
    int m_frontZ = 0;
    int m_backZ = 0;
};
