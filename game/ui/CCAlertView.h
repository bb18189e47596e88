// The game's alert: a title, a message and one or two buttons in the game's
// dialog, drawn by the engine over the running scene. The first button is
// the cancel button. A tapped button dismisses the alert and tells the
// delegate its index.
//
// A delegate keeps the last alert created for it, so that its click handler
// can ask which alert was answered (its tag and cancel index). The alert
// does not keep its delegate alive: a delegate that goes first unlinks
// itself, and its alert then tells no one.
#pragma once

#include <string>
#include <vector>

#include "engine2d/cocoa/CCObject.h"

class TutorialConfirmLayer;

namespace wrapper {

class CCAlertView;

class CCAlertViewDelegate {
public:
    CCAlertViewDelegate() = default;
    virtual ~CCAlertViewDelegate();
    CCAlertViewDelegate(const CCAlertViewDelegate&) = delete;
    CCAlertViewDelegate& operator=(const CCAlertViewDelegate&) = delete;

    // The object that owns this delegate part.
    virtual engine2d::CCObject* getCCObject() = 0;
    virtual void alertViewClickedButtonAtIndex(int /*index*/) { }
    // The alert created last with this delegate, or null.
    virtual CCAlertView* getAlertView() const { return m_alertView; }

private:
    friend class CCAlertView;
    // Retains the new alert and releases the old one, which forgets this
    // delegate.
    void linkAlertView(CCAlertView* alert);

    CCAlertView* m_alertView = nullptr; // retained
};

class CCAlertView : public engine2d::CCObject {
public:
    static constexpr int kCancelButtonIndex = 0;
    // Above every layer of the game's scenes.
    static constexpr int kAlertZ = 10000;

    // Autoreleased; linked to the delegate when there is one. The titles
    // are shown as given (callers localise them).
    static CCAlertView* create(const std::string& title, const std::string& message,
        CCAlertViewDelegate* delegate, const std::vector<std::string>& buttonTitles);
    ~CCAlertView() override;

    // Puts the alert on the running scene; without one the alert says so
    // in one line and stays unanswered.
    void show();
    // What a tap on the button does: the alert goes and the delegate hears
    // the index. An alert answered once ignores further answers.
    void clickButton(int index);

    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int getCancelButtonIndex() const { return kCancelButtonIndex; }
    const std::string& getTitle() const { return m_title; }
    const std::string& getMessage() const { return m_message; }
    const std::vector<std::string>& getButtonTitles() const { return m_buttonTitles; }
    // The alert on the screen, or null before show and after an answer.
    TutorialConfirmLayer* getDialog() const { return m_dialog; }

    // The dialog's buttons.
    void onFirstButton();
    void onSecondButton();

private:
    friend class CCAlertViewDelegate;
    CCAlertView() = default;

    std::string m_title;
    std::string m_message;
    std::vector<std::string> m_buttonTitles;
    CCAlertViewDelegate* m_delegate = nullptr;
    TutorialConfirmLayer* m_dialog = nullptr; // retained while shown
    int m_tag = 0;
    bool m_answered = false;
};

} // namespace wrapper
