/*
 * Runs the e-mail pop-up. It reads the prompt, the two field labels and their marks from the
 * layout. It takes typed text from the engine's input method into one of two fields. On send it
 * checks the address and passes it, with the ticket's text, to the server in a signed GET request.
 * init registers the view with the input dispatcher and hands it to both field listeners; the
 * destructor and closeWithAnimation remove it again. m_focused picks which field and which
 * listener get keystrokes, and -1 means typing is ignored. A successful reply and a failed one
 * both close the pop-up; a failure shows an alert first.
 */
#include "shell/goodsshop/EBUserEmailInputViewBase.h"

#include "analytics/ServerSettings.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/Report.h"
#include "engine2d/text_input_node/CCIMEDispatcher.h"
#include "game/ports/ShellPort.h"
#include "services/goodsshop/EBDataRequest.h"
#include "shell/StringUtil.h"
#include "shell/UsageEvents.h"
#include "shell/ViewWidgets.h"
#include "shell/goodsshop/EBGoodsShopText.h"

using namespace engine2d;

namespace {

constexpr ccColor3B kBlack = { 0, 0, 0 };
constexpr ccColor3B kCueColour = { 30, 60, 110 };
// Both fields and the prompt are laid out at this width.
constexpr float kFieldWidth = 380.0f;
constexpr float kFieldFontSize = 24.0f;
constexpr float kCueFontSize = 26.0f;

} // namespace

// The pending request is cancelled before the view goes, because the loader reports back to this
// object.
EBUserEmailInputViewBase::~EBUserEmailInputViewBase()
{
    m_configureLoader.cancel();
    CCIMEDispatcher::sharedDispatcher()->removeDelegate(this);
}

// The listeners get the view before the dispatcher can deliver keys, so a keystroke never reaches
// a listener without its view.
bool EBUserEmailInputViewBase::init()
{
    if (!EBShownViewBase::init()) {
        return false;
    }
    m_textFieldDelegate.setEmailInputView(this);
    m_reTextFieldDelegate.setEmailInputView(this);
    CCIMEDispatcher::sharedDispatcher()->addDelegate(this);
    return true;
}

void EBUserEmailInputViewBase::registerMemberSetters() { registerLayoutMembers(kMemberNames); }

void EBUserEmailInputViewBase::onNodeLoaded()
{
    EBPopViewBase::onNodeLoaded();
    // The prompt label may be missing from the layout; hasParts does not require it.
    if (CCLabelTTF* cue = EBGoodsShopText::labelAt(layoutMember(kCueLabel), kFieldWidth, kCueFontSize)) {
        cue->setString(kCueText);
        cue->setColor(kCueColour);
    }
    const Member fields[2] = { kFirstInputField, kEnsurenInputField };
    const Member lights[2] = { kLightMsg1, kLightMsg2 };
    const Member darks[2] = { kDarkMsg1, kDarkMsg2 };
    // Index 0 is the address and index 1 its repeat. Each field's valid and invalid marks stay
    // hidden until showMarks picks one of them.
    for (int field = 0; field < 2; ++field) {
        m_fieldLabels[field] = EBGoodsShopText::labelAt(layoutMember(fields[field]), kFieldWidth, kFieldFontSize);
        if (m_fieldLabels[field]) {
            m_fieldLabels[field]->setColor(kBlack);
        }
        m_lightMarks[field] = layoutMember(lights[field]);
        m_darkMarks[field] = layoutMember(darks[field]);
        for (CCNode* mark : { m_lightMarks[field], m_darkMarks[field] }) {
            if (mark) {
                mark->setVisible(false);
            }
        }
    }
}

// The prompt is left out of this check, so only the pieces the field methods index directly must
// be present.
bool EBUserEmailInputViewBase::hasParts() const
{
    for (int field = 0; field < 2; ++field) {
        if (!m_fieldLabels[field] || !m_lightMarks[field] || !m_darkMarks[field]) {
            return false;
        }
    }
    return true;
}

// A sender that is not a node is treated as tag 0 and falls to default, so it is ignored.
void EBUserEmailInputViewBase::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    switch (item ? item->getTag() : 0) {
    case kClose:
        closeWithAnimation(sender);
        break;
    case kSend:
        sendEmail(sender);
        break;
    case kFirstField:
        focusFirst(sender);
        break;
    case kSecondField:
        focusSecond(sender);
        break;
    default:
        break;
    }
}

// Only ticketText is sent later, as message_body. subject and body are kept here for the accessors
// alone.
void EBUserEmailInputViewBase::setMail(const std::string& subject, const std::string& body, const std::string& ticketText)
{
    m_subject = subject;
    m_messageBody = body;
    m_urlForShort = ticketText;
}

// field must be 0 or 1, and the label must exist (hasParts true). The stored text and the shown
// text change together.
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

// Exactly one of the field's two marks is visible after this.
void EBUserEmailInputViewBase::showMarks(int field, bool valid)
{
    m_lightMarks[field]->setVisible(valid);
    m_darkMarks[field]->setVisible(!valid);
}

bool EBUserEmailInputViewBase::lightMarkShown(int field) const { return m_lightMarks[field]->isVisible(); }

bool EBUserEmailInputViewBase::darkMarkShown(int field) const { return m_darkMarks[field]->isVisible(); }

// Choosing the field that is already focused does nothing. Otherwise the previously focused
// field's listener is told its editing ended before the focus moves and the view attaches to the
// input method.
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

// m_focused is already -1 when the old field's listener is called, so typing is off by then.
void EBUserEmailInputViewBase::endEditing()
{
    if (m_focused >= 0) {
        const int field = m_focused;
        m_focused = -1;
        (field == 0 ? m_textFieldDelegate : m_reTextFieldDelegate).textFieldDidEndEditing();
    }
}

// Keys typed with no field focused are dropped.
void EBUserEmailInputViewBase::insertText(const char* text, std::size_t length)
{
    if (m_focused < 0) {
        return;
    }
    EmailInputListener& listener = m_focused == 0 ? m_textFieldDelegate : m_reTextFieldDelegate;
    const std::string typed(text, length);
    // A return key is never inserted; it goes to the listener as a return instead.
    if (typed == "\n" || typed == "\r") {
        listener.textFieldShouldReturn();
        return;
    }
    // The cap counts bytes, and a chunk that would pass it is refused whole. For example, 250
    // bytes plus 5 more makes 255, which is over 254, so nothing is added.
    if (listener.textFieldShouldChange() && m_texts[m_focused].size() + typed.size() <= kMaxAddressLength) {
        setFieldText(m_focused, m_texts[m_focused] + typed);
    }
}

void EBUserEmailInputViewBase::deleteBackward()
{
    // Deleting in an empty field, or with no field focused, does nothing.
    if (m_focused < 0 || m_texts[m_focused].empty()) {
        return;
    }
    EmailInputListener& listener = m_focused == 0 ? m_textFieldDelegate : m_reTextFieldDelegate;
    if (listener.textFieldShouldChange()) {
        std::string text = m_texts[m_focused];
        size_t end = text.size() - 1;
        // This steps back over UTF-8 continuation bytes (10xxxxxx) so that a whole character goes.
        // For "aé" (61 C3 A9), end starts at 2, skips A9 and stops on C3, and substr(0, 1) leaves
        // "a".
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        setFieldText(m_focused, text.substr(0, end));
    }
}

bool EBUserEmailInputViewBase::validateEmailAddress() const
{
    // Only equality and non-emptiness are checked here; sendEmail checks the format.
    return !m_texts[0].empty() && m_texts[0] == m_texts[1];
}

// The checks run in a fixed order and each shows its own toast. An empty field comes first, then
// the length and format, then a mismatch with the second field.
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
    // Any request still running is cancelled so the loader can be reused for this one.
    m_configureLoader.cancel();
    const std::string udid = EBDataRequest::udid();
    const std::string appId = storeId();
    // The time is truncated to a whole number for both the stamp and the signature.
    const std::string stamp = std::to_string(static_cast<long>(EBDataRequest::now()));
    // The signature covers only udid, appId and stamp joined by commas. The address and message
    // are sent unsigned.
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

// The reply's content is not read; any completed load counts as sent and closes the pop-up.
void EBUserEmailInputViewBase::JSONLoaderDidLoad(JSONLoader* /*loader*/, const Json::Value& /*result*/)
{
    engine2d::CCLog("goods shop: email send success");
    closeWithAnimation();
}

// On failure the user sees an alert and the pop-up still closes, so the address must be typed
// again.
void EBUserEmailInputViewBase::JSONLoaderDidFailedLoad(JSONLoader* /*loader*/, const HttpError& /*error*/)
{
    report("goods shop: email send failed");
    ShellPort::shared().showAlert("", kFailedText, "OK");
    closeWithAnimation();
}

// The view stops receiving keys and drops its focus before the pop-out animation starts.
void EBUserEmailInputViewBase::closeWithAnimation(CCObject* /*sender*/)
{
    CCIMEDispatcher::sharedDispatcher()->removeDelegate(this);
    m_focused = -1;
    popViewWithAnimationOut(this);
    flurryLogEvent("click_closeemailinputview");
}
