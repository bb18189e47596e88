#include "game/ui/CCAlertView.h"

#include "engine2d/CCDirector.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/Report.h"
#include "game/ui/TutorialConfirmLayer.h"

using namespace engine2d;

namespace wrapper {

namespace {

constexpr const char* kBackground = "ui_teach_002.png";
constexpr const char* kButton = "ui_button_box03_01.png";
constexpr const char* kButtonPressed = "ui_button_box03_02.png";

} // namespace

CCAlertViewDelegate::~CCAlertViewDelegate() { linkAlertView(nullptr); }

void CCAlertViewDelegate::linkAlertView(CCAlertView* alert)
{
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
    alert->autorelease();
    alert->m_title = title;
    alert->m_message = message;
    alert->m_buttonTitles = buttonTitles;
    if (delegate) {
        alert->m_delegate = delegate;
        delegate->linkAlertView(alert);
    }
    return alert;
}

CCAlertView::~CCAlertView()
{
    if (m_dialog) {
        m_dialog->release();
    }
}

void CCAlertView::show()
{
    if (m_dialog || m_answered) {
        return;
    }
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        report("alert \"%s\": no scene to show it on", m_title.c_str());
        return;
    }
    const std::string text = m_message.empty() ? m_title : m_title + "\n" + m_message;
    const char* first = m_buttonTitles.empty() ? "OK" : m_buttonTitles[0].c_str();
    const bool two = m_buttonTitles.size() > 1;
    auto* dialog = new TutorialConfirmLayer();
    dialog->autorelease();
    if (!dialog->initDialog(0, text.c_str(), kBackground, kButton, kButtonPressed, first,
            two ? m_buttonTitles[1].c_str() : nullptr, this, callfunc_selector(CCAlertView::onFirstButton),
            two ? callfunc_selector(CCAlertView::onSecondButton) : nullptr, nullptr)) {
        report("alert \"%s\" cannot be drawn", m_title.c_str());
        return;
    }
    dialog->retain();
    m_dialog = dialog;
    scene->addChild(dialog, kAlertZ);
    dialog->show();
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
        m_dialog->dismiss();
        m_dialog->release();
        m_dialog = nullptr;
    }
    if (m_delegate) {
        m_delegate->alertViewClickedButtonAtIndex(index);
    }
    release();
}

void CCAlertView::onFirstButton() { clickButton(0); }

void CCAlertView::onSecondButton() { clickButton(1); }

} // namespace wrapper
