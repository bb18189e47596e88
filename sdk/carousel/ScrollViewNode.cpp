/*
 * Emulates a top-left-origin scroll view on engine nodes. m_content holds the subviews and is
 * shifted opposite to the content offset, while each conversion flips y against the superview's or
 * the content area's height. Touches registered in onEnter move the view from tracking, to
 * dragging past kDragDistance, to a fling that update() decays every frame; update() also steps
 * animated offset changes. Each offset, frame or content-size change marks layout as needed, and
 * layoutSubviews runs later from update() or visit().
 */
#include "sdk/carousel/ScrollViewNode.h"

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"

#include <cmath>

using namespace engine2d;

ScrollViewNode::~ScrollViewNode()
{
    if (m_content) {
        m_content->release();
    }
}

bool ScrollViewNode::initWithFrame(const CCRect& frame)
{
    m_content = new CCNode();
    addChild(m_content);
    setAnchorPoint(CCPoint(0, 0));
    setFrame(frame);
    return true;
}

float ScrollViewNode::superviewHeight() const
{
    CCNode* parent = getParent();
    // A missing parent, or one with no height yet, falls back to the window height, so a frame can
    // be set before the view is placed.
    if (parent && parent->getContentSize().height > 0) {
        return parent->getContentSize().height;
    }
    return CCDirector::sharedDirector()->getWinSize().height;
}

CCRect ScrollViewNode::frame() const
{
    const CCPoint& at = getPosition();
    // The node's position is measured bottom up, so the top is the superview height minus the
    // position minus the height.
    return CCRect(at.x, superviewHeight() - at.y - m_frameSize.height, m_frameSize.width, m_frameSize.height);
}

void ScrollViewNode::setFrame(const CCRect& frame)
{
    m_frameSize = frame.size;
    setContentSize(m_frameSize);
    // With a superview 320 high, a frame at y 100 and height 60 puts the node at y 320 - 100 - 60
    // = 160.
    setPosition(frame.origin.x, superviewHeight() - frame.origin.y - frame.size.height);
    // The content's position depends on the frame height, so it is placed again.
    placeContent();
    m_needsLayout = true;
}

CCRect ScrollViewNode::bounds() const
{
    return CCRect(m_contentOffset.x, m_contentOffset.y, m_frameSize.width, m_frameSize.height);
}

void ScrollViewNode::setContentOffset(const CCPoint& offset)
{
    m_contentOffset = offset;
    placeContent();
    m_needsLayout = true;
    // Called on every offset change, including each drag move, fling step and animation step.
    scrollViewDidScroll();
}

void ScrollViewNode::setContentOffset(const CCPoint& offset, bool animated)
{
    if (!animated) {
        m_animating = false;
        setContentOffset(offset);
        return;
    }
    // This only records the animation. update() moves the offset from the next frame on, so right
    // after this call the offset still reads the old value.
    m_animating = true;
    m_animationTime = 0;
    m_animationFrom = m_contentOffset;
    m_animationTo = offset;
}

void ScrollViewNode::setContentAreaSize(const CCSize& size)
{
    m_contentSize = size;
    m_content->setContentSize(size);
    placeContent();
    m_needsLayout = true;
}

// The content's top left sits at the view's top left, moved by the offset.
void ScrollViewNode::placeContent()
{
    if (m_content) {
        // The content's bottom is lowered so its top meets the view's top. With frame height 100,
        // content height 300 and offset (50, 0), the content sits at (-50, -200).
        m_content->setPosition(
            -m_contentOffset.x, m_frameSize.height + m_contentOffset.y - m_contentSize.height);
    }
}

void ScrollViewNode::addSubview(CCNode* subview)
{
    // A null subview, or one already added, is ignored, so adding it twice does not raise it to
    // the front.
    if (!subview || subview->getParent() == m_content) {
        return;
    }
    subview->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Each added subview gets a z above all before it, so later ones draw and hit-test in front.
    m_content->addChild(subview, ++m_frontZ);
}

void ScrollViewNode::removeFromSuperview(CCNode* subview)
{
    if (subview && subview->getParent()) {
        subview->getParent()->removeChild(subview, true);
    }
}

bool ScrollViewNode::hasSubview(CCNode* subview) const { return subview && subview->getParent() == m_content; }

void ScrollViewNode::bringSubviewToFront(CCNode* subview)
{
    if (hasSubview(subview)) {
        m_content->reorderChild(subview, ++m_frontZ);
    }
}

void ScrollViewNode::sendSubviewToBack(CCNode* subview)
{
    if (hasSubview(subview)) {
        // The back z counts down from 0, below every added subview.
        m_content->reorderChild(subview, --m_backZ);
    }
}

CCPoint ScrollViewNode::centreOf(CCNode* subview) const
{
    const CCPoint& at = subview->getPosition();
    // The anchor is the middle, so the position is the centre; y is measured from the content's
    // top.
    return CCPoint(at.x, m_contentSize.height - at.y);
}

void ScrollViewNode::setCentre(CCNode* subview, const CCPoint& centre)
{
    subview->setPosition(centre.x, m_contentSize.height - centre.y);
}

CCRect ScrollViewNode::frameOf(CCNode* subview)
{
    const CCRect real = realFrameOf(subview);
    // Scale shrinks about the centre: a subview 100 wide at scale 0.5 gives a frame 50 wide,
    // starting 25 further right.
    const float width = real.size.width * std::fabs(subview->getScaleX());
    const float height = real.size.height * std::fabs(subview->getScaleY());
    return CCRect(real.origin.x + (real.size.width - width) / 2, real.origin.y + (real.size.height - height) / 2,
        width, height);
}

CCRect ScrollViewNode::realFrameOf(CCNode* subview)
{
    // The subview's parent is m_content, whose parent is the view. Without such a view, the
    // content height is taken as 0 and y is only negated.
    auto* view = dynamic_cast<ScrollViewNode*>(subview->getParent() ? subview->getParent()->getParent() : nullptr);
    const CCSize& size = subview->getContentSize();
    const CCPoint& at = subview->getPosition();
    const float contentHeight = view ? view->m_contentSize.height : 0.0f;
    return CCRect(at.x - size.width / 2, contentHeight - at.y - size.height / 2, size.width, size.height);
}

void ScrollViewNode::setFrameOrigin(CCNode* subview, const CCPoint& origin)
{
    // Keeps the scaled size and puts the centre half that size from the origin.
    const CCRect current = frameOf(subview);
    setCentre(subview, CCPoint(origin.x + current.size.width / 2, origin.y + current.size.height / 2));
}

void ScrollViewNode::layoutIfNeeded()
{
    if (m_needsLayout) {
        // Cleared before layoutSubviews, so changes made during the layout mark it again for the
        // next pass instead of being lost.
        m_needsLayout = false;
        layoutSubviews();
    }
}

void ScrollViewNode::moveToSuperview(CCNode* superview, int zOrder)
{
    if (superview == getParent()) {
        return;
    }
    // The frame in top-left points is taken before leaving and set again in the new superview, so
    // the view keeps its place even when the new superview's height differs.
    const CCRect kept = frame();
    willMoveToSuperview(superview);
    // Retained so that removing it from the old parent cannot free it before it is added again.
    retain();
    if (getParent()) {
        getParent()->removeChild(this, true);
    }
    if (superview) {
        superview->addChild(this, zOrder);
        setFrame(kept);
    }
    release();
}

void ScrollViewNode::onEnter()
{
    CCNode::onEnter();
    scheduleUpdateWithPriority(0);
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // Claimed touches are swallowed, so they do not reach handlers of lower priority.
        dispatcher->addTargetedDelegate(this, kTouchPriority, true);
        m_touchRegistered = true;
    }
}

void ScrollViewNode::onExit()
{
    if (m_touchRegistered) {
        if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
            dispatcher->removeDelegate(this);
        }
        m_touchRegistered = false;
    }
    // Leaving mid-gesture clears tracking and dragging, so a touch in flight does not leave them
    // set.
    m_tracking = false;
    m_dragging = false;
    unscheduleUpdate();
    CCNode::onExit();
}

void ScrollViewNode::update(float dt)
{
    if (m_dragging && dt > 0) {
        // The velocity is of the offset, opposite to the finger: 12 points right in a 1/60 s frame
        // gives -720 points a second.
        m_velocity = -m_frameTravel / dt;
        m_frameTravel = 0;
    }
    if (m_decelerating) {
        setContentOffset(CCPoint(m_contentOffset.x + m_velocity * dt, m_contentOffset.y));
        // The decay is per millisecond: at 60 frames a second, about 0.99^16.7 ≈ 0.85 of the speed
        // remains after each frame.
        m_velocity *= std::pow(kDecelerationRate, dt * 1000.0f);
        if (std::fabs(m_velocity) < kMinFlingSpeed) {
            endDeceleration();
        }
    }
    if (m_animating) {
        m_animationTime += dt;
        const float t = std::min(1.0f, m_animationTime / kAnimationSeconds);
        // Ease-out: at t 0.5, 0.75 of the way is covered.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        setContentOffset(CCPoint(m_animationFrom.x + (m_animationTo.x - m_animationFrom.x) * eased,
            m_animationFrom.y + (m_animationTo.y - m_animationFrom.y) * eased));
        // At t 1 the last step lands exactly on the target, and the animation ends.
        m_animating = t < 1.0f;
    }
    // Layout runs after this frame's offset changes.
    layoutIfNeeded();
}

void ScrollViewNode::visit()
{
    layoutIfNeeded();
    CCNode::visit();
}

void ScrollViewNode::endDeceleration()
{
    m_decelerating = false;
    m_velocity = 0;
    scrollViewDidEndDecelerating();
}

CCPoint ScrollViewNode::viewPointOf(CCTouch* touch)
{
    const CCPoint local = convertTouchToNodeSpace(touch);
    return CCPoint(local.x, m_frameSize.height - local.y);
}

bool ScrollViewNode::ccTouchBegan(CCTouch* touch, void*)
{
    if (m_tracking || !isVisible()) {
        return false;
    }
    const CCPoint at = viewPointOf(touch);
    // Only touches inside the frame that land on a subview are claimed; others pass to the
    // handlers below.
    if (at.x < 0 || at.y < 0 || at.x > m_frameSize.width || at.y > m_frameSize.height || !subviewAt(at)) {
        return false;
    }
    m_tracking = true;
    m_touchStart = at;
    m_lastTouchX = at.x;
    m_frameTravel = 0;
    m_animating = false;
    // A finger on a running fling stops it.
    if (m_decelerating) {
        endDeceleration();
    }
    return true;
}

void ScrollViewNode::ccTouchMoved(CCTouch* touch, void*)
{
    const CCPoint at = viewPointOf(touch);
    if (!m_dragging) {
        // Only horizontal distance from the start counts; until it reaches kDragDistance, the
        // touch is still a tap.
        if (std::fabs(at.x - m_touchStart.x) < kDragDistance) {
            return;
        }
        m_dragging = true;
        m_velocity = 0;
        scrollViewWillBeginDragging();
    }
    // The first step of a drag counts from where the touch began, so the distance that started the
    // drag also moves the content.
    const float travel = at.x - m_lastTouchX;
    m_lastTouchX = at.x;
    m_frameTravel += travel;
    const float maxX = std::max(0.0f, m_contentSize.width - m_frameSize.width);
    // The offset is clamped between 0 and the content's overhang, and y is left as it is.
    setContentOffset(CCPoint(std::clamp(m_contentOffset.x - travel, 0.0f, maxX), m_contentOffset.y));
}

void ScrollViewNode::ccTouchEnded(CCTouch* touch, void*)
{
    m_tracking = false;
    if (m_dragging) {
        m_dragging = false;
        // The velocity from the last update decides: below kMinFlingSpeed, the content stops where
        // it is.
        const bool willDecelerate = std::fabs(m_velocity) >= kMinFlingSpeed;
        m_decelerating = willDecelerate;
        scrollViewDidEndDragging(willDecelerate);
        return;
    }
    // A touch that never dragged is a tap on the frontmost subview under where it ended, which may
    // differ from where it began.
    if (CCNode* hit = subviewAt(viewPointOf(touch))) {
        subviewTapped(hit);
    }
}

CCNode* ScrollViewNode::subviewAt(const CCPoint& viewPoint) const
{
    // View points become content points by adding the offset.
    const CCPoint inContent(viewPoint.x + m_contentOffset.x, viewPoint.y + m_contentOffset.y);
    CCNode* hit = nullptr;
    int hitZ = 0;
    CCArray* children = m_content->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        auto* subview = static_cast<CCNode*>(children->objectAtIndex(i));
        // Among overlapping subviews, the highest z wins; a tie goes to the later child.
        if (subview->isVisible() && frameOf(subview).containsPoint(inContent) && (!hit || subview->getZOrder() >= hitZ)) {
            hit = subview;
            hitZ = subview->getZOrder();
        }
    }
    return hit;
}

void ScrollViewNode::ccTouchCancelled(CCTouch*, void*)
{
    // A cancel never flings or taps.
    m_tracking = false;
    if (m_dragging) {
        m_dragging = false;
        scrollViewDidEndDragging(false);
    }
}
