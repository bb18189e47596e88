// The base of the goods shop's views: a layer read from its interface file
// (a layout drawn on the tablet's 1024 x 768 screen), scaled to the window,
// that swallows every touch on its frame so nothing under it hears them.
// It gives the pop-ups their 0.25 s slide and zoom animations; the ones
// that end off screen remove the view from its parent when they end.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CObject.h"

namespace engine2d {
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

    // Reads the layout with the view as its owner, adds it as a child and
    // takes its size; false (one line on the log) when the layout is refused.
    bool loadLayout(const char* file);

    // Slide in: from one height above its place back to it, easing out.
    void actionSheetDashInAnimationWithUIView(engine2d::CCNode* view);
    // Slide out: one height upward, easing out, then removed.
    void actionSheetDashOutAnimationWithUIView(engine2d::CCNode* view);
    // Zoom in: from alpha 0 and scale 0.1 to 1, easing out.
    void popViewWithAnimationIn(engine2d::CCNode* view);
    // Zoom out: to alpha 0 and scale 0.1, easing in, then removed.
    void popViewWithAnimationOut(engine2d::CCNode* view);
    // Fade out with the scale back to 1, easing in, then removed.
    void fadeOutAndRemove(engine2d::CCNode* view);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    // Takes touches on the view's frame while it is visible.
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;

    // The view's size in interface points.
    const engine2d::CCSize& interfaceSize() const { return m_interfaceSize; }

protected:
    engine2d::CCSize m_interfaceSize;
};
