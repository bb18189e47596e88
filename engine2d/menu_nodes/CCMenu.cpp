/*
 * Implements a menu: a window-sized layer that holds only menu items and takes single touches,
 * claiming each one it starts on. A touch moves the menu from waiting to tracking when it begins
 * on a visible, enabled item. Moving highlights whichever item is under the touch, ending
 * activates the one still selected, and cancelling only unhighlights it. m_selectedItem is the
 * shared state; removal and onExit clear it.
 */
#include "engine2d/menu_nodes/CCMenu.h"

#include <cstdarg>

#include "engine2d/CCDirector.h"
#include "engine2d/base_nodes/NodeChildren.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"

namespace engine2d {

CCMenu* CCMenu::create(CCMenuItem* item, ...)
{
    CCArray* items = nullptr;
    // The item list ends at the first null argument; a null first item gives no array at all.
    if (item) {
        items = CCArray::createWithObject(item);
        va_list rest;
        va_start(rest, item);
        for (CCMenuItem* next = va_arg(rest, CCMenuItem*); next; next = va_arg(rest, CCMenuItem*)) {
            items->addObject(next);
        }
        va_end(rest);
    }
    return createWithArray(items);
}

CCMenu* CCMenu::createWithItem(CCMenuItem* item) { return create(item, nullptr); }

CCMenu* CCMenu::createWithArray(CCArray* items)
{
    CCMenu* menu = new CCMenu();
    if (!menu->initWithArray(items)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool CCMenu::initWithArray(CCArray* items)
{
    if (!CCLayer::init()) {
        return false;
    }
    setTouchEnabled(true);
    m_enabled = true;
    // The position names the menu's lower-left corner, so its origin is the window centre and item
    // position (0, 0) is the middle of the screen.
    setIsRelativeAnchorPoint(false);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    setContentSize(window);
    setPosition(CCPoint(window.width / 2, window.height / 2));
    int z = 0;
    // Items take z orders 0, 1, 2 and so on, in list order.
    forEachChild(items, [this, &z](CCNode* item) { addChild(item, z++); });
    m_state = kCCMenuStateWaiting;
    m_selectedItem = nullptr;
    return true;
}

void CCMenu::setColor(const ccColor3B& color)
{
    m_color = color;
    forEachChild(m_children, [&color](CCNode* child) {
        // Children without colour support are skipped.
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(child)) {
            rgba->setColor(color);
        }
    });
}

void CCMenu::setOpacity(GLubyte opacity)
{
    m_opacity = opacity;
    forEachChild(m_children, [opacity](CCNode* child) {
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(child)) {
            rgba->setOpacity(opacity);
        }
    });
}

void CCMenu::onExit()
{
    // The menu stops receiving touches in onExit, so no end or cancel would come to reset a touch
    // in progress.
    if (m_state == kCCMenuStateTrackingTouch) {
        if (m_selectedItem) {
            m_selectedItem->unselected();
        }
        m_state = kCCMenuStateWaiting;
        m_selectedItem = nullptr;
    }
    CCLayer::onExit();
}

void CCMenu::addChild(CCNode* child, int zOrder, int tag)
{
    if (!CCAssert(dynamic_cast<CCMenuItem*>(child), "a menu takes only menu items")) {
        return;
    }
    CCLayer::addChild(child, zOrder, tag);
}

void CCMenu::removeChild(CCNode* child, bool cleanup)
{
    // Forgets the selection so a later touch event never calls a removed item.
    if (child && child == m_selectedItem) {
        m_selectedItem = nullptr;
    }
    CCLayer::removeChild(child, cleanup);
}

void CCMenu::removeAllChildrenWithCleanup(bool cleanup)
{
    m_selectedItem = nullptr;
    CCLayer::removeAllChildrenWithCleanup(cleanup);
}

void CCMenu::registerWithTouchDispatcher()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // A targeted receiver at the menu priority; true asks the dispatcher to swallow the
        // touches the menu claims.
        dispatcher->addTargetedDelegate(this, kCCMenuTouchPriority, true);
    }
}

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch)
{
    const CCPoint location = CCDirector::sharedDirector()->convertToGL(touch->getViewPoint());
    CCMenuItem* found = nullptr;
    forEachChild(m_children, [&found, &location](CCNode* child) {
        CCMenuItem* item = dynamic_cast<CCMenuItem*>(child);
        // Only the first matching item counts, in child order; hidden and disabled items are
        // skipped.
        if (found || !item || !item->isVisible() || !item->isEnabled()) {
            return;
        }
        const CCPoint local = item->convertToNodeSpace(location);
        CCRect area = item->rect();
        // The test uses only the rect's size, placed at the item's own origin where local points
        // are measured: an item 80 by 30 accepts local points from (0, 0) to (80, 30).
        area.origin = CCPointZero;
        if (area.containsPoint(local)) {
            found = item;
        }
    });
    return found;
}

bool CCMenu::ccTouchBegan(CCTouch* touch, void* /*event*/)
{
    if (m_state != kCCMenuStateWaiting || !m_visible || !m_enabled) {
        return false;
    }
    // A hidden parent anywhere above the menu makes it refuse the touch.
    for (CCNode* ancestor = m_parent; ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) {
            return false;
        }
    }
    CCMenuItem* item = itemForTouch(touch);
    if (!item) {
        return false;
    }
    m_selectedItem = item;
    m_selectedItem->selected();
    m_state = kCCMenuStateTrackingTouch;
    return true;
}

void CCMenu::ccTouchMoved(CCTouch* touch, void* /*event*/)
{
    if (!CCAssert(m_state == kCCMenuStateTrackingTouch, "the menu is not tracking a touch")) {
        return;
    }
    CCMenuItem* item = itemForTouch(touch);
    // Dragging onto another item moves the highlight; dragging off every item leaves none
    // selected, so ending the touch then activates nothing.
    if (item == m_selectedItem) {
        return;
    }
    if (m_selectedItem) {
        m_selectedItem->unselected();
    }
    m_selectedItem = item;
    if (m_selectedItem) {
        m_selectedItem->selected();
    }
}

void CCMenu::ccTouchEnded(CCTouch* /*touch*/, void* /*event*/)
{
    if (!CCAssert(m_state == kCCMenuStateTrackingTouch, "the menu is not tracking a touch")) {
        return;
    }
    // The press may remove the item or the menu: the menu is back to waiting
    // before it runs, and the item lives until it returns.
    m_state = kCCMenuStateWaiting;
    CCMenuItem* item = m_selectedItem;
    if (!item) {
        return;
    }
    item->retain();
    item->unselected();
    item->activate();
    item->release();
}

void CCMenu::ccTouchCancelled(CCTouch* /*touch*/, void* /*event*/)
{
    if (!CCAssert(m_state == kCCMenuStateTrackingTouch, "the menu is not tracking a touch")) {
        return;
    }
    if (m_selectedItem) {
        m_selectedItem->unselected();
    }
    m_state = kCCMenuStateWaiting;
}

} // namespace engine2d
