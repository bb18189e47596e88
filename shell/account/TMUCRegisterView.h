// The registration form: an e-mail address, a password and the password
// again, each checked when it loses the focus (its icon and error text) and
// all together on submit. A registration that succeeds keeps the account
// (the password in the credential store) and, once the player closes its
// alert, grants the registration reward: once per install, however many
// accounts are registered here.
//
// Typed text comes through the engine's input method; a tap on a field
// focuses it, the return key ends the typing. The form stays where it is
// while typing: no on-screen keyboard covers it here.
#pragma once

#include "engine2d/text_input_node/CCIMEDelegate.h"
#include "online/account/TMUserCenterController.h"
#include "shell/account/TMUCAlertView.h"
#include "shell/account/TMUCPanelView.h"

#include <string>

namespace engine2d {
class CCLabelTTF;
}

class TMUCRegisterView : public TMUCPanelView,
                         public engine2d::CCIMEDelegate,
                         public TMUCRegisterPanel,
                         public TMUCAlertTarget {
public:
    enum Member {
        kContentView,
        kBackground,
        kTfEmail,
        kTfPassword,
        kTfRepeatPassword,
        kImgEmail,
        kImgPassword,
        kImgRepeatPassword,
        kLblEmailAlert,
        kLblPasswordAlert,
        kLblRepasswordAlert,
        kLblEmail,
        kLblPassword,
        kLblRepassword,
        kLblTitle,
        kBtnSubmit,
        kBtnCancel,
        kMemberCount
    };
    // The fields by their tags.
    enum Field { kEmail = 0, kPassword = 1, kRepeatPassword = 2, kFieldCount = 3 };
    enum Button { kSubmitTag = 1, kCancelTag = 2, kFirstFieldTag = 10 };
    static constexpr const char* kLayoutFile = "TMUC_Register.ccb";
    static constexpr const char* kTabletLayoutFile = "TMUC_Register_ipad.ccb";
    static constexpr const char* kOkIcon = "ui_zhuce_ok.png";
    static constexpr const char* kNoIcon = "ui_zhuce_no.png";
    // A password has this many characters or more, and no more than the
    // most.
    static constexpr std::size_t kMinPassword = 6;
    static constexpr std::size_t kMaxPassword = 16;
    // Longer texts are not typed further.
    static constexpr std::size_t kMaxFieldBytes = 254;
    static constexpr int kRewardCoins = 200;
    // The setting that marks the registration reward as paid on this install.
    static constexpr const char* kRewardPaidKey = "kUserCenterRegisterRewardPaid";

    // Registered with the class registry as "TMUCRegisterView".
    static engine2d::CCObject* create();
    static void registerClasses();
    // Autoreleased; null (one line on the log) when the layout is refused.
    static TMUCRegisterView* createFromLayout(bool isPad);
    ~TMUCRegisterView() override;

    bool isPad() const { return m_isPad; }
    const std::string& fieldText(int field) const { return m_texts[field]; }
    void setFieldText(int field, const std::string& text);
    // The field typed into; -1 when none is.
    int focusedField() const { return m_focused; }
    void focus(int field);
    // The focused field gives up the keyboard (and runs its check).
    void hideKeyBoard();

    // The checks: a field's own (the password and its repeat together),
    // each showing its icon and error text; all three in order, stopping at
    // the first failure.
    bool validateUserInfo(int tag);
    bool validatePassword(const std::string& password, const std::string& repassword);
    bool validateUserInfo();
    // The icon shown for a field (kOkIcon or kNoIcon), empty while hidden.
    std::string iconOf(int field) const;
    std::string errorTextOf(int field) const;

    // Submit: every field gives up the keyboard; registers when the form
    // holds, else the check alert.
    void commit();
    void startRegister();
    void showAlertView(int type);
    // The alert over the form, or null.
    TMUCAlertView* alertView() const { return m_alert; }

    // The registration's outcome, from the account front.
    void didSuccessWithResult(const TMUCReslut& result) override;
    void didFailWithResult(const TMUCReslut& result) override;
    void alertViewClosed(int alertType) override;

    void onNodeLoaded() override;
    void onMenuItemClicked(engine2d::CCObject* sender) override;
    void insertText(const char* text, std::size_t length) override;
    void deleteBackward() override;

protected:
    void panelClosed() override;
    engine2d::CCNode* blockedPart() const override;

private:
    TMUCRegisterView();
    void showFieldText(int field);
    void fitInField(int field);
    void showCheck(int field, bool valid, const char* errorKey);

    std::string m_texts[kFieldCount];
    engine2d::CCLabelTTF* m_fieldLabels[kFieldCount] = {};
    engine2d::CCLabelTTF* m_errorLabels[kFieldCount] = {};
    std::string m_placeholders[kFieldCount];
    bool m_iconValid[kFieldCount] = {};
    int m_focused = -1;
    bool m_isPad = false;
    TMUCAlertView* m_alert = nullptr; // a child while shown
};
