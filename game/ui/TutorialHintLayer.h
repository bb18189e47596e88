// The tutorial's text box: a tip bubble above the middle of the screen,
// clear of the coin purse, that may be closed 3 s after it entered the
// scene; closing calls the target back and takes the box away. A touch
// anywhere is its button, and the back key is that touch.
#pragma once

#include <string>

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "game/ui/BackKeyPanel.h"
#include "game/ui/CallbackTarget.h"

class TutorialHintLayer : public BackKeyPanel<engine2d::CCLayer> {
public:
    static constexpr float kClosableAfter = 3.0f;
    // The box's centre from the screen's left, clear of the coin purse, and
    // on the phone the height of the top row of buttons it stays under.
    static constexpr float kTabletBoxX = 620;
    static constexpr float kPhoneBoxX = 332;
    static constexpr float kPhoneTopRow = 47;

    // Autoreleased, or null.
    static TutorialHintLayer* create(
        const char* text, engine2d::CCObject* target, engine2d::SEL_CallFunc onClose);

    bool init(const char* text, engine2d::CCObject* target, engine2d::SEL_CallFunc onClose);
    virtual void buildTipBox();
    virtual bool isClosable() const { return m_closable; }
    // Calls back, then removes the box and everything in it.
    void close();
    // Closes the box once it may be closed, as a touch does; before that
    // the key does nothing, and play under the box stays.
    void keyBackClicked() override;

    void onEnter() override;
    void onExit() override;

private:
    void becomeClosable();

    std::string m_text;
    CallbackTarget m_target;
    engine2d::SEL_CallFunc m_onClose = nullptr;
    bool m_closable = false;
};
