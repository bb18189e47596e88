// The game's alert: a title, a message, up to five buttons and optional
// number or text fields in a modal dialog drawn by the engine over the running
// scene (AlertViewLayer). The first button is the cancel button, and the back
// key answers as a tap on it unless the alert names another button for the
// key. A tapped button dismisses the alert and tells the delegate its index;
// the fields' texts can then be read from the alert.
//
// A delegate keeps the last alert created for it, so that its click handler
// can ask which alert was answered (its tag and cancel index). The alert
// does not keep its delegate alive: a delegate that goes first unlinks
// itself, and its alert then tells no one.
#pragma once

#include <string>
#include <vector>

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"
#include "game/ui/AlertViewLayer.h"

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
    // More titles are left out of the dialog (with a line on the log).
    static constexpr int kMaxButtons = 5;
    // Above every layer of the game's scenes.
    static constexpr int kAlertZ = 10000;

    // Autoreleased; linked to the delegate when there is one. The titles
    // are shown as given (callers localise them); without any the dialog
    // shows an "OK" button that answers 0.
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
    // 0, or -1 for an alert created without button titles.
    int getCancelButtonIndex() const { return m_buttonTitles.empty() ? -1 : kCancelButtonIndex; }
    // The button the back key answers as (the cancel button until set); set
    // before show. One that is not shown leaves the key to the cancel button.
    void setBackKeyButtonIndex(int index) { m_backKeyButtonIndex = index; }
    int getUserValue() const { return m_userValue; }
    void setUserValue(int value) { m_userValue = value; }
    const std::string& getTitle() const { return m_title; }
    const std::string& getMessage() const { return m_message; }
    const std::vector<std::string>& getButtonTitles() const { return m_buttonTitles; }
    // A field in the dialog, at the frame (x, y in the dialog's panel, from
    // its bottom left): a number field, one that takes any text, or one
    // that takes any text and hides it (passwords); the placeholder shows
    // while it is empty. Add fields before show.
    using FieldInput = AlertViewLayer::FieldInput;
    void addTextField(const engine2d::CCRect& frame, FieldInput input = FieldInput::Numbers,
        const std::string& placeholder = {});
    // The text typed into the field so far (kept after the answer); empty
    // for a field that does not exist.
    std::string getTextFieldText(int index) const;
    // The alert on the screen, or null before show and after an answer.
    AlertViewLayer* getDialog() const { return m_dialog; }

protected:
    // For alerts of a kind of their own: made with new, then set up as
    // create does.
    CCAlertView() = default;
    void setUp(const std::string& title, const std::string& message, CCAlertViewDelegate* delegate,
        const std::vector<std::string>& buttonTitles);

private:
    friend class CCAlertViewDelegate;

    std::string m_title;
    std::string m_message;
    std::vector<std::string> m_buttonTitles;
    std::vector<AlertViewLayer::FieldSpec> m_textFields;
    std::vector<std::string> m_textFieldTexts;
    CCAlertViewDelegate* m_delegate = nullptr;
    AlertViewLayer* m_dialog = nullptr; // retained while shown
    int m_tag = 0;
    int m_userValue = 0;
    int m_backKeyButtonIndex = kCancelButtonIndex;
    bool m_answered = false;
};

} // namespace wrapper
