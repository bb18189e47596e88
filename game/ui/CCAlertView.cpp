/*
 * Shows alerts and links them to their delegates. create makes an autoreleased alert and links it
 * to its delegate. show hands the titles, fields and clickButton to an AlertViewLayer, which is
 * added to the running scene. clickButton copies the fields' texts, dismisses and releases the
 * dialog, and then tells the delegate. The alert and its delegate point at each other, but only
 * the delegate's link retains the other side. m_answered makes the first answer the only one acted
 * on.
 */
#include "game/ui/CCAlertView.h"

#include "engine2d/CCDirector.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/Report.h"
#include "game/ui/AlertViewLayer.h"

using namespace engine2d;

namespace wrapper {

CCAlertViewDelegate::~CCAlertViewDelegate() { linkAlertView(nullptr); }

void CCAlertViewDelegate::linkAlertView(CCAlertView* alert)
{
    // The new alert is retained before the old one is released, so relinking never frees an alert
    // in between. An old alert that still names this delegate is cleared, so it calls no one
    // later.
    if (alert) {
        alert->retain();
    }
    if (m_alertView) {
        if (m_alertView->m_delegate == this) {
            m_alertView->m_delegate = nullptr;
        }
        m_alertView->release();
    }
    m_alertView = alert;
}

CCAlertView* CCAlertView::create(const std::string& title, const std::string& message,
    CCAlertViewDelegate* delegate, const std::vector<std::string>& buttonTitles)
{
    auto* alert = new CCAlertView();
    // Once the pool drains, the delegate's link, if there is one, is all that keeps the alert.
    alert->autorelease();
    alert->setUp(title, message, delegate, buttonTitles);
    return alert;
}

void CCAlertView::setUp(const std::string& title, const std::string& message, CCAlertViewDelegate* delegate,
    const std::vector<std::string>& buttonTitles)
{
    m_title = title;
    m_message = message;
    m_buttonTitles = buttonTitles;
    if (delegate) {
        m_delegate = delegate;
        delegate->linkAlertView(this);
    }
}

CCAlertView::~CCAlertView()
{
    if (m_dialog) {
        m_dialog->release();
    }
}

void CCAlertView::show()
{
    // An alert that is already shown or already answered is not shown again.
    if (m_dialog || m_answered) {
        return;
    }
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        report("alert \"%s\": no scene to show it on", m_title.c_str());
        return;
    }
    std::vector<std::string> buttons = m_buttonTitles;
    if (buttons.empty()) {
        // An alert nobody could close would hold the screen for good.
        buttons.emplace_back("OK");
    }
    // With seven titles the dialog shows the first five, but getButtonTitles still returns all
    // seven.
    if (buttons.size() > kMaxButtons) {
        report("alert \"%s\": only the first %d of its %zu buttons are shown", m_title.c_str(), kMaxButtons,
            buttons.size());
        buttons.resize(kMaxButtons);
    }
    AlertViewLayer* dialog = AlertViewLayer::create(m_title, m_message, buttons, m_textFields, this,
        static_cast<AlertViewLayer::ButtonHandler>(&CCAlertView::clickButton));
    if (!dialog) {
        report("alert \"%s\" cannot be drawn", m_title.c_str());
        return;
    }
    dialog->setBackKeyButton(m_backKeyButtonIndex);
    // The dialog stays alive through this retain, apart from the scene's hold on it, until
    // clickButton or the destructor releases it.
    dialog->retain();
    m_dialog = dialog;
    scene->addChild(dialog, kAlertZ);
}

void CCAlertView::addTextField(const CCRect& frame, FieldInput input, const std::string& placeholder)
{
    m_textFields.push_back({ frame, input, placeholder });
}

std::string CCAlertView::getTextFieldText(int index) const
{
    if (m_dialog) {
        return m_dialog->fieldText(index);
    }
    // After an answer the texts come from the copy taken in clickButton.
    return index >= 0 && index < static_cast<int>(m_textFieldTexts.size()) ? m_textFieldTexts[index] : "";
}

void CCAlertView::clickButton(int index)
{
    if (m_answered) {
        return;
    }
    m_answered = true;
    // The delegate's answer may let this alert go.
    retain();
    if (m_dialog) {
        // The texts are copied before the dialog is released, so the field texts can still be read
        // after the answer.
        m_textFieldTexts.clear();
        for (size_t i = 0; i < m_textFields.size(); ++i) {
            m_textFieldTexts.push_back(m_dialog->fieldText(static_cast<int>(i)));
        }
        m_dialog->dismiss();
        m_dialog->release();
        m_dialog = nullptr;
    }
    // The delegate may be null when none was given or when it unlinked itself first.
    if (m_delegate) {
        m_delegate->alertViewClickedButtonAtIndex(index);
    }
    release();
}

} // namespace wrapper
