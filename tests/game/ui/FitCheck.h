// Whether a panel's buttons can be used where they are drawn: each menu item
// that takes touches lies inside the screen, its touch area covers the
// picture it draws (so a tap on the picture reaches it), it draws something
// (no invisible spot takes taps), and no two items of one menu (or, asked
// for, of a menu and the others on the screen) share a touch area. Read
// from the nodes' own geometry, as the menus hit-test, without drawing.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine2d/CCDirector.h"
#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/base_nodes/CCProtocols.h"
#include "engine2d/cocoa/CCAffineTransform.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/label_nodes/CCLabelBMFont.h"
#include "engine2d/support/VisibleRect.h"

namespace velorin_test {

// A rectangle in screen points, by its edges.
struct Edges {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return right - left <= 0 || top - bottom <= 0; }
};

inline std::string describe(const Edges& e)
{
    char text[96];
    std::snprintf(text, sizeof text, "[%.0f..%.0f x %.0f..%.0f]", e.left, e.right, e.bottom, e.top);
    return text;
}

namespace fit {

    inline void forEachChild(engine2d::CCNode* node, const std::function<void(engine2d::CCNode*)>& visit)
    {
        engine2d::CCArray* children = node ? node->getChildren() : nullptr;
        if (!children) {
            return;
        }
        for (unsigned i = 0; i < children->count(); ++i) {
            if (auto* child = dynamic_cast<engine2d::CCNode*>(children->objectAtIndex(i))) {
                visit(child);
            }
        }
    }

    // The node's own rectangle (its content) in screen points.
    inline Edges worldEdges(engine2d::CCNode* node)
    {
        const engine2d::CCSize size = node->getContentSize();
        const engine2d::CCPoint corners[] = { node->convertToWorldSpace(engine2d::CCPoint(0, 0)),
            node->convertToWorldSpace(engine2d::CCPoint(size.width, 0)),
            node->convertToWorldSpace(engine2d::CCPoint(0, size.height)),
            node->convertToWorldSpace(engine2d::CCPoint(size.width, size.height)) };
        Edges e { corners[0].x, corners[0].y, corners[0].x, corners[0].y };
        for (const engine2d::CCPoint& p : corners) {
            e.left = std::min(e.left, p.x);
            e.right = std::max(e.right, p.x);
            e.bottom = std::min(e.bottom, p.y);
            e.top = std::max(e.top, p.y);
        }
        return e;
    }

    inline bool showsAnything(engine2d::CCNode* node)
    {
        auto* rgba = dynamic_cast<engine2d::CCRGBAProtocol*>(node);
        if (rgba && rgba->getOpacity() == 0) {
            return false;
        }
        return dynamic_cast<engine2d::CCSprite*>(node) || dynamic_cast<engine2d::CCLabelTTF*>(node)
            || dynamic_cast<engine2d::CCLabelBMFont*>(node);
    }

    // The union of what the visible pictures under the node draw; a
    // transparent parent hides its children's colour too.
    inline void addPicture(engine2d::CCNode* node, Edges& out, bool& any)
    {
        if (!node->isVisible() || node->getScaleX() == 0 || node->getScaleY() == 0) {
            return;
        }
        if (auto* rgba = dynamic_cast<engine2d::CCRGBAProtocol*>(node); rgba && rgba->getOpacity() == 0) {
            return;
        }
        if (showsAnything(node)) {
            const Edges e = worldEdges(node);
            if (!e.empty()) {
                out = any ? Edges { std::min(out.left, e.left), std::min(out.bottom, e.bottom),
                                std::max(out.right, e.right), std::max(out.top, e.top) }
                          : e;
                any = true;
            }
        }
        forEachChild(node, [&](engine2d::CCNode* child) { addPicture(child, out, any); });
    }

    inline bool shown(engine2d::CCNode* node)
    {
        for (; node; node = node->getParent()) {
            if (!node->isVisible()) {
                return false;
            }
        }
        return true;
    }

} // namespace fit

// The buttons under the root that a tap can reach now: shown, enabled, in
// a shown menu that takes touches, with their touch areas on the screen.
inline std::vector<std::pair<engine2d::CCMenuItem*, Edges>> tappableButtons(engine2d::CCNode* root)
{
    std::vector<std::pair<engine2d::CCMenuItem*, Edges>> found;
    std::function<void(engine2d::CCNode*)> walk = [&](engine2d::CCNode* node) {
        auto* menu = dynamic_cast<engine2d::CCMenu*>(node);
        if (menu && fit::shown(menu) && menu->isTouchEnabled()) {
            fit::forEachChild(menu, [&](engine2d::CCNode* child) {
                auto* item = dynamic_cast<engine2d::CCMenuItem*>(child);
                if (item && item->isVisible() && item->isEnabled()) {
                    if (const Edges touch = fit::worldEdges(item); !touch.empty()) {
                        found.emplace_back(item, touch);
                    }
                }
            });
        }
        fit::forEachChild(node, walk);
    };
    walk(root);
    return found;
}

// The part of two rectangles they share (empty when none).
inline Edges common(const Edges& a, const Edges& b)
{
    return { std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
        std::min(a.top, b.top) };
}

// Whether the inner rectangle lies inside the outer one, at least the
// margin from each of its edges.
inline bool inside(const Edges& inner, const Edges& outer, float margin = 0)
{
    return inner.left >= outer.left + margin && inner.right <= outer.right - margin
        && inner.bottom >= outer.bottom + margin && inner.top <= outer.top - margin;
}

// How tall the node's content stands on the screen in pixels, along its
// own upright however it is turned.
inline float pixelHeight(engine2d::CCNode* node)
{
    const engine2d::CCAffineTransform t = node->nodeToWorldTransform();
    return node->getContentSize().height * std::hypot(t.c, t.d)
        * engine2d::CCDirector::sharedDirector()->getContentScaleFactor();
}

// What a panel may do that the check would otherwise count as a fault.
struct FitAllowance {
    // Content that scrolls: buttons wholly off the screen wait there.
    bool scrolls = false;
    // Invisible tap areas laid over the panel's own pictures (or hidden
    // controls): they draw nothing and need only lie on the screen.
    bool tapAreas = false;
};

// Checks every menu under the root that takes touches; returns one line per
// fault, each naming the panel and the item (its tag and where it is).
inline std::vector<std::string> misfits(
    engine2d::CCNode* root, const std::string& panel, FitAllowance allowed = {}, float slack = 1.0f)
{
    std::vector<std::string> faults;
    const engine2d::CCRect visible = engine2d::VisibleRect::getVisibleRect();
    const Edges screen { visible.origin.x, visible.origin.y, visible.origin.x + visible.size.width,
        visible.origin.y + visible.size.height };
    std::function<void(engine2d::CCNode*)> walk = [&](engine2d::CCNode* node) {
        auto* menu = dynamic_cast<engine2d::CCMenu*>(node);
        if (menu && fit::shown(menu) && menu->isTouchEnabled()) {
            struct Item {
                std::string name;
                Edges touch;
            };
            std::vector<Item> items;
            fit::forEachChild(menu, [&](engine2d::CCNode* child) {
                auto* item = dynamic_cast<engine2d::CCMenuItem*>(child);
                if (!item || !item->isVisible() || !item->isEnabled()) {
                    return;
                }
                const Edges touch = fit::worldEdges(item);
                if (touch.empty()) {
                    return; // folded away: takes no touch
                }
                if (allowed.scrolls
                    && (touch.right <= screen.left || touch.left >= screen.right || touch.top <= screen.bottom
                        || touch.bottom >= screen.top)) {
                    return;
                }
                const std::string name
                    = panel + ": item tag " + std::to_string(item->getTag()) + " " + describe(touch);
                Edges picture;
                bool drawn = false;
                fit::forEachChild(item, [&](engine2d::CCNode* c) { fit::addPicture(c, picture, drawn); });
                if (!drawn) {
                    if (!allowed.tapAreas) {
                        faults.push_back(name + " takes taps but draws nothing");
                    }
                } else if (picture.left < touch.left - slack || picture.right > touch.right + slack
                    || picture.bottom < touch.bottom - slack || picture.top > touch.top + slack) {
                    faults.push_back(name + " does not cover its picture " + describe(picture));
                }
                // An invisible tap area has no picture a player must reach
                // whole: it need only lie on the screen.
                const bool outside = drawn
                    ? touch.left < screen.left - slack || touch.right > screen.right + slack
                        || touch.bottom < screen.bottom - slack || touch.top > screen.top + slack
                    : touch.right <= screen.left || touch.left >= screen.right || touch.top <= screen.bottom
                        || touch.bottom >= screen.top;
                if (outside) {
                    faults.push_back(name + " is not inside the screen " + describe(screen));
                }
                for (const Item& other : items) {
                    const float w = std::min(touch.right, other.touch.right) - std::max(touch.left, other.touch.left);
                    const float h = std::min(touch.top, other.touch.top) - std::max(touch.bottom, other.touch.bottom);
                    if (w > slack && h > slack) {
                        faults.push_back(name + " overlaps " + other.name);
                    }
                }
                items.push_back({ name, touch });
            });
        }
        fit::forEachChild(node, walk);
    };
    walk(root);
    return faults;
}

// The buttons of one menu that share a touch area with a button of another
// menu on the screen under the root (a tap there reaches only one of them);
// one line per pair.
inline std::vector<std::string> crossings(
    engine2d::CCMenu* menu, engine2d::CCNode* root, const std::string& panel, float slack = 1.0f)
{
    auto areas = [](engine2d::CCMenu* of) {
        std::vector<std::pair<engine2d::CCMenuItem*, Edges>> found;
        fit::forEachChild(of, [&](engine2d::CCNode* child) {
            auto* item = dynamic_cast<engine2d::CCMenuItem*>(child);
            if (item && item->isVisible() && item->isEnabled()) {
                if (const Edges touch = fit::worldEdges(item); !touch.empty()) {
                    found.emplace_back(item, touch);
                }
            }
        });
        return found;
    };
    std::vector<std::string> faults;
    if (!menu || !fit::shown(menu) || !menu->isTouchEnabled()) {
        return faults;
    }
    const auto own = areas(menu);
    std::function<void(engine2d::CCNode*)> walk = [&](engine2d::CCNode* node) {
        auto* other = dynamic_cast<engine2d::CCMenu*>(node);
        if (other && other != menu && fit::shown(other) && other->isTouchEnabled()) {
            for (const auto& [theirs, area] : areas(other)) {
                for (const auto& [mine, touch] : own) {
                    const float w = std::min(touch.right, area.right) - std::max(touch.left, area.left);
                    const float h = std::min(touch.top, area.top) - std::max(touch.bottom, area.bottom);
                    if (w > slack && h > slack) {
                        faults.push_back(panel + ": item tag " + std::to_string(mine->getTag()) + " "
                            + describe(touch) + " overlaps another menu's item tag "
                            + std::to_string(theirs->getTag()) + " " + describe(area));
                    }
                }
            }
        }
        fit::forEachChild(node, walk);
    };
    walk(root);
    return faults;
}

} // namespace velorin_test
