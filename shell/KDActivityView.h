// The loading panel: the whole screen dimmed black, a turning spinner and
// a "Loading" line, over the running scene while a purchase or a server
// request is under way. While shown it takes every touch; a tap closes it
// (touch input on again, the purchase flag cleared), even while the
// request still runs.
//
// Touch input of the scene can be switched off on its own
// (setUserInteractionEnabled): the scene's nodes then hear nothing, while
// the panel above them still does.
//
// The free functions drive the application's one panel.
#pragma once

#include <string>

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

namespace engine2d {
class CCLabelTTF;
class CCSprite;
}

class KDActivityView : public engine2d::CCLayerColor {
public:
    // Above the scene, the alerts and the toast.
    static constexpr int kZOrder = 10200;
    // Claims touches before anything of the scene.
    static constexpr int kTouchPriority = -2000000;

    // Autoreleased, covering the given size.
    static KDActivityView* createWithSize(float width, float height);
    ~KDActivityView() override;

    void setText(const std::string& text);
    engine2d::CCLabelTTF* getTitleLabel() const { return m_titleLable; }

    // The layer's dimming, the spinner and the text fade together.
    void setOpacity(GLubyte opacity) override;
    void onEnter() override;
    void registerWithTouchDispatcher() override;
    // Every touch is the panel's; its start closes the panel.
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;

private:
    KDActivityView() = default;
    bool initWithSize(float width, float height);

    engine2d::CCLabelTTF* m_titleLable = nullptr; // a child
    engine2d::CCSprite* m_spinner = nullptr;      // a child
};

// The spinner's picture, standing still: twelve white spokes on clear,
// brightest at the top. Autoreleased.
engine2d::CCSprite* spinnerSprite();

// Puts the panel with the text on the running scene and fades it in to 0.8.
void addProgressIndicator(const std::string& text);
// addProgressIndicator with the localized "Loading".
void showProgressIndicator();
// Takes the panel away; touch input stays as it is.
void hideProgressIndicator();
// Takes the panel away, turns touch input on and clears the purchase flag.
void removeProgressIndicator();
// The panel on the scene, or null.
KDActivityView* currentProgressIndicator();
void setIsPurchasing(bool purchasing);
bool isPurchasing();
// Switches the scene's touch input (the panel's own is not affected).
void setUserInteractionEnabled(bool enabled);
bool isUserInteractionEnabled();
// Lets the panel go (the global purge); the next one is made afresh.
void purgeProgressIndicator();
