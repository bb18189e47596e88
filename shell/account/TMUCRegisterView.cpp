/*
 * Runs the account registration form. It keeps the three fields' texts itself, shows them through
 * labels on the layout's field buttons, takes typing from the IME dispatcher while a field has
 * focus, and checks a field when focus leaves it. Submit checks every field, then asks the
 * user-center controller to register behind a progress indicator; the controller's success or
 * failure reply stores the account or marks the address, and raises an alert. Closing the success
 * alert pays the one-time coin reward and hides the panel, and the panel's close tells the
 * controller this form is gone.
 */
#include "shell/account/TMUCRegisterView.h"

#include "engine2d/cocoa/CCString.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/Keychain.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/support/Utf8.h"
#include "engine2d/text_input_node/CCIMEDispatcher.h"
#include "game/ports/ShellPort.h"
#include "game/settings/SettingsAPI.h"
#include "shell/AppController.h"
#include "shell/LocalizedStrings.h"
#include "shell/PlatformFunctions.h"
#include "shell/StringUtil.h"

using namespace engine2d;

namespace {

constexpr float kErrorSize = 10;
// Between a field's text and its frame's ends.
constexpr float kFieldMargin = 6;
constexpr ccColor3B kTyped = { 0, 0, 0 };
constexpr ccColor3B kPlaceholder = { 150, 155, 165 };
constexpr ccColor3B kError = { 210, 30, 30 };
// The server's answer that the address is registered already.
constexpr const char* kEmailExistError = "10005";

// Indexed by field (email, password, repeat), giving each field's check icon.
const TMUCRegisterView::Member kIcons[] = { TMUCRegisterView::kImgEmail, TMUCRegisterView::kImgPassword,
    TMUCRegisterView::kImgRepeatPassword };

// A text is blank as StringUtil judges it once wrapped in a CCString.
bool isBlankText(const std::string& text) { return StringUtil::isEmptyOrNull(CCString::create(text.c_str())); }

// A value of the reply as text: a text, or a whole number.
std::string replyText(const Json::Value& value)
{
    if (value.isString()) {
        return value.asString();
    }
    // An integer such as 42 gives "42"; null, a float or any other kind gives empty text.
    return value.isIntegral() ? std::to_string(value.asLargestInt()) : std::string();
}

} // namespace

TMUCRegisterView::TMUCRegisterView()
    : TMUCPanelView({ "contentView", "background", "tfEmail", "tfPassword", "tfRepeatPassword", "imgEmail",
                        "imgPassword", "imgRepeatPassword", "lblEmailAlert", "lblPasswordAlert",
                        "lblRepasswordAlert", "lblEmail", "lblPassword", "lblRepassword", "lblTitle", "btnSubmit",
                        "btnCancel" },
          kContentView, kBackground)
{
}

// The view leaves the IME dispatcher, so the dispatcher keeps no pointer to a freed view.
TMUCRegisterView::~TMUCRegisterView() { CCIMEDispatcher::sharedDispatcher()->removeDelegate(this); }

CCObject* TMUCRegisterView::create()
{
    TMUCRegisterView* view = new TMUCRegisterView();
    view->init();
    return view;
}

void TMUCRegisterView::registerClasses()
{
    CClassFactory::getInstance()->registerClass("TMUCRegisterView", &TMUCRegisterView::create);
}

TMUCRegisterView* TMUCRegisterView::createFromLayout(bool isPad)
{
    registerClasses();
    TMUCRegisterView* view = load<TMUCRegisterView>(isPad ? kTabletLayoutFile : kLayoutFile);
    if (view) {
        // Remembered so that the alerts load the same phone or tablet layout.
        view->m_isPad = isPad;
    }
    return view;
}

void TMUCRegisterView::onNodeLoaded()
{
    TMUCLayoutView::onNodeLoaded();
    ShellPort& shell = ShellPort::shared();
    labelAt(kLblTitle, shell.getLocalizedString("User Center Reward Text"), kTitleSize, kInk);
    const Member captions[] = { kLblEmail, kLblPassword, kLblRepassword };
    const char* captionKeys[] = { "UserCenter Email", "UserCenter Password", "UserCenter Repassword" };
    const char* placeholderKeys[]
        = { "UserCenter Please Enter Email", "UserCenter Please Enter Password", "UserCenter Please Enter Repassword" };
    const Member errors[] = { kLblEmailAlert, kLblPasswordAlert, kLblRepasswordAlert };
    // For each field this sets the caption beside it, its placeholder, the text label on its
    // button and its error label.
    for (int field = 0; field < kFieldCount; ++field) {
        labelAt(captions[field], shell.getLocalizedString(captionKeys[field]), kTextSize, kInk);
        m_placeholders[field] = shell.getLocalizedString(placeholderKeys[field]);
        m_fieldLabels[field] = captionOn(kTfEmail + field, "");
        m_errorLabels[field] = labelAt(errors[field], "", kErrorSize, kError);
        // The OK icon is hidden until a check runs. The refusal sprite is tagged with the field
        // index and kept as the icon's user object, which is how showCheck() and iconOf() reach
        // it.
        if (CCNode* icon = member(kIcons[field])) {
            icon->setVisible(false);
            // The refusal's icon stands in the same place.
            if (CCSprite* no = CCSprite::spriteWithFile(kNoIcon)) {
                no->setPosition(icon->getPosition());
                no->setVisible(false);
                no->setTag(field);
                icon->getParent()->addChild(no);
                icon->setUserObject(no);
            }
        }
        // The texts start empty, so this puts up the grey placeholder.
        showFieldText(field);
    }
    captionOn(kBtnSubmit, shell.getLocalizedString("UserCenter Submit"));
    captionOn(kBtnCancel, shell.getLocalizedString("UserCenter Cancel"));
    // Registering does not yet route typing here; that waits for the attach in focus().
    CCIMEDispatcher::sharedDispatcher()->addDelegate(this);
}

void TMUCRegisterView::showFieldText(int field)
{
    CCLabelTTF* label = m_fieldLabels[field];
    if (!label) {
        return;
    }
    const std::string& text = m_texts[field];
    if (text.empty()) {
        label->setString(m_placeholders[field].c_str());
        label->setColor(kPlaceholder);
        fitInField(field);
        return;
    }
    // Passwords show one mark per character.
    label->setString(field == kEmail ? text.c_str() : Utf8::hiddenText(text).c_str());
    label->setColor(kTyped);
    fitInField(field);
}

void TMUCRegisterView::fitInField(int field)
{
    // A long placeholder or address shrinks rather than spill over the
    // caption beside the field.
    CCLabelTTF* label = m_fieldLabels[field];
    const float natural = label->getContentSize().width;
    const float room = label->getParent()->getContentSize().width - kFieldMargin * 2;
    // A label 240 wide in a field 200 wide has room 188 and gets scale 188/240, about 0.78. A
    // field narrower than both margins leaves scale 1.
    label->setScale(natural > room && room > 0 ? room / natural : 1.0f);
}

void TMUCRegisterView::setFieldText(int field, const std::string& text)
{
    if (field < 0 || field >= kFieldCount) {
        return;
    }
    // The limit is counted in bytes, not characters; a field index outside the three is ignored.
    m_texts[field] = text.substr(0, kMaxFieldBytes);
    showFieldText(field);
}

void TMUCRegisterView::focus(int field)
{
    // Focusing the field already focused does nothing, so that field is not checked again.
    if (field == m_focused || field < 0 || field >= kFieldCount) {
        return;
    }
    // The field being left is checked before focus moves.
    hideKeyBoard();
    m_focused = field;
    // Attaching routes insertText() and deleteBackward() to this view.
    CCIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this);
}

void TMUCRegisterView::hideKeyBoard()
{
    if (m_focused < 0) {
        return;
    }
    const int field = m_focused;
    // Focus is cleared before the check runs, so any nested call finds no field in focus.
    m_focused = -1;
    validateUserInfo(field);
}

void TMUCRegisterView::insertText(const char* text, std::size_t length)
{
    if (m_focused < 0) {
        return;
    }
    const std::string typed(text, length);
    // Return or newline ends editing, just as leaving the field does.
    if (typed == "\n" || typed == "\r") {
        hideKeyBoard();
        return;
    }
    // Input that would pass the byte limit is dropped whole, not cut to fit.
    if (m_texts[m_focused].size() + typed.size() <= kMaxFieldBytes) {
        setFieldText(m_focused, m_texts[m_focused] + typed);
    }
}

void TMUCRegisterView::deleteBackward()
{
    if (m_focused < 0 || m_texts[m_focused].empty()) {
        return;
    }
    std::string text = m_texts[m_focused];
    std::size_t end = text.size() - 1;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so that a whole character is removed.
    // For "aé" (61 C3 A9), end moves from 2 to 1 and the text becomes "a".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    setFieldText(m_focused, text.substr(0, end));
}

void TMUCRegisterView::showCheck(int field, bool valid, const char* errorKey)
{
    // A valid check shows the OK icon, hides the refusal and empties the error text; an invalid
    // one does the reverse.
    m_iconValid[field] = valid;
    if (CCNode* icon = member(kIcons[field])) {
        icon->setVisible(valid);
        if (auto* no = dynamic_cast<CCNode*>(icon->getUserObject())) {
            no->setVisible(!valid);
        }
    }
    if (m_errorLabels[field]) {
        m_errorLabels[field]->setString(valid ? "" : ShellPort::shared().getLocalizedString(errorKey).c_str());
    }
}

std::string TMUCRegisterView::iconOf(int field) const
{
    // Returns the file name of whichever icon shows; empty before any check.
    CCNode* icon = member(kIcons[field]);
    auto* no = icon ? dynamic_cast<CCNode*>(icon->getUserObject()) : nullptr;
    if (icon && icon->isVisible()) {
        return kOkIcon;
    }
    return no && no->isVisible() ? kNoIcon : "";
}

std::string TMUCRegisterView::errorTextOf(int field) const
{
    return m_errorLabels[field] ? std::string(m_errorLabels[field]->getString()) : std::string();
}

bool TMUCRegisterView::validatePassword(const std::string& password, const std::string& repassword)
{
    // Lengths are counted in characters. The password fails when blank or outside kMinPassword to
    // kMaxPassword; the repeat fails when blank, too long, different, or when the password is
    // blank. Both marks are always refreshed.
    const std::size_t length = Utf8::characterCount(password);
    const bool passwordValid = !isBlankText(password) && length >= kMinPassword && length <= kMaxPassword;
    const bool repeatValid = !isBlankText(repassword) && Utf8::characterCount(repassword) <= kMaxPassword
        && !isBlankText(password) && repassword == password;
    showCheck(kPassword, passwordValid, "UserCenter Alert Invalid Password");
    showCheck(kRepeatPassword, repeatValid, "UserCenter Alert Invalid Repassword");
    return passwordValid && repeatValid;
}

bool TMUCRegisterView::validateUserInfo(int tag)
{
    if (tag == kEmail) {
        const std::string& email = m_texts[kEmail];
        const bool valid = !isBlankText(email) && StringUtil::validateEmailAddress(email);
        showCheck(kEmail, valid, "UserCenter Invalid Email");
        return valid;
    }
    // Any tag other than email checks both password fields together.
    return validatePassword(m_texts[kPassword], m_texts[kRepeatPassword]);
}

// This short-circuits: when the email fails, the password marks are left as they were.
bool TMUCRegisterView::validateUserInfo() { return validateUserInfo(kEmail) && validateUserInfo(kPassword); }

void TMUCRegisterView::commit()
{
    // Ending the edit first means the focused field's latest text is the one checked.
    hideKeyBoard();
    if (validateUserInfo()) {
        startRegister();
    } else {
        showAlertView(TMUCAlertView::kCheckUserInfo);
    }
}

void TMUCRegisterView::startRegister()
{
    // Without a network an alert is shown and no request is sent.
    if (!isNetworkAvailable()) {
        showAlertView(TMUCAlertView::kNoNetwork);
        return;
    }
    ShellPort::shared().addProgressIndicator(getLocalizedString("Connect Server"));
    // The success and failure callbacks each remove the indicator.
    TMUserCenterController::sharedController().doRegister(m_texts[kEmail], m_texts[kPassword]);
}

void TMUCRegisterView::didSuccessWithResult(const TMUCReslut& result)
{
    ShellPort::shared().removeProgressIndicator();
    const std::string& password = m_texts[kPassword];
    // Only non-empty values are stored. The user id is read from "user_id" as text or as an
    // integer.
    if (!password.empty()) {
        engine2d::Keychain::set(TMUserCenterController::kPasswordKey, password);
    }
    if (!m_texts[kEmail].empty()) {
        setStringSetting(TMUserCenterController::kUserNameKey, m_texts[kEmail]);
    }
    const std::string userId = result.data.isObject() ? replyText(result.data["user_id"]) : std::string();
    if (!userId.empty()) {
        setStringSetting(TMUserCenterController::kUserIdKey, userId);
    }
    setBoolSetting(TMUserCenterController::kRegisterCompletedKey, true);
    showAlertView(TMUCAlertView::kRegisterSuccess);
}

void TMUCRegisterView::didFailWithResult(const TMUCReslut& result)
{
    ShellPort::shared().removeProgressIndicator();
    // A reply with no data counts as no network, and any other failure as details to check. The
    // server's address-exists code also marks the email field.
    int type = result.data.isNull() ? TMUCAlertView::kNoNetwork : TMUCAlertView::kCheckUserInfo;
    if (result.data.isObject() && replyText(result.data["error_no"]) == kEmailExistError) {
        showCheck(kEmail, false, "UserCenter Alert Email Exist");
        type = TMUCAlertView::kEmailExist;
    }
    showAlertView(type);
}

void TMUCRegisterView::showAlertView(int type)
{
    if (m_alert) {
        // The old alert is cut off from its target before removal, so it cannot report back to
        // this form.
        m_alert->setTarget(nullptr);
        m_alert->removeFromParentAndCleanup(true);
        m_alert = nullptr;
    }
    TMUCAlertView* alert = TMUCAlertView::createFromLayout(m_isPad);
    if (!alert) {
        return;
    }
    alert->setTarget(this);
    alert->setAlertType(type);
    // Z order 10 puts the alert above the form's layout children.
    addChild(alert, 10);
    alert->show();
    m_alert = alert;
}

void TMUCRegisterView::alertViewClosed(int alertType)
{
    // The alert is forgotten whatever its type; only success goes further.
    m_alert = nullptr;
    if (alertType != TMUCAlertView::kRegisterSuccess) {
        return;
    }
    // The setting makes sure the reward is paid only once, however many times registration
    // succeeds.
    if (!getBoolSetting(kRewardPaidKey, false)) {
        setBoolSetting(kRewardPaidKey, true);
        AppController::grantRewardCoins(kRewardCoins);
    }
    setBoolSetting(TMUserCenterController::kRegisterCompletedKey, true);
    hide();
}

// While an alert is up, the form's own buttons are blocked, so only the alert takes touches.
CCNode* TMUCRegisterView::blockedPart() const { return m_alert ? member(kContentView) : nullptr; }

void TMUCRegisterView::panelClosed()
{
    // Clears focus, which also checks the last focused field. The controller is told only when
    // this is its current form.
    hideKeyBoard();
    TMUserCenterController& controller = TMUserCenterController::sharedController();
    if (controller.currentRegisterView() == this) {
        controller.registerViewClossed();
    }
}

void TMUCRegisterView::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    // A sender that is not a node gives tag 0, which matches no button.
    const int tag = item ? item->getTag() : 0;
    if (tag == kSubmitTag) {
        commit();
    } else if (tag == kCancelTag) {
        hideKeyBoard();
        hide();
    } else if (tag >= kFirstFieldTag && tag < kFirstFieldTag + static_cast<int>(kFieldCount)) {
        focus(tag - kFirstFieldTag);
    }
}
