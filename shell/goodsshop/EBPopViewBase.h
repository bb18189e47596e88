// The base of the goods shop's views: a layer read from its interface file
// (a layout drawn in the tablet's 1024 x 768 points; the view put on the
// scene takes interfaceScale to fit the window), that swallows every touch
// on its frame so nothing under it hears them. Its buttons (the layout's
// menu items, its nested views' too) are pressed through the view: the
// topmost enabled, visible item under the finger is selected while the
// finger stays on it and activated when it is lifted there.
//
// It gives the pop-ups their 0.25 s slide, zoom and fade animations; the
// ones that end off screen remove the view from its parent when they end.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CObject.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine2d {
class CCMenuItem;
class CCNode;
}

class EBPopViewBase : public engine2d::CObject {
public:
    static constexpr float kAnimationSeconds = 0.25f;
    // The interface files' screen.
    static constexpr float kInterfaceWidth = 1024.0f;
    static constexpr float kInterfaceHeight = 768.0f;
    // Ahead of the scene's menus and the engine's alerts' dimming, behind
    // the shell's loading panel.
    static constexpr int kTouchPriority = -1500;

    // The factor that fits the interface files' screen into the window.
    static float interfaceScale();
    // The class registry's creator of a view class: made and initialised,
    // owned by the caller.
    template <class View> static engine2d::CCObject* make()
    {
        View* view = new View();
        view->init();
        return view;
    }

    // The view of the class read from its layout, autoreleased; null with
    // one line on the log when the layout is refused or its root is not of
    // the class.
    template <class View> static View* fromLayout(const char* file)
    {
        return dynamic_cast<View*>(checkedLayout(file, [](engine2d::CCNode* node) {
            return dynamic_cast<View*>(node) != nullptr;
        }));
    }
    // The same, the class registered under its name first, and null (one
    // line on the log) also when the layout lacks one of the view's parts.
    template <class View> static View* fromLayout(const char* className, const char* file)
    {
        registerClass(className, &make<View>);
        View* view = fromLayout<View>(file);
        return view && checkedParts(view, file) ? view : nullptr;
    }

    // Slide in: from one height above its place back to it, easing out.
    void actionSheetDashInAnimationWithUIView(engine2d::CCNode* view);
    // Slide out: one height upward, easing out, then removed.
    void actionSheetDashOutAnimationWithUIView(engine2d::CCNode* view);
    // Zoom in: from alpha 0 and scale 0.1 to 1, easing out.
    void popViewWithAnimationIn(engine2d::CCNode* view);
    // Zoom out: to alpha 0 and scale 0.1, easing in, then removed.
    void popViewWithAnimationOut(engine2d::CCNode* view);
    // Fade out, easing in, then removed.
    void fadeOutAndRemove(engine2d::CCNode* view);

    // Touch on, no layout yet.
    bool init() override;
    // The layout is read: the view's frame is the size of its board (its
    // first picture).
    void onNodeLoaded() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    // Takes touches on the view's frame while it and its ancestors are
    // visible.
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;
    void ccTouchMoved(engine2d::CCTouch* touch, void* event) override;
    void ccTouchEnded(engine2d::CCTouch* touch, void* event) override;
    void ccTouchCancelled(engine2d::CCTouch* touch, void* event) override;

    // The enabled, visible menu item under the point (world space) among
    // the view's descendants, the last drawn first; null when none.
    engine2d::CCMenuItem* itemAt(const engine2d::CCPoint& point);

    // Whether every part the view needs came with its layout.
    virtual bool hasParts() const { return true; }

    // The view's size in interface points.
    const engine2d::CCSize& interfaceSize() const { return m_interfaceSize; }

protected:
    // Fills the member-setter table so that the layout's node named
    // names[i] becomes layoutMember(i).
    template <std::size_t Count> void registerLayoutMembers(const std::array<const char*, Count>& names)
    {
        m_layoutMembers.assign(Count, nullptr);
        [&]<std::size_t... Which>(std::index_sequence<Which...>) {
            ((m_memberSetters[std::string("set") + names[Which]] = &EBPopViewBase::storeLayoutMember<Which>), ...);
        }(std::make_index_sequence<Count>());
    }
    // The node the layout named; null when it named none.
    engine2d::CCNode* layoutMember(std::size_t which) const
    {
        return which < m_layoutMembers.size() ? m_layoutMembers[which] : nullptr;
    }

    static engine2d::CCNode* checkedLayout(const char* file, const std::function<bool(engine2d::CCNode*)>& isView);
    static void registerClass(const char* className, engine2d::CCObject* (*creator)());
    static bool checkedParts(const EBPopViewBase* view, const char* file);
    // Where an animation that ends off screen calls in.
    void removeAnimatedView(engine2d::CCNode* view);

    engine2d::CCSize m_interfaceSize;

private:
    template <std::size_t Which> static void storeLayoutMember(engine2d::CObject* owner, engine2d::CCNode* node)
    {
        if (auto* view = dynamic_cast<EBPopViewBase*>(owner); view && Which < view->m_layoutMembers.size()) {
            view->m_layoutMembers[Which] = node;
        }
    }
    void releaseItem();

    std::vector<engine2d::CCNode*> m_layoutMembers; // children of the layout

    engine2d::CCMenuItem* m_trackedItem = nullptr; // retained while a finger holds it
};
