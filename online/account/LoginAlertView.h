// The alert with a log-in field and a password field under its message, as
// the account's recovery form asks for the account. The engine's alert lays
// its fields out itself, the same on every system, so there is no hand-made
// layout for older systems here. Each empty field asks for its e-mail
// address or password in grey; the password shows one mark per character.
// It is read from the alert once a button has answered and is never
// logged.
#pragma once

#include "online/FieldAlertView.h"

#include <string>
#include <vector>

class LoginAlertView : public FieldAlertView {
public:
    // The fields by their tags.
    enum FieldTag { kLoginField = 0, kPasswordField = 1 };
    // The placeholders' text keys.
    static constexpr const char* kLoginPlaceholderKey = "UserCenter Please Enter Email";
    static constexpr const char* kPasswordPlaceholderKey = "UserCenter Please Enter Password";

    // Autoreleased; the cancel button first, then the first other title.
    static LoginAlertView* initWithTitle(const std::string& title, const std::string& message,
        wrapper::CCAlertViewDelegate* delegate, const std::string& cancelButtonTitle,
        const std::vector<std::string>& otherButtonTitles);

    std::string loginTextField() const { return getTextFieldText(kLoginField); }
    std::string passwordTextField() const { return getTextFieldText(kPasswordField); }

private:
    LoginAlertView() = default;
};
