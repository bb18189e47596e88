// The account panels that slide in over the GL view (the registration form
// and the user-info panel): the content view drops in from above the top
// edge, then the background dims; hiding slides it back up and the panel
// leaves. While a panel is up the engine's touch dispatch is off and a
// running game scene is paused under it; its buttons take their touches
// through the GL view's own path, and the back key hides it (an alert the
// panel shows over itself takes the key first); a hide asked for while it
// slides in (the key, an alert's OK) hides it once it is in.
#pragma once

#include "shell/GLViewSubviews.h"
#include "shell/account/TMUCLayoutView.h"

class TMUCPanelView : public TMUCLayoutView, public SubviewTouches {
public:
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kDimSeconds = 0.7f;
    // The background's black at alpha 0.45.
    static constexpr int kDimOpacity = 115;

    // Does nothing while the panel is animating.
    void show();
    // Asked while the panel slides in, it hides the panel once it is in;
    // while it slides out, there is nothing left to do.
    void hide();
    bool isAnimating() const { return m_isAnimating; }

    // As the panel's own way out: hides it.
    void keyBackClicked() override;

    bool subviewTouchBegan(engine2d::CCTouch* touch) override;
    void subviewTouchMoved(engine2d::CCTouch* touch) override { menuTouchMoved(touch); }
    void subviewTouchEnded(engine2d::CCTouch* touch) override { menuTouchEnded(touch); }

protected:
    // The names of the two nodes every panel has.
    TMUCPanelView(std::vector<const char*> memberNames, int contentView, int background);
    // The hide animation has ended; the panel is about to leave.
    virtual void panelClosed() { }
    // The part of the panel whose buttons take no touches now (an alert
    // over it), or null.
    virtual engine2d::CCNode* blockedPart() const { return nullptr; }

private:
    void slideInEnded();
    void slideOutEnded();
    engine2d::CCPoint centre() const;
    engine2d::CCPoint aboveTop() const;

    int m_contentView;
    int m_background;
    bool m_isAnimating = false;
    // A hide was asked for while the panel was sliding.
    bool m_hideWhenIn = false;
};
