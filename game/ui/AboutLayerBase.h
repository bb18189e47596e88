// The about screen, a dimmed layer over the options panel under its titled
// bar: credits that rise on their own and can be dragged and flicked, a
// back button, and two invisible controls: a tap area at the lower left
// whose fifth tap asks the account for the recovery of saved data, and a
// transparent button at the lower right that asks for the redeem offer.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "game/ui/BackKeyPanel.h"

namespace engine2d {
class CCLabelTTF;
}

class OptionsLayerBase;

class AboutLayerBase : public BackKeyPanel<engine2d::CCLayerColor> {
public:
    static constexpr float kStartSpeed = 40.0f;
    // Taps beyond this many on the tap area start the recovery.
    static constexpr int kTapsBeforeRecovery = 4;
    // A drag samples the finger's height at most this often for the flick.
    static constexpr float kSampleInterval = 0.2f;

    AboutLayerBase();
    ~AboutLayerBase() override;

    bool initWithOwner(OptionsLayerBase* owner);
    void onEnter() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;
    void ccTouchMoved(engine2d::CCTouch* touch, void* event) override;
    void ccTouchEnded(engine2d::CCTouch* touch, void* event) override;
    void keyBackClicked() override { close(); }

    // The back button and the back key.
    virtual void close();
    void onBackButton(engine2d::CCObject* sender);
    void onTapArea(engine2d::CCObject* sender);
    void onHiddenButton(engine2d::CCObject* sender);
    void scrollStep(float dt);

    int getTapCount() const { return m_tapCount; }
    float getSpeed() const { return m_speed; }
    float getTop() const { return m_top; }
    float getBottom() const { return m_bottom; }
    engine2d::CCLayer* getCreditsLayer() const { return m_credits; }
    // The title on the bar at the top.
    engine2d::CCLabelTTF* getTitle() const { return m_title; }

private:
    void addTapArea();
    void finishClose();
    float glY(engine2d::CCTouch* touch) const;
    void setCreditsY(float y);

    float m_lastY = 0;
    float m_speed = kStartSpeed;
    float m_top = 0;
    float m_bottom = 0;
    bool m_touching = false;
    int m_tapCount = 0;
    // The screen's own clock, advanced by its frames, and the time of the
    // last sample on it.
    float m_clock = 0;
    float m_sampleTime = 0;
    engine2d::CCLayer* m_credits = nullptr; // a child
    engine2d::CCLabelTTF* m_title = nullptr; // on the bar
    OptionsLayerBase* m_owner = nullptr; // not retained
};
