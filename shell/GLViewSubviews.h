// The views laid over the GL view, as a phone's platform views stand over
// it: one node that the director draws over the running scene in every
// frame and keeps across scene changes, with a touch path of its own ahead
// of the engine's touch dispatch. So a panel here takes taps while the
// game's touches are off, and the game keeps running and drawing below it.
//
// A touch goes to the topmost visible subview that takes touches
// (`SubviewTouches`); it then goes to that view alone until it ends. Touches
// no subview takes go on to the engine's dispatch, which drops them while it
// is off.
//
// A view laid over the game (a panel, a dialog, the goods shop) stands in
// front of everything the scene shows, so it takes the back key too: it is
// a layer whose keypad goes on as it is added, and while it is the topmost
// shown receiver its own keyBackClicked answers (the keypad dispatcher asks
// the views here before the running scene). Only a layer whose class says
// what the key does on it can be added, so no view can be shown here and
// let the key reach the game beneath it.
//
// The ad library's views come through addAdView and take the key by their
// own kind: the pages and the video with a close button answer it as the
// button does; a banner, which has no close button, lets it pass.
#pragma once

#include "engine2d/keypad_dispatcher/CCKeypadDelegate.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/touch_dispatcher/EGLTouchDelegate.h"

#include <concepts>
#include <type_traits>

namespace engine2d {
class CCMenu;
class CCNode;
class CCSet;
class CCTouch;
}

// A layer whose class answers the back key: a class of its line above the
// engine's layer declares keyBackClicked; the engine's own does nothing.
template <class View>
concept AnswersBackKey = std::derived_from<View, engine2d::CCLayer>
    && !std::is_same_v<decltype(&View::keyBackClicked), decltype(&engine2d::CCKeypadDelegate::keyBackClicked)>;

// A view that may be laid over the game, whatever way it comes (the modal
// view of the root view controller too): made only from a layer that
// answers the back key.
class BackKeySubview {
public:
    template <AnswersBackKey View>
    BackKeySubview(View* view)
        : m_layer(view)
    {
    }
    engine2d::CCLayer* layer() const { return m_layer; }

private:
    engine2d::CCLayer* m_layer;
};

// What a subview that takes touches answers. The point is in the GL view's
// points (origin bottom-left).
class SubviewTouches {
public:
    virtual ~SubviewTouches() = default;
    // True to take the touch (its moves and its end then come here).
    virtual bool subviewTouchBegan(engine2d::CCTouch* touch) = 0;
    virtual void subviewTouchMoved(engine2d::CCTouch* /*touch*/) { }
    virtual void subviewTouchEnded(engine2d::CCTouch* /*touch*/) { }

    // The buttons of a view: the topmost visible menu under the touch takes
    // it (its item is selected, and activates when the finger lifts on it).
    // Menus here never register with the engine's dispatch. The menus under
    // `skip` take no touches.
    bool menuTouchBegan(engine2d::CCNode* view, engine2d::CCTouch* touch, engine2d::CCNode* skip = nullptr);
    void menuTouchMoved(engine2d::CCTouch* touch);
    void menuTouchEnded(engine2d::CCTouch* touch);

private:
    engine2d::CCMenu* m_trackingMenu = nullptr;
};

class GLViewSubviews : public engine2d::EGLTouchDelegate {
public:
    // Made on first use: its node goes over the director's scenes and its
    // touch path in front of the GL view's touch delegate.
    static GLViewSubviews* shared();
    // Takes the node off the director and gives the GL view its delegate back.
    static void purge();

    // The node holding the subviews, in the GL view's points.
    engine2d::CCNode* view() const { return m_root; }
    // A view over the game: it takes the back key while it is shown.
    void addSubview(BackKeySubview subview, int zOrder = 0);
    // A view of the ad library over the game: the library shows it and takes
    // it away, and the view takes the back key by its own kind.
    void addAdView(engine2d::CCNode* adView, int zOrder = 0);

    void touchesBegan(engine2d::CCSet* touches, void* event) override;
    void touchesMoved(engine2d::CCSet* touches, void* event) override;
    void touchesEnded(engine2d::CCSet* touches, void* event) override;
    void touchesCancelled(engine2d::CCSet* touches, void* event) override;

    ~GLViewSubviews() override;

private:
    GLViewSubviews();
    // The touches no subview holds, as a new set (released by the caller).
    engine2d::CCSet* forward(engine2d::CCSet* touches, int kind);
    // Hands a new touch to the topmost subview that takes it.
    bool claimTouch(engine2d::CCTouch* touch);

    engine2d::CCNode* m_root = nullptr; // retained
    engine2d::EGLTouchDelegate* m_next = nullptr;
    struct Claim {
        int touchId;
        engine2d::CCNode* view; // retained while it holds the touch
        SubviewTouches* target;
    };
    static constexpr int kMaxClaims = 5;
    Claim m_claims[kMaxClaims] {};
    int m_claimCount = 0;
};
