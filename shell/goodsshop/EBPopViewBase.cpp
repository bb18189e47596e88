/*
 * Implements the shop views' shared touch handling and animations. A touch is claimed only inside
 * the view's frame while the view and every ancestor are visible. One menu item is then tracked
 * and retained, highlighted while the finger stays on it and activated on lift. The exit
 * animations end in removeAnimatedView, which detaches the view and restores full opacity.
 */
#include "shell/goodsshop/EBPopViewBase.h"

#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/base_nodes/CCProtocols.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"

#include <algorithm>

using namespace engine2d;

namespace {

constexpr float kPopEaseRate = 2.0f;
constexpr float kPopZoomedOut = 0.1f;

// Runs the fade on the node and on every descendant that has an opacity,
// so the whole view fades as one.
void fadeTree(CCNode* node, float seconds, GLubyte opacity)
{
    // Only nodes that take opacity get a fade action; the others are walked only to reach their
    // children.
    if (dynamic_cast<CCRGBAProtocol*>(node)) {
        node->runAction(CCFadeTo::create(seconds, opacity));
    }
    CCArray* children = node->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        fadeTree(static_cast<CCNode*>(children->objectAtIndex(i)), seconds, opacity);
    }
}

void setTreeOpacity(CCNode* node, GLubyte opacity)
{
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(node)) {
        rgba->setOpacity(opacity);
    }
    CCArray* children = node->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        setTreeOpacity(static_cast<CCNode*>(children->objectAtIndex(i)), opacity);
    }
}

bool shownOnScreen(CCNode* node)
{
    for (CCNode* at = node; at; at = at->getParent()) {
        if (!at->isVisible()) {
            return false;
        }
    }
    // A visible node with no parent is not on screen, so a detached view takes no touches.
    return node->getParent() != nullptr;
}

bool touchOnFrame(CCNode* node, const CCPoint& world)
{
    const CCPoint local = node->convertToNodeSpace(world);
    const CCSize size = node->getContentSize();
    // The frame spans [0, width) by [0, height) in node space, so a touch exactly on the right or
    // top edge misses.
    return local.x >= 0 && local.y >= 0 && local.x < size.width && local.y < size.height;
}

// The last drawn item under the point: children in reverse order, each
// before its parent.
CCMenuItem* topmostItem(CCNode* node, const CCPoint& world)
{
    if (!node->isVisible()) {
        return nullptr;
    }
    CCArray* children = node->getChildren();
    // Counts down so the last drawn child is tried first, and every child is tried before the
    // node, so a descendant's item is found before the node itself.
    for (unsigned i = children ? children->count() : 0; i-- > 0;) {
        if (CCMenuItem* found = topmostItem(static_cast<CCNode*>(children->objectAtIndex(i)), world)) {
            return found;
        }
    }
    auto* item = dynamic_cast<CCMenuItem*>(node);
    if (!item || !item->isEnabled()) {
        return nullptr;
    }
    const CCPoint local = item->convertToNodeSpace(world);
    CCRect area = item->rect();
    // Only the size of the item's rect is used: the point is tested in the item's own space,
    // measured from its origin.
    area.origin = CCPointZero;
    return area.containsPoint(local) ? item : nullptr;
}

CCPoint worldPoint(CCTouch* touch) { return CCDirector::sharedDirector()->convertToGL(touch->getViewPoint()); }

} // namespace

float EBPopViewBase::interfaceScale()
{
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    // The smaller ratio keeps the whole 1024 x 768 layout inside the window: a 2048 x 1152 window
    // gives min(2, 1.5) = 1.5.
    return std::min(window.width / kInterfaceWidth, window.height / kInterfaceHeight);
}

CCNode* EBPopViewBase::checkedLayout(const char* file, const std::function<bool(CCNode*)>& isView)
{
    CCNode* root = CCBReader::sharedReader()->nodeGraphFromFile(file);
    // Each failure logs one line naming the file and returns null, so callers only have to check
    // for null.
    if (!root) {
        report("goods shop: the layout %s cannot be read; the view is not shown", file);
        return nullptr;
    }
    if (!isView(root)) {
        report("goods shop: the layout %s does not build its view; the view is not shown", file);
        return nullptr;
    }
    return root;
}

void EBPopViewBase::registerClass(const char* className, CCObject* (*creator)())
{
    CClassFactory::getInstance()->registerClass(className, creator);
}

bool EBPopViewBase::checkedParts(const EBPopViewBase* view, const char* file)
{
    if (!view->hasParts()) {
        report("goods shop: the layout %s lacks a part of its view; the view is not shown", file);
        return false;
    }
    return true;
}

bool EBPopViewBase::init()
{
    if (!CObject::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

// The layouts give no size to their root: the view's frame is its board,
// the first picture laid out in it.
void EBPopViewBase::onNodeLoaded()
{
    CCArray* children = getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        if (auto* board = dynamic_cast<CCSprite*>(children->objectAtIndex(i))) {
            const CCRect frame = board->boundingBox();
            // The frame runs from the view's origin to the board's far corner: a board at (12, 20)
            // sized 800 x 600 gives 812 x 620. With no sprite child the size stays unchanged.
            m_interfaceSize = CCSize(frame.origin.x + frame.size.width, frame.origin.y + frame.size.height);
            setContentSize(m_interfaceSize);
            return;
        }
    }
}

void EBPopViewBase::onExit()
{
    // An item still held by a finger when the view leaves would otherwise stay retained and
    // highlighted.
    releaseItem();
    CObject::onExit();
}

void EBPopViewBase::registerWithTouchDispatcher()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // The true makes the dispatcher swallow the touches this view claims, so nodes behind it
        // never see them.
        dispatcher->addTargetedDelegate(this, kTouchPriority, true);
    }
}

CCMenuItem* EBPopViewBase::itemAt(const CCPoint& point) { return topmostItem(this, point); }

bool EBPopViewBase::ccTouchBegan(CCTouch* touch, void* /*event*/)
{
    const CCPoint world = worldPoint(touch);
    // Returning false passes the touch on to lower delegates; true claims it even when no item is
    // under it, so taps on the board go no further.
    if (!shownOnScreen(this) || !touchOnFrame(this, world)) {
        return false;
    }
    releaseItem();
    if (CCMenuItem* item = itemAt(world)) {
        m_trackedItem = item;
        item->retain();
        item->selected();
    }
    return true;
}

void EBPopViewBase::ccTouchMoved(CCTouch* touch, void* /*event*/)
{
    if (!m_trackedItem) {
        return;
    }
    // Sliding off the item unhighlights it and sliding back highlights it again, and the item
    // stays tracked throughout.
    if (itemAt(worldPoint(touch)) == m_trackedItem) {
        m_trackedItem->selected();
    } else {
        m_trackedItem->unselected();
    }
}

void EBPopViewBase::ccTouchEnded(CCTouch* touch, void* /*event*/)
{
    CCMenuItem* item = m_trackedItem;
    if (!item) {
        return;
    }
    m_trackedItem = nullptr;
    item->unselected();
    // The item may take this view away when it acts: it is held until then.
    if (itemAt(worldPoint(touch)) == item && item->isEnabled()) {
        item->activate();
    }
    item->release();
}

void EBPopViewBase::ccTouchCancelled(CCTouch* /*touch*/, void* /*event*/) { releaseItem(); }

void EBPopViewBase::releaseItem()
{
    if (m_trackedItem) {
        m_trackedItem->unselected();
        m_trackedItem->release();
        m_trackedItem = nullptr;
    }
}

// A view the shop keeps is shown again later: it goes whole, not at the
// opacity its fade left, or it would come back invisible yet take taps.
void EBPopViewBase::removeAnimatedView(CCNode* view)
{
    // The retain keeps the view alive after it leaves its parent, long enough to reset its
    // opacity.
    view->retain();
    view->removeFromParentAndCleanup(true);
    setTreeOpacity(view, 255);
    view->release();
}

void EBPopViewBase::actionSheetDashInAnimationWithUIView(CCNode* view)
{
    const CCPoint place = view->getPosition();
    // The slide covers the view's scaled height: a 600-point view at scale 0.5 starts 300 points
    // above its place.
    const float height = view->getContentSize().height * view->getScaleY();
    view->setPosition(CCPoint(place.x, place.y + height));
    view->runAction(CCEaseOut::create(CCMoveTo::create(kAnimationSeconds, place), kPopEaseRate));
}

void EBPopViewBase::actionSheetDashOutAnimationWithUIView(CCNode* view)
{
    const CCPoint place = view->getPosition();
    const float height = view->getContentSize().height * view->getScaleY();
    view->runAction(CCSequence::createWithTwoActions(
        CCEaseOut::create(CCMoveTo::create(kAnimationSeconds, CCPoint(place.x, place.y + height)), kPopEaseRate),
        CCCallFuncN::create(this, callfuncN_selector(EBPopViewBase::removeAnimatedView))));
}

void EBPopViewBase::popViewWithAnimationIn(CCNode* view)
{
    // The current scale is the target, and the view starts at a tenth of it: scale 1.5 zooms from
    // 0.15 back to 1.5.
    const float scale = view->getScaleX();
    setTreeOpacity(view, 0);
    view->setScale(scale * kPopZoomedOut);
    fadeTree(view, kAnimationSeconds, 255);
    view->runAction(CCEaseOut::create(CCScaleTo::create(kAnimationSeconds, scale), kPopEaseRate));
}

void EBPopViewBase::popViewWithAnimationOut(CCNode* view)
{
    setTreeOpacity(view, 255);
    fadeTree(view, kAnimationSeconds, 0);
    // The fade and the scale run side by side for the same 0.25 s, and the removal is chained only
    // after the scale.
    view->runAction(CCSequence::createWithTwoActions(
        CCEaseIn::create(CCScaleTo::create(kAnimationSeconds, view->getScaleX() * kPopZoomedOut), kPopEaseRate),
        CCCallFuncN::create(this, callfuncN_selector(EBPopViewBase::removeAnimatedView))));
}

void EBPopViewBase::fadeOutAndRemove(CCNode* view)
{
    setTreeOpacity(view, 255);
    fadeTree(view, kAnimationSeconds, 0);
    // A delay as long as the fade holds the removal until the fade has ended.
    view->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(kAnimationSeconds),
        CCCallFuncN::create(this, callfuncN_selector(EBPopViewBase::removeAnimatedView))));
}
