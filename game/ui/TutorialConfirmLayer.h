// The game's modal yes/no dialog: a dimmed layer whose picture slides in from
// above with a text and one or two buttons, each calling a member function of
// the target. The dialog claims every touch at the menus' priority, ahead of
// the menus already on the screen, so nothing below it can be touched; its
// own buttons, registered after it, still are. A button does nothing until the
// slide-in has ended; the callbacks dismiss the dialog themselves.
//
// A dialog given only a target, without initDialog, is a bare touch blocker.
#pragma once

#include "game/ui/CCAlertLayer.h"

namespace engine2d {
class CCMenu;
class CCMenuItemSprite;
}

class TutorialConfirmLayer : public CCAlertLayer {
public:
    static constexpr int kTouchPriority = -128;
    // The caption sprites in the dialog's picture.
    static constexpr int kCaptionZ = 10;

    explicit TutorialConfirmLayer(int unused = 0);

    // Turns touches on and keeps the target.
    void setCallbackTarget(engine2d::CCObject* target);
    // A picture given as background makes a compact dialog. A caption that
    // names a cached sprite frame is shown as that picture; any other caption
    // is drawn as text on the button. Without a second callback the dialog
    // has one button. False when the colour layer cannot be initialised.
    virtual bool initDialog(int unused, const char* text, const char* backgroundImage,
        const char* buttonImage, const char* pressedButtonImage, const char* firstCaption,
        const char* secondCaption, engine2d::CCObject* target, engine2d::SEL_CallFunc firstCallback,
        engine2d::SEL_CallFunc secondCallback, engine2d::CCSprite* background);

    // Slides the picture to the middle; the dialog is ready when it arrives.
    void show() override;
    // Slides the picture out, then the dialog removes itself; no callback.
    void dismiss() override;
    bool isReady() const { return m_ready; }

    void onFirstButton(engine2d::CCObject* sender);
    void onSecondButton(engine2d::CCObject* sender);
    // The back key answers as the cancel button once the dialog is ready:
    // the second button of two, else the only one, unless set otherwise
    // after initDialog.
    void keyBackClicked() override;
    void setCancelCallback(engine2d::SEL_CallFunc callback) { m_cancelCallback = callback; }

    void registerWithTouchDispatcher() override;
    // Claims every touch; moves and ends do nothing.
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;

    // The buttons' menu, in the dialog's picture.
    engine2d::CCMenu* getMenu() const { return m_menu; }

private:
    void becomeReady();
    void removeSelf();
    void addDecoration();
    // The button's picture: the image, with a text caption unless the
    // caption is a sprite frame.
    engine2d::CCMenuItemSprite* makeButton(const char* buttonImage, const char* pressedButtonImage,
        const char* caption, bool compact, engine2d::SEL_MenuHandler handler);

    engine2d::SEL_CallFunc m_secondCallback = nullptr;
    engine2d::SEL_CallFunc m_cancelCallback = nullptr;
    bool m_ready = false;
    engine2d::CCMenu* m_menu = nullptr; // a child of the picture
};
