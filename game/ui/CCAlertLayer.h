// The base of the game's modal dialogs: a dimmed full-screen colour layer
// holding a dialog picture with a title, a message and one button, and the
// object and member function to call back. The game's dialogs are
// TutorialConfirmLayer objects, which keep these fields and replace the
// showing and dismissing.
//
// The callback target is held only while the dialog is on the screen.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "game/ui/CallbackTarget.h"

namespace engine2d {
class CCLabelTTF;
class CCSprite;
}

class CCAlertLayer : public engine2d::CCLayerColor {
public:
    // The integer is not used.
    explicit CCAlertLayer(int unused = 0);
    // Also unloads the frames of the super-weapon selector's sheet.
    ~CCAlertLayer() override;

    // False when the colour layer cannot be initialised.
    virtual bool initAlert(const char* title, const char* message, const char* backgroundImage,
        const char* buttonImage, const char* pressedButtonImage, const char* caption,
        engine2d::CCObject* target, engine2d::SEL_CallFunc callback);
    // Slides the picture to the middle of the layer.
    virtual void show();
    // Slides the picture out above the layer; then the layer leaves its
    // parent and calls back.
    virtual void dismiss();

    // The setters retain the new object and release the old one.
    virtual engine2d::CCLabelTTF* getTitleLabel() const { return m_titleLabel; }
    virtual void setTitleLabel(engine2d::CCLabelTTF* label);
    virtual engine2d::CCSprite* getBackground() const { return m_background; }
    virtual void setBackground(engine2d::CCSprite* background);
    virtual engine2d::CCLabelTTF* getTextLabel() const { return m_textLabel; }
    virtual void setTextLabel(engine2d::CCLabelTTF* label);

    void onEnter() override;
    void onExit() override;

    // The dismiss button's handler.
    void onButton(engine2d::CCObject* sender);

protected:
    static constexpr const char* kFont = "Arial Rounded MT Bold";
    static constexpr engine2d::ccColor4B kDim = { 10, 10, 10, 100 };
    static constexpr float kSlideSeconds = 0.3f;

    // Calls the member function on the target while the dialog is on the
    // screen; nothing otherwise.
    void callBack(engine2d::SEL_CallFunc callback);
    // The point above the layer where the picture waits out of sight.
    engine2d::CCPoint outOfSight() const;
    // A button's picture from an image file with the caption, if any, drawn
    // in its middle; null (reported) when the picture is missing.
    static engine2d::CCSprite* buttonPicture(
        const char* image, const char* caption, float fontSize, float scale);

    void setCallbackTargetObject(engine2d::CCObject* target) { m_target.set(target, isRunning()); }
    void setFirstCallback(engine2d::SEL_CallFunc callback) { m_callback = callback; }
    engine2d::SEL_CallFunc firstCallback() const { return m_callback; }

private:
    void removeAndCallBack();

    engine2d::CCLabelTTF* m_titleLabel = nullptr;
    engine2d::CCSprite* m_background = nullptr;
    engine2d::CCLabelTTF* m_textLabel = nullptr;
    CallbackTarget m_target;
    engine2d::SEL_CallFunc m_callback = nullptr;
};
