// The tutorial's instruction panel: a background picture with one line of
// text (two on the phone's narrower panel), fading in and out as one.
#pragma once

#include "engine2d/sprite_nodes/CCSprite.h"

namespace engine2d {
class CCLabelTTF;
}

class TutorialHintBackLayerBase : public engine2d::CCSprite {
public:
    TutorialHintBackLayerBase() = default;
    ~TutorialHintBackLayerBase() override;

    bool initWithText(const char* text);
    void setText(const char* text);
    // The panel, its picture and its text.
    void setOpacity(GLubyte opacity) override;
    // The panel's width on the phone.
    static constexpr float kPhoneWidth = 284;

    // In over 0.7 s; out to nothing over 0.5 s; each stops the fade before.
    void fadeIn();
    void fadeOut();
    // Gone at once, a fade stopped.
    void putAway();

    // The setters retain the new node and release the old one.
    virtual engine2d::CCSprite* getBackgroundSprite() const { return m_background; }
    virtual void setBackgroundSprite(engine2d::CCSprite* background);
    virtual engine2d::CCLabelTTF* getTextLabel() const { return m_label; }
    virtual void setTextLabel(engine2d::CCLabelTTF* label);

private:
    engine2d::CCSprite* m_background = nullptr;
    engine2d::CCLabelTTF* m_label = nullptr;
};
