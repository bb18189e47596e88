// The e-mail pop-up, its parts from its interface file: an address typed
// twice, checked, and handed with the ticket's text to the game server's
// mail service ("send_mail" of the business module). Only the typed address and the ticket's text go to the
// service; the sender and the subject are the server's own.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine2d/text_input_node/CCIMEDelegate.h"
#include "services/JSONLoader.h"
#include "shell/goodsshop/EBShownViewBase.h"
#include "shell/goodsshop/EmailInputListener.h"

namespace engine2d {
class CCLabelTTF;
class CCMenuItemSprite;
}

class EBUserEmailInputViewBase : public EBShownViewBase, public engine2d::CCIMEDelegate, public JSONLoaderDelegate {
public:
    // Button tags in the layout.
    enum Button { kClose = 1, kSend = 2, kFirstField = 3, kSecondField = 4 };
    enum Member { kCueLabel, kFirstInputField, kEnsurenInputField, kLightMsg1, kDarkMsg1, kLightMsg2, kDarkMsg2, kMemberCount };
    static constexpr std::array<const char*, kMemberCount> kMemberNames = { "cueLabel", "firstInputField",
        "ensurenInputField", "lightMsg1", "darkMsg1", "lightMsg2", "darkMsg2" };
    static constexpr const char* kCueText = "请输入您的邮箱地址";
    static constexpr const char* kModule = "send_mail";
    static constexpr const char* kEmptyText = "请填写邮箱";
    static constexpr const char* kInvalidText = "不合法的邮箱格式";
    static constexpr const char* kMismatchText = "确认邮箱不一致";
    static constexpr const char* kFailedText = "发送邮件失败";
    // Longer addresses are refused as invalid.
    static constexpr std::size_t kMaxAddressLength = 254;

    ~EBUserEmailInputViewBase() override;
    bool init() override;
    void registerMemberSetters() override;
    // The layout is read: the prompt and the fields' texts at their places,
    // the marks hidden.
    void onNodeLoaded() override;
    void onMenuItemClicked(engine2d::CCObject* sender) override;
    bool hasParts() const override;

    void setMail(const std::string& subject, const std::string& body, const std::string& ticketText);

    // The actions.
    void sendEmail(engine2d::CCObject* sender = nullptr);
    void closeWithAnimation(engine2d::CCObject* sender = nullptr);
    void keyBackClicked() override { closeWithAnimation(); }
    void focusFirst(engine2d::CCObject* /*sender*/ = nullptr) { focus(0); }
    void focusSecond(engine2d::CCObject* /*sender*/ = nullptr) { focus(1); }

    // Both fields hold the same text, and the first is not empty.
    bool validateEmailAddress() const;

    // The fields (0 the address, 1 the address again).
    const std::string& fieldText(int field) const { return m_texts[field]; }
    void setFieldText(int field, const std::string& text);
    const engine2d::ccColor3B& fieldColour(int field) const;
    // The valid mark and the invalid mark shown for a field.
    bool lightMarkShown(int field) const;
    bool darkMarkShown(int field) const;
    // The field typed into; -1 when none is.
    int focusedField() const { return m_focused; }
    void focus(int field);
    void endEditing();
    void setFieldColour(int field, const engine2d::ccColor3B& colour);
    void showMarks(int field, bool valid);

    const std::string& subject() const { return m_subject; }
    const std::string& messageBody() const { return m_messageBody; }
    const std::string& urlForShort() const { return m_urlForShort; }
    const JSONLoader& configureLoader() const { return m_configureLoader; }

    // Typing.
    void insertText(const char* text, std::size_t length) override;
    void deleteBackward() override;

    void JSONLoaderDidLoad(JSONLoader* loader, const Json::Value& result) override;
    void JSONLoaderDidFailedLoad(JSONLoader* loader, const engine2d::HttpError& error) override;

protected:
    EBUserEmailInputViewBase() = default;

private:
    EmailInputListener m_textFieldDelegate { 0 };
    EmailInputListener m_reTextFieldDelegate { 1 };
    std::string m_texts[2];
    engine2d::CCLabelTTF* m_fieldLabels[2] = {};
    engine2d::CCNode* m_lightMarks[2] = {};
    engine2d::CCNode* m_darkMarks[2] = {};
    int m_focused = -1;
    JSONLoader m_configureLoader;
    std::string m_subject;
    std::string m_messageBody;
    std::string m_urlForShort;
};
