#include "shell/goodsshop/EBUserEmailInputViewBase.h"

#include "analytics/ServerSettings.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/Report.h"
#include "engine2d/text_input_node/CCIMEDispatcher.h"
#include "game/ports/ShellPort.h"
#include "services/goodsshop/EBDataRequest.h"
#include "shell/StringUtil.h"
#include "shell/UsageEvents.h"
#include "shell/ViewWidgets.h"

using namespace engine2d;

namespace {

constexpr ccColor3B kBlack = { 0, 0, 0 };

} // namespace

EBUserEmailInputViewBase::~EBUserEmailInputViewBase()
{
    m_configureLoader.cancel();
    CCIMEDispatcher::sharedDispatcher()->removeDelegate(this);
}

bool EBUserEmailInputViewBase::init()
{
    if (!EBPopViewBase::init()) {
        return false;
    }
    setContentSize(CCSize(kWidth, kHeight));
    m_textFieldDelegate.setEmailInputView(this);
    m_reTextFieldDelegate.setEmailInputView(this);
    if (CCLayerColor* back = ViewWidgets::panel({ 230, 236, 245, 255 }, kWidth, kHeight)) {
        back->setPosition(CCPoint(kWidth / 2, kHeight / 2));
        addChild(back, -1);
    }
    if (CCLabelTTF* cue = ViewWidgets::label("请输入您的邮箱地址", 26, { 30, 60, 110 })) {
        cue->setPosition(CCPoint(kWidth / 2, kHeight - 40));
        addChild(cue);
    }
    CCMenu* buttons = ViewWidgets::menu();
    if (!buttons) {
        return false;
    }
    const SEL_MenuHandler focusers[2]
        = { menu_selector(EBUserEmailInputViewBase::focusFirst), menu_selector(EBUserEmailInputViewBase::focusSecond) };
    for (int field = 0; field < 2; ++field) {
        const float y = kHeight - 120 - 80 * static_cast<float>(field);
        CCMenuItemSprite* box = ViewWidgets::button("", 400, 56, { 255, 255, 255 }, this, focusers[field]);
        m_fieldLabels[field] = ViewWidgets::label("", 24, kBlack);
        m_lightMarks[field] = ViewWidgets::panel({ 0, 200, 0, 255 }, 24, 24);
        m_darkMarks[field] = ViewWidgets::panel({ 220, 0, 0, 255 }, 24, 24);
        if (!box || !m_fieldLabels[field] || !m_lightMarks[field] || !m_darkMarks[field]) {
            return false;
        }
        box->setPosition(CCPoint(kWidth / 2 - 20, y));
        buttons->addChild(box);
        m_fieldLabels[field]->setPosition(CCPoint(kWidth / 2 - 20, y));
        addChild(m_fieldLabels[field], 3);
        for (CCNode* mark : { m_lightMarks[field], m_darkMarks[field] }) {
            mark->setPosition(CCPoint(kWidth - 50, y));
            mark->setVisible(false);
            addChild(mark, 3);
        }
    }
    CCMenuItemSprite* send = ViewWidgets::button("发送", 160, 56, { 40, 140, 200 }, this,
        menu_selector(EBUserEmailInputViewBase::sendEmail));
    CCMenuItemSprite* close = ViewWidgets::button("取消", 160, 56, { 120, 120, 130 }, this,
        menu_selector(EBUserEmailInputViewBase::closeWithAnimation));
    if (!send || !close) {
        return false;
    }
    send->setPosition(CCPoint(kWidth / 2 - 100, 50));
    close->setPosition(CCPoint(kWidth / 2 + 100, 50));
    buttons->addChild(send);
    buttons->addChild(close);
    addChild(buttons, 2);
    CCIMEDispatcher::sharedDispatcher()->addDelegate(this);
    return true;
}

void EBUserEmailInputViewBase::setMail(const std::string& subject, const std::string& body, const std::string& ticketText)
{
    m_subject = subject;
    m_messageBody = body;
    m_urlForShort = ticketText;
}

void EBUserEmailInputViewBase::setFieldText(int field, const std::string& text)
{
    m_texts[field] = text;
    m_fieldLabels[field]->setString(text.c_str());
}

const ccColor3B& EBUserEmailInputViewBase::fieldColour(int field) const
{
    return m_fieldLabels[field]->getColor();
}

void EBUserEmailInputViewBase::setFieldColour(int field, const ccColor3B& colour)
{
    m_fieldLabels[field]->setColor(colour);
}

void EBUserEmailInputViewBase::showMarks(int field, bool valid)
{
    m_lightMarks[field]->setVisible(valid);
    m_darkMarks[field]->setVisible(!valid);
}

bool EBUserEmailInputViewBase::lightMarkShown(int field) const { return m_lightMarks[field]->isVisible(); }

bool EBUserEmailInputViewBase::darkMarkShown(int field) const { return m_darkMarks[field]->isVisible(); }

void EBUserEmailInputViewBase::focus(int field)
{
    if (m_focused == field) {
        return;
    }
    if (m_focused >= 0) {
        (m_focused == 0 ? m_textFieldDelegate : m_reTextFieldDelegate).textFieldDidEndEditing();
    }
    m_focused = field;
    CCIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this);
}

void EBUserEmailInputViewBase::endEditing()
{
    if (m_focused >= 0) {
        const int field = m_focused;
        m_focused = -1;
        (field == 0 ? m_textFieldDelegate : m_reTextFieldDelegate).textFieldDidEndEditing();
    }
}

void EBUserEmailInputViewBase::insertText(const char* text, std::size_t length)
{
    if (m_focused < 0) {
        return;
    }
    EmailInputListener& listener = m_focused == 0 ? m_textFieldDelegate : m_reTextFieldDelegate;
    const std::string typed(text, length);
    if (typed == "\n" || typed == "\r") {
        listener.textFieldShouldReturn();
        return;
    }
    if (listener.textFieldShouldChange() && m_texts[m_focused].size() + typed.size() <= kMaxAddressLength) {
        setFieldText(m_focused, m_texts[m_focused] + typed);
    }
}

void EBUserEmailInputViewBase::deleteBackward()
{
    if (m_focused < 0 || m_texts[m_focused].empty()) {
        return;
    }
    EmailInputListener& listener = m_focused == 0 ? m_textFieldDelegate : m_reTextFieldDelegate;
    if (listener.textFieldShouldChange()) {
        std::string text = m_texts[m_focused];
        size_t end = text.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        setFieldText(m_focused, text.substr(0, end));
    }
}

bool EBUserEmailInputViewBase::validateEmailAddress() const
{
    return !m_texts[0].empty() && m_texts[0] == m_texts[1];
}

void EBUserEmailInputViewBase::sendEmail(CCObject* /*sender*/)
{
    const std::string& address = m_texts[0];
    if (address.empty()) {
        ViewWidgets::toast(kEmptyText);
        return;
    }
    if (address.size() > kMaxAddressLength || !StringUtil::validateEmailAddress(address)) {
        ViewWidgets::toast(kInvalidText);
        return;
    }
    if (!validateEmailAddress()) {
        ViewWidgets::toast(kMismatchText);
        return;
    }
    m_configureLoader.cancel();
    const std::string udid = EBDataRequest::udid();
    const std::string appId = storeId();
    const std::string stamp = std::to_string(static_cast<long>(EBDataRequest::now()));
    const std::string url = EBDataRequest::moduleURL(kModule,
        { { "udid", udid }, { "appid", appId }, { "version", ShellPort::shared().getBundleVersionString() },
            { "mail_to", address }, { "message_body", m_urlForShort }, { "time_stamp", stamp },
            { "sign", EBDataRequest::signText(udid + "," + appId + "," + stamp) } });
    m_configureLoader.initWithURL(url, this);
    m_configureLoader.setRequestMethod("GET");
    m_configureLoader.setCacheStorage(engine2d::HttpCacheStorage::None);
    m_configureLoader.start();
    flurryLogEvent("click_confirmemail");
}

void EBUserEmailInputViewBase::JSONLoaderDidLoad(JSONLoader* /*loader*/, const Json::Value& /*result*/)
{
    report("goods shop: email send success");
    closeWithAnimation();
}

void EBUserEmailInputViewBase::JSONLoaderDidFailedLoad(JSONLoader* /*loader*/, const HttpError& /*error*/)
{
    report("goods shop: email send failed");
    ShellPort::shared().showAlert("", kFailedText, "OK");
    closeWithAnimation();
}

void EBUserEmailInputViewBase::closeWithAnimation(CCObject* /*sender*/)
{
    CCIMEDispatcher::sharedDispatcher()->removeDelegate(this);
    m_focused = -1;
    popViewWithAnimationOut(this);
    flurryLogEvent("click_closeemailinputview");
}
