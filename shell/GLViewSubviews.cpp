/*
 * Lays a root node over the scene as the director's overlay and takes the GL view's touch
 * delegate, so every touch passes through forward before it reaches the director's dispatcher. A
 * began touch is offered to the visible subviews, topmost first. One that a SubviewTouches subview
 * accepts is recorded in a fixed array of claims, with the view retained; its later moves go to
 * that subview, and its end or cancel closes the claim. Unclaimed touches are gathered into a new
 * set and passed on to the dispatcher. SubviewTouches also lets a subview track a single menu at a
 * time.
 */
#include "shell/GLViewSubviews.h"

#include "engine2d/CCDirector.h"
#include "engine2d/base_nodes/NodeChildren.h"
#include "engine2d/cocoa/CCSet.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"

#include <vector>

using namespace engine2d;

namespace {

enum Kind { kBegan, kMoved, kEnded, kCancelled };

GLViewSubviews* s_shared = nullptr;

// The visible menus of the tree, topmost last: the order they are drawn in.
void collectMenus(CCNode* node, std::vector<CCMenu*>& menus, CCNode* skip)
{
    // An invisible node hides its whole subtree, and skip prunes one branch from the search.
    if (!node->isVisible() || node == skip) {
        return;
    }
    if (CCMenu* menu = dynamic_cast<CCMenu*>(node)) {
        menus.push_back(menu);
    }
    forEachChild(node->getChildren(), [&](CCNode* child) { collectMenus(child, menus, skip); });
}

} // namespace

bool SubviewTouches::menuTouchBegan(CCNode* view, CCTouch* touch, CCNode* skip)
{
    // Only one menu is tracked at a time; a new began is refused while one is held.
    if (m_trackingMenu) {
        return false;
    }
    std::vector<CCMenu*> menus;
    collectMenus(view, menus, skip);
    // Walked in reverse so the menu drawn last, on top, gets the first chance; the menu that
    // accepts is retained until the touch ends.
    for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
        if ((*it)->ccTouchBegan(touch, nullptr)) {
            m_trackingMenu = *it;
            m_trackingMenu->retain();
            return true;
        }
    }
    return false;
}

void SubviewTouches::menuTouchMoved(CCTouch* touch)
{
    if (m_trackingMenu) {
        m_trackingMenu->ccTouchMoved(touch, nullptr);
    }
}

void SubviewTouches::menuTouchEnded(CCTouch* touch)
{
    // The field is cleared before the menu hears the end, so tracking is over whatever the menu's
    // handler then does.
    CCMenu* menu = m_trackingMenu;
    m_trackingMenu = nullptr;
    if (menu) {
        menu->ccTouchEnded(touch, nullptr);
        menu->release();
    }
}

GLViewSubviews* GLViewSubviews::shared()
{
    if (!s_shared) {
        s_shared = new GLViewSubviews();
    }
    return s_shared;
}

void GLViewSubviews::purge()
{
    delete s_shared;
    s_shared = nullptr;
}

GLViewSubviews::GLViewSubviews()
{
    CCDirector* director = CCDirector::sharedDirector();
    m_root = new CCNode();
    m_root->setContentSize(director->getWinSize());
    director->setOverlayNode(m_root);
    CCEGLView::sharedOpenGLView()->setTouchDelegate(this);
}

GLViewSubviews::~GLViewSubviews()
{
    CCDirector* director = CCDirector::sharedDirector();
    // The dispatcher becomes the touch delegate again only if this object still holds that role.
    if (CCEGLView* view = CCEGLView::sharedOpenGLView(); view->getTouchDelegate() == this) {
        view->setTouchDelegate(director->getTouchDispatcher());
    }
    // Each claimed view was retained when it was claimed and is released here.
    for (int i = 0; i < m_claimCount; ++i) {
        m_claims[i].view->release();
    }
    // Likewise, the overlay is cleared only if it is still this root.
    if (director->getOverlayNode() == m_root) {
        director->setOverlayNode(nullptr);
    }
    m_root->release();
}

void GLViewSubviews::addSubview(BackKeySubview subview, int zOrder)
{
    CCLayer* layer = subview.layer();
    if (!layer) {
        return;
    }
    // On before it enters: its registration then follows its time on the
    // screen, made as it enters and dropped as it leaves.
    layer->setKeypadEnabled(true);
    m_root->addChild(layer, zOrder);
}

void GLViewSubviews::addAdView(CCNode* adView, int zOrder) { m_root->addChild(adView, zOrder); }

bool GLViewSubviews::claimTouch(CCTouch* touch)
{
    // The topmost subview first: children are drawn in order.
    std::vector<CCNode*> views;
    forEachChild(m_root->getChildren(), [&](CCNode* child) { views.push_back(child); });
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        SubviewTouches* target = dynamic_cast<SubviewTouches*>(*it);
        if ((*it)->isVisible() && target && target->subviewTouchBegan(touch)) {
            (*it)->retain();
            m_claims[m_claimCount++] = { touch->getId(), *it, target };
            return true;
        }
    }
    return false;
}

CCSet* GLViewSubviews::forward(CCSet* touches, int kind)
{
    CCSet* rest = new CCSet();
    for (CCObject* object : *touches) {
        CCTouch* touch = static_cast<CCTouch*>(object);
        int claim = 0;
        while (claim < m_claimCount && m_claims[claim].touchId != touch->getId()) {
            ++claim;
        }
        // A touch is offered to the subviews only when no claim holds its id and the array has
        // room; once kMaxClaims are held, new touches go to the dispatcher.
        if (kind == kBegan && claim == m_claimCount && m_claimCount < kMaxClaims && claimTouch(touch)) {
            continue;
        }
        if (claim == m_claimCount) {
            rest->addObject(touch);
            continue;
        }
        const Claim held = m_claims[claim];
        if (kind == kMoved) {
            held.target->subviewTouchMoved(touch);
            continue;
        }
        // Any other event on a claimed touch, a cancel included, ends the claim: the last claim
        // moves into its slot, the subview hears an end and the view's retain is dropped.
        m_claims[claim] = m_claims[--m_claimCount];
        held.target->subviewTouchEnded(touch);
        held.view->release();
    }
    return rest;
}

void GLViewSubviews::touchesBegan(CCSet* touches, void* event)
{
    CCSet* rest = forward(touches, kBegan);
    if (rest->count() > 0) {
        CCDirector::sharedDirector()->getTouchDispatcher()->touchesBegan(rest, event);
    }
    rest->release();
}

void GLViewSubviews::touchesMoved(CCSet* touches, void* event)
{
    CCSet* rest = forward(touches, kMoved);
    if (rest->count() > 0) {
        CCDirector::sharedDirector()->getTouchDispatcher()->touchesMoved(rest, event);
    }
    rest->release();
}

void GLViewSubviews::touchesEnded(CCSet* touches, void* event)
{
    CCSet* rest = forward(touches, kEnded);
    if (rest->count() > 0) {
        CCDirector::sharedDirector()->getTouchDispatcher()->touchesEnded(rest, event);
    }
    rest->release();
}

void GLViewSubviews::touchesCancelled(CCSet* touches, void* event)
{
    CCSet* rest = forward(touches, kCancelled);
    if (rest->count() > 0) {
        CCDirector::sharedDirector()->getTouchDispatcher()->touchesCancelled(rest, event);
    }
    rest->release();
}
