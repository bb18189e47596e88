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
// the views here before the running scene). So no view can be shown here
// and let the key reach the game beneath it.
#pragma once

#include "engine2d/touch_dispatcher/EGLTouchDelegate.h"

namespace engine2d {
class CCLayer;
class CCMenu;
class CCNode;
class CCSet;
class CCTouch;
}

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
    void addSubview(engine2d::CCLayer* subview, int zOrder = 0);
    // An ad the ad network lays over the game: the ad library shows it and
    // takes it away, and the back key goes past it to the game or the panel
    // under it.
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
