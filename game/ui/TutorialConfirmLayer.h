// The game's modal yes/no dialog: a dimmed layer whose picture slides in from
// above with a text and one or two buttons, each calling a member function of
// the target. The dialog claims every touch at the menus' priority, ahead of
// the menus already on the screen, so nothing below it can be touched; its
// own buttons, registered after it, still are. A button does nothing until the
// slide-in has ended; the callbacks dismiss the dialog themselves.
//
// The dialog holds the back key as soon as it is in the scene: nothing of
// it is drawn until it is shown, yet a key pressed while it waits to slide
// in must not reach the screen under it (the tutorial's opening dialog
// waits half a second over a stage that the key would leave).
//
// A dialog given only a target, without initDialog, is a bare touch blocker.
#pragma once

#include "game/ui/BackKeyPanel.h"
#include "game/ui/CCAlertLayer.h"

namespace engine2d {
class CCLabelTTF;
class CCMenu;
class CCMenuItemSprite;
}

struct ShopItem;

class TutorialConfirmLayer : public BackKeyPanel<CCAlertLayer> {
public:
    static constexpr int kTouchPriority = -128;
    // The caption sprites in the dialog's picture.
    static constexpr int kCaptionZ = 10;
    // The game's dialog picture, its buttons and their usual captions.
    static constexpr const char* kPicture = "ui_teach_002.png";
    static constexpr const char* kButton = "ui_button_box03_01.png";
    static constexpr const char* kPressedButton = "ui_button_box03_02.png";
    static constexpr const char* kOkCaption = "font_teach_03.png";
    static constexpr const char* kCancelCaption = "font_teach_04.png";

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

    // A question with a confirming and a cancelling button on the game's
    // dialog picture and buttons, the two in the order every such dialog
    // of the game has (DialogButtonOrder). The captions are picture names,
    // resolved by language here.
    bool initChoice(const char* text, const char* confirmCaption, engine2d::SEL_CallFunc confirm,
        const char* cancelCaption, engine2d::SEL_CallFunc cancel, engine2d::CCObject* target);

    // Shows what the offer costs in the store, above the text; returns the
    // price's number (null when there is no picture to show it on).
    engine2d::CCLabelTTF* showPrice(const ShopItem& item);

    // Slides the picture to the middle; the dialog is ready when it arrives.
    void show() override;
    // Slides the picture out, then the dialog removes itself; no callback.
    void dismiss() override;
    bool isReady() const { return m_ready; }

    void onFirstButton(engine2d::CCObject* sender);
    void onSecondButton(engine2d::CCObject* sender);
    // The back key answers as the cancel button once the dialog is ready:
    // the second button of two (initChoice puts cancel there), else the
    // only one. Before that, as its buttons, it does nothing.
    void keyBackClicked() override;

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
